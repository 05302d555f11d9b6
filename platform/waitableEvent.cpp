#include "waitableEvent.h"

#include <algorithm>

namespace platform {

// One waiting thread. An event that is set wakes every waiter registered with it; the waiter then
// looks at its events again, so a wake-up never decides by itself which event is taken.
struct WaitableEvent::Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;

    void wake()
    {
        std::lock_guard lock(mutex);
        woken = true;
        cv.notify_one();
    }
};

// Registers one waiter with a list of events for the time of one wait.
class EventWaitList {
public:
    EventWaitList(std::initializer_list<WaitableEvent*> events, WaitableEvent::Waiter& waiter)
        : events_(events), waiter_(waiter)
    {
    }
    ~EventWaitList()
    {
        for (WaitableEvent* event : events_) {
            std::lock_guard lock(event->mutex_);
            std::erase(event->waiters_, &waiter_);
        }
    }
    EventWaitList(const EventWaitList&) = delete;
    EventWaitList& operator=(const EventWaitList&) = delete;

    // Takes the first set event, or registers with every event so that a later set() wakes us.
    // The test and the registration happen under each event's lock, so no set() is missed.
    std::size_t takeOrRegister()
    {
        for (std::size_t i = 0; i < events_.size(); ++i) {
            WaitableEvent& event = *events_[i];
            std::lock_guard lock(event.mutex_);
            if (event.takeLocked())
                return i;
            if (std::find(event.waiters_.begin(), event.waiters_.end(), &waiter_) == event.waiters_.end())
                event.waiters_.push_back(&waiter_);
        }
        return kWaitTimedOut;
    }

private:
    std::vector<WaitableEvent*> events_;
    WaitableEvent::Waiter& waiter_;
};

WaitableEvent::WaitableEvent(Reset reset, bool initiallySet) : reset_(reset), set_(initiallySet) {}

void WaitableEvent::set()
{
    std::lock_guard lock(mutex_);
    set_ = true;
    for (Waiter* waiter : waiters_)
        waiter->wake();
}

void WaitableEvent::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool WaitableEvent::isSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

bool WaitableEvent::takeLocked()
{
    if (!set_)
        return false;
    if (reset_ == Reset::Automatic)
        set_ = false;
    return true;
}

bool WaitableEvent::wait(std::optional<std::chrono::milliseconds> timeout)
{
    return waitForAny({this}, timeout) == 0;
}

std::size_t waitForAny(std::initializer_list<WaitableEvent*> events,
                       std::optional<std::chrono::milliseconds> timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    WaitableEvent::Waiter waiter;
    EventWaitList list(events, waiter);
    for (;;) {
        const std::size_t taken = list.takeOrRegister();
        if (taken != kWaitTimedOut)
            return taken;
        std::unique_lock lock(waiter.mutex);
        if (timeout) {
            if (!waiter.cv.wait_until(lock, deadline, [&] { return waiter.woken; }))
                return kWaitTimedOut;
        } else {
            waiter.cv.wait(lock, [&] { return waiter.woken; });
        }
        waiter.woken = false;
    }
}

} // namespace platform
