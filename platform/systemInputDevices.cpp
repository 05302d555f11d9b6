// The input devices of this machine: keyboards' event devices found with libudev and read through
// their device files, virtual devices made with libevdev's uinput helpers.

#include "inputDevices.h"

#include "debugLog.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <libudev.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// Any of these set to "1" marks a pointing device, which isKeyboardEventNode rejects even when it
// also reports keys.
constexpr const char* kPointerProperties[] = {"ID_INPUT_MOUSE", "ID_INPUT_TOUCHPAD", "ID_INPUT_TABLET",
                                              "ID_INPUT_JOYSTICK", "ID_INPUT_POINTINGSTICK"};

// Only the exact value "1" counts; a missing, empty or "0" property is not set.
bool propertyIsSet(const std::map<std::string, std::string>& properties, const char* name)
{
    const auto found = properties.find(name);
    return found != properties.end() && found->second == "1";
}

// The whole string must be hexadecimal digits that fit in 16 bits: "046d" gives 0x046D; "046d\n"
// stops early and "10000" overflows, both nullopt. A "0x" prefix is not accepted, since parsing
// stops at the 'x'.
std::optional<std::uint16_t> parseHex16(const char* text)
{
    if (!text || !*text)
        return std::nullopt;
    const std::string_view view(text);
    std::uint16_t value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value, 16);
    if (error != std::errc() || end != view.data() + view.size())
        return std::nullopt;
    return value;
}

// Writes the events in one piece. False, with errno set, when the device takes them not or not whole.
bool writeEvents(int fd, std::span<const input_event> events)
{
    // Kept as ssize_t so it compares directly with what write returns.
    const auto bytes = static_cast<ssize_t>(events.size_bytes());
    ssize_t done;
    do {
        done = ::write(fd, events.data(), events.size_bytes());
    } while (done < 0 && errno == EINTR);
    // A short write leaves errno untouched, so it is set here to give the caller a reason with the
    // false result.
    if (done >= 0 && done != bytes)
        errno = EIO;
    return done == bytes;
}

// Owns the descriptor for its whole life and closes it on destruction.
class SystemEventDevice : public EventDevice {
public:
    explicit SystemEventDevice(int fd) : fd_(fd) {}
    ~SystemEventDevice() override { ::close(fd_); }

    int fd() const override { return fd_; }
    // An exclusive grab keeps the device's events from reaching other readers until ungrab.
    bool grab() override { return ::ioctl(fd_, EVIOCGRAB, 1) == 0; }
    void ungrab() override { ::ioctl(fd_, EVIOCGRAB, 0); }

    std::optional<KeyState> keysDown() const override
    {
        // One bit per key code, rounded up to whole bytes.
        std::array<unsigned char, (KEY_CNT + 7) / 8> bits{};
        if (::ioctl(fd_, EVIOCGKEY(bits.size()), bits.data()) < 0)
            return std::nullopt;
        KeyState state;
        for (std::size_t code = 0; code < KEY_CNT; ++code)
            state[code] = (bits[code / 8] >> (code % 8)) & 1;
        return state;
    }

    bool write(std::span<const input_event> events) override { return writeEvents(fd_, events); }

private:
    const int fd_;
};

