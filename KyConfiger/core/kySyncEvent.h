#pragma once
// A manual-reset event, the acknowledgement gate of the keyboard link: open or closed, waited on by
// request tasks. Closing on a successful wait is one step, so two waiters never both pass one opening.

#include <chrono>
#include <condition_variable>
#include <mutex>

class TKySyncEvent {
public:
    enum class TWaitResult { Open, TimedOut, Cancelled };

    explicit TKySyncEvent(bool open) : open_(open) {}

    void SetEvent();   // open, waking the waiters
    void ResetEvent(); // close
    bool IsSet() const;

    // Waits at most `timeout` for the event to be open; with `closeWhenOpen` it is closed in the same step.
    TWaitResult WaitFor(std::chrono::milliseconds timeout, bool closeWhenOpen);

    // Ends every wait, now and later, with Cancelled: the owner is going away.
    void Cancel();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_;
    bool cancelled_ = false;
};
