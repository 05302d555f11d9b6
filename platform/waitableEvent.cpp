#include "waitableEvent.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>

namespace platform {

using Clock = std::chrono::steady_clock;

// The one waiter of a thread. A wake is remembered until the thread sleeps next, so a set() that
// comes between the look at the events and the sleep is not missed.
class EventWaiter {
public:
    static const std::shared_ptr<EventWaiter>& ofThisThread();

    // Waits with the calling thread's waiter: the index of the first set event, or kWaitTimedOut.
    static std::size_t waitOn(std::initializer_list<WaitableEvent*> events, std::optional<Clock::time_point> deadline);

    void wake()
    {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        cv_.notify_one();
    }

    // Sleeps until woken or until `deadline`; false when the deadline came first.
    bool sleep(std::optional<Clock::time_point> deadline)
    {
        std::unique_lock lock(mutex_);
        if (deadline) {
            if (!cv_.wait_until(lock, *deadline, [this] { return woken_; }))
                return false;
        } else {
            cv_.wait(lock, [this] { return woken_; });
        }
        woken_ = false;
        return true;
    }

    bool alive() const { return alive_.load(std::memory_order_relaxed); }

private:
    friend struct ThreadWaiter;

    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::atomic<bool> alive_{true}; // false once its thread has ended; events then drop it
};

// Ends the registration of a thread's waiter when the thread ends.
struct ThreadWaiter {
    std::shared_ptr<EventWaiter> waiter = std::make_shared<EventWaiter>();
    ~ThreadWaiter() { waiter->alive_.store(false, std::memory_order_relaxed); }
};

const std::shared_ptr<EventWaiter>& EventWaiter::ofThisThread()
{
    thread_local ThreadWaiter thisThread;
    return thisThread.waiter;
}

WaitableEvent::WaitableEvent(Reset reset, bool initiallySet) : reset_(reset), set_(initiallySet) {}

void WaitableEvent::set()
{
    std::shared_ptr<const WaiterList> toWake;
    {
        std::lock_guard lock(mutex_);
        set_ = true;
        toWake = waiters_;
    }
    if (!toWake)
        return;
    for (const auto& waiter : *toWake) {
        if (waiter->alive())
            waiter->wake();
    }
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

bool WaitableEvent::takeOrRegister(const std::shared_ptr<EventWaiter>& waiter)
{
    std::lock_guard lock(mutex_);
    if (set_) {
        if (reset_ == Reset::Automatic)
            set_ = false;
        return true;
    }
    if (waiters_ && std::find(waiters_->begin(), waiters_->end(), waiter) != waiters_->end())
        return false;
    // A new list: the waiters of ended threads are left out of it.
    auto next = std::make_shared<WaiterList>();
    if (waiters_)
        std::copy_if(waiters_->begin(), waiters_->end(), std::back_inserter(*next),
                     [](const auto& registered) { return registered->alive(); });
    next->push_back(waiter);
    waiters_ = std::move(next);
    return false;
}

bool WaitableEvent::wait(std::optional<std::chrono::milliseconds> timeout)
{
    return waitForAny({this}, timeout) == 0;
}

std::size_t EventWaiter::waitOn(std::initializer_list<WaitableEvent*> events, std::optional<Clock::time_point> deadline)
{
    const std::shared_ptr<EventWaiter>& waiter = EventWaiter::ofThisThread();
    for (;;) {
        std::size_t index = 0;
        for (WaitableEvent* event : events) {
            if (event->takeOrRegister(waiter))
                return index;
            ++index;
        }
        if (deadline && Clock::now() >= *deadline)
            return kWaitTimedOut;
        if (!waiter->sleep(deadline))
            return kWaitTimedOut;
    }
}

std::size_t waitForAny(std::initializer_list<WaitableEvent*> events,
                       std::optional<std::chrono::milliseconds> timeout)
{
    if (!timeout)
        return EventWaiter::waitOn(events, std::nullopt);
    return EventWaiter::waitOn(events, Clock::now() + *timeout);
}

std::size_t waitForAnyUntil(std::initializer_list<WaitableEvent*> events, Clock::time_point deadline)
{
    return EventWaiter::waitOn(events, deadline);
}

} // namespace platform
