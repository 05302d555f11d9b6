#include "terminationSignals.h"

#include "debugLog.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

bool forwardTerminationSignals(std::function<void()> onSignal)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    sigset_t previous;
    if (::pthread_sigmask(SIG_BLOCK, &signals, &previous) != 0)
        return false;
    try {
        // Lives as long as the process; it only ever waits for the next signal.
        std::thread([signals, onSignal = std::move(onSignal)] {
            for (;;) {
                int received = 0;
                if (::sigwait(&signals, &received) == 0) {
                    debugLog("termination signal %d received", received);
                    onSignal();
                }
            }
        }).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return false;
    }
    return true;
}

int forwardTerminationSignalsToDescriptor()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        debugLog("forwardTerminationSignalsToDescriptor: pipe failed (%d)", errno);
        return -1;
    }
    const int writeEnd = ends[1];
    // A full pipe already holds a request that nobody has read: dropping this byte loses nothing.
    const bool forwarding = forwardTerminationSignals([writeEnd] {
        const char request = 1;
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &request, 1);
    });
    if (!forwarding) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1;
    }
    return ends[0];
}

} // namespace platform