class UinputSink : public EventSink {
public:
    // Takes ownership of both libevdev objects; the destructor destroys the uinput device before
    // freeing its description.
    UinputSink(libevdev* description, libevdev_uinput* device) : description_(description), device_(device)
    {
        // What the system sends the device (the lights the desktop sets) is read without waiting;
        // uinput never makes a writer wait either way.
        const int fd = libevdev_uinput_get_fd(device_);
        // On failure only the feedback side is turned off: feedbackFd reports -1 and readFeedback
        // fails, while write still works.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
            debugLog("input devices: the uinput device cannot be read without waiting: %s", std::strerror(errno));
            feedbackFailed_ = true;
        }
    }
    ~UinputSink() override
    {
        libevdev_uinput_destroy(device_);
        libevdev_free(description_);
    }

    bool write(std::span<const input_event> events) override
    {
        return writeEvents(libevdev_uinput_get_fd(device_), events);
    }

    int feedbackFd() const override { return feedbackFailed_ ? -1 : libevdev_uinput_get_fd(device_); }

    // Drains the device until no more is waiting, appending to `events`; true when drained, false
    // with errno after an error or end, and every later call fails at once.
    bool readFeedback(std::vector<input_event>& events) override
    {
        if (feedbackFailed_) {
            errno = EBADF;
            return false;
        }
        std::array<input_event, 16> buffer;
        for (;;) {
            const ssize_t bytes = ::read(libevdev_uinput_get_fd(device_), buffer.data(), sizeof buffer);
            if (bytes > 0) {
                // Integer division counts whole input_event records only.
                const auto count = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(bytes) / sizeof(input_event));
                events.insert(events.end(), buffer.begin(), buffer.begin() + count);
                continue;
            }
            if (bytes < 0 && errno == EINTR)
                continue;
            if (bytes < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            // A read of zero bytes is taken as the device having gone away.
            if (bytes == 0)
                errno = ENODEV;
            feedbackFailed_ = true;
            return false;
        }
    }

private:
    libevdev* description_;
    libevdev_uinput* device_;
    bool feedbackFailed_ = false;
};

class SystemInputDeviceOpener : public InputDeviceOpener {
public:
    // Walks the input subsystem's nodes named event*, keeping those isKeyboardOf matches; empty
    // when udev cannot be opened or nothing matches.
    std::vector<std::string> keyboardEventNodes(std::span<const UsbDeviceId> keyboards) override
    {
        std::vector<std::string> nodes;
        udev* context = udev_new();
        if (!context) {
            debugLog("input devices: no udev context");
            return nodes;
        }
        udev_enumerate* enumeration = udev_enumerate_new(context);
        udev_enumerate_add_match_subsystem(enumeration, "input");
        udev_enumerate_add_match_sysname(enumeration, "event*");
        udev_enumerate_scan_devices(enumeration);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration))
        {
            udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            if (isKeyboardOf(device, keyboards))
                nodes.emplace_back(udev_device_get_devnode(device));
            udev_device_unref(device);
        }
        udev_enumerate_unref(enumeration);
        udev_unref(context);
        // Sorted as strings, so "/dev/input/event10" comes before "/dev/input/event2"; the order
        // is the same on every call for the same devices.
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }

    // On failure returns null and stores errno in `error` when it is given.
    std::unique_ptr<EventDevice> openEventDevice(const std::string& node, int* error) override
    {
        // Writing sets the keyboard's lights; a device that may only be read is still remapped.
        int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Only a permission refusal falls back to read-only; any other error, such as a missing
        // node, fails.
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (error)
                *error = errno;
            return nullptr;
        }
        return std::make_unique<SystemEventDevice>(fd);
    }

    std::unique_ptr<EventSink> createVirtualDevice(const VirtualDeviceSpec& spec, int* error) override
    {
        libevdev* description = libevdev_new();
        if (!description) {
            if (error)
                *error = ENOMEM;
            return nullptr;
        }
        describe(description, spec);
        libevdev_uinput* device = nullptr;
        // The managed mode has libevdev open the uinput node itself; a failure is a negative
        // errno, negated into `error` below.
        const int result = libevdev_uinput_create_from_device(description, LIBEVDEV_UINPUT_OPEN_MANAGED, &device);
        if (result != 0) {
            libevdev_free(description);
            if (error)
                *error = -result;
            return nullptr;
        }
        // The description stays alive with the sink and is freed in its destructor.
        return std::make_unique<UinputSink>(description, device);
    }

