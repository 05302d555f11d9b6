#pragma once
// The Linux input devices the background program works with: the event devices of the attached
// keyboard, read and grabbed, and virtual devices made through uinput, written. Everything reaches
// them through an opener, which tests replace with one on pipes.

#include <linux/input.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct UsbDeviceId {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

using KeyState = std::bitset<KEY_CNT>;

// One event device of a keyboard, open for reading.
class EventDevice {
public:
    virtual ~EventDevice() = default;
    // A non-blocking descriptor that delivers whole `struct input_event` records; readable when events
    // wait, at end of file or failing with ENODEV once the device is gone.
    virtual int fd() const = 0;
    // Takes the device for this reader alone (EVIOCGRAB), so its events reach nobody else; false when
    // the system refuses.
    virtual bool grab() = 0;
    virtual void ungrab() = 0;
    // The keys the device holds down now (EVIOCGKEY); none when it cannot be read.
    virtual std::optional<KeyState> keysDown() const = 0;
    // Sends events to the device (EV_LED sets its lights); false, with errno set, when it refuses them.
    virtual bool write(std::span<const input_event> events) = 0;
};

// What a virtual device made through uinput can send.
struct VirtualDeviceSpec {
    std::string name;
    UsbDeviceId id;
    std::vector<std::uint16_t> keys;         // EV_KEY codes, buttons included
    std::vector<std::uint16_t> relativeAxes; // EV_REL codes
    bool autoRepeat = false;                 // the kernel repeats held keys (EV_REP)
    std::vector<std::uint16_t> lights;       // EV_LED codes, which the desktop then sets on the device
};

// A virtual input device, alive until destroyed; the system then releases whatever it holds down.
class EventSink {
public:
    virtual ~EventSink() = default;
    // Sends the events in one piece, so no other writer's events come between them. False, with errno
    // set, when the device takes them no more.
    virtual bool write(std::span<const input_event> events) = 0;
    // A non-blocking descriptor that is readable when the system has sent the device events: the lights
    // the desktop sets, on a device made with lights. -1 when there is nothing to wait for.
    virtual int feedbackFd() const = 0;
    // Appends what the system has sent the device since the last call to `events`. False, with errno
    // set, when it can be read no more; feedbackFd is -1 from then on.
    virtual bool readFeedback(std::vector<input_event>& events) = 0;
};

class InputDeviceOpener {
public:
    virtual ~InputDeviceOpener() = default;
    // The event-device nodes of the attached USB devices with one of these ids that have keys and are
    // no pointing device, in a stable order.
    virtual std::vector<std::string> keyboardEventNodes(std::span<const UsbDeviceId> keyboards) = 0;
    // Opens one node for reading; null with an errno-style code in `error` when it cannot be opened.
    virtual std::unique_ptr<EventDevice> openEventDevice(const std::string& node, int* error) = 0;
    // Makes a virtual device; null with an errno-style code in `error` when uinput refuses.
    virtual std::unique_ptr<EventSink> createVirtualDevice(const VirtualDeviceSpec& spec, int* error) = 0;
};

// The opener of this machine: libudev finds the nodes, libevdev makes the uinput devices.
std::unique_ptr<InputDeviceOpener> makeSystemInputDeviceOpener();

// Whether udev's properties of an event device name one with keys (ID_INPUT_KEY or ID_INPUT_KEYBOARD)
// that is no pointing device or joystick: such a device could not be given back event by event.
bool isKeyboardEventNode(const std::map<std::string, std::string>& properties);

// The USB ids of a device from its sysfs attributes idVendor and idProduct ("0483", "5b12"); none when
// either is missing or no 16-bit hexadecimal number.
std::optional<UsbDeviceId> usbIdOfAttributes(const char* idVendor, const char* idProduct);

// One input event (the time is left to the system).
inline input_event inputEvent(std::uint16_t type, std::uint16_t code, std::int32_t value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

} // namespace platform
