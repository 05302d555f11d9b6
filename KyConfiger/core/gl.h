#pragma once
// Module-level helpers of the configurator shared by every part of it: the data folder, the user
// settings file and the settings that need no global kit, and the version text.

#include "IniFile.h"

#include <QString>

#include <functional>

class QCoreApplication;

inline constexpr const char* kUserSettingsFileName = "tavron_user.ini";
inline constexpr const char* kUserSettingSection = "User Setting";
inline constexpr const char* kProgramVersion = "TavrondService21.09.20";
// The settings file's section that holds the current profiles and working modes.
inline constexpr const char* kTavrondSection = "Tavrond";

// Language ids: the source texts and the English translation.
inline constexpr int kLangIdSource = 2052;
inline constexpr int kLangIdEnglish = 2057;

// The data folder both programs share, ending with '/', created when missing; empty when it cannot
// be determined (file names are then used relative to the working folder).
QString getDataFolder();

// Full path of the user settings file in the data folder.
QString getUserSettingsPath();

// An INI file at a configurator path.
platform::IniFile IniFileAt(const QString& path);

// [User Setting] LangID, default 2052.
int GetLangID();
bool SetLangID(int id);

// [User Setting] CloseHintCount, default 0.
int GetCloseHintCount();
bool SetCloseHintCount(int count);

// The language whose texts the configurator shows right now; the source language until the language
// switch sets another.
int GetActiveLangID();
void SetActiveLangID(int id);

// "Version" in the active language directly followed by the program version, no separator.
QString VersionText();
QString VersionText(int langId);

// One wait step of SleepMs, in milliseconds.
using TWaitStep = std::function<void(int ms)>;

// Waits ceil(ms / 10) steps of 10 ms (none for 0 or less), letting `app` (when given) process its
// pending events after each step, so pool tasks that hand work to the main thread can go on. Nothing
// ends the wait early. The second form takes the wait step, for tests.
void SleepMs(QCoreApplication* app, int ms);
void SleepMs(QCoreApplication* app, int ms, const TWaitStep& wait);

class QObject;

// Sets the font family of `control` when it has a property named "font" (any letter case) holding a
// font; other objects are left alone.
void SetControlFontName(QObject* control, const QString& fontName);
// The same for `control` and, recursively, every widget inside it, in child order.
void SetControlsFontName(QObject* control, const QString& fontName);
