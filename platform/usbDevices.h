#pragma once
// The USB devices present on the machine, described the way the keyboard tables name them:
// hardware ids "USB\VID_xxxx&PID_xxxx&REV_xxxx" and "USB\VID_xxxx&PID_xxxx", device interface paths
// "\\?\USB#VID_xxxx&PID_xxxx#instance#{class}", and the names of HID device interfaces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct UsbDeviceInfo {
    std::string devicePath;               // the device's interface name
    std::string description;              // the product name the device reports
    std::vector<std::string> hardwareIds; // most specific first
};

class UsbDeviceList {
public:
    virtual ~UsbDeviceList() = default;
    // The present USB devices in a stable order.
    virtual std::vector<UsbDeviceInfo> presentDevices() const = 0;
};

// Reads the USB devices from sysfs (<root>/bus/usb/devices). A device that disappears while it is
// read is left out.
class SysfsUsbDeviceList : public UsbDeviceList {
public:
    explicit SysfsUsbDeviceList(std::string sysfsRoot = "/sys");
    std::vector<UsbDeviceInfo> presentDevices() const override;

private:
    std::string root_;
};

// "USB\VID_0483&PID_5B12&REV_0003", then "USB\VID_0483&PID_5B12".
std::vector<std::string> usbHardwareIds(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t revision);

// "\\?\USB#VID_0483&PID_5B12#<instance>#{a5dcbf10-6530-11d2-901f-00c04fb951ed}".
std::string usbDeviceInterfaceName(std::uint16_t vendorId, std::uint16_t productId, std::string_view instance);

// "HID\VID_0483&PID_5B12&MI_01"; without "&MI_xx" when `interfaceNumber` is negative.
std::string hidHardwareId(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber);

// "\\?\HID#VID_0483&PID_5B12&MI_01#<instance>#{4d1e55b2-f16f-11cf-88cb-001111000030}", the name a
// HID device interface arrives and leaves with.
std::string hidDeviceInterfaceName(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber,
                                   std::string_view instance);

} // namespace platform
