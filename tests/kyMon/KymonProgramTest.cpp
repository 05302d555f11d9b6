// Runs the built kymon program on private data and runtime folders, talks to it through posted
// messages and ends it with WM_CLOSE.

#include "TempDataFolder.h"
#include "TempEnvFolder.h"
#include "messageEndpoint.h"
#include "windowMessages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace std::chrono_literals;

namespace {

// Unsets an environment variable for the fixture's lifetime.
class UnsetVariable {
public:
    explicit UnsetVariable(const char* name) : name_(name)
    {
        if (const char* value = std::getenv(name))
            previous_ = value;
        ::unsetenv(name);
    }
    ~UnsetVariable()
    {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

class KymonProgramTest : public testing::Test {
protected:
    // Starts kymon with its standard error going to `logFile` of the data folder.
    pid_t launch(const std::string& logFile)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (data.path() + logFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char* argv[] = {const_cast<char*>(KYMON_PROGRAM), nullptr};
        pid_t pid = -1;
        const int error = posix_spawn(&pid, KYMON_PROGRAM, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0);
        return pid;
    }

    // The exit status of `pid`; nullopt when it did not end within a generous deadline (it is killed).
    static std::optional<int> exitCodeOf(pid_t pid)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return std::nullopt;
            }
            std::this_thread::sleep_for(5ms);
        }
        return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
    }

    static bool post(uint32_t message, uint64_t wParam)
    {
        return platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, message, wParam, 0);
    }

    // Waits until the program's window takes messages.
    static bool waitForWindow()
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!post(platform::WM_CHECK_DEVICE, 0)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    std::string logOf(const std::string& logFile) const
    {
        std::ifstream in(data.path() + logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempDataFolder data;
    UnsetVariable noRuntimeOverride{"KY_RUNTIME_DIR"};
    testsupport::TempEnvFolder runtime{"XDG_RUNTIME_DIR", "ky-xdg-XXXXXX"};
};

} // namespace

TEST_F(KymonProgramTest, RunsAsOneInstanceTakesMessagesAndEndsOnClose)
{
    const pid_t first = launch("first.log");
    ASSERT_TRUE(waitForWindow());

    const pid_t second = launch("second.log");
    EXPECT_EQ(exitCodeOf(second), 0);
    EXPECT_NE(logOf("second.log").find("wWinMain CreateMutex:app service has another instance running: \n"),
              std::string::npos);

    EXPECT_TRUE(post(platform::WM_WORKING_MODE_CHANGED, 2));
    EXPECT_TRUE(post(platform::WM_KEYMAP_CHANGED, 0));
    EXPECT_TRUE(post(platform::WM_CLOSE, 0));
    EXPECT_EQ(exitCodeOf(first), 0);

    const std::string log = logOf("first.log");
    EXPECT_EQ(log.find("wWinMain Monitor main entered: \n"), 0u) << log;
    EXPECT_NE(log.find("mon Mode Changed \n"), std::string::npos) << log;
    EXPECT_FALSE(post(platform::WM_CHECK_DEVICE, 0)) << "the window is gone";
}
