#pragma once
// While in scope, the calling thread's file access is checked as an unprivileged user's ("nobody"),
// so a test meets a folder it may not write even when the suite runs as root: setfsuid changes only
// this thread's file-system identity and drops root's file capabilities with it, and gives them
// back when restored. For any other user it does nothing (permission bits already bind them).

#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

class UnprivilegedFileAccess {
public:
    static constexpr uid_t kNobody = 65534;

    UnprivilegedFileAccess() : active_(::geteuid() == 0)
    {
        if (active_) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~UnprivilegedFileAccess()
    {
        if (active_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
    bool active_;
};

} // namespace testsupport
