/*
 * Declares the plain records of key assignments, macros, combinations, lighting and profiles, the
 * integer codes stored in their fields, and the callback types passed between components. The
 * codes are separate enums while the fields are plain integers, so a field can hold values no enum
 * names. Every record compares member by member through a defaulted ==, strings and vectors
 * included, and count fields such as itemsSize sit beside the vectors they describe without being
 * tied to them.
 */
#pragma once
// The records every part of the configurator passes around. Field names are the JSON member names
// of the stored documents, in declaration order; all integers are 32-bit signed.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Only declared: the event types below take a pointer to it.
class QObject;

// keymapType codes.
enum TKeymapType : int32_t {
    kmtDisabled = 0,
    kmtRemap = 1,
    kmtMouse = 2,
    kmtMultimedia = 3,
    kmtCombination = 4,
    kmtMacro = 5,
    kmtLaunchProgram = 6,
    kmtSwitchProfile = 7,
    kmtTypeText = 8,
};

// macroExcutionWay codes.
enum TMacroExecutionWay : int32_t {
    mewOnce = 0,
    mewTimes = 1,
    mewToggle = 2,
    mewWhileHeld = 3,
};

// itemType codes of a macro step; keyState 1 press, 0 release.
enum TMacroItemType : int32_t {
    mitKey = 0,
    mitMouseButton = 1,
    mitDelay = 2,
    mitMouseReport = 3,
};

// delayType codes of a macro.
enum TMacroDelayType : int32_t {
    mdtNone = 0,
    mdtFixed = 1,
    mdtRecorded = 2,
};
inline constexpr int32_t kDefaultFixedDelayMs = 50;

// Mouse-button masks.
enum TMouseButtonMask : int32_t {
    // Single bits, so masks can combine, but a combined mask has no firmware code.
    mbLeft = 1,
    mbRight = 2,
    mbMiddle = 4,
    mbBack = 8,
    mbForward = 16,
    mbWheelUp = 64,
    mbWheelDown = 128,
};

// comboKeyModifier bits; left and right keys of one kind set the same bit.
enum TComboModifier : int32_t {
    cmCtrl = 1,
    cmShift = 2,
    cmAlt = 4,
    cmGui = 8,
};

// Which fields an upload reads depends on keymapType: remap uses keyCode or hidcode, mouse
// mouseButton, combination comboKeyIndex, macro macroIndex, profile switch profileIndex;
// KeyLocation gives the low byte of the pair's first byte.
struct TKEYMAP {
    QString keyName;
    int32_t keymapType = 0;
    int32_t KeyLocation = 0;
    int32_t hidcode = 0;
    int32_t keyCode = 0;
    int32_t mouseButton = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mouseWheel = 0;
    int32_t multimediaCode = 0;
    int32_t comboKeyModifier = 0;
    int32_t comboKeyCode = 0;
    int32_t comboKey1 = 0;
    int32_t comboKey2 = 0;
    int32_t comboKey3 = 0;
    int32_t comboKey4 = 0;
    int32_t comboKeyIndex = 0;
    QString macroId;
    // Sent in bits 7-6 of the play-way byte; with mewTimes, macroExcutionTimes keeps its low 6
    // bits.
    int32_t macroExcutionWay = 0;
    int32_t macroExcutionTimes = 0;
    int32_t macroIndex = 0;
    QString appPath;
    QString profileID;
    QString profilePath;
    int32_t profileIndex = 0;
    QString textContent;

    bool operator==(const TKEYMAP&) const = default;
};

// One macro item; delayms counts only on mitDelay items, keyState 1 sets the key-down bit, and a
// nonzero mouseWheel is sent instead of mouseButton.
struct TMACROITEM {
    int32_t itemType = 0;
    int32_t code = 0;
    int32_t delayms = 0;
    int32_t keyState = 0;
    int32_t mouseButton = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mouseWheel = 0;

    bool operator==(const TMACROITEM&) const = default;
};

