/*
 * A MonWindowHost for tests that stores the running timers in a map instead of arming real ones. A
 * repeated setTimer overwrites the interval and raises a count, killTimer erases the entry, and
 * destroyWindow and postQuit only set public fields. Because the map disappears only through
 * killTimer, a missing entry shows that the window killed its own timer. The map and the count are
 * guarded by a mutex, but destroyed and quitCode are not.
 */
#pragma once
// A window host that writes down the timers, the window's destruction and the quit instead of
// running a loop.

#include "MonMessageLoop.h"

#include <map>
#include <mutex>
#include <optional>

class RecordingWindowHost : public MonWindowHost {
public:
    void setTimer(uint32_t id, std::chrono::milliseconds interval) override
    {
        std::lock_guard lock(mutex_);
        // Setting an id that is already running replaces its interval and keeps a single entry.
        // timersSet still counts each call.
        timers_[id] = interval;
        ++timersSet_;
    }
    void killTimer(uint32_t id) override
    {
        std::lock_guard lock(mutex_);
        timers_.erase(id);
    }
    void destroyWindow() override { destroyed = true; }
    void postQuit(int exitCode) override { quitCode = exitCode; }

    // The interval of a running timer.
    std::optional<std::chrono::milliseconds> timer(uint32_t id) const
    {
        std::lock_guard lock(mutex_);
        const auto it = timers_.find(id);
        // Returns nullopt for an id that was never set or has been killed.
        return it == timers_.end() ? std::nullopt : std::optional(it->second);
    }
    std::map<uint32_t, std::chrono::milliseconds> timers() const
    {
        std::lock_guard lock(mutex_);
        // Returns a copy taken under the lock, so callers can compare it without holding the
        // mutex.
        return timers_;
    }
    int timersSet() const
    {
        std::lock_guard lock(mutex_);
        return timersSet_;
    }
    void clearTimers()
    {
        std::lock_guard lock(mutex_);
        timers_.clear();
        // Resets the count as well, so later timersSet checks count only new calls.
        timersSet_ = 0;
    }

    bool destroyed = false;
    std::optional<int> quitCode;

private:
    mutable std::mutex mutex_;
    std::map<uint32_t, std::chrono::milliseconds> timers_;
    int timersSet_ = 0;
};
