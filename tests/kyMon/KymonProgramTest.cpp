// Runs the built kymon program on private data and runtime folders, talks to it through posted
// messages and ends it with WM_CLOSE.

#include "KymonProcess.h"
#include "TempDataFolder.h"
#include "TempEnvFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace montest;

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
    std::string logOf(const std::string& logFile) const
    {
        std::ifstream in(data.path() + logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempDataFolder data;
    // The runtime folder comes from XDG_RUNTIME_DIR, as in a desktop session.
    UnsetVariable noRuntimeOverride{"KY_RUNTIME_DIR"};
    testsupport::TempEnvFolder runtime{"XDG_RUNTIME_DIR", "ky-xdg-XXXXXX"};
};

} // namespace

TEST_F(KymonProgramTest, RunsAsOneInstanceTakesMessagesAndEndsOnClose)
{
    KymonProcess first(KYMON_PROGRAM, data.path() + "first.log");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitForKymonWindow());

    KymonProcess second(KYMON_PROGRAM, data.path() + "second.log");
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_NE(logOf("second.log").find("wWinMain CreateMutex:app service has another instance running: \n"),
              std::string::npos);

    EXPECT_TRUE(postToKymon(platform::WM_WORKING_MODE_CHANGED, 2));
    EXPECT_TRUE(postToKymon(platform::WM_KEYMAP_CHANGED, 0));
    EXPECT_TRUE(postToKymon(platform::WM_CLOSE, 0));
    EXPECT_EQ(first.exitCode(), 0);

    const std::string log = logOf("first.log");
    EXPECT_EQ(log.find("wWinMain Monitor main entered: \n"), 0u) << log;
    EXPECT_NE(log.find("mon Mode Changed \n"), std::string::npos) << log;
    // WM_KEYMAP_CHANGED restarted the key-map controller; this machine has no driver to reach.
    EXPECT_NE(log.find("CKyCtrl::StopMon\n"), std::string::npos) << log;
    EXPECT_NE(log.find("CKyCtrl::StartMon\n"), std::string::npos) << log;
    EXPECT_FALSE(postToKymon(platform::WM_CHECK_DEVICE, 0)) << "the window is gone";
}

TEST_F(KymonProgramTest, ATerminationSignalEndsItInItsUsualOrder)
{
    KymonProcess program(KYMON_PROGRAM, data.path() + "term.log");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitForKymonWindow());
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string log = logOf("term.log");
    EXPECT_NE(log.find("CKyCtrl::StopMon\n"), std::string::npos) << log;
    EXPECT_FALSE(postToKymon(platform::WM_CHECK_DEVICE, 0)) << "the window is gone";
}
