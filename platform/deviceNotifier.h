#pragma once
// Arrival and removal of HID device interfaces, reported by interface name
// ("\\?\HID#VID_0483&PID_5B12&MI_01#<instance>#{4d1e55b2-f16f-11cf-88cb-001111000030}").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The device-change events, numbered as the device-change broadcast numbers them.
enum class DeviceChange : std::uint32_t {
    Arrival = 0x8000,
    QueryRemove = 0x8001,
    RemoveComplete = 0x8004,
};

struct DeviceInterfaceChange {
    DeviceChange change;
    std::string interfaceName;
};

// Called on the notifier's own thread: the owner hands the change to the thread that acts on it.
using DeviceChangeDispatch = std::function<void(const DeviceInterfaceChange&)>;

class DeviceNotifier {
public:
    virtual ~DeviceNotifier() = default;
    // Starts reporting changes through `dispatch`. False when no notifications can be had.
    virtual bool start(DeviceChangeDispatch dispatch) = 0;
    // Stops reporting; no dispatch runs after it returns.
    virtual void stop() = 0;
};

// Watches the HID devices through udev. Linux reports no query-remove.
std::unique_ptr<DeviceNotifier> makeHidDeviceNotifier();

// The interface name of a HID device from its udev properties: HID_ID ("0003:00000483:00005B12"),
// HID_PHYS ("usb-0000:00:14.0-1/input1", whose "inputN" gives the USB interface number) and the
// device's sysfs name as instance. Empty for a device that is not on USB or whose id cannot be read.
std::string hidInterfaceNameFromUevent(std::string_view hidId, std::string_view hidPhys, std::string_view sysname);

} // namespace platform
