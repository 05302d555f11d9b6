#pragma once
// The background program's hidden window: what it does with the configurator's messages, with the
// arrival and removal of HID device interfaces, and when its timers expire.

#include "IMonController.h"
#include "MonMessageLoop.h"
#include "waitableEvent.h"
#include "wideText.h"

#include <atomic>
#include <chrono>
#include <cstdint>

inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_DEVICECHANGE = 0x0219;

// The device-change events that the window acts on.
inline constexpr uint32_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr uint32_t DBT_DEVICEQUERYREMOVE = 0x8001;
inline constexpr uint32_t DBT_DEVICEREMOVECOMPLETE = 0x8004;

// The window's timers.
enum MonTimer : uint32_t {
    kArrivalCheckTimer = 1,   // a keyboard interface arrived: check the presence
    kRemovalCheckTimer = 2,   // an interface is leaving or left: check the presence
    kRequestedCheckTimer = 3, // WM_CHECK_DEVICE: check the presence
    kStartTimer = 4,          // a keyboard became present: start remapping
    kRetryStartTimer = 5,     // the start failed: try once more
};

// The intervals of the timers and the device-checking thread's longest wait. Tests shorten them.
struct MonTimings {
    std::chrono::milliseconds arrivalCheck{1500};
    std::chrono::milliseconds removalCheck{1500};
    std::chrono::milliseconds requestedCheck{1500};
    std::chrono::milliseconds start{2500};
    std::chrono::milliseconds retryStart{1500};
    std::chrono::milliseconds shutdownPoll{1000};
};

// What the window, its timers and the device-checking thread share.
struct MonSharedState {
    // Set to have the device-checking thread evaluate the keyboards' presence.
    platform::WaitableEvent deviceCheck{platform::WaitableEvent::Reset::Manual};
    // 1 once the message loop has ended.
    std::atomic<int32_t> shutdown{0};
    // A keyboard's arrival stopped remapping; the next presence check that finds a keyboard starts
    // it again, even when the keyboard was already present at the check before (a fast re-plug).
    std::atomic<bool> arrivalStoppedRemapping{false};
};

class MonWindow : public MonWindowProcedures {
public:
    // `controller` may be null: the messages then only log.
    MonWindow(MonWindowHost& host, MonSharedState& shared, IMonController* controller, const FieldText& dataFolder,
              const MonTimings& timings);

    int64_t WndProc(uint32_t message, uint64_t wParam, int64_t lParam) override;
    int64_t deviceChangeProc(uint32_t event, const platform::DeviceInterfaceChange* change) override;
    void timerProc(uint32_t id) override;

private:
    int64_t defWindowProc(uint32_t message, uint64_t wParam, int64_t lParam);
    void restartTimer(uint32_t id, std::chrono::milliseconds interval);
    // StopMon, reload the current profile, StartMon keeping it.
    void restartWithCurrentProfile();

    MonWindowHost& host_;
    MonSharedState& shared_;
    IMonController* controller_;
    FieldText dataFolder_;
    MonTimings timings_;
};
