/*
 * Runs the window's message loop on poll(2). An eventfd wakes it when any thread sets a timer,
 * posts a quit or queues a device change, and the endpoint's descriptor wakes it for posted
 * messages. Each pass sleeps in waitForWork, then hands out posted messages, queued device changes
 * and due timers, in that order, and looks at quitting() before each one. Timers, the
 * device-change queue and the exit code are shared between threads and guarded by mutex_.
 */
#include "MonMessageLoop.h"

#include "debugLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

MonMessageLoop::MonMessageLoop(std::unique_ptr<platform::MessageEndpoint> endpoint)
    : endpoint_(std::move(endpoint)), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (wakeFd_ < 0)
        platform::debugLog("message loop: no wake-up descriptor: %s", std::strerror(errno));
}

MonMessageLoop::~MonMessageLoop()
{
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void MonMessageLoop::setTimer(uint32_t id, std::chrono::milliseconds interval)
{
    {
        std::lock_guard lock(mutex_);
        // Setting an id that already exists replaces it, so its countdown starts again from now.
        timers_[id] = Timer{interval, Clock::now() + interval};
    }
    // The wake-up makes waitForWork recompute its timeout for the new due time.
    wake();
}

void MonMessageLoop::killTimer(uint32_t id)
{
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

void MonMessageLoop::destroyWindow()
{
    // Afterwards poll gets -1 for this slot, which it ignores, and dispatchPostedMessages stops
    // reading.
    endpoint_.reset();
}

void MonMessageLoop::postQuit(int exitCode)
{
    {
        std::lock_guard lock(mutex_);
        // A later postQuit overwrites the exit code given by an earlier one.
        exitCode_ = exitCode;
    }
    wake();
}

void MonMessageLoop::postDeviceChange(platform::DeviceInterfaceChange change)
{
    {
        std::lock_guard lock(mutex_);
        deviceChanges_.push_back(std::move(change));
    }
    wake();
}

int MonMessageLoop::run(MonWindowProcedures& window)
{
    if (!isReady())
        return 0;
    while (!quitting()) {
        waitForWork();
        dispatchPostedMessages(window);
        dispatchDeviceChanges(window);
        dispatchExpiredTimers(window);
    }
    std::lock_guard lock(mutex_);
    // The loop only ends once quitting() saw a value, so the dereference holds.
    return *exitCode_;
}

void MonMessageLoop::wake()
{
    if (wakeFd_ < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// Sleeps until a message is waiting, the loop was woken, or the next timer is due.
void MonMessageLoop::waitForWork()
{
    // -1 makes poll wait with no limit when there is no timer, no quit and no queued change.
    int timeoutMs = -1;
    {
        std::lock_guard lock(mutex_);
        if (exitCode_ || !deviceChanges_.empty())
            timeoutMs = 0;
        for (const auto& [id, timer] : timers_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(timer.due - Clock::now()).count();
            // A timer due in 1.5 ms rounds up to 2, an overdue one gives 0, and the cap of 60 s
            // keeps the value inside an int.
            const int wait = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
            timeoutMs = timeoutMs < 0 ? wait : std::min(timeoutMs, wait);
        }
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {endpoint_ ? endpoint_->descriptor() : -1, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR)
        platform::debugLog("message loop: poll failed: %s", std::strerror(errno));
    uint64_t count = 0;
    // Draining the counter keeps the next poll from returning at once for a wake-up already
    // handled.
    [[maybe_unused]] const ssize_t taken = ::read(wakeFd_, &count, sizeof count);
}

void MonMessageLoop::dispatchPostedMessages(MonWindowProcedures& window)
{
    // endpoint_ is checked on every round because a WndProc for WM_CLOSE resets it, and quitting()
    // stops dispatch right after postQuit.
    while (endpoint_ && !quitting()) {
        const std::optional<platform::PostedMessage> posted = endpoint_->receive();
        if (!posted)
            return;
        window.WndProc(posted->message, posted->wParam, posted->lParam);
    }
}

void MonMessageLoop::dispatchDeviceChanges(MonWindowProcedures& window)
{
    while (!quitting()) {
        platform::DeviceInterfaceChange change;
        {
            std::lock_guard lock(mutex_);
            if (deviceChanges_.empty())
                return;
            // The change is taken out under the lock and handled without it, because the handler
            // may call setTimer or postQuit, which lock the same non-recursive mutex.
            change = std::move(deviceChanges_.front());
            deviceChanges_.pop_front();
        }
        window.deviceChangeProc(static_cast<uint32_t>(change.change), &change);
    }
}

void MonMessageLoop::dispatchExpiredTimers(MonWindowProcedures& window)
{
    // now is fixed for the whole pass; a timer rescheduled to now plus its interval is not due
    // again, so each due timer fires at most once a pass.
    const Clock::time_point now = Clock::now();
    while (!quitting()) {
        const std::optional<uint32_t> id = takeExpiredTimer(now);
        if (!id)
            return;
        window.timerProc(*id);
    }
}

// The lowest id among the timers due at `now`, rescheduled for its next expiry.
std::optional<uint32_t> MonMessageLoop::takeExpiredTimer(Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // std::map iterates by ascending id, so the lowest due id comes first.
    for (auto& [id, timer] : timers_) {
        if (timer.due <= now) {
            // Rescheduled from now rather than from the old due time, so missed expiries do not
            // fire in a burst; the 1 ms floor keeps a zero interval from being due again in the
            // same pass.
            timer.due = now + std::max(timer.interval, std::chrono::milliseconds(1));
            return id;
        }
    }
    return std::nullopt;
}

bool MonMessageLoop::quitting() const
{
    std::lock_guard lock(mutex_);
    return exitCode_.has_value();
}
