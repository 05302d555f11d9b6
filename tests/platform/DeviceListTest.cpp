/*
 * Checks the Windows-style hardware ids and interface names built from USB vendor, product and
 * revision numbers. It also checks the sysfs scan that lists plugged USB devices from a folder
 * tree, the reading of udev HID properties into interface names, and the simulated device
 * notifier.
 */
#include "deviceNotifier.h"
#include "usbDevices.h"

#include "SimulatedDevices.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

void writeAttribute(const std::filesystem::path& folder, const char* name, const char* value)
{
    std::filesystem::create_directories(folder);
    // The trailing newline matches a real attribute file, so the reader has to strip it.
    std::ofstream(folder / name) << value << "\n";
}

} // namespace

TEST(UsbDevices, IdAndNameForms)
{
    // The most specific id, with the revision, comes first, then one without it.
    EXPECT_EQ(usbHardwareIds(0x0483, 0x5B12, 0x0003),
              (std::vector<std::string>{"USB\\VID_0483&PID_5B12&REV_0003", "USB\\VID_0483&PID_5B12"}));
    EXPECT_EQ(hidHardwareId(0x1915, 0x4346, 1), "HID\\VID_1915&PID_4346&MI_01");
    // An interface number of -1 leaves out the MI_ part.
    EXPECT_EQ(hidHardwareId(0x1915, 0x4346, -1), "HID\\VID_1915&PID_4346");
    EXPECT_EQ(hidDeviceInterfaceName(0x0483, 0x5B12, 1, "0003:0483:5B12.0001"),
              "\\\\?\\HID#VID_0483&PID_5B12&MI_01#0003:0483:5B12.0001#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    // A '#' in the instance part becomes '_', since '#' separates the name's fields.
    EXPECT_EQ(usbDeviceInterfaceName(0x0483, 0x5B12, "a#b"),
              "\\\\?\\USB#VID_0483&PID_5B12#a_b#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
}

TEST(UsbDevices, SysfsListsDevicesButNotInterfacesOrUnreadableEntries)
{
    testsupport::TempDataFolder root;
    const std::filesystem::path devices = root.path() + "bus/usb/devices";
    writeAttribute(devices / "1-2", "idVendor", "0483");
    writeAttribute(devices / "1-2", "idProduct", "5b12");
    writeAttribute(devices / "1-2", "bcdDevice", "0003");
    writeAttribute(devices / "1-2", "product", "Gaming Keyboard");
    writeAttribute(devices / "1-1", "idVendor", "1915");
    writeAttribute(devices / "1-1", "idProduct", "4346");
    writeAttribute(devices / "1-1", "bcdDevice", "0100");
    writeAttribute(devices / "1-1", "serial", "ABC123");
    // This folder holds only an interface attribute, so it must not be listed.
    writeAttribute(devices / "1-2:1.1", "bInterfaceNumber", "01"); // an interface
    // A vendor id that is not hex, with no other attributes, makes the entry unreadable, so it is
    // skipped.
    writeAttribute(devices / "1-3", "idVendor", "zzzz");            // gone half way

    const auto list = SysfsUsbDeviceList(root.path()).presentDevices();
    ASSERT_EQ(list.size(), 2u);
    // 1-1 comes first although 1-2 was written first, so the list does not follow creation order.
    EXPECT_EQ(list[0].hardwareIds[0], "USB\\VID_1915&PID_4346&REV_0100");
    // With a serial, the device path uses it; without one, as for 1-2, the folder name is used.
    EXPECT_EQ(list[0].devicePath, usbDeviceInterfaceName(0x1915, 0x4346, "ABC123"));
    // With no product attribute, the description falls back to "USB Device".
    EXPECT_EQ(list[0].description, "USB Device");
    EXPECT_EQ(list[1].hardwareIds[0], "USB\\VID_0483&PID_5B12&REV_0003");
    EXPECT_EQ(list[1].devicePath, usbDeviceInterfaceName(0x0483, 0x5B12, "1-2"));
    EXPECT_EQ(list[1].description, "Gaming Keyboard");

    // A root with no bus folder gives an empty list, not an error.
    EXPECT_TRUE(SysfsUsbDeviceList(root.path() + "missing").presentDevices().empty());
}

TEST(DeviceNotifier, InterfaceNameFromUdevProperties)
{
    struct Case {
        const char* hidId;
        const char* hidPhys;
        const char* expected; // the hardware-id part of the name, or "" for none
    };
    // Bus 0003 is USB. A phys ending in /inputN gives the MI_ number, and a phys without it leaves
    // MI_ out. Bluetooth, a short id or a vendor beyond four hex digits gives no name.
    const Case cases[] = {
        {"0003:00000483:00005B12", "usb-0000:00:14.0-1/input1", "HID#VID_0483&PID_5B12&MI_01"},
        {"0003:00001915:00004346", "usb-0000:00:14.0-2/input0", "HID#VID_1915&PID_4346&MI_00"},
        {"0003:0000046D:0000C077", "usb-0000:00:14.0-3", "HID#VID_046D&PID_C077"},
        {"0005:0000046D:0000B01A", "aa:bb:cc:dd:ee:ff", ""}, // Bluetooth
        {"0003:00000483", "", ""},
        {"", "", ""},
        {"0003:0001FFFF:00000001", "", ""},
    };
    for (const Case& c : cases) {
        const std::string name = hidInterfaceNameFromUevent(c.hidId, c.hidPhys, "0003:0483:5B12.0001");
        if (*c.expected == '\0')
            EXPECT_EQ(name, "") << c.hidId;
        else
            EXPECT_EQ(name, std::string("\\\\?\\") + c.expected +
                                "#0003:0483:5B12.0001#{4d1e55b2-f16f-11cf-88cb-001111000030}")
                << c.hidId;
    }
}

TEST(DeviceNotifier, SimulatedDevicesAnnounceTheirHidInterfaces)
{
    testsupport::SimulatedDevices devices;
    std::vector<DeviceInterfaceChange> changes;
    ASSERT_TRUE(devices.start([&](const DeviceInterfaceChange& c) { changes.push_back(c); }));

    // Interfaces 0 and 1 are each announced, so two changes arrive. The second is for interface 1,
    // whose number is appended to the instance id.
    devices.plug({0x0483, 0x5B12, 0x0003, {0, 1}, "7&1"});
    ASSERT_EQ(devices.presentDevices().size(), 1u);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].change, DeviceChange::Arrival);
    EXPECT_EQ(changes[1].interfaceName, hidDeviceInterfaceName(0x0483, 0x5B12, 1, "7&1&1"));

    devices.unplug(0x0483, 0x5B12);
    EXPECT_TRUE(devices.presentDevices().empty());
    // Unplugging announces one removal for each of the two interfaces.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[3].change, DeviceChange::RemoveComplete);

    devices.stop();
    // After stop, announcements no longer reach the callback.
    devices.announce(DeviceChange::Arrival, "x");
    EXPECT_EQ(changes.size(), 4u);
}

TEST(DeviceNotifier, UdevNotifierStartsAndStopsWhetherOrNotUdevIsThere)
{
    auto notifier = makeHidDeviceNotifier();
    // Whether udev is present depends on the machine, so only that start and a repeated stop
    // return is checked.
    const bool started = notifier->start([](const DeviceInterfaceChange&) {});
    notifier->stop();
    notifier->stop();
    SUCCEED() << "udev notifications " << (started ? "available" : "unavailable");
}
