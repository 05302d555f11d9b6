#pragma once
// A named lock that at most one process of the user holds at a time: an exclusive flock on a file of
// the runtime folder. The kernel frees it when the holder ends, however it ends.

#include <string>

namespace platform {

class SingleInstanceLock {
public:
    enum class State {
        Acquired,    // this object holds the lock
        HeldElsewhere, // another holder has it
        Failed,      // the lock could not be tried (no private runtime folder, bad name, I/O error)
    };

    // Tries to take the lock named `name` (a plain file name) without waiting.
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State state() const { return state_; }
    bool acquired() const { return state_ == State::Acquired; }

private:
    int fd_ = -1;
    State state_ = State::Failed;
};

} // namespace platform
