#pragma once
// The built kymon program as a child process, and its window as a test or benchmark reaches it.

#include "messageEndpoint.h"
#include "windowMessages.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace montest {

// Posts to the background program's window; false when it has none.
inline bool postToKymon(uint32_t message, uint64_t wParam)
{
    return platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, message, wParam, 0);
}

// Waits until the background program's window takes messages (it is sent WM_CHECK_DEVICE).
inline bool waitForKymonWindow()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!postToKymon(platform::WM_CHECK_DEVICE, 0)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class KymonProcess {
public:
    // Starts `program` in this process's environment, its standard error going to `logPath`.
    KymonProcess(const char* program, const std::string& logPath)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char* argv[] = {const_cast<char*>(program), nullptr};
        if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~KymonProcess()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    KymonProcess(const KymonProcess&) = delete;
    KymonProcess& operator=(const KymonProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The exit code once the program has ended; nullopt when it did not end within a generous
    // deadline (it is then killed) or ended by a signal.
    std::optional<int> exitCode()
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        int status = 0;
        while (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
        exited_ = true;
        return (pid_ > 0 && WIFEXITED(status)) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

} // namespace montest