struct TMACRO {
    QString name;
    QString id;
    QString fullPath;
    int32_t macroIndex = 0;
    // Stored apart from items; nothing here keeps it equal to items.size().
    int32_t itemsSize = 0;
    int32_t delayType = 0;
    int32_t defaultDelay = 0;
    std::vector<TMACROITEM> items;

    bool operator==(const TMACRO&) const = default;
};

struct TMACROS {
    QString fullPath;
    int32_t macroCount = 0;
    std::vector<TMACRO> macroList;

    bool operator==(const TMACROS&) const = default;
};

// TMACRO's header fields without index or items.
struct TMACRO_INFO {
    QString name;
    QString id;
    QString fullPath;
    int32_t itemsSize = 0;
    int32_t delayType = 0;
    int32_t defaultDelay = 0;

    bool operator==(const TMACRO_INFO&) const = default;
};

struct TCOMBO {
    int32_t comboKeyModifier = 0;
    int32_t comboKeyCode = 0;
    int32_t comboKey1 = 0;
    int32_t comboKey2 = 0;
    int32_t comboKey3 = 0;
    int32_t comboKey4 = 0;
    int32_t comboKeyIndex = 0;

    bool operator==(const TCOMBO&) const = default;
};

struct TLIGHTMODE {
    // The effect byte is the low byte of mode times LightUp; H, S, V and speed are sent as low
    // bytes, while brightness, R, G, B and L are not read by the lighting report.
    int32_t mode = 0;
    int32_t brightness = 0;
    int32_t speed = 0;
    int32_t LightUp = 0;
    int32_t R = 0;
    int32_t G = 0;
    int32_t B = 0;
    int32_t H = 0;
    int32_t S = 0;
    int32_t V = 0;
    int32_t L = 0;

    bool operator==(const TLIGHTMODE&) const = default;
};

// One entry of a profile's `modes`: a complete set of key assignments (not the working mode).
struct TSETTINGMODE {
    // Like itemsSize, kept apart from the lengths of the vectors below.
    int32_t keyMapCount = 0;
    int32_t macroCount = 0;
    std::vector<TKEYMAP> keymaps;
    std::vector<TMACRO> macros;
    std::vector<TKEYMAP> ComboKeys;

    bool operator==(const TSETTINGMODE&) const = default;
};

// Sizes modes, so every profile holds exactly two key sets.
inline constexpr int kProfileModeCount = 2;

struct TPROFILE {
    int32_t activeMode = 0;
    std::array<TSETTINGMODE, kProfileModeCount> modes;
    TLIGHTMODE surfacelight;
    TLIGHTMODE backfacelight;
    QString id;
    QString name;
    QString fullPath;

    bool operator==(const TPROFILE&) const = default;
};

struct TPROFILE_INFO {
    int32_t keyMapCount = 0;
    int32_t macroCount = 0;
    QString name;
    QString id;
    QString fullPath;

    bool operator==(const TPROFILE_INFO&) const = default;
};

using TKEYMAPSET = std::vector<TKEYMAP>;
using TMACROSET = std::vector<TMACRO>;
using TCOMBOSET = std::vector<TCOMBO>;
using TPROFILESET = std::vector<TPROFILE>;
using TMacroNameArray = QStringList;
using TMacroInfoArray = std::vector<TMACRO_INFO>;

struct TPROFILE_AND_MACROSET {
    TPROFILESET PROFILESET;
    TMACROSET MACROSET;

    bool operator==(const TPROFILE_AND_MACROSET&) const = default;
};

// Method events: a bound function (the object it is called on is captured by the binding).
using TKeyMapNotifyEvent = std::function<void(QObject* sender, TKEYMAP keyMap, bool isCancel)>;
using TKeyMapChangedEvent = std::function<void(QObject* sender, TKEYMAP keyMap)>;
using TFormNotifyEvent = std::function<void(const QString& newValue)>;
using TProcessStatusCallback = std::function<void(int percent)>;
using TKeyMapFuncShowNotifyEvent = std::function<void(QObject* sender, int HIDCODE, int KeyLocation, int cLEFT,
                                                     int cTOP, int cWidth, int cHeight, bool SHOWHIDE)>;
