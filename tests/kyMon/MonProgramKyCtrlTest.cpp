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

    EXPECT_TRUE(montest::postToKymon(platform::WM_CLOSE, 0));
    EXPECT_EQ(program.get(), 0);
    EXPECT_TRUE(harness.driver.keymap().empty());
    EXPECT_EQ(harness.driver.openHandles(), 0);
}
