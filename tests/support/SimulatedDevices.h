#pragma once
// USB devices for tests: plugging a device in lists it and announces its HID interfaces as arrived,
// unplugging it removes it and announces their removal. Changes are dispatched on the caller's thread.

#include "deviceNotifier.h"
#include "usbDevices.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class SimulatedDevices : public platform::UsbDeviceList, public platform::DeviceNotifier {
public:
    struct Device {
        std::uint16_t vendorId;
        std::uint16_t productId;
        std::uint16_t revision;
        std::vector<int> hidInterfaces; // USB interface numbers with a HID function
        std::string instance;
    };

    void plug(const Device& device)
    {
        {
            std::lock_guard lock(mutex_);
            devices_.push_back(device);
        }
        announceInterfaces(device, platform::DeviceChange::Arrival);
    }

    // Unplugs every device with these ids.
    void unplug(std::uint16_t vendorId, std::uint16_t productId)
    {
        std::vector<Device> removed;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(devices_, [&](const Device& d) {
                if (d.vendorId != vendorId || d.productId != productId)
                    return false;
                removed.push_back(d);
                return true;
            });
        }
        for (const Device& device : removed)
            announceInterfaces(device, platform::DeviceChange::RemoveComplete);
    }

    // Any change with any name, as a system may send it.
    void announce(platform::DeviceChange change, const std::string& interfaceName)
    {
        platform::DeviceChangeDispatch dispatch;
        {
            std::lock_guard lock(mutex_);
            dispatch = dispatch_;
        }
        if (dispatch)
            dispatch({change, interfaceName});
    }

    std::vector<platform::UsbDeviceInfo> presentDevices() const override
    {
        std::lock_guard lock(mutex_);
        std::vector<platform::UsbDeviceInfo> list;
        for (const Device& d : devices_)
            list.push_back({platform::usbDeviceInterfaceName(d.vendorId, d.productId, d.instance), "USB Input Device",
                            platform::usbHardwareIds(d.vendorId, d.productId, d.revision)});
        return list;
    }

    bool start(platform::DeviceChangeDispatch dispatch) override
    {
        std::lock_guard lock(mutex_);
        dispatch_ = std::move(dispatch);
        return true;
    }
    void stop() override
    {
        std::lock_guard lock(mutex_);
        dispatch_ = nullptr;
    }

private:
    void announceInterfaces(const Device& device, platform::DeviceChange change)
    {
        for (int number : device.hidInterfaces)
            announce(change, platform::hidDeviceInterfaceName(device.vendorId, device.productId, number,
                                                              device.instance + "&" + std::to_string(number)));
    }

    mutable std::mutex mutex_;
    std::vector<Device> devices_;
    platform::DeviceChangeDispatch dispatch_;
};

} // namespace testsupport
