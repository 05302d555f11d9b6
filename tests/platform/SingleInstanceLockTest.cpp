/*
 * Checks that a lock named in the runtime folder has only one holder per name at a time, even
 * across processes. It is freed when its holder object is destroyed or its process is killed, and
 * it fails for path-like or empty names and for a folder others may enter. A forked child takes
 * the lock and reports through a pipe whether it got it, so the parent tests against a real second
 * process.
 */
#include "runtimeFolder.h"
#include "singleInstance.h"

#include "TempRuntimeFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SingleInstanceLock;

namespace {

// A child process that takes the lock and then waits to be killed.
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::string& name)
    {
        // The child writes one byte, 'A' acquired or 'R' refused, so the constructor returns only
        // after the child has tried; a failed read leaves '?', which holdsLock counts as not held.
        int ready[2];
        if (::pipe(ready) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        // The child never returns into the test: it keeps the lock until SIGKILL, or exits with
        // status 2 if its report cannot be written.
        if (pid_ == 0) {
            ::close(ready[0]);
            SingleInstanceLock lock(name);
            const char state = lock.acquired() ? 'A' : 'R';
            if (::write(ready[1], &state, 1) != 1)
                ::_exit(2);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        if (::read(ready[0], &state_, 1) != 1)
            state_ = '?';
        ::close(ready[0]);
    }
    // Killing in the destructor ends the child even when an ASSERT leaves the test early.
    ~LockHolderProcess() { kill(); }

    bool holdsLock() const { return state_ == 'A'; }
    void kill()
    {
        // pid_ is -1 after an earlier kill or a failed fork, so a second call does nothing.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    char state_ = '?';
};

} // namespace

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstProcessDies)
{
    testsupport::TempRuntimeFolder runtime;
    LockHolderProcess holder("DEVICE_CFG_WND_CLASS_NAME");
    ASSERT_TRUE(holder.holdsLock());

    {
        SingleInstanceLock second("DEVICE_CFG_WND_CLASS_NAME");
        EXPECT_EQ(second.state(), SingleInstanceLock::State::HeldElsewhere);
        // The lock is per name: a different name is free while the first is held elsewhere.
        SingleInstanceLock otherName("DEVICE_MON_WND_CLASS_NAME");
        EXPECT_TRUE(otherName.acquired());
    }

    holder.kill(); // no clean-up code runs: the kernel frees the lock
    SingleInstanceLock afterDeath("DEVICE_CFG_WND_CLASS_NAME");
    EXPECT_TRUE(afterDeath.acquired());
}

TEST(SingleInstanceLock, ReleasedWhenTheHolderIsDestroyed)
{
    testsupport::TempRuntimeFolder runtime;
    { SingleInstanceLock first("one"); ASSERT_TRUE(first.acquired()); }
    SingleInstanceLock again("one");
    EXPECT_TRUE(again.acquired());
}

TEST(SingleInstanceLock, FailsForUnsafeNamesAndSharedFolders)
{
    testsupport::TempRuntimeFolder runtime;
    EXPECT_EQ(SingleInstanceLock("../escape").state(), SingleInstanceLock::State::Failed);
    EXPECT_EQ(SingleInstanceLock("").state(), SingleInstanceLock::State::Failed);

    // A folder that others may enter is not ours to trust.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0755), 0);
    // Once the folder is mode 0755, runtimeFolder gives an empty path, and a lock with a valid
    // name then fails too.
    EXPECT_EQ(platform::runtimeFolder(), "");
    EXPECT_EQ(SingleInstanceLock("one").state(), SingleInstanceLock::State::Failed);
}
