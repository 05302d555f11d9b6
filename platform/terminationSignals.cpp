#include "terminationSignals.h"

#include "debugLog.h"

#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>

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

} // namespace platform
