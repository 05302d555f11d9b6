#include "pages/keymap/keymapPlayModeWriter.h"

#include "debugLog.h"
#include "pages/keymap/keymapDeviceLink.h"
#include "uGlobalKits.h"
#include "uJson.h"
#include "uMacro.h"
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
        if (keyMap.comboKeyIndex < 1)
            break;
        FLink.SetKeyMap(slot, {keyMap});
        FLink.SetCombo(keyMap.comboKeyIndex, keyMap);
        break;
    case kmtMacro:
        keyMap.macroIndex = macroSlotOf(keyMap);
        if (keyMap.macroIndex < 1)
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
        if (isPlainKeyMap(keyMap.keymapType)) {
            FLink.SetKeyMap(slot, {keyMap});
        } else if (keyMap.keymapType == kmtCombination) {
            FLink.SetKeyMap(slot, {keyMap});
            FHooks.pumpMessages();
            FLink.SetCombo(keyMap.comboKeyIndex, keyMap);
        } else if (keyMap.keymapType == kmtMacro) {
            FLink.SetKeyMap(slot, {keyMap});
            const TMACRO macro = macroOf(keyMap.macroId);
            FLink.SetMacro(keyMap.macroIndex, macro);
            FHooks.pumpMessages();
            FLink.SetMacroPlayWay(slot, keyMap.macroIndex, keyMap, macro);
        } else if (keyMap.keymapType == kmtSwitchProfile) {
            writeSwitchKey(slot, keyMap, false);
        }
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
        if (isPlainKeyMap(keyMap.keymapType)) {
            FLink.SetKeyMap(slot, {keyMap});
        } else if (keyMap.keymapType == kmtCombination) {
            FLink.SetKeyMap(slot, {keyMap});
            FLink.SetCombo(keyMap.comboKeyIndex, keyMap);
        } else if (keyMap.keymapType == kmtMacro) {
            FLink.SetKeyMap(slot, {keyMap});
            const TMACRO macro = macroOf(keyMap.macroId);
            FLink.SetMacro(keyMap.macroIndex, macro);
            FHooks.pause(kPauseAfterMacro);
            FLink.SetMacroPlayWay(slot, keyMap.macroIndex, keyMap, macro);
        }
        FHooks.pause(kPauseAfterKeyMap);
    }
    FHooks.progress(kProgressNearlyDone);
    FHooks.pause(kPauseAfterProfile);
    FHooks.hideProgress();
}

// The combination slot of a key of the loaded profile, renumbering once when it has none. A key for
// which no slot is left gets none: sending it to slot 1 would overwrite what another key uses there.
int TPlayModeWriter::comboSlotOf(const TKEYMAP& keyMap)
{
    int slot = FKit.getPlayModeComboIndex(keyMap.hidcode);
    if (slot < 1) {
        FKit.updateAllPlayModeComboIndex();
        slot = FKit.getPlayModeComboIndex(keyMap.hidcode);
    }
    if (slot < 1)
        platform::debugLog("SetCombo: no combination slot left for key %d, not sent", keyMap.hidcode);
    return slot;
}

int TPlayModeWriter::macroSlotOf(const TKEYMAP& keyMap)
{
    int slot = FKit.getPlayModeMacroIndex(keyMap.hidcode, keyMap.macroId);
    if (slot < 1) {
        FKit.updateAllPlayModeMacroIndex();
        slot = FKit.getPlayModeMacroIndex(keyMap.hidcode, keyMap.macroId);
    }
    if (slot < 1)
        platform::debugLog("SetMacro: no macro slot left for key %d, not sent", keyMap.hidcode);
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
