// The program shell with the real key-map controller on a simulated driver: remapping starts once a
// keyboard is present, and WM_CLOSE clears the driver's key map before the program ends.

#include "KyCtrlHarness.h"
#include "KyCtrlMonController.h"
#include "KymonProcess.h"
#include "MonDevices.h"
#include "MonProgram.h"
#include "TempRuntimeFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace std::chrono_literals;

TEST(MonProgramWithKyCtrl, RemapsOnceTheKeyboardIsPresentAndClearsTheKeyMapOnClose)
{
    testsupport::TempRuntimeFolder runtime;
    kymontest::KyCtrlHarness harness;
    harness.writeProfile("STORAGE-1.ky", "{7A1B2C3D-0000-4000-8000-000000000001}",
                         kymontest::Json::array({kymontest::keymapJson(1, 0x04, {{"keyCode", 0x05}}),
                                                 kymontest::keymapJson(0, 0x39)}));
    testsupport::SimulatedDevices devices;
    devices.plug(montest::kWiredKeyboard);
    MonProgramParts parts{devices, devices,
                          [&]() -> std::unique_ptr<IMonController> {
                              return std::make_unique<KyCtrlMonController>(
                                  KyCtrlSystem{harness.driver, *harness.hid, harness.typing});
                          },
                          MonTimings{1ms, 1ms, 1ms, 1ms, 1ms, 1000ms}};

    auto program = std::async(std::launch::async, [&] { return wWinMain(parts); });
    ASSERT_TRUE(harness.driver.waitForPendingReads(2)) << "remapping runs";
    EXPECT_EQ(harness.driver.keymap().size(), 2u);

    // The configurator repeats working mode 1 with every device-status callback: while the profile
    // stays as it is, remapping is not restarted. A key-map change after it restarts it, in order.
    const size_t setsBefore = harness.driver.callsWithCode(platform::IOCTL_SET_KEYMAP).size();
    const size_t clearsBefore = harness.driver.callsWithCode(platform::IOCTL_CLEAR_KEYMAP).size();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(montest::postToKymon(platform::WM_WORKING_MODE_CHANGED, 1));
    EXPECT_TRUE(montest::postToKymon(platform::WM_KEYMAP_CHANGED, 0));
    for (int i = 0; i < 2000 && harness.driver.callsWithCode(platform::IOCTL_SET_KEYMAP).size() == setsBefore; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(harness.driver.callsWithCode(platform::IOCTL_SET_KEYMAP).size(), setsBefore + 1);
    EXPECT_EQ(harness.driver.callsWithCode(platform::IOCTL_CLEAR_KEYMAP).size(), clearsBefore + 1);

    EXPECT_TRUE(montest::postToKymon(platform::WM_CLOSE, 0));
    EXPECT_EQ(program.get(), 0);
    EXPECT_TRUE(harness.driver.keymap().empty());
    EXPECT_EQ(harness.driver.openHandles(), 0);
}
