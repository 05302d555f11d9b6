#pragma once
// The key-map controller: owns the loaded profile, the macro library and the HID output; hands the
// active mode's key map to the key-mapping driver, keeps two threads reading the driver's key events,
// turns them into key-down and key-up actions, and runs the macro-playback thread.
//
// Thread rules:
// - Control operations (StartMon, StopMon, loadProfileAndStart, reloadCurrentProfile, scanFolder and
//   the profile switch of a key) run one at a time under `controlLock`, whichever thread calls them;
//   none of them waits for a read thread, so a profile switch on a read thread cannot deadlock. A read
//   thread's opening of the read handle and its closing of the handles after a read error take
//   `controlLock` too.
// - A read thread takes the read handle in one step with its look at it (under `handleLock`, or
//   with its reopening under `controlLock`), and closes only the handle it read on: it never closes
//   a handle that a later start opened.
// - The profile in force is an unchangeable snapshot; a control operation changes a copy and puts it
//   in force under `profileLock`, so key actions use key maps by reference. The macro library's loads
//   and look-ups are kept apart by `macroLock`.
// - The events of the two read threads are applied in the order the driver completed them
//   (`readOrder`). Each key's down and up steps run in order on one thread at a time, so a release
//   never overtakes its press, while other keys' actions go on on the other thread.
// - `heldButtons` changes together with the queuing of its mouse report under `mouseLock`.
// - The current macro, its way and count, `toggleOn` and the two macro events change under
//   `macroStateLock`, under which the playback thread also takes its copy at the start of a run.

#include "CHidOutput.h"
#include "CMacroStore.h"
#include "CProfile.h"
#include "ProfileSnapshot.h"
#include "ReadOrder.h"
#include "driverLink.h"
#include "messageEndpoint.h"
#include "textTyping.h"
#include "waitableEvent.h"
#include "windowMessages.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

using platform::KeyEvent;
using platform::KeymapEntry;

inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t kMouseWheelUp = 64;    // mouse buttons of key maps and macro steps that
inline constexpr int32_t kMouseWheelDown = 128; // turn the wheel instead

// How a macro key plays its macro (macroExcutionWay).
enum MacroWay : int32_t { kPlayOnce = 0, kPlayTimes = 1, kToggle = 2, kWhileHeld = 3 };

// The playback's wait for `events` until `deadline`: sleeps until shortly before it, then watches the
// events in a short spin, so a step is due neither early nor late by the system's wake-up delay.
size_t waitForStepDeadline(std::initializer_list<platform::WaitableEvent*> events,
                           std::chrono::steady_clock::time_point deadline);

// The steps of a read thread's loop at which `KyCtrlSystem::readStep` is called.
enum class ReadStep {
    TakeHandle, // about to take the handle for the next read
    Reopen,     // found no read handle open: about to open one under the control lock
    Read,       // about to read on the handle it took
    Close,      // woken by the stop or the quit: about to close the handle it read on
};

// What the controller uses of the system. Tests hand in simulated parts and a pause that records.
struct KyCtrlSystem {
    platform::DriverLink& driver;
    platform::HidController& hid;
    platform::TextTyping& typing;
    // Posts a message with lParam 0 to the configurator's window; does nothing when it does not run.
    std::function<void(uint32_t message, uint64_t wParam)> postToConfigurator = [](uint32_t message, uint64_t wParam) {
        platform::postMessage(platform::kConfiguratorWindowClass, "", message, wParam, 0);
    };
    // Pauses the calling thread.
    std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
    };
    // The monotonic clock of macro playback, and its wait for the stop and quit events until a point
    // on that clock: the index of the first set event, or kWaitTimedOut.
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<size_t(std::initializer_list<platform::WaitableEvent*>, std::chrono::steady_clock::time_point)>
        waitUntil = waitForStepDeadline;
    // Called on the sending thread with each report as it is queued for the virtual device;
    // measurements and tests use it.
    CHidOutput::SendProbe reportSent = {};
    // Called by a read thread at each step of its loop; tests hold a thread there to put control
    // operations between two steps.
    std::function<void(ReadStep)> readStep = [](ReadStep) {};
};

class CKyCtrl {
public:
    explicit CKyCtrl(KyCtrlSystem system);
    ~CKyCtrl();
    CKyCtrl(const CKyCtrl&) = delete;
    CKyCtrl& operator=(const CKyCtrl&) = delete;

