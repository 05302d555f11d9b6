// The lock lights that the desktop sets on the virtual keyboard, passed on to the grabbed keyboard,
// whose own lights the desktop no longer keeps in step while it is grabbed.

#include "evdevDriverLink.h"
#include "lockLights.h"

#include "FakeInputDevices.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using testsupport::FakeEventDevice;
using testsupport::FakeInputDevices;

namespace {

class LockLightsOnTheLinkTest : public ::testing::Test {
protected:
    // Opens a handle and sets an empty key map, which grabs the keyboards.
    void setKeymap()
    {
        int error = 0;
        if (!control)
            control = link->open(DriverOpenMode::Synchronous, &error);
        ASSERT_TRUE(control) << "open failed with " << error;
        ASSERT_EQ(control->control(IOCTL_SET_KEYMAP, encodeKeymapBuffer({})), kDriverSuccess);
    }
    testsupport::FakeVirtualDevice& desktopSide() const
    {
        return *devices.virtualDevice(remappedKeyboardSpec().name);
    }

    FakeInputDevices devices;
    std::shared_ptr<FakeEventDevice> keyboard = devices.plug("/dev/input/event7");
    std::shared_ptr<LockLights> lights = std::make_shared<LockLights>();
    std::unique_ptr<DriverLink> link = makeEvdevDriverLink(devices, {{0x0483, 0x5B12}}, lights);
    std::shared_ptr<DriverHandle> control;
};

TEST_F(LockLightsOnTheLinkTest, TheGrabbedKeyboardsLightsFollowTheDesktop)
{
    setKeymap();
    ASSERT_TRUE(keyboard->grabbed());
    const VirtualDeviceSpec spec = remappedKeyboardSpec();
    for (std::uint16_t led : {LED_NUML, LED_CAPSL, LED_SCROLLL})
        EXPECT_NE(std::find(spec.lights.begin(), spec.lights.end(), led), spec.lights.end()) << led;

    desktopSide().setLight(LED_CAPSL, true);
    EXPECT_TRUE(keyboard->waitForLight(LED_CAPSL, true));
    desktopSide().setLight(LED_NUML, true);
    EXPECT_TRUE(keyboard->waitForLight(LED_NUML, true));
    desktopSide().setLight(LED_CAPSL, false);
    EXPECT_TRUE(keyboard->waitForLight(LED_CAPSL, false));
    EXPECT_FALSE(lights->isOn(LED_CAPSL));
    EXPECT_TRUE(lights->isOn(LED_NUML));

    // A keyboard grabbed later takes the desktop's lights at its grab.
    const auto second = devices.plug("/dev/input/event8");
    setKeymap();
    ASSERT_TRUE(second->grabbed());
    EXPECT_TRUE(second->waitForLight(LED_NUML, true));
}

TEST(LockLights, OnlyWhatTheDesktopSetsCounts)
{
    LockLights lights;
    EXPECT_FALSE(lights.known());
    const input_event noLight[] = {inputEvent(EV_KEY, KEY_CAPSLOCK, 1), inputEvent(EV_LED, LED_MISC, 1)};
    EXPECT_FALSE(lights.takeIn(noLight));
    EXPECT_FALSE(lights.known()) << "keys and lights a keyboard does not declare tell nothing";

    const input_event allOff[] = {inputEvent(EV_LED, LED_CAPSL, 0)};
    EXPECT_TRUE(lights.takeIn(allOff)) << "the first light the desktop sets makes them known";
    EXPECT_FALSE(lights.takeIn(allOff));
    const input_event capsOn[] = {inputEvent(EV_LED, LED_CAPSL, 1), inputEvent(EV_SYN, SYN_REPORT, 0)};
    EXPECT_TRUE(lights.takeIn(capsOn));
    EXPECT_TRUE(lights.isOn(LED_CAPSL));
    EXPECT_FALSE(lights.isOn(LED_NUML));
}

} // namespace
