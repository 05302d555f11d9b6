/*
 * Drives a MonWindow through its three entry points, WndProc for posted messages, deviceChangeProc
 * for device notifications and timerProc for fired timers, and checks what each one causes. A
 * FakeMonController writes every controller call it gets into a shared CallJournal, a
 * RecordingWindowHost keeps the timers, the destruction and the quit instead of running a loop,
 * and a LogCapture collects the logged lines. MonSharedState carries the flags the window sets for
 * other code to read. The window is built only on the first call to window(), so a test must set
 * withController or the timings before that first call.
 */
#include "MonWindow.h"

#include "FakeMonController.h"
#include "LogCapture.h"
#include "RecordingWindowHost.h"
#include "usbDevices.h"
#include "windowMessages.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

namespace {

FieldText folderText(const char16_t* text)
{
    FieldText folder{};
    assignText(folder, text, kMaxPathLength);
    return folder;
}

class MonWindowTest : public testing::Test {
protected:
    // Each timer gets its own interval (arrival 11, removal 12, requested 13, start 14, retry 15
    // ms), so an interval found in the host shows which timer the window started.
    MonWindowTest() { timings.arrivalCheck = 11ms; timings.removalCheck = 12ms; timings.requestedCheck = 13ms;
                      timings.start = 14ms; timings.retryStart = 15ms; }

    MonWindow& window()
    {
        // Construction is lazy so that a test body can still turn withController off. A null
        // controller pointer is what the window receives in that case.
        if (!window_)
            window_.emplace(host, shared, withController ? &controller : nullptr, folderText(u"/data/"), timings);
        return *window_;
    }
    void arrive(const std::string& name)
    {
        const platform::DeviceInterfaceChange change{platform::DeviceChange::Arrival, name};
        // A handled arrival returns 0, the same value every other path here expects.
        EXPECT_EQ(window().deviceChangeProc(DBT_DEVICEARRIVAL, &change), 0);
    }

    // In the tests below the window treats this interface as the keyboard: it stops remapping and
    // schedules checks for it. It ignores the mouse interface on arrival.
    const std::string keyboardInterface = platform::hidDeviceInterfaceName(0x0483, 0x5B12, 1, "W1&1");
    const std::string mouseInterface = platform::hidDeviceInterfaceName(0x046D, 0xC077, 0, "M1&0");
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    // The fake and the test share the journal, so the test reads the calls straight from it.
    FakeMonController controller{journal};
    bool withController = true;
    RecordingWindowHost host;
    MonSharedState shared;
    MonTimings timings;
    testsupport::LogCapture log;

private:
    std::optional<MonWindow> window_;
};

} // namespace

// Each row gives a message, its wParam and the exact controller calls it must cause. A
// WM_LIGHT_CHANGED wParam of 1 << 32 still applies lighting 1, which shows the whole 64-bit value
// is tested for zero and not only its low 32 bits. WM_PROFILE_CHANGED scans the data folder only
// for wParam 1.
TEST_F(MonWindowTest, EachMessageDrivesTheController)
{
    const struct {
        uint32_t message;
        uint64_t wParam;
        Calls calls;
    } cases[] = {
        {platform::WM_KEYMAP_CHANGED, 0, {"StopMon", "reloadCurrentProfile", "StartMon"}},
        {platform::WM_PROFILE_CHANGED, 0, {"StopMon", "reloadCurrentProfile", "StartMon"}},
        {platform::WM_PROFILE_CHANGED, 1, {"StopMon", "reloadCurrentProfile", "StartMon", "scanFolder /data/"}},
        {platform::WM_PROFILE_CHANGED, 2, {"StopMon", "reloadCurrentProfile", "StartMon"}},
        {platform::WM_LIGHT_CHANGED, 0, {"reloadCurrentProfile", "applyLighting 0"}},
        {platform::WM_LIGHT_CHANGED, 7, {"reloadCurrentProfile", "applyLighting 1"}},
        {platform::WM_LIGHT_CHANGED, 1ull << 32, {"reloadCurrentProfile", "applyLighting 1"}},
        {platform::WM_WORKING_MODE_CHANGED, 0, {"StopMon"}},
        {platform::WM_WORKING_MODE_CHANGED, 1,
         {"currentProfileInForce", "StopMon", "reloadCurrentProfile", "StartMon"}},
        {platform::WM_WORKING_MODE_CHANGED, 2, {}},
        {10031, 1, {}},
        {10032, 1, {}},
        {platform::WM_CHECK_DEVICE, 0, {}},
    };
    for (const auto& c : cases) {
        // Clearing the journal before each row makes it check only its own calls, since the window
        // persists across all rows.
        journal->clear();
        EXPECT_EQ(window().WndProc(c.message, c.wParam, 0), 0);
        EXPECT_EQ(journal->calls(), c.calls) << c.message << " " << c.wParam;
    }
    // The three WM_WORKING_MODE_CHANGED rows each log the line once, whatever their wParam,
    // including 2, which calls nothing.
    EXPECT_EQ(log.count("mon Mode Changed "), 3u);
    EXPECT_FALSE(host.destroyed);
    EXPECT_FALSE(host.quitCode);
}

