// SIGTERM to the background program on the Linux backends, set up as kymon's main sets them up: the
// program ends in its usual order, and the keyboard is given back with no key left down.
// Its own executable: the signals are taken over for the whole process before any thread exists.

#include "KyCtrlHarness.h"
#include "KyCtrlMonController.h"
#include "MonDevices.h"
#include "MonProgram.h"
#include "TempRuntimeFolder.h"
#include "keyboardPresence.h"
#include "evdevDriverLink.h"
#include "terminationSignals.h"
#include "usLayoutTyping.h"
#include "virtualHidController.h"

#include "FakeInputDevices.h"
#include "InputEventWords.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <unistd.h>

using namespace std::chrono_literals;

TEST(KymonOnLinux, SigtermGivesTheKeyboardBackAndReleasesHeldKeys)
{
    testsupport::TempRuntimeFolder runtime;
    kymontest::KyCtrlHarness harness; // the data folder with the profile
    harness.writeProfile("STORAGE-1.ky", "{7A1B2C3D-0000-4000-8000-000000000001}",
                         kymontest::Json::array({kymontest::keymapJson(1, 0x04, {{"keyCode", 0x05}})}));

    testsupport::FakeInputDevices inputDevices;
    const auto keyboard = inputDevices.plug("/dev/input/event5");
    platform::VirtualInputDevice virtualDevice(inputDevices);
    const auto lockLights = std::make_shared<platform::LockLights>();
    const auto driver = platform::makeEvdevDriverLink(inputDevices, keyboardUsbIds(), lockLights);
    const auto hid = platform::makeVirtualHidController(*harness.hid, virtualDevice);
    const auto typing = platform::makeUsLayoutTyping(virtualDevice, lockLights, *driver);
    testsupport::SimulatedDevices usb;
    usb.plug(montest::kWiredKeyboard);
    MonProgramParts parts{usb, usb,
                          [&]() -> std::unique_ptr<IMonController> {
                              return std::make_unique<KyCtrlMonController>(KyCtrlSystem{*driver, *hid, *typing});
                          },
                          MonTimings{1ms, 1ms, 1ms, 1ms, 1ms, 1000ms}};

    auto program = std::async(std::launch::async, [&] { return wWinMain(parts); });
    ASSERT_TRUE(keyboard->waitUntilGrabbed(true));
    keyboard->press(KEY_A);
    const auto remapped = inputDevices.virtualDevice(platform::remappedKeyboardSpec().name);
    ASSERT_TRUE(remapped);
    EXPECT_EQ(testsupport::inputEventWords(remapped->read(2)), testsupport::keyWords({{KEY_B, 1}}));

    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    ASSERT_EQ(program.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(program.get(), 0);
    EXPECT_FALSE(keyboard->grabbed());
    EXPECT_EQ(testsupport::inputEventWords(remapped->read(2)), testsupport::keyWords({{KEY_B, 0}}));
}

int main(int argc, char** argv)
{
    // As kymon's main does it.
    platform::forwardTerminationSignals([] {
        platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, platform::WM_CLOSE, 0, 0);
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
