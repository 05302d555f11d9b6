/*
 * Tests wWinMain of the background monitor with simulated devices, temporary runtime and data
 * folders, a captured log, and a controller factory that hands out FakeMonController objects. Each
 * fake writes its calls into one shared CallJournal. Most tests start the program on an async
 * thread and wait for journal entries. They then post messages to the monitor window by its class
 * and title, and end it with WM_CLOSE. Finally they check the return value, the order of the
 * journaled calls, the log lines, and that device notifications and the single-instance lock are
 * gone after return.
 */
#include "MonProgram.h"

#include "FakeMonController.h"
#include "LogCapture.h"
#include "MonDevices.h"
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"
#include "singleInstance.h"
#include "windowMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

using namespace std::chrono_literals;
using namespace montest;
using Calls = std::vector<std::string>;

namespace {

// Returns false when no monitor window exists to receive the message.
bool postToMonitor(uint32_t message, uint64_t wParam)
{
    return platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, message, wParam, 0);
}

class MonProgramTest : public testing::Test {
protected:
    // Runs the program on a thread of its own, returning once its first profile is loaded.
    std::future<int> start()
    {
        // Without a settings file, the first profile loaded is STORAGE-1.ky in the data folder,
        // with 0 as its second argument.
        auto program = std::async(std::launch::async, [this] { return wWinMain(parts); });
        EXPECT_TRUE(journal->waitFor("loadProfileAndStart " + data.path() + "STORAGE-1.ky 0"));
        return program;
    }

    testsupport::LogCapture log;
    testsupport::TempRuntimeFolder runtime;
    testsupport::TempDataFolder data;
    testsupport::SimulatedDevices devices;
    // Shared with every fake controller the factory makes, so the journal outlives them and the
    // test can read it after the program returns.
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    // Counts factory calls, so a test can show that no controller was ever made.
    int controllersMade = 0;
    MonProgramParts parts{devices, devices, [this] {
                              ++controllersMade;
                              return std::make_unique<FakeMonController>(journal);
                          },
                          MonTimings{1ms, 1ms, 1ms, 1ms, 1ms, 1000ms}};
};

} // namespace

TEST_F(MonProgramTest, ASecondInstanceExitsWithZeroBeforeItMakesAWindow)
{
    // Holding the lock makes the program under test the second instance.
    platform::SingleInstanceLock first(platform::kMonitorInstanceName);
    ASSERT_TRUE(first.acquired());

    // Returns at once, on this thread, without making a controller or a window.
    EXPECT_EQ(wWinMain(parts), 0);
    EXPECT_EQ(controllersMade, 0);
    EXPECT_FALSE(postToMonitor(platform::WM_CHECK_DEVICE, 0)) << "no window was made";
    EXPECT_EQ(log.lines(), (Calls{"wWinMain Monitor main entered: ",
                                  "wWinMain CreateMutex:app service has another instance running: "}));
}

TEST_F(MonProgramTest, StartsRemappingForAnAttachedKeyboardAndEndsInOrderOnClose)
{
    devices.plug(kWiredKeyboard);
    std::future<int> program = start();
    ASSERT_TRUE(journal->waitFor("StartMon"));

    EXPECT_TRUE(postToMonitor(platform::WM_LIGHT_CHANGED, 1));
    EXPECT_TRUE(postToMonitor(platform::WM_CLOSE, 0));
    ASSERT_EQ(program.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(program.get(), 0);

    const Calls calls = journal->calls();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0], "scanFolder " + data.path());
    EXPECT_EQ(calls[1], "loadProfileAndStart " + data.path() + "STORAGE-1.ky 0");
    // The lighting message comes before WM_CLOSE, and close stops remapping before the controller
    // is destroyed.
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()),
              (Calls{"reloadCurrentProfile", "applyLighting 1", "StopMon", "destroyed"}));

    // Notifications end and the lock is free once the program has returned.
    devices.unplug(kWiredKeyboard.vendorId, kWiredKeyboard.productId);
    devices.plug(kWiredKeyboard);
    EXPECT_EQ(journal->calls(), calls);
    EXPECT_TRUE(platform::SingleInstanceLock(platform::kMonitorInstanceName).acquired());
}

TEST_F(MonProgramTest, WithoutAKeyboardNothingStartsUntilOneArrives)
{
    std::future<int> program = start();
    // With no keyboard plugged, the first evaluation calls StopMon and never StartMon.
    ASSERT_TRUE(journal->waitFor("StopMon")) << "the first evaluation finds no keyboard";
    EXPECT_EQ(journal->count("StartMon"), 0u);

    // A receiver counts as a keyboard, so plugging it starts remapping.
    devices.plug(kReceiver);
    EXPECT_TRUE(journal->waitFor("StartMon"));

    EXPECT_TRUE(postToMonitor(platform::WM_CLOSE, 0));
    EXPECT_EQ(program.get(), 0);
}

TEST_F(MonProgramTest, TheCurrentProfileOfTheSettingsFileIsLoadedFirst)
{
    const std::string profile = data.path() + "Mine.ky";
    std::ofstream(profile) << "{}";
    // The settings file names a profile of its own, and that profile is loaded in place of
    // STORAGE-1.ky.
    std::ofstream(data.path() + "tavron_user.ini") << "[Tavrond]\ncurrentProfilePath=" << profile << "\n";

    auto program = std::async(std::launch::async, [this] { return wWinMain(parts); });
    EXPECT_TRUE(journal->waitFor("loadProfileAndStart " + profile + " 0"));
    EXPECT_TRUE(postToMonitor(platform::WM_CLOSE, 0));
    EXPECT_EQ(program.get(), 0);
}

TEST_F(MonProgramTest, WithoutADataFolderNoProfileIsLoadedAndNoFolderListed)
{
    ::setenv("KY_DATA_DIR", "/dev/null/no-folder", 1); // the fixture restores it
    auto program = std::async(std::launch::async, [this] { return wWinMain(parts); });
    ASSERT_TRUE(journal->waitFor("StopMon")) << "the first evaluation finds no keyboard";
    EXPECT_TRUE(postToMonitor(platform::WM_PROFILE_CHANGED, 1));
    EXPECT_TRUE(postToMonitor(platform::WM_CLOSE, 0));
    EXPECT_EQ(program.get(), 0);

    for (const std::string& call : journal->calls()) {
        // rfind with position 0 tests for the prefix, so no call may begin with scanFolder or
        // loadProfileAndStart.
        EXPECT_NE(call.rfind("scanFolder", 0), 0u) << call;
        EXPECT_NE(call.rfind("loadProfileAndStart", 0), 0u) << call;
    }
    // Without a data folder, reloadCurrentProfile is still journaled exactly once.
    EXPECT_EQ(journal->count("reloadCurrentProfile"), 1u);
}
