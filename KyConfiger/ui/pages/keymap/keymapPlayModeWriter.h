#pragma once
// The play-mode writes of the key-mapping page: they mirror what was saved to a play-mode profile file
// onto the keyboard's on-board slot of that profile, through the keyboard link.
//
// - WriteKey: one key, after the key-function chooser reported a saved assignment.
// - SyncProfile: every key of the loaded profile (SYNC, a selection in play mode, a reload of the list).
// - SendProfileToSlot: every key of another profile into that profile's own slot, for the profiles the
//   profile-switch keys point to.
//
// The writers run on the main thread and pause with message pumping between requests, so the user
// interface can start another write while one runs. Each write takes its slot and its profile when it
// is asked for, and a write asked for while another runs waits its turn: two writes never interleave,
// so the rest of one profile never lands in another profile's slot.
//
// All three leave out a combination or macro key whose slot is not one of the keyboard's
// (HasWritablePlayModeSlot): nothing of it is sent, and the other keys are written as usual.
//
// The page's single commands (the working mode, the slot selection, a slot's restore) wait in the same
// queue: a page visit during a write neither switches the slot nor reopens the command gate in the
// middle of it.

#include "uConst.h"

#include <deque>
#include <functional>

class TGlobalKits;
class TKeymapDeviceLink;

// How the writers wait, pump messages and show progress; tests record them instead.
struct TPlayModeWriterHooks {
    std::function<void(int ms)> pause;        // a wait that keeps processing messages
    std::function<void()> pumpMessages;       // process pending messages once
    std::function<void(int percent)> progress; // the footer's progress bar
    std::function<void()> hideProgress;
    std::function<void(bool writing)> writingChanged; // a write sequence started or the last one ended
};

class TPlayModeWriter {
public:
    // `kit` gives the profile store, the macro library and the slot numbering; `deviceProgress` is the
    // callback handed to the keyboard link for its chunked uploads.
    TPlayModeWriter(TGlobalKits& kit, TKeymapDeviceLink& link, TPlayModeWriterHooks hooks,
                    TProcessStatusCallback deviceProgress);

    // Writes one saved assignment of the loaded profile to `slot`.
    void WriteKey(int slot, const TKEYMAP& keyMap);
    // Writes the loaded profile to `slot`; nothing when slot is -1.
    void SyncProfile(int slot);
    // Writes `profile` to `slot`; nothing when slot is -1.
    void SendProfileToSlot(int slot, const TPROFILE& profile);

    // The single commands.
    void SetMode(int mode);
    // Selects the keyboard's on-board slot; with `reopenGate` the command gate is reopened first (and
    // messages pumped), so the selection waits for no earlier acknowledgement.
    void SelectSlot(int slot, bool reopenGate);
    void RestoreToDefault(int slot);

    // True while a write sequence or command runs (or waits to run).
    bool isWriting() const { return FRunning; }

private:
    void run(std::function<void()> sequence);
    void writeKeyNow(int slot, TKEYMAP keyMap);
    void syncProfileNow(int slot, const TPROFILE& profile);
    void sendProfileToSlotNow(int slot, const TPROFILE& profile);
    enum class TStoredKeyWrite { Sync, RelatedProfile };
    void writeStoredKey(int slot, const TKEYMAP& keyMap, TStoredKeyWrite how);
    void writeSwitchKey(int slot, const TKEYMAP& keyMap, bool pauseAfterKeyMap);
    void writeRelatedProfiles();
    void writeMacroKey(int slot, const TKEYMAP& keyMap, int pauseBeforeContent);
    int comboSlotOf(const TKEYMAP& keyMap);
    int macroSlotOf(const TKEYMAP& keyMap);
    TMACRO macroOf(const QString& macroId) const;
    void startProgress();
    void endProgress();

    TGlobalKits& FKit;
    TKeymapDeviceLink& FLink;
    TPlayModeWriterHooks FHooks;
    TProcessStatusCallback FDeviceProgress;
    std::deque<std::function<void()>> FQueue;
    bool FRunning = false;
};
