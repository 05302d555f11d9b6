#pragma once
// The hidden window's message loop. It waits on the window's message endpoint and on a wake-up
// descriptor of its own, and hands the window, one at a time on the loop's thread, every posted
// message, every device-interface change and every expired window timer. Timers and device changes
// may be handed in from any thread.

#include "deviceNotifier.h"
#include "messageEndpoint.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

// What the window's procedures may ask of the window that runs them.
class MonWindowHost {
public:
    virtual ~MonWindowHost() = default;
    // Starts (or restarts) window timer `id`: it expires every `interval` until it is killed.
    virtual void setTimer(uint32_t id, std::chrono::milliseconds interval) = 0;
    virtual void killTimer(uint32_t id) = 0;
    // The window goes away: no message reaches it any more.
    virtual void destroyWindow() = 0;
    // Ends the message loop with `exitCode` once the current message is handled.
    virtual void postQuit(int exitCode) = 0;
};

// The procedures of the window, called on the loop's thread.
class MonWindowProcedures {
public:
    virtual ~MonWindowProcedures() = default;
    virtual int64_t WndProc(uint32_t message, uint64_t wParam, int64_t lParam) = 0;
    virtual int64_t deviceChangeProc(uint32_t event, const platform::DeviceInterfaceChange* change) = 0;
    virtual void timerProc(uint32_t id) = 0;
};

class MonMessageLoop : public MonWindowHost {
public:
    // Runs the window behind `endpoint`, which must be open.
    explicit MonMessageLoop(std::unique_ptr<platform::MessageEndpoint> endpoint);
    ~MonMessageLoop() override;
    MonMessageLoop(const MonMessageLoop&) = delete;
    MonMessageLoop& operator=(const MonMessageLoop&) = delete;

    // False when the loop's wake-up descriptor could not be made; run() then returns at once.
    bool isReady() const { return wakeFd_ >= 0; }

    void setTimer(uint32_t id, std::chrono::milliseconds interval) override;
    void killTimer(uint32_t id) override;
    void destroyWindow() override;
    void postQuit(int exitCode) override;

    // Queues a device-interface change for the window; from any thread.
    void postDeviceChange(platform::DeviceInterfaceChange change);

    // Dispatches to `window` until postQuit; returns the exit code given there.
    int run(MonWindowProcedures& window);

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void wake();
    void waitForWork();
    void dispatchPostedMessages(MonWindowProcedures& window);
    void dispatchDeviceChanges(MonWindowProcedures& window);
    void dispatchExpiredTimers(MonWindowProcedures& window);
    std::optional<uint32_t> takeExpiredTimer(Clock::time_point now);
    bool quitting() const;

    std::unique_ptr<platform::MessageEndpoint> endpoint_; // touched only by the loop's thread
    int wakeFd_ = -1;
    mutable std::mutex mutex_;
    std::map<uint32_t, Timer> timers_;
    std::deque<platform::DeviceInterfaceChange> deviceChanges_;
    std::optional<int> exitCode_;
};