TEST_F(MonWindowTest, WorkingModeOneThatChangesNothingLeavesRemappingAlone)
{
    // When the profile is already in force, working mode 1 only asks the controller and neither
    // stops nor restarts it.
    controller.profileInForce = true;
    window().WndProc(platform::WM_WORKING_MODE_CHANGED, 1, 0);
    EXPECT_EQ(journal->calls(), Calls{"currentProfileInForce"});
    EXPECT_EQ(log.count("mon Mode Changed "), 1u);
    journal->clear();
    window().WndProc(platform::WM_WORKING_MODE_CHANGED, 0, 0);
    EXPECT_EQ(journal->calls(), Calls{"StopMon"}) << "mode 0 stops all the same";
}

TEST_F(MonWindowTest, WithoutAControllerMessagesOnlyLog)
{
    withController = false;
    // Of the four numeric messages, only one writes the mode line (checked below). None of them
    // reaches a controller.
    for (uint32_t message : {10028u, 10029u, 10030u, 10033u})
        window().WndProc(message, 1, 0);
    EXPECT_TRUE(journal->calls().empty());
    EXPECT_EQ(log.lines(), Calls{"mon Mode Changed "});
}

// WM_CHECK_DEVICE only starts the requested-check timer. The shared deviceCheck event is set when
// that timer fires, and the firing also removes the timer from the host.
TEST_F(MonWindowTest, CheckDeviceRestartsTheCheckTimer)
{
    window().WndProc(platform::WM_CHECK_DEVICE, 0, 0);
    EXPECT_EQ(host.timer(kRequestedCheckTimer), 13ms);
    EXPECT_FALSE(shared.deviceCheck.isSet());
    window().timerProc(kRequestedCheckTimer);
    EXPECT_TRUE(shared.deviceCheck.isSet());
    EXPECT_FALSE(host.timer(kRequestedCheckTimer)) << "every timer fires once";
}

TEST_F(MonWindowTest, CloseDestroysTheWindowAndQuitsWithZero)
{
    window().WndProc(platform::WM_CLOSE, 0, 0);
    EXPECT_TRUE(host.destroyed);
    EXPECT_EQ(host.quitCode, 0);
    // Closing destroys the window and posts quit code 0 without touching the controller.
    EXPECT_TRUE(journal->calls().empty()) << "the controller is stopped after the loop ends";
}

// A keyboard arrival stops remapping at once, marks arrivalStoppedRemapping in the shared state
// and starts the 11 ms arrival timer. Firing that timer sets deviceCheck.
TEST_F(MonWindowTest, KeyboardArrivalStopsRemappingAndSchedulesACheck)
{
    arrive(keyboardInterface);
    EXPECT_EQ(journal->calls(), Calls{"StopMon"});
    EXPECT_EQ(host.timer(kArrivalCheckTimer), 11ms);
    EXPECT_TRUE(shared.arrivalStoppedRemapping);
    window().timerProc(kArrivalCheckTimer);
    EXPECT_TRUE(shared.deviceCheck.isSet());
}

