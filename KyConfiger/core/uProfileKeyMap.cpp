// TProfileClass: one key's assignment in the active mode and the two lighting blocks of the loaded
// profile. Every change is followed by a save of the whole profile file.

#include "uProfile.h"

#include <algorithm>

namespace {

// A type-1 assignment that sends the key's own code (or nothing) is the key's default.
bool isDefaultAssignment(const TKEYMAP& keyMap)
{
    return keyMap.keymapType == kmtRemap && (keyMap.keyCode == 0 || keyMap.keyCode == keyMap.hidcode);
}

size_t activeModeIndex(const TPROFILE& profile)
{
    const bool valid = profile.activeMode >= 0 && profile.activeMode < kProfileModeCount;
    return valid ? static_cast<size_t>(profile.activeMode) : 0;
}

int indexOfKey(const std::vector<TKEYMAP>& keymaps, uint32_t hidCode)
{
    for (size_t i = 0; i < keymaps.size(); ++i) {
        if (keymaps[i].hidcode >= 0 && static_cast<uint32_t>(keymaps[i].hidcode) == hidCode)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TSETTINGMODE& TProfileClass::activeSettingMode()
{
    return FProfile.modes[activeModeIndex(FProfile)];
}

const TSETTINGMODE& TProfileClass::activeSettingMode() const
{
    return FProfile.modes[activeModeIndex(FProfile)];
}

int TProfileClass::findKeyMapItem(uint32_t HidCode, int) const
{
    return FIsLoad ? indexOfKey(activeSettingMode().keymaps, HidCode) : -1;
}

bool TProfileClass::getCurrentKeyMap(int HIDCODE, int KeyLocation, TKEYMAP& keymap) const
{
    const int index = findKeyMapItem(static_cast<uint32_t>(HIDCODE), KeyLocation);
    if (index >= 0) {
        keymap = activeSettingMode().keymaps[static_cast<size_t>(index)];
    } else {
        TKEYMAP byDefault = GetDefaultKeyMap(keymap.hidcode);
        byDefault.keyName = keymap.keyName;
        keymap = byDefault;
    }
    return true;
}

TKEYMAP TProfileClass::GetDefaultKeyMap(int HIDCODE)
{
    TKEYMAP keyMap;
    keyMap.hidcode = HIDCODE;
    keyMap.keymapType = kmtRemap;
    return keyMap;
}

bool TProfileClass::SaveCurrentKeyMap(const TKEYMAP& keyMap, int)
{
    if (isDefaultAssignment(keyMap)) {
        RemoveKeyMapEntry(keyMap.hidcode); // nothing to remove is fine
        return saveProfile(0);
    }
    TSETTINGMODE& mode = activeSettingMode();
    // Looked up also without a loaded profile, so repeated saves never stack entries for one key.
    const int index = indexOfKey(mode.keymaps, static_cast<uint32_t>(keyMap.hidcode));
    if (index >= 0) {
        mode.keymaps[static_cast<size_t>(index)] = keyMap;
    } else {
        mode.keymaps.push_back(keyMap);
        mode.keyMapCount = static_cast<int32_t>(mode.keymaps.size());
    }
    return saveProfile(0);
}

bool TProfileClass::RemoveKeyMapEntry(int hidcode)
{
    TSETTINGMODE& mode = activeSettingMode();
    const auto entry = std::find_if(mode.keymaps.begin(), mode.keymaps.end(),
                                    [hidcode](const TKEYMAP& keyMap) { return keyMap.hidcode == hidcode; });
    if (entry == mode.keymaps.end())
        return false;
    mode.keymaps.erase(entry);
    mode.keyMapCount = static_cast<int32_t>(mode.keymaps.size());
    return true;
}

TLIGHTMODE TProfileClass::GetCurrentLightMode(int lightmodeType) const
{
    return lightmodeType == 0 ? FProfile.surfacelight : FProfile.backfacelight;
}

bool TProfileClass::SetCurrentLightMode(int lightmodeType, const TLIGHTMODE& lightMode)
{
    (lightmodeType == 0 ? FProfile.surfacelight : FProfile.backfacelight) = lightMode;
    return saveProfile(0);
}