    // Loads the profile at `path` (or reloads it, or keeps it), reloads the macro library, sets the
    // driver's key map and starts the reads. 1 when remapping runs or there is no key map to set.
    int32_t StartMon(std::optional<std::u16string_view> path = std::nullopt, int32_t reload = 0);
    // Clears the driver's key map, stops the reads and the playback, lets go of every mouse button and
    // macro key held on the virtual device, and closes both handles.
    void StopMon();
    // True while remapping runs with the profile that the user settings file names, unchanged: the
    // same file with the same content. A restart would then change nothing.
    bool currentProfileInForce();

    int32_t openKyCtrl();
    int32_t openKyCtrlRead();
    void closeKyCtrl();
    void closeKyCtrlRead();

    int32_t loadProfileAndStart(std::u16string_view path, int32_t start);
    // Loads the profile that the user settings file names, else the data folder's "STORAGE-1.ky".
    void reloadCurrentProfile();
    void scanFolder(std::u16string_view folder);

    // One event of the driver: key-down for each newly reported key, key-up for each key that is no
    // longer reported, in the order the keys went down. Runs on a read thread.
    void ProcessKeyMapEvent(KeyEvent event);

    // Key actions: on the read thread that received the event.
    void onKeyDown(KeymapEntry entry);
    void onKeyUp(const KeymapRecord& record);
    // Writes the profile's surface light (0) or back light (any other value) to the keyboard.
    void applyLighting(int32_t which);

    // What tests look at.
    int32_t heldButtonsNow() const;
    int32_t toggleOnNow() const;
    bool isProfileLoaded() const;

private:
    struct MacroRun {
        MacroRecord macro;
        int32_t way = 0;
        int32_t times = 0;
    };

    // Driver handles and requests.
    struct OpenLines {
        const char* failedWithCode; // printf format with the system's error code
        const char* failed;
        const char* success;
    };
    int32_t openHandle(platform::DriverOpenMode mode, std::shared_ptr<platform::DriverHandle>& handle,
                       int32_t& openFlag, const OpenLines& lines);
    void closeHandle(std::shared_ptr<platform::DriverHandle>& handle, int32_t& openFlag, const char* line);
    std::shared_ptr<platform::DriverHandle> controlHandle() const;
    std::shared_ptr<platform::DriverHandle> readHandle() const;
    bool isCtrlOpen() const;
    bool isReadOpen() const;
    // Closes `handle`, and forgets it as the read handle when it still is that, in one step: a handle
    // that a later start opened is never closed here.
    void closeReadHandleOf(const std::shared_ptr<platform::DriverHandle>& handle);
    void clearDriverKeymap();
    // StopMon when the driver may hold a key map of ours.
    void stopIfKeymapMaySet();
    std::vector<KeymapEntry> activeKeymapEntries() const;

    // The profile in force, and the change of a copy of it that is then put in force (control
    // operations only).
    std::shared_ptr<const ProfileSnapshot> profileNow() const;
    void changeProfile(const std::function<void(CProfile&)>& change);
    // The profile file the user settings file names, else the data folder's default profile.
    static FieldText currentProfilePath(const CProfile& lister, const FieldText& folder);
    // Remapping runs: both handles open and the key map set.
    bool isRemapping() const;

    // Driver reads (keyEvents.cpp).
    void driverReadThread();
    // Reads until the reads are stopped (true) or the controller quits (false).
    bool readUntilStopped(platform::DriverRequest& request, platform::KeyEventBytes& buffer);
    // The read handle for the next read, taken as one step with the look at it, or with its reopening
    // under the control lock. Null when the reads end here: stopped meanwhile, or the open failed.
    std::shared_ptr<platform::DriverHandle> handleForNextRead();
    std::shared_ptr<platform::DriverHandle> reopenRead();
    // The reads end and both handles close until the next start; under the control lock.
    void endReadsLocked(int status);
    // A read on `handle` failed: the reads end, unless a later start replaced the handle already.
    void endReadsAfterError(const std::shared_ptr<platform::DriverHandle>& handle, int status);
    // The event of the read with `ticket`, applied in its turn.
    void processInTurn(ReadOrder::Ticket ticket, const KeyEvent& event);
    // Keys whose steps this thread runs, in order.
    using KeysToRun = std::vector<uint8_t>;
    // Updates the pressed-key list with one event and queues each key's down or up step.
    KeysToRun applyKeyEvent(const KeyEvent& event);
    void queueKeyStepLocked(uint8_t hidcode, bool down, const KeymapEntry& entry, KeysToRun& toRun);
    void runKeySteps(const KeysToRun& toRun);
    void logKeyEvent(const KeyEvent& event, bool profileLoaded) const;

