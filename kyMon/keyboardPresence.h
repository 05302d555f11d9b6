#pragma once
// The keyboards the background program serves, named by their hardware ids, and which of them are
// attached. Ids are compared ignoring letter case, always as whole texts.

#include "inputDevices.h"
#include "usbDevices.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::string_view kWiredKeyboardUsbId = "USB\\VID_0483&PID_5B12&REV_0003";
inline constexpr std::string_view kWiredKeyboardHidId = "HID\\VID_0483&PID_5B12&MI_01";
inline constexpr std::string_view kReceiverUsbId = "USB\\VID_1915&PID_4346&REV_0100";
inline constexpr std::string_view kReceiverHidId = "HID\\VID_1915&PID_4346&MI_01";

// The hardware-id table: the wired keyboard and the receiver, each as a USB device and as its HID
// interface 1.
inline constexpr std::array<std::string_view, 4> kKeyboardHardwareIds = {kWiredKeyboardUsbId, kWiredKeyboardHidId,
                                                                         kReceiverUsbId, kReceiverHidId};

// The USB vendor and product ids ("VID_xxxx&PID_xxxx") of the table's USB entries, each once: the
// keyboards whose event devices the key-mapping link grabs.
std::vector<platform::UsbDeviceId> keyboardUsbIds();

// Which entries of the hardware-id table are attached.
class KeyboardPresence {
public:
    explicit KeyboardPresence(const platform::UsbDeviceList& devices) : devices_(devices) {}

    // Sets the present flags from the USB devices attached now. Always 1.
    int scanPresentKeyboards();

    // The present flag of the entry `id`; false for an id that is not in the table.
    bool isPresent(std::string_view id) const;

private:
    const platform::UsbDeviceList& devices_;
    // The present flag of each entry of kKeyboardHardwareIds.
    std::array<int32_t, kKeyboardHardwareIds.size()> present_{};
};

// 1 when a device interface's name ("\\?\HID#VID_0483&PID_5B12&MI_01#<instance>#{class}") names an
// entry of the table: its first token without "\\?\", a backslash and its second token; else 0.
int matchDeviceInterface(std::string_view interfaceName);
