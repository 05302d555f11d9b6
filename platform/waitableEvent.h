#pragma once
// Events that threads wait on, alone or several at once, with the semantics the background program's
// threads are written against: manual-reset events stay set until reset, auto-reset events are taken
// by the one wait that sees them, and a wait on several returns the first set event in list order.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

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
    struct Waiter;
    friend class EventWaitList;
    friend std::size_t waitForAny(std::initializer_list<WaitableEvent*>, std::optional<std::chrono::milliseconds>);

    // Takes the event when it is set (an automatic one is reset by taking it). Caller holds mutex_.
    bool takeLocked();

    const Reset reset_;
    mutable std::mutex mutex_;
    bool set_ = false;
    std::vector<Waiter*> waiters_;
};

inline constexpr std::size_t kWaitTimedOut = static_cast<std::size_t>(-1);

// Waits until one of `events` is set and returns its index, the lowest one when several are set;
// kWaitTimedOut when `timeout` passed first. No timeout waits without limit.
std::size_t waitForAny(std::initializer_list<WaitableEvent*> events,
                       std::optional<std::chrono::milliseconds> timeout = std::nullopt);

} // namespace platform
