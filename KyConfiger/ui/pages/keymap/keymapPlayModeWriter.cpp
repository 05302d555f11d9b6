#include "pages/keymap/keymapPlayModeWriter.h"

#include "debugLog.h"
#include "pages/keymap/keymapDeviceLink.h"
#include "uGlobalKits.h"
#include "uJson.h"
#include "uMacro.h"
#include "uPlayModeSlots.h"
#include "uProfile.h"

#include <QStringList>

namespace {

// Pauses of the writes, in milliseconds.
constexpr int kPauseAfterKeyMap = 50;
constexpr int kPauseAfterMacro = 500;
constexpr int kPauseAfterPlayWay = 200;
constexpr int kPauseAfterProfile = 500;
constexpr int kProgressNearlyDone = 99;

bool isPlainKeyMap(int keymapType)
{
    return keymapType == kmtDisabled || keymapType == kmtRemap || keymapType == kmtMouse;
}

// Every writer asks this before it sends anything of a key: a combination or macro key without a slot
// of its own is left out, never sent with its number as it is nor to another slot.
bool keyMayBeWritten(const TKEYMAP& keyMap)
{
    if (HasWritablePlayModeSlot(keyMap))
        return true;
    const int slot = keyMap.keymapType == kmtCombination ? keyMap.comboKeyIndex : keyMap.macroIndex;
    platform::debugLog("play mode: key %d has no %s slot (%d), not sent", keyMap.hidcode,
                       keyMap.keymapType == kmtCombination ? "combination" : "macro", slot);
    return false;
}

} // namespace

TPlayModeWriter::TPlayModeWriter(TGlobalKits& kit, TKeymapDeviceLink& link, TPlayModeWriterHooks hooks,
                                 TProcessStatusCallback deviceProgress)
    : FKit(kit), FLink(link), FHooks(std::move(hooks)), FDeviceProgress(std::move(deviceProgress))
{
}

void TPlayModeWriter::WriteKey(int slot, const TKEYMAP& keyMap)
{
    if (slot < 0)
        return;
    run([this, slot, keyMap] { writeKeyNow(slot, keyMap); });
}

void TPlayModeWriter::SyncProfile(int slot)
{
    if (slot < 0 || !FKit.ProfileClass())
        return;
    run([this, slot, profile = FKit.ProfileClass()->profile()] { syncProfileNow(slot, profile); });
}

void TPlayModeWriter::SendProfileToSlot(int slot, const TPROFILE& profile)
{
    if (slot < 0)
        return;
    run([this, slot, profile] { sendProfileToSlotNow(slot, profile); });
}

void TPlayModeWriter::SetMode(int mode)
{
    run([this, mode] { FLink.SetMode(mode); });
}

void TPlayModeWriter::SelectSlot(int slot, bool reopenGate)
{
    run([this, slot, reopenGate] {
        if (reopenGate) {
            FLink.ClearSyncEventWaiting();
            FHooks.pumpMessages();
        }
        FLink.SetConfigIndex(slot);
    });
}

void TPlayModeWriter::RestoreToDefault(int slot)
{
    run([this, slot] { FLink.RestoreToDefault(slot); });
}

// Runs the sequence now, or after the one that runs: a sequence asked for from inside another one's
// message pumping is queued, never interleaved.
void TPlayModeWriter::run(std::function<void()> sequence)
{
    FQueue.push_back(std::move(sequence));
    if (FRunning)
        return;
    FRunning = true;
    if (FHooks.writingChanged)
        FHooks.writingChanged(true);
    while (!FQueue.empty()) {
        const auto next = std::move(FQueue.front());
        FQueue.pop_front();
        next();
    }
    FRunning = false;
    if (FHooks.writingChanged)
        FHooks.writingChanged(false);
}

void TPlayModeWriter::writeKeyNow(int slot, TKEYMAP keyMap)
{
    startProgress();
    FLink.SetApp(FDeviceProgress);
    switch (keyMap.keymapType) {
    case kmtDisabled:
    case kmtRemap:
    case kmtMouse:
        FLink.SetKeyMap(slot, {keyMap});
        break;
    case kmtCombination:
        keyMap.comboKeyIndex = comboSlotOf(keyMap);
        if (!keyMayBeWritten(keyMap))
            break;
        FLink.SetKeyMap(slot, {keyMap});
        FLink.SetCombo(keyMap.comboKeyIndex, keyMap);
        break;
    case kmtMacro:
        keyMap.macroIndex = macroSlotOf(keyMap);
        if (!keyMayBeWritten(keyMap))
            break;
        writeMacroKey(slot, keyMap, kPauseAfterKeyMap);
        break;
    case kmtSwitchProfile:
        writeSwitchKey(slot, keyMap, true);
        break;
    default: // multimedia, program launch and text stay on the computer
        break;
    }
    endProgress();
}

// The key map, then the macro's content, then its play way, with the pauses the keyboard needs.
void TPlayModeWriter::writeMacroKey(int slot, const TKEYMAP& keyMap, int pauseBeforeContent)
{
    const TMACRO macro = macroOf(keyMap.macroId);
    FLink.SetKeyMap(slot, {keyMap});
    FHooks.pause(pauseBeforeContent);
    FLink.SetMacro(keyMap.macroIndex, macro);
    FHooks.pause(kPauseAfterMacro);
    FLink.SetApp({}); // the rest of the macro upload reports no progress
    FLink.SetMacroPlayWay(slot, keyMap.macroIndex, keyMap, macro);
    FHooks.pause(kPauseAfterPlayWay);
    FHooks.hideProgress();
}