TEST_F(MonWindowTest, MouseArrivalDoesNothingAndItsRemovalOnlySchedulesACheck)
{
    arrive(mouseInterface);
    // A second interface name that the window also passes over: it causes no call, no timer and no
    // flag.
    arrive("\\\\?\\HID#VID_0483&PID_5B12&MI_01&Col01#7&1a2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    EXPECT_TRUE(journal->calls().empty());
    EXPECT_TRUE(host.timers().empty());
    EXPECT_FALSE(shared.arrivalStoppedRemapping);

    const platform::DeviceInterfaceChange removal{platform::DeviceChange::RemoveComplete, mouseInterface};
    // Removing the mouse starts the 12 ms removal timer without any controller call.
    window().deviceChangeProc(DBT_DEVICEREMOVECOMPLETE, &removal);
    EXPECT_TRUE(journal->calls().empty());
    EXPECT_EQ(host.timer(kRemovalCheckTimer), 12ms);
    EXPECT_TRUE(log.contains("WndProc, DEVICE REMOVE COMPLETE:"));
}

TEST_F(MonWindowTest, QueryRemoveOfAKeyboardSchedulesACheck)
{
    // A query-remove for the mouse does nothing. For the keyboard it starts the same removal timer
    // as a completed removal and logs the text exactly as written here.
    const platform::DeviceInterfaceChange mouse{platform::DeviceChange::QueryRemove, mouseInterface};
    window().deviceChangeProc(DBT_DEVICEQUERYREMOVE, &mouse);
    EXPECT_TRUE(host.timers().empty());
    const platform::DeviceInterfaceChange keyboard{platform::DeviceChange::QueryRemove, keyboardInterface};
    window().deviceChangeProc(DBT_DEVICEQUERYREMOVE, &keyboard);
    EXPECT_EQ(host.timer(kRemovalCheckTimer), 12ms);
    EXPECT_EQ(log.lines(), Calls{"WndProc, DEVICE QUERY MOVE:"});
}

TEST_F(MonWindowTest, OtherDeviceEventsAndRecordlessChangesAreIgnored)
{
    const platform::DeviceInterfaceChange keyboard{platform::DeviceChange::Arrival, keyboardInterface};
    // A null record is dropped before the event code is looked at.
    EXPECT_EQ(window().deviceChangeProc(DBT_DEVICEARRIVAL, nullptr), 0);
    EXPECT_EQ(window().deviceChangeProc(0x8007, &keyboard), 0);  // a custom event
    EXPECT_EQ(window().deviceChangeProc(0xC000, &keyboard), 0);  // bit 14 set
    EXPECT_EQ(window().deviceChangeProc(0x0007, &keyboard), 0);  // bit 15 clear
    // A device change posted by another program carries no record the window could read.
    EXPECT_EQ(window().WndProc(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0x1234), 0);
    EXPECT_TRUE(journal->calls().empty());
    EXPECT_TRUE(host.timers().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MonWindowTest, StartTimerStartsRemapping)
{
    // The start timer starts remapping, and because StartMon succeeds, no timer is left running
    // afterwards.
    window().timerProc(kStartTimer);
    EXPECT_EQ(journal->calls(), Calls{"StartMon"});
    EXPECT_TRUE(host.timers().empty());
}

TEST_F(MonWindowTest, AFailedStartIsRetriedOnce)
{
    // Both StartMon calls return 0, which the window treats as a failure.
    controller.startResults = {0, 0};
    host.setTimer(kStartTimer, 14ms);
    window().timerProc(kStartTimer);
    EXPECT_EQ(journal->calls(), (Calls{"StartMon", "StopMon"}));
    // After the first failure the window stops the controller and replaces the start timer with
    // the 15 ms retry timer, so the map holds only the retry.
    EXPECT_EQ(host.timers(), (std::map<uint32_t, std::chrono::milliseconds>{{kRetryStartTimer, 15ms}}));

    window().timerProc(kRetryStartTimer);
    EXPECT_EQ(journal->calls(), (Calls{"StartMon", "StopMon", "StartMon"}));
    // The retry does not schedule another attempt, so remapping stays off after two failures.
    EXPECT_TRUE(host.timers().empty()) << "a second failure leaves remapping off";
}

TEST_F(MonWindowTest, StartTimersDoNothingWithoutAController)
{
    withController = false;
    window().timerProc(kStartTimer);
    window().timerProc(kRetryStartTimer);
    arrive(keyboardInterface);
    EXPECT_TRUE(journal->calls().empty());
    // Without a controller, the start timers do nothing, but the keyboard arrival still leaves one
    // timer running.
    EXPECT_EQ(host.timers().size(), 1u);
}