    // Key actions (keyActions.cpp).
    void mouseDown(const KeymapRecord& record);
    void mouseUp(const KeymapRecord& record);
    void pressCombination(const KeymapRecord& record);
    void macroKey(const KeymapRecord& record, bool down);
    void launchProgram(const KeymapRecord& record);
    void typeText(const KeymapRecord& record);
    void switchProfile(const KeymapRecord& record);
    void requestMacroRunLocked();
    void requestMacroStopLocked();
    // Lets go of the mouse buttons that key actions hold.
    void releaseHeldButtons();

    // Macro playback (macroPlayback.cpp).
    void macroPlaybackThread();
    std::optional<MacroRun> waitForMacroRun();
    // Plays one run to its end or its stop and queues the releases; false when the controller quits.
    bool playMacroRun(const MacroRun& run);
    enum class RunSignal { Go, Stop, Quit };
    RunSignal waitForStop(std::chrono::steady_clock::time_point deadline);
    // Stops the run in progress and waits until it has queued its releases.
    void stopMacroRun();
    void endMacroRun();
    // Queues the report of one step and keeps the balance of what the run holds down; false for a
    // step without a report.
    bool playStep(const MacroItem& item, int32_t& keyBalance, bool& mouseHeld);

    KyCtrlSystem system_;

    std::shared_ptr<platform::DriverHandle> hCtrl;
    std::shared_ptr<platform::DriverHandle> hCtrlRead;
    int32_t ctrlOpen = 0;
    int32_t readOpen = 0;
    // The driver may hold a key map of ours: set with every IOCTL_SET_KEYMAP, cleared by a clear
    // that the driver accepted. Whenever remapping stops, such a key map is cleared.
    bool keymapMaySet = false;
    std::array<std::thread, 2> readThreads;
    platform::WaitableEvent evQuit{platform::WaitableEvent::Reset::Manual};
    platform::WaitableEvent evReadStart{platform::WaitableEvent::Reset::Manual};
    platform::WaitableEvent evReadStop{platform::WaitableEvent::Reset::Manual};
    platform::WaitableEvent evMacroStart{platform::WaitableEvent::Reset::Manual};
    platform::WaitableEvent evMacroStop{platform::WaitableEvent::Reset::Manual};
    std::vector<KeymapEntry> pressedKeys;
    // Each key's down and up steps not run yet, oldest first, and whether a thread is running them.
    struct KeyStep {
        bool down = false;
        KeymapEntry entry{};
    };
    struct KeySteps {
        std::vector<KeyStep> pending;
        bool running = false;
    };
    std::array<KeySteps, 256> keySteps; // by hidcode
    mutable std::mutex pressedLock;      // guards pressedKeys and keySteps
    ReadOrder readOrder;
    mutable std::mutex handleLock;
    mutable std::mutex mouseLock;
    int32_t heldButtons = 0;
    std::thread macroThread;
    mutable std::mutex macroStateLock;
    std::optional<MacroRecord> currentMacro;
    int32_t currentWay = 0;
    int32_t currentTimes = 0;
    int32_t toggleOn = 0;
    uint64_t macroRunsStarted = 0; // guarded by macroStateLock
    uint64_t macroRunsEnded = 0;   // guarded by macroStateLock
    std::condition_variable macroRunEnded;
    std::recursive_mutex controlLock;
    mutable std::mutex profileLock; // guards the pointer `profile`, not what it points to
    mutable std::mutex macroLock;
    std::shared_ptr<const ProfileSnapshot> profile;
    std::unique_ptr<CHidOutput> hidOutput;
    std::unique_ptr<CMacroStore> macroStore;
};

// `folder` followed by `file`, cut to what a path field keeps.
FieldText pathInFolder(const FieldText& folder, const char16_t* file);

// 1 for the HID usages of the modifier keys (0xE0 to 0xE7), else 0.
int32_t isModifierUsage(int32_t usage);

// Starts the program at `path` itself (no arguments, no shell); nonzero when the process was created.
// The show command has no meaning here.
int32_t RunShellExecuteEx(std::u16string_view path, int32_t showCommand);
