#include "uPlayModeSlots.h"

#include "debugLog.h"
#include "uJson.h"
#include "uMacro.h"
#include "uProfile.h"

namespace {

constexpr int kNoSlotLeft = -2;
constexpr int kNotFound = -1;
constexpr int kFamilySlots = kLastPlayModeSlot; // whole-family numbering: every slot
constexpr int kSingleKindLimit = 32; // one-kind numbering: slots while the counter is below 32

size_t activeModeOf(const TPROFILE& profile)
{
    const bool valid = profile.activeMode >= 0 && profile.activeMode < kProfileModeCount;
    return valid ? static_cast<size_t>(profile.activeMode) : 0;
}

std::vector<TKEYMAP>& keysOf(TPROFILE& profile)
{
    return profile.modes[activeModeOf(profile)].keymaps;
}

const std::vector<TKEYMAP>& keysOf(const TPROFILE& profile)
{
    return profile.modes[activeModeOf(profile)].keymaps;
}

// Counters of the whole-family numbering, shared by every profile of one call.
struct FamilyCounters {
    int combo = 1;
    int macro = 1;

    static int take(int& counter)
    {
        return counter > kFamilySlots ? kNoSlotLeft : counter++;
    }

    // Numbers the combination and macro keys; true when the profile holds one.
    bool number(std::vector<TKEYMAP>& keys)
    {
        bool numbered = false;
        for (TKEYMAP& key : keys) {
            if (key.keymapType == kmtCombination) {
                key.comboKeyIndex = take(combo);
                numbered = true;
            } else if (key.keymapType == kmtMacro) {
                key.macroIndex = take(macro);
                numbered = true;
            }
        }
        return numbered;
    }
};

void appendRelatedIds(const TPROFILE& profile, QStringList& ids)
{
    for (const TKEYMAP& key : keysOf(profile)) {
        if (key.keymapType == kmtSwitchProfile && key.profileID != profile.id && !ids.contains(key.profileID))
            ids.append(key.profileID);
    }
}

// Loads the listed profile with this id into `reader`; false when it is not listed or not readable.
// Damaged listed files are passed over, so one of them does not hide the profiles listed after it.
bool loadListedProfile(const TProfileClass& store, const QString& id, TProfileClass& reader)
{
    try {
        const QString path = store.GetProfilePathByProfileId(id, TDamagedProfiles::Skip);
        return !path.isEmpty() && reader.loadProfile(path);
    } catch (const EJsonError& error) { // damaged since it was found
        platform::debugLog("play-mode slots: profile %s skipped: %s", qPrintable(id), error.what());
        return false;
    }
}

// One kind in one profile: slots 1 to 31, then -2. True when the profile holds a key of the kind.
bool numberOneKind(std::vector<TKEYMAP>& keys, int keymapType, int32_t TKEYMAP::*slot)
{
    int counter = 1;
    bool found = false;
    for (TKEYMAP& key : keys) {
        if (key.keymapType != keymapType)
            continue;
        found = true;
        key.*slot = counter < kSingleKindLimit ? counter++ : kNoSlotLeft;
    }
    return found;
}

int slotOfKey(const TProfileClass& store, int HIDCODE, int32_t TKEYMAP::*slot)
{
    if (!store.isProfileLoaded())
        return kNotFound;
    for (const TKEYMAP& key : keysOf(store.profile())) {
        if (key.hidcode == HIDCODE)
            return key.*slot;
    }
    return kNotFound;
}

} // namespace

bool IsPlayModeSlot(int slot)
{
    return slot >= kFirstPlayModeSlot && slot <= kLastPlayModeSlot;
}

bool HasWritablePlayModeSlot(const TKEYMAP& key)
{
    switch (key.keymapType) {
    case kmtCombination: return IsPlayModeSlot(key.comboKeyIndex);
    case kmtMacro: return IsPlayModeSlot(key.macroIndex);
    default: return true;
    }
}

void TPlayModeSlots::updateAllPlayModeProfile()
{
    if (!FStore.isProfileLoaded())
        return;
    FamilyCounters counters;
    if (counters.number(keysOf(FStore.profile())))
        FStore.saveProfile();

    QStringList related;
    appendRelatedIds(FStore.profile(), related);
    for (const QString& id : related) {
        TProfileClass reader;
        if (loadListedProfile(FStore, id, reader) && counters.number(keysOf(reader.profile())))
            reader.saveProfile();
    }
}

void TPlayModeSlots::getAllPlayModeRelativeProfileList(QStringList* profileIdlist) const
{
    if (profileIdlist && FStore.isProfileLoaded())
        appendRelatedIds(FStore.profile(), *profileIdlist);
}

int TPlayModeSlots::getPlayModeComboIndex(int HIDCODE) const
{
    return slotOfKey(FStore, HIDCODE, &TKEYMAP::comboKeyIndex);
}

int TPlayModeSlots::getPlayModeMacroIndex(int HIDCODE, const QString& macroId) const
{
    if (!FLibrary || FLibrary->findMacroIndex(macroId) < 0)
        return kNotFound;
    return slotOfKey(FStore, HIDCODE, &TKEYMAP::macroIndex);
}

void TPlayModeSlots::updateAllPlayModeComboIndex()
{
    if (FStore.isProfileLoaded() && numberOneKind(keysOf(FStore.profile()), kmtCombination, &TKEYMAP::comboKeyIndex))
        FStore.saveProfile();
}

void TPlayModeSlots::updateAllPlayModeMacroIndex()
{
    if (FStore.isProfileLoaded() && numberOneKind(keysOf(FStore.profile()), kmtMacro, &TKEYMAP::macroIndex))
        FStore.saveProfile();
}
