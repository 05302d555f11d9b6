/*
 * Watches udev's netlink monitor for hid-subsystem events on a thread of its own. Each add or
 * remove becomes a DeviceInterfaceChange whose name is built from HID_ID, HID_PHYS and the sysfs
 * name, and dispatch runs on that thread. An eventfd wakes the poll when stop is asked for; stop
 * then joins the thread and frees the udev handles. start calls stop first, so it may be called
 * again.
 */
#include "deviceNotifier.h"

#include "debugLog.h"
#include "usbDevices.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <thread>

namespace platform {
namespace {

constexpr unsigned kBusUsb = 0x0003;

// Reads hex digits without a "0x" prefix; "00000483" gives 0x483. Trailing characters or a value
// too large for unsigned long give false.
bool parseHex(std::string_view text, unsigned long& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The USB interface number at the end of HID_PHYS ("…/input1"), or -1 when there is none.
int interfaceNumberOf(std::string_view hidPhys)
{
    // rfind takes the last "/input", and 6 is its length. "usb-0000:00:14.0-1/input1" gives 1,
    // while "…/input" or "…/input1a" give -1.
    const size_t at = hidPhys.rfind("/input");
    if (at == std::string_view::npos)
        return -1;
    const std::string_view digits = hidPhys.substr(at + 6);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) ? -1 : number;
}

class UdevHidNotifier : public DeviceNotifier {
public:
    ~UdevHidNotifier() override { stop(); }

    bool start(DeviceChangeDispatch dispatch) override
    {
        stop();
        udev_ = udev_new();
        // A null udev leaves monitor_ null, so the single check below covers both.
        monitor_ = udev_ ? udev_monitor_new_from_netlink(udev_, "udev") : nullptr;
        stopFd_ = ::eventfd(0, EFD_CLOEXEC);
        if (!monitor_ || stopFd_ < 0 || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hid", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor_) < 0) {
            debugLog("device notifications unavailable: %s", std::strerror(errno));
            // Frees whatever was made, so a failed start leaves nothing open and a later stop does
            // no harm.
            release();
            return false;
        }
        // Set before the thread starts, so run never calls an empty dispatch.
        dispatch_ = std::move(dispatch);
        thread_ = std::thread([this] { run(); });
        return true;
    }

    void stop() override
    {
        // The eventfd is written only while a thread runs; it makes fds[1] readable and run
        // returns. Release comes after the join because run still uses monitor_ and stopFd_, and
        // the join is what keeps any dispatch from running after stop.
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
            thread_.join();
        }
        release();
    }

private:
    void run()
    {
        pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
        for (;;) {
            // Waits without a time limit. An error other than EINTR ends the thread, and no more
            // changes are reported until stop and start are called again.
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                debugLog("device notifications ended: %s", std::strerror(errno));
                return;
            }
            // Stop is checked before the monitor, so device events still waiting are dropped once
            // stop is asked for.
            if (fds[1].revents)
                return;
            // Reads one device per wake-up; poll reports the monitor as readable again while more
            // are waiting.
            if (fds[0].revents)
                receiveOne();
        }
    }

    void receiveOne()
    {
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device)
            return;
        const char* action = udev_device_get_action(device);
        const char* hidId = udev_device_get_property_value(device, "HID_ID");
        const char* hidPhys = udev_device_get_property_value(device, "HID_PHYS");
        const char* sysname = udev_device_get_sysname(device);
        // Missing properties are passed as empty strings. An empty HID_ID yields an empty name, so
        // such a device is skipped.
        const std::string name = hidInterfaceNameFromUevent(hidId ? hidId : "", hidPhys ? hidPhys : "",
                                                            sysname ? sysname : "");
        if (action && !name.empty()) {
            // Only "add" and "remove" are reported; any other action is ignored.
            if (std::strcmp(action, "add") == 0)
                dispatch_({DeviceChange::Arrival, name});
            else if (std::strcmp(action, "remove") == 0)
                dispatch_({DeviceChange::RemoveComplete, name});
        }
        udev_device_unref(device);
    }

    void release()
    {
        if (monitor_)
            udev_monitor_unref(monitor_);
        if (udev_)
            udev_unref(udev_);
        if (stopFd_ >= 0)
            ::close(stopFd_);
        monitor_ = nullptr;
        udev_ = nullptr;
        stopFd_ = -1;
    }

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int stopFd_ = -1;
    DeviceChangeDispatch dispatch_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<DeviceNotifier> makeHidDeviceNotifier()
{
    return std::make_unique<UdevHidNotifier>();
}

std::string hidInterfaceNameFromUevent(std::string_view hidId, std::string_view hidPhys, std::string_view sysname)
{
    // HID_ID is bus:vendor:product in hexadecimal.
    const size_t first = hidId.find(':');
    // For "0003:00000483:00005B12", first is 4 and second is 13, giving bus 3, vendor 0x483 and
    // product 0x5B12. A bus other than USB, an id wider than 16 bits or a third colon inside the
    // product part gives an empty name.
    const size_t second = first == std::string_view::npos ? first : hidId.find(':', first + 1);
    unsigned long bus = 0, vendor = 0, product = 0;
    if (second == std::string_view::npos || !parseHex(hidId.substr(0, first), bus) ||
        !parseHex(hidId.substr(first + 1, second - first - 1), vendor) || !parseHex(hidId.substr(second + 1), product) ||
        bus != kBusUsb || vendor > 0xFFFF || product > 0xFFFF)
        return {};
    return hidDeviceInterfaceName(static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product),
                                  interfaceNumberOf(hidPhys), sysname);
}

} // namespace platform
