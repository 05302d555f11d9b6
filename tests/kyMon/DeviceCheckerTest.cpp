/*
 * Runs DeviceChecker and MonWindow together on simulated devices. The fixture sends each simulated
 * interface change to the window's device-change handler. evaluateArmsStart clears the recorded
 * timers and journal, runs one evaluation and reports whether the start timer was armed. The fake
 * controller's journal then shows which controller calls each plug, unplug or evaluation made,
 * pinning down when remapping is stopped and when a delayed start is scheduled.
 */
#include "DeviceChecker.h"

#include "FakeMonController.h"
#include "LogCapture.h"
#include "MonDevices.h"
#include "RecordingWindowHost.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using namespace montest;
using Calls = std::vector<std::string>;

namespace {

// The device-checking logic together with the window that receives the device changes, on
// simulated devices.
class DeviceCheckerTest : public testing::Test {
protected:
    DeviceCheckerTest()
    {
        // devices.start runs in the constructor body, after every member is built, so no change
        // reaches a window that is not constructed yet.
        devices.start([this](const platform::DeviceInterfaceChange& change) {
            window.deviceChangeProc(static_cast<uint32_t>(change.change), &change);
        });
    }

    // One evaluation; true when it armed the start timer.
    bool evaluateArmsStart()
    {
        host.clearTimers();
        journal->clear();
        checker.evaluate();
        return host.timer(kStartTimer).has_value();
    }
    void unplug(const testsupport::SimulatedDevices::Device& device)
    {
        devices.unplug(device.vendorId, device.productId);
    }

    testsupport::LogCapture log; // keeps the scans quiet
    testsupport::SimulatedDevices devices;
    // Shared so the journal outlives the controller, whose destructor still writes to it.
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
    FakeMonController controller{journal};
    RecordingWindowHost host;
    MonSharedState shared;
    MonTimings timings;
    // presence, checker and window take references to members declared above them, so this order
    // must hold.
    KeyboardPresence presence{devices};
    DeviceChecker checker{presence, shared, host, &controller, timings};
    MonWindow window{host, shared, &controller, FieldText{}, timings};
};

} // namespace

TEST_F(DeviceCheckerTest, AKeyboardPresentAtStartStartsRemappingOnce)
{
    devices.plug(kWiredKeyboard);
    EXPECT_TRUE(evaluateArmsStart());
    // The start is scheduled on a 2500 ms host timer rather than called directly, so the journal
    // stays empty.
    EXPECT_EQ(host.timer(kStartTimer), 2500ms);
    EXPECT_TRUE(journal->calls().empty());
    EXPECT_FALSE(evaluateArmsStart()) << "still present is not newly present";
}

TEST_F(DeviceCheckerTest, WithoutAKeyboardEveryEvaluationStopsRemapping)
{
    // With only a mouse, every evaluation calls StopMon once and never arms the start.
    devices.plug(kMouse);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(evaluateArmsStart());
        EXPECT_EQ(journal->calls(), Calls{"StopMon"});
    }
}

TEST_F(DeviceCheckerTest, PluggingTheReceiverNextToTheWiredKeyboardArmsTheStart)
{
    devices.plug(kWiredKeyboard);
    evaluateArmsStart();
    journal->clear();
    devices.plug(kReceiver);
    // The arrival alone, through the window, stops remapping before any evaluation runs.
    EXPECT_EQ(journal->calls(), Calls{"StopMon"}) << "the receiver's interface 1 arrived";
    EXPECT_TRUE(evaluateArmsStart());

    unplug(kReceiver);
    // The wired keyboard keeps a keyboard present, so this evaluation neither stops nor re-arms.
    EXPECT_FALSE(evaluateArmsStart());
    EXPECT_TRUE(journal->calls().empty()) << "the wired keyboard is still there";
}

TEST_F(DeviceCheckerTest, AFastReplugStartsRemappingAgain)
{
    devices.plug(kWiredKeyboard);
    evaluateArmsStart();
    journal->clear();

    // Out and in again before any evaluation: both evaluations find the keyboard present.
    unplug(kWiredKeyboard);
    devices.plug(kWiredKeyboard);
    EXPECT_EQ(journal->calls(), Calls{"StopMon"});
    EXPECT_TRUE(evaluateArmsStart()) << "the arrival stopped remapping, so the check starts it again";
    EXPECT_FALSE(evaluateArmsStart()) << "once only";
}

TEST_F(DeviceCheckerTest, AMouseArrivalStartsNothing)
{
    devices.plug(kWiredKeyboard);
    evaluateArmsStart();
    devices.plug(kMouse);
    EXPECT_FALSE(evaluateArmsStart());
    EXPECT_TRUE(journal->calls().empty());
}

TEST_F(DeviceCheckerTest, TheThreadEvaluatesAtOnceAndEndsOnTheShutdownFlag)
{
    devices.plug(kReceiver);
    host.clearTimers();
    // deviceCheckingThread returns 0 when it ends. Its first evaluation does not wait for
    // deviceCheck to be set.
    std::thread thread([this] { EXPECT_EQ(checker.deviceCheckingThread(), 0); });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Polls with a 20 s deadline so a hang fails the test instead of blocking.
    while (!host.timer(kStartTimer) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(host.timer(kStartTimer));
    // deviceCheck is still clear, so the evaluation ran without that event.
    EXPECT_FALSE(shared.deviceCheck.isSet());

    // shutdown is set before the event, so the woken thread sees it and returns, letting join
    // finish.
    shared.shutdown = 1;
    shared.deviceCheck.set();
    thread.join();
}
