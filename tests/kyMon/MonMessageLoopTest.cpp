/*
 * Tests the monitor's message loop on a platform message endpoint opened by window class and
 * title. RecordingProcedures writes each window message, device change and timer tick as a string,
 * together with the thread it ran on. Its hooks let a test kill timers, destroy the window or post
 * a quit from inside a callback. run dispatches until a quit is posted and returns the quit code.
 * The tests then check the order of the calls, and that every call ran on the thread that called
 * run.
 */
#include "MonMessageLoop.h"

#include "TempRuntimeFolder.h"
#include "windowMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr const char* kClass = "MON_LOOP_TEST_CLASS";
constexpr const char* kTitle = "Loop Test Window";

// Window procedures that write down what reaches them, on which thread, and act through hooks.
struct RecordingProcedures : MonWindowProcedures {
    // Always answers 0. The entry is recorded before the hook runs, so whatever the hook does
    // shows up after this message.
    int64_t WndProc(uint32_t message, uint64_t wParam, int64_t lParam) override
    {
        seen.push_back("message " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                       std::to_string(lParam));
        threads.push_back(std::this_thread::get_id());
        if (onMessage)
            onMessage(message);
        return 0;
    }
    int64_t deviceChangeProc(uint32_t event, const platform::DeviceInterfaceChange* change) override
    {
        // The change pointer may be null, and it is then written as "-".
        seen.push_back("device " + std::to_string(event) + " " + (change ? change->interfaceName : "-"));
        threads.push_back(std::this_thread::get_id());
        if (onDevice)
            onDevice();
        return 0;
    }
    void timerProc(uint32_t id) override
    {
        seen.push_back("timer " + std::to_string(id));
        threads.push_back(std::this_thread::get_id());
        if (onTimer)
            onTimer(id);
    }

    std::vector<std::string> seen;
    // Kept in step with seen, one thread id per recorded call.
    std::vector<std::thread::id> threads;
    std::function<void(uint32_t)> onMessage;
    std::function<void()> onDevice;
    std::function<void(uint32_t)> onTimer;
};

class MonMessageLoopTest : public testing::Test {
protected:
    testsupport::TempRuntimeFolder runtime;
    MonMessageLoop loop{platform::MessageEndpoint::open(kClass, kTitle)};
    RecordingProcedures window;
};

} // namespace

TEST_F(MonMessageLoopTest, PostedMessagesArriveInOrderUntilTheWindowGoes)
{
    ASSERT_TRUE(loop.isReady());
    // Destroying the window before posting the quit means the fourth posted message is never
    // delivered.
    window.onMessage = [this](uint32_t message) {
        if (message == platform::WM_CLOSE) {
            loop.destroyWindow();
            loop.postQuit(0);
        }
    };
    ASSERT_TRUE(platform::postMessage(kClass, kTitle, platform::WM_KEYMAP_CHANGED, 0, 0));
    ASSERT_TRUE(platform::postMessage(kClass, kTitle, platform::WM_LIGHT_CHANGED, 1, 5));
    ASSERT_TRUE(platform::postMessage(kClass, kTitle, platform::WM_CLOSE, 0, 0));
    ASSERT_TRUE(platform::postMessage(kClass, kTitle, platform::WM_CHECK_DEVICE, 0, 0));

    EXPECT_EQ(loop.run(window), 0);
    // Only the three messages posted before WM_CLOSE reach WndProc.
    EXPECT_EQ(window.seen, (std::vector<std::string>{"message 10028 0 0", "message 10030 1 5", "message 16 0 0"}));
    // Once the window is gone, posting to its class and title fails.
    EXPECT_FALSE(platform::postMessage(kClass, kTitle, platform::WM_CHECK_DEVICE, 0, 0)) << "no window any more";
}

TEST_F(MonMessageLoopTest, TimersAndDeviceChangesFromOtherThreadsRunOnTheLoopThread)
{
    int fired = 0;
    // Kills the timer on its third tick and quits with 7, which run then returns.
    window.onTimer = [&](uint32_t id) {
        if (++fired == 3) {
            loop.killTimer(id);
            loop.postQuit(7);
        }
    };
    // The timer is only set once the device change has been dispatched on the loop thread.
    window.onDevice = [this] { loop.setTimer(4, 0ms); };
    // Posted and joined before run starts, so the change waits in the queue until the loop picks
    // it up.
    std::thread other([this] {
        loop.postDeviceChange({platform::DeviceChange::RemoveComplete, "\\\\?\\HID#X#Y#Z"});
    });
    other.join();

    EXPECT_EQ(loop.run(window), 7);
    EXPECT_EQ(window.seen, (std::vector<std::string>{"device 32772 \\\\?\\HID#X#Y#Z", "timer 4", "timer 4", "timer 4"}))
        << "a timer repeats until it is killed";
    // Every callback, including the one caused by the other thread's post, ran on the test thread
    // that called run.
    for (const std::thread::id id : window.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MonMessageLoopTest, ATimerSetWhileTheLoopSleepsWakesIt)
{
    window.onTimer = [this](uint32_t id) {
        loop.killTimer(id);
        loop.postQuit(0);
    };
    // The timer may be set while run is already asleep. If setting it did not wake the loop, run
    // would never return.
    std::thread other([this] { loop.setTimer(2, 1ms); });
    EXPECT_EQ(loop.run(window), 0);
    other.join();
    EXPECT_EQ(window.seen, std::vector<std::string>{"timer 2"});
}
