/*
 * Gives the configurator its data folder, access to the user settings file and the version text.
 * Each settings getter or setter opens the INI file anew through IniFileAt and reads or writes one
 * key of [User Setting], so no value is cached between calls. The active language id is kept only
 * in memory. SleepMs waits in fixed 10 ms steps and pumps events between them.
 */
#include "gl.h"

#include "dataFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {

constexpr int kSleepStepMs = 10;

platform::IniFile userSettings()
{
    // A fresh IniFile for every call, at the path getUserSettingsPath builds.
    return IniFileAt(getUserSettingsPath());
}

// Kept in memory only; GetLangID reads the stored id, which can differ from this one.
int activeLangId = kLangIdSource;

} // namespace

QString getDataFolder()
{
    // decodeName turns the platform's 8-bit file name into a QString; IniFileAt does the reverse
    // with encodeName.
    return QFile::decodeName(QByteArray::fromStdString(platform::dataFolder()));
}

QString getUserSettingsPath()
{
    return getDataFolder() + kUserSettingsFileName;
}

platform::IniFile IniFileAt(const QString& path)
{
    return platform::IniFile(QFile::encodeName(path).toStdString());
}

int GetLangID()
{
    return userSettings().readInt(kUserSettingSection, "LangID", kLangIdSource);
}

bool SetLangID(int id)
{
    return userSettings().writeInt(kUserSettingSection, "LangID", id);
}

int GetCloseHintCount()
{
    return userSettings().readInt(kUserSettingSection, "CloseHintCount", 0);
}

bool SetCloseHintCount(int count)
{
    return userSettings().writeInt(kUserSettingSection, "CloseHintCount", count);
}

int GetActiveLangID()
{
    return activeLangId;
}

void SetActiveLangID(int id)
{
    activeLangId = id;
}

QString VersionText()
{
    return VersionText(activeLangId);
}

QString VersionText(int langId)
{
    // The named constant "TXT_VERSION" in its two languages.
    const QString word = (langId == kLangIdEnglish) ? QStringLiteral("Version") : QStringLiteral("版本");
    // For example, English gives "VersionTavrondService21.09.20".
    return word + kProgramVersion;
}

void SleepMs(QCoreApplication* app, int ms)
{
    SleepMs(app, ms, [](int step) { QThread::msleep(static_cast<unsigned long>(step)); });
}

void SleepMs(QCoreApplication* app, int ms, const TWaitStep& wait)
{
    // The loop counts whole steps, so it rounds up: ms = 25 runs at waited 0, 10 and 20, which is
    // three waits and 30 ms in all.
    for (int waited = 0; waited < ms; waited += kSleepStepMs) {
        wait(kSleepStepMs);
        if (app)
            app->processEvents();
    }
}
