#include "singleInstance.h"

#include "fileNames.h"
#include "runtimeFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstanceLock::SingleInstanceLock(const std::string& name)
{
    const std::string folder = runtimeFolder();
    if (folder.empty() || !isSafeFileName(name))
        return;
    const std::string path = folder + name + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Acquired;
        return;
    }
    state_ = (errno == EWOULDBLOCK) ? State::HeldElsewhere : State::Failed;
    ::close(fd_);
    fd_ = -1;
}

SingleInstanceLock::~SingleInstanceLock()
{
    // The lock file stays: removing it would let a third process lock a new file while a second one
    // still waits on the old one.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
