/*
 * Implements the event with one mutex and condition variable; every state change takes the lock,
 * and opening or cancelling wakes all waiters.
 */
#include "kySyncEvent.h"

void TKySyncEvent::SetEvent()
{
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    changed_.notify_all();
}

void TKySyncEvent::ResetEvent()
{
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool TKySyncEvent::IsSet() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

TKySyncEvent::TWaitResult TKySyncEvent::WaitFor(std::chrono::milliseconds timeout, bool closeWhenOpen)
{
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; cancellation is checked first, so it wins
    // over an open event.
    changed_.wait_for(lock, timeout, [this] { return open_ || cancelled_; });
    if (cancelled_)
        return TWaitResult::Cancelled;
    if (!open_)
        return TWaitResult::TimedOut;
    if (closeWhenOpen)
        open_ = false;
    return TWaitResult::Open;
}

void TKySyncEvent::Cancel()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
}
