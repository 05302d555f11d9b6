#include "threadTuning.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// Ahead of ordinary threads. A real-time class would put the threads further ahead, but on the
// virtual machine where this was measured its wake-ups came some 40 us later than those of ordinary
// threads: the very delay that the raise is meant to cut.
constexpr int kRaisedNice = -10;

} // namespace

bool raiseThreadPriority()
{
    // Linux keeps a nice value per thread: the calling thread's id names it alone.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    return ::setpriority(PRIO_PROCESS, thread, kRaisedNice) == 0;
}

void setThreadTimerSlack(std::chrono::nanoseconds slack)
{
    // Slack 0 would mean the process default: one nanosecond is the least there is.
    const auto nanoseconds = static_cast<unsigned long>(slack.count() > 0 ? slack.count() : 1);
    ::prctl(PR_SET_TIMERSLACK, nanoseconds, 0, 0, 0);
}

void nameThread(const char* name)
{
    char cut[16] = {};
    std::strncpy(cut, name, sizeof cut - 1);
    pthread_setname_np(pthread_self(), cut);
}

} // namespace platform