// A profile-switch key: the family is renumbered and saved first, so the key's map and the related
// profiles carry the slots they now have.
void TPlayModeWriter::writeSwitchKey(int slot, const TKEYMAP& keyMap, bool pauseAfterKeyMap)
{
    FKit.updateAllPlayModeProfile();
    TKEYMAP stored = keyMap;
    FKit.ProfileClass()->getCurrentKeyMap(keyMap.hidcode, keyMap.KeyLocation, stored);
    FLink.SetKeyMap(slot, {stored});
    if (pauseAfterKeyMap)
        FHooks.pause(kPauseAfterKeyMap);
    writeRelatedProfiles();
}

void TPlayModeWriter::writeRelatedProfiles()
{
    TProfileClass& store = *FKit.ProfileClass();
    QStringList ids;
    FKit.getAllPlayModeRelativeProfileList(&ids);
    for (const QString& id : ids) {
        TProfileClass related;
        try {
            if (!related.loadProfile(store.GetProfilePathByProfileId(id)))
                continue;
        } catch (const EJsonError& error) {
            platform::debugLog("SendProfileToSlot: profile %s skipped: %s", qPrintable(id), error.what());
            continue;
        }
        sendProfileToSlotNow(store.getProfileIndex(id), related.profile());
    }
}

void TPlayModeWriter::syncProfileNow(int slot, const TPROFILE& profile)
{
    startProgress();
    FLink.SetApp(FDeviceProgress);
    FLink.ClearSyncEventWaiting();
    for (const TKEYMAP& keyMap : profile.modes[0].keymaps) {
        if (keyMayBeWritten(keyMap))
            writeStoredKey(slot, keyMap, TStoredKeyWrite::Sync);
        FHooks.pumpMessages();
    }
    FHooks.progress(kProgressNearlyDone);
    FHooks.pause(kPauseAfterProfile);
    FHooks.hideProgress();
}

// A related profile's own keys; its switch keys are not followed further.
void TPlayModeWriter::sendProfileToSlotNow(int slot, const TPROFILE& profile)
{
    if (slot < 0)
        return;
    startProgress();
    FLink.SetApp(FDeviceProgress);
    for (const TKEYMAP& keyMap : profile.modes[0].keymaps) {
        if (keyMayBeWritten(keyMap))
            writeStoredKey(slot, keyMap, TStoredKeyWrite::RelatedProfile);
        FHooks.pause(kPauseAfterKeyMap);
    }
    FHooks.progress(kProgressNearlyDone);
    FHooks.pause(kPauseAfterProfile);
    FHooks.hideProgress();
}

// One key of a whole-profile write, with the slots stored in its key map. A sync pumps messages
// between a key's requests and follows its switch keys; a related profile's write pauses after a
// macro's content instead and leaves its switch keys unwritten.
void TPlayModeWriter::writeStoredKey(int slot, const TKEYMAP& keyMap, TStoredKeyWrite how)
{
    const bool syncing = how == TStoredKeyWrite::Sync;
    if (isPlainKeyMap(keyMap.keymapType)) {
        FLink.SetKeyMap(slot, {keyMap});
    } else if (keyMap.keymapType == kmtCombination) {
        FLink.SetKeyMap(slot, {keyMap});
        if (syncing)
            FHooks.pumpMessages();
        FLink.SetCombo(keyMap.comboKeyIndex, keyMap);
    } else if (keyMap.keymapType == kmtMacro) {
        FLink.SetKeyMap(slot, {keyMap});
        const TMACRO macro = macroOf(keyMap.macroId);
        FLink.SetMacro(keyMap.macroIndex, macro);
        if (syncing)
            FHooks.pumpMessages();
        else
            FHooks.pause(kPauseAfterMacro);
        FLink.SetMacroPlayWay(slot, keyMap.macroIndex, keyMap, macro);
    } else if (keyMap.keymapType == kmtSwitchProfile && syncing) {
        writeSwitchKey(slot, keyMap, false);
    }
}

// The combination slot of a key of the loaded profile, renumbering once when it has none. A key for
// which no slot is left still has none afterwards, and is then not sent (keyMayBeWritten).
int TPlayModeWriter::comboSlotOf(const TKEYMAP& keyMap)
{
    int slot = FKit.getPlayModeComboIndex(keyMap.hidcode);
    if (!IsPlayModeSlot(slot)) {
        FKit.updateAllPlayModeComboIndex();
        slot = FKit.getPlayModeComboIndex(keyMap.hidcode);
    }
    return slot;
}

int TPlayModeWriter::macroSlotOf(const TKEYMAP& keyMap)
{
    int slot = FKit.getPlayModeMacroIndex(keyMap.hidcode, keyMap.macroId);
    if (!IsPlayModeSlot(slot)) {
        FKit.updateAllPlayModeMacroIndex();
        slot = FKit.getPlayModeMacroIndex(keyMap.hidcode, keyMap.macroId);
    }
    return slot;
}

TMACRO TPlayModeWriter::macroOf(const QString& macroId) const
{
    const TMacroClass* library = FKit.MacroClass();
    return library ? library->getMacro(macroId) : TMACRO{};
}

void TPlayModeWriter::startProgress()
{
    FHooks.progress(1);
}

void TPlayModeWriter::endProgress()
{
    FHooks.hideProgress();
}
