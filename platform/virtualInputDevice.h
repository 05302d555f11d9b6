#pragma once
// The virtual HID device done with uinput, for Linux: one virtual input device with keyboard keys,
// mouse buttons, a wheel and the consumer keys of multimedia functions. The 65-byte reports of the
// virtual HID device become its key, button and wheel events, and text typing taps keys on it.

#include "HidController.h"
#include "inputDevices.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <span>

namespace platform {

inline constexpr std::uint8_t kVirtualHidReportId = 0x40;

// The kinds of report byte 2 names.
enum VirtualReportKind : std::uint8_t {
    kVirtualReportMouse = 2,
    kVirtualReportKeyboard = 4,
    kVirtualReportMouse2 = 6, // a second mouse report, the same as kind 2
    kVirtualReportConsumer = 9,
};

class VirtualInputDevice {
public:
    // `opener` must outlive the device.
    explicit VirtualInputDevice(InputDeviceOpener& opener);
    // Releases every key and button the reports hold down, then removes the device.
    ~VirtualInputDevice();
    VirtualInputDevice(const VirtualInputDevice&) = delete;
    VirtualInputDevice& operator=(const VirtualInputDevice&) = delete;

    // Makes the uinput device when it does not exist. False, with an errno-style code, when it cannot.
    bool open(int* error);

    // One report (report id 0x40, payload length, kind, payload from byte 3):
    // - keyboard: compared with the previous keyboard report, only the keys that changed are sent,
    //   modifiers pressed before and released after the other keys;
    // - mouse: the buttons that changed, then x, y and wheel steps;
    // - consumer: the usage's key pressed and released (usage 0 sends nothing).
    // Fails with EINVAL for an unknown kind and with the system's code when the device takes events no
    // more; the device is then removed, and the next open makes a new one.
    HidWriteResult writeReport(std::span<const std::uint8_t> report);

    // Presses and releases one key with Shift alone held when `shifted`, and no modifier when not. The
    // desktop merges the modifiers of every keyboard of the seat, so the modifiers that reports hold
    // are released around the key and pressed again after it; so is the key itself when a report holds
    // it. False when the device does not exist or takes events no more.
    bool tapKey(std::uint16_t code, bool shifted);

private:
    bool sendLocked(std::span<const input_event> events);
    HidWriteResult keyboardReportLocked(std::span<const std::uint8_t> report);
    HidWriteResult mouseReportLocked(std::span<const std::uint8_t> report);
    HidWriteResult consumerReportLocked(std::uint16_t usage);
    void releaseHeldLocked();

    InputDeviceOpener& opener_;
    std::mutex mutex_;
    std::unique_ptr<EventSink> sink_;
    std::set<std::uint16_t> keysDown_; // keys the keyboard reports hold down
    std::uint8_t buttons_ = 0;         // mouse buttons the mouse reports hold down
};

// What the device can send.
VirtualDeviceSpec virtualHidDeviceSpec();

} // namespace platform
