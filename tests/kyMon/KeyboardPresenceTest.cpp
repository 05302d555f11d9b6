/*
 * Checks how KeyboardPresence finds the supported keyboards. A scan walks the USB device list,
 * compares each device's hardware ids with the keyboard ids (revision included), and sets per-id
 * flags that isPresent reads. Tests plug and unplug simulated devices between scans to see the
 * flags follow, and feed raw entries through FixedDeviceList for odd or over-long paths. They also
 * check that matchDeviceInterface accepts the tested HID paths of interface 1 of either keyboard
 * and rejects the rest.
 */
#include "keyboardPresence.h"

#include "LogCapture.h"
#include "MonDevices.h"

#include <gtest/gtest.h>

using namespace montest;

namespace {

// A list of devices given as they are, for ids that the simulated USB devices never report.
class FixedDeviceList : public platform::UsbDeviceList {
public:
    // Returned as given on every call, so a test sets paths, names and hardware ids exactly.
    std::vector<platform::UsbDeviceInfo> devices;
    std::vector<platform::UsbDeviceInfo> presentDevices() const override { return devices; }
};

} // namespace

TEST(KeyboardPresence, FlagsFollowTheAttachedDevices)
{
    testsupport::SimulatedDevices devices;
    KeyboardPresence presence(devices);
    devices.plug(kMouse);
    devices.plug(kWiredKeyboard);
    testsupport::LogCapture log;

    // With one keyboard and a mouse attached the scan returns 1. Both devices' hardware ids are
    // logged, and each device is opened once.
    EXPECT_EQ(presence.scanPresentKeyboards(), 1);
    EXPECT_TRUE(presence.isPresent(kWiredKeyboardUsbId));
    EXPECT_FALSE(presence.isPresent(kReceiverUsbId));
    // The HID entries name interfaces, never a USB device.
    EXPECT_FALSE(presence.isPresent(kWiredKeyboardHidId));
    EXPECT_TRUE(log.contains("DeviceHardwareId: USB\\VID_0483&PID_5B12&REV_0003"));
    EXPECT_TRUE(log.contains("DeviceHardwareId: USB\\VID_046D&PID_C077&REV_7200"));
    EXPECT_EQ(log.count("Opened handled to the device: USB Input Device"), 2u);

    // After the swap the rescan clears the wired keyboard's flag, so each scan rebuilds the flags
    // rather than adding to them.
    devices.unplug(kWiredKeyboard.vendorId, kWiredKeyboard.productId);
    devices.plug(kReceiver);
    presence.scanPresentKeyboards();
    EXPECT_FALSE(presence.isPresent(kWiredKeyboardUsbId));
    EXPECT_TRUE(presence.isPresent(kReceiverUsbId));
}

TEST(KeyboardPresence, OtherRevisionsAreNotTheKeyboard)
{
    testsupport::SimulatedDevices devices;
    KeyboardPresence presence(devices);
    // Same vendor and product as the wired keyboard but revision 0x0004 instead of 0003, so it is
    // not flagged.
    devices.plug({0x0483, 0x5B12, 0x0004, {1}, "W2"});
    presence.scanPresentKeyboards();
    EXPECT_FALSE(presence.isPresent(kWiredKeyboardUsbId));
}

TEST(KeyboardPresence, IdsMatchIgnoringCaseAndAUnreadableDeviceHidesNoKeyboard)
{
    FixedDeviceList devices;
    // The first entry has no hardware ids, and the second has a 300-character path whose receiver
    // id is not flagged. The lower-case ids of the keyboard listed after them still match.
    devices.devices = {
        {"\\\\?\\USB#odd", "Odd Device", {}},
        {std::string(300, 'x'), "Long Path", {"USB\\VID_1915&PID_4346&REV_0100"}},
        {"\\\\?\\USB#VID_0483&PID_5B12#W1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", "Keyboard",
         {"usb\\vid_0483&pid_5b12&rev_0003", "usb\\vid_0483&pid_5b12"}},
    };
    KeyboardPresence presence(devices);
    presence.scanPresentKeyboards();
    EXPECT_TRUE(presence.isPresent(kWiredKeyboardUsbId));
    EXPECT_FALSE(presence.isPresent(kReceiverUsbId));
}

TEST(KeyboardPresence, MatchDeviceInterface)
{
    const struct {
        std::string name;
        int expected;
    } cases[] = {
        {platform::hidDeviceInterfaceName(0x0483, 0x5B12, 1, "W1&1"), 1},
        {platform::hidDeviceInterfaceName(0x1915, 0x4346, 1, "R1&1"), 1},
        {"\\\\?\\hid#vid_0483&pid_5b12&mi_01#7&1a2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", 1},
        {platform::hidDeviceInterfaceName(0x0483, 0x5B12, 0, "W1&0"), 0},
        {"\\\\?\\HID#VID_0483&PID_5B12&MI_01&Col01#7&1a2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}", 0},
        {platform::hidDeviceInterfaceName(0x046D, 0xC077, 0, "M1&0"), 0},
        // The USB device's own interface has no revision in its name.
        {platform::usbDeviceInterfaceName(0x0483, 0x5B12, "W1"), 0},
        {"HID\\VID_0483&PID_5B12&MI_01", 0},
        {"", 0},
        {"#HID", 0},
        {"\\\\?\\HID#VID_0483&PID_5B12&MI_01#" + std::string(240, 'x') + "#{4d1e55b2-f16f-11cf-88cb-001111000030}", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchDeviceInterface(c.name), c.expected) << c.name;
}

TEST(KeyboardPresence, UsbIdsOfTheTable)
{
    // The table lists the wired keyboard before the receiver.
    const auto ids = keyboardUsbIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].vendorId, 0x0483);
    EXPECT_EQ(ids[0].productId, 0x5B12);
    EXPECT_EQ(ids[1].vendorId, 0x1915);
    EXPECT_EQ(ids[1].productId, 0x4346);
}