private:
    // True only for a node with a device file, keyboard properties and a USB parent whose vendor
    // and product ids both equal one of `keyboards`.
    static bool isKeyboardOf(udev_device* device, std::span<const UsbDeviceId> keyboards)
    {
        if (!udev_device_get_devnode(device))
            return false;
        // Collected into a map so the same test serves isKeyboardEventNode's other callers; a null
        // value is stored as "" and so never counts as set.
        std::map<std::string, std::string> properties;
        udev_list_entry* property;
        udev_list_entry_foreach(property, udev_device_get_properties_list_entry(device))
        {
            const char* value = udev_list_entry_get_value(property);
            properties[udev_list_entry_get_name(property)] = value ? value : "";
        }
        if (!isKeyboardEventNode(properties))
            return false;
        // The nearest USB device above the node; a keyboard with no USB ancestor is never matched.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
        if (!usb)
            return false;
        const auto id = usbIdOfAttributes(udev_device_get_sysattr_value(usb, "idVendor"),
                                          udev_device_get_sysattr_value(usb, "idProduct"));
        // An empty `keyboards` matches nothing.
        return id && std::any_of(keyboards.begin(), keyboards.end(), [&](const UsbDeviceId& keyboard) {
                   return keyboard.vendorId == id->vendorId && keyboard.productId == id->productId;
               });
    }

    // EV_KEY is always enabled, even with no keys listed; relative axes and lights are added only
    // when their lists are not empty.
    static void describe(libevdev* description, const VirtualDeviceSpec& spec)
    {
        libevdev_set_name(description, spec.name.c_str());
        // The bus is always virtual, while vendor and product come from the spec.
        libevdev_set_id_bustype(description, BUS_VIRTUAL);
        libevdev_set_id_vendor(description, spec.id.vendorId);
        libevdev_set_id_product(description, spec.id.productId);
        libevdev_enable_event_type(description, EV_KEY);
        for (std::uint16_t key : spec.keys)
            libevdev_enable_event_code(description, EV_KEY, key, nullptr);
        if (!spec.relativeAxes.empty()) {
            libevdev_enable_event_type(description, EV_REL);
            for (std::uint16_t axis : spec.relativeAxes)
                libevdev_enable_event_code(description, EV_REL, axis, nullptr);
        }
        if (!spec.lights.empty()) {
            libevdev_enable_event_type(description, EV_LED);
            for (std::uint16_t light : spec.lights)
                libevdev_enable_event_code(description, EV_LED, light, nullptr);
        }
        if (spec.autoRepeat) {
            // uinput takes the kernel's own delay and period whatever is given here.
            const int delay = 250;
            const int period = 33;
            libevdev_enable_event_code(description, EV_REP, REP_DELAY, &delay);
            libevdev_enable_event_code(description, EV_REP, REP_PERIOD, &period);
        }
    }
};

} // namespace

// The opener keeps no state between calls.
std::unique_ptr<InputDeviceOpener> makeSystemInputDeviceOpener()
{
    return std::make_unique<SystemInputDeviceOpener>();
}

// A node with ID_INPUT_KEY=1 and ID_INPUT_MOUSE=1, such as a mouse with extra buttons, is
// rejected.
bool isKeyboardEventNode(const std::map<std::string, std::string>& properties)
{
    if (!propertyIsSet(properties, "ID_INPUT_KEY") && !propertyIsSet(properties, "ID_INPUT_KEYBOARD"))
        return false;
    return std::none_of(std::begin(kPointerProperties), std::end(kPointerProperties),
                        [&](const char* name) { return propertyIsSet(properties, name); });
}

// Both ids must parse: idVendor "046d" with a null idProduct gives nullopt.
std::optional<UsbDeviceId> usbIdOfAttributes(const char* idVendor, const char* idProduct)
{
    const auto vendor = parseHex16(idVendor);
    const auto product = parseHex16(idProduct);
    if (!vendor || !product)
        return std::nullopt;
    return UsbDeviceId{*vendor, *product};
}

} // namespace platform
