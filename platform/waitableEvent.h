#pragma once
// Events that threads wait on, alone or several at once, with the semantics the background program's
// threads are written against: manual-reset events stay set until reset, auto-reset events are taken
// by the one wait that sees them, and a wait on several returns the first set event in list order.
//
// Every thread that waits has one waiter of its own. A waiter stays registered with each event it has
// waited on, so a wait on the key path only tests its events and sleeps; set() wakes the registered
// waiters after it has let go of the event's lock. A waiter woken by an event it no longer waits on
// looks at its events again and sleeps on.

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class EventWaiter;

class WaitableEvent {
public:
    enum class Reset { Manual, Automatic };

    explicit WaitableEvent(Reset reset, bool initiallySet = false);
    WaitableEvent(const WaitableEvent&) = delete;
    WaitableEvent& operator=(const WaitableEvent&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // Waits for this event alone; false when `timeout` passed first. No timeout waits without limit.
    bool wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    friend class EventWaiter;
    using WaiterList = std::vector<std::shared_ptr<EventWaiter>>;

    // Takes the event when it is set (an automatic one is reset by taking it), else registers `waiter`
    // with it for good. True when taken.
    bool takeOrRegister(const std::shared_ptr<EventWaiter>& waiter);

    const Reset reset_;
    mutable std::mutex mutex_;
    bool set_ = false;
    // Replaced, never changed in place, so set() wakes a copy taken under the lock.
    std::shared_ptr<const WaiterList> waiters_;
};

inline constexpr std::size_t kWaitTimedOut = static_cast<std::size_t>(-1);

// Waits until one of `events` is set and returns its index, the lowest one when several are set;
// kWaitTimedOut when `timeout` passed first. No timeout waits without limit.
std::size_t waitForAny(std::initializer_list<WaitableEvent*> events,
                       std::optional<std::chrono::milliseconds> timeout = std::nullopt);

// The same until a point on the monotonic clock; a point already passed only looks at the events.
std::size_t waitForAnyUntil(std::initializer_list<WaitableEvent*> events,
                            std::chrono::steady_clock::time_point deadline);

} // namespace platform
