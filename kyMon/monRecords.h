#pragma once
// The background program's fixed-size records of a key's function, a macro step, a macro and a
// profile summary. Every record starts zero-filled; text fields hold UTF-16 and end in a zero unit.

#include "wideText.h"

#include <cstdint>
#include <vector>

// One key's function, read from an entry of a profile mode's "keymaps".
struct KeymapRecord {
    int32_t keymapType = 0;
    int32_t hidcode = 0;
    int32_t keyCode = 0;
    int32_t mouseButton = 0;
    int32_t mouseX = 0; // not read from the file
    int32_t mouseY = 0; // not read from the file
    int32_t mouseWheel = 0; // not read from the file
    int32_t multimediaCode = 0;
    int32_t comboKeyModifier = 0;
    int32_t comboKeyCode = 0;
    int32_t comboKey1 = 0;
    int32_t comboKey2 = 0;
    int32_t comboKey3 = 0;
    int32_t comboKey4 = 0;
    FieldText macroId{};
    int32_t macroExcutionWay = 0;
    int32_t macroExcutionTimes = 0;
    FieldText appPath{};
    FieldText profileID{};
    ContentText textContent{};

    bool operator==(const KeymapRecord&) const = default;
};

// One macro step, in the order of the configurator's macro step.
struct MacroItem {
    int32_t itemType = 0;
    int32_t code = 0;
    int32_t delayms = 0;
    int32_t keyState = 0;
    int32_t mouseButton = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mouseWheel = 0;

    bool operator==(const MacroItem&) const = default;
};

// One macro with its own steps; `itemCount` is always the number of `items`.
struct MacroRecord {
    FieldText name{};
    FieldText id{};
    int32_t itemCount = 0;
    std::vector<MacroItem> items;

    bool operator==(const MacroRecord&) const = default;
};

// What a look-up by profile id tells: the counts of the profile's active mode and where it lies.
struct ProfileSummary {
    int32_t keymapCount = 0;
    int32_t macroCount = 0;
    FieldText name{};
    FieldText id{};
    FieldText path{};

    bool operator==(const ProfileSummary&) const = default;
};
