/*
 * Lists the USB devices under sysfs and names each one in the style the keyboard tables use.
 * presentDevices walks <root>/bus/usb/devices, keeps folders that name whole devices, and
 * readUsbDevice reads their id, revision, serial and product attributes. It builds the interface
 * name and hardware ids from them with the same helpers that are public here. The HID name helpers
 * share the VID/PID text and the instance escaping with the USB ones.
 */
#include "usbDevices.h"

#include "atomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kUsbDeviceClass = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr const char* kHidDeviceClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

std::string hex4(std::uint16_t value)
{
    char text[5];
    // "%04X" of a 16-bit value gives four upper-case hex digits at most, e.g. 0x483 → "0483", so
    // five bytes with the terminator always fit.
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::string vidPid(std::uint16_t vendorId, std::uint16_t productId)
{
    return "VID_" + hex4(vendorId) + "&PID_" + hex4(productId);
}

// An instance text cannot hold the separators of an interface name.
std::string instanceToken(std::string_view instance)
{
    std::string token(instance);
    // Example: an instance "ab#c\\1" becomes "ab_c_1", so the '#' fields of the name still split
    // in the right places.
    std::replace_if(token.begin(), token.end(), [](char c) { return c == '#' || c == '\\'; }, '_');
    return token;
}

// A sysfs attribute without its line end; empty when it cannot be read.
std::string readAttribute(const std::filesystem::path& device, const char* name)
{
    std::string text;
    if (!readWholeFile((device / name).string(), text))
        return {};
    // sysfs attributes end in a line feed; without this strip the hex parse below would fail on
    // every attribute.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::optional<std::uint16_t> readHexAttribute(const std::filesystem::path& device, const char* name)
{
    const std::string text = readAttribute(device, name);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be hex: "0483" gives 0x483, while "04g3", an empty text or anything
    // above 0xFFFF gives no value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A USB device (not one of its interfaces) from its sysfs folder; none when it is not readable.
std::optional<UsbDeviceInfo> readUsbDevice(const std::filesystem::path& device)
{
    const auto vendorId = readHexAttribute(device, "idVendor");
    const auto productId = readHexAttribute(device, "idProduct");
    const auto revision = readHexAttribute(device, "bcdDevice");
    // A folder missing any of the three attributes, or one that vanished while it was read, is
    // left out.
    if (!vendorId || !productId || !revision)
        return std::nullopt;
    const std::string serial = readAttribute(device, "serial");
    // Without a serial, the sysfs folder name (such as "1-1") is the instance, so two identical
    // devices still get different names.
    const std::string instance = serial.empty() ? device.filename().string() : serial;
    std::string description = readAttribute(device, "product");
    if (description.empty())
        description = "USB Device";
    return UsbDeviceInfo{usbDeviceInterfaceName(*vendorId, *productId, instance), description,
                         usbHardwareIds(*vendorId, *productId, *revision)};
}

} // namespace

SysfsUsbDeviceList::SysfsUsbDeviceList(std::string sysfsRoot) : root_(std::move(sysfsRoot)) {}

std::vector<UsbDeviceInfo> SysfsUsbDeviceList::presentDevices() const
{
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    // The error_code overload means a missing or unreadable folder just gives an empty list
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/bus/usb/devices", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(':') == std::string::npos) // "1-1:1.0" and the like are interfaces
            folders.push_back(entry.path());
    }
    // Sorting by path gives a stable order between calls; it is text order, so "1-10" comes before
    // "1-2".
    std::sort(folders.begin(), folders.end());

    std::vector<UsbDeviceInfo> devices;
    for (const auto& folder : folders)
        if (auto device = readUsbDevice(folder))
            devices.push_back(std::move(*device));
    return devices;
}

std::vector<std::string> usbHardwareIds(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t revision)
{
    const std::string base = "USB\\" + vidPid(vendorId, productId);
    // Example: (0x0483, 0x5B12, 0x0003) gives "USB\\VID_0483&PID_5B12&REV_0003", then the same
    // without "&REV_0003".
    return {base + "&REV_" + hex4(revision), base};
}

std::string usbDeviceInterfaceName(std::uint16_t vendorId, std::uint16_t productId, std::string_view instance)
{
    return "\\\\?\\USB#" + vidPid(vendorId, productId) + "#" + instanceToken(instance) + "#" + kUsbDeviceClass;
}

std::string hidHardwareId(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber)
{
    std::string id = "HID\\" + vidPid(vendorId, productId);
    if (interfaceNumber >= 0) {
        char mi[8];
        // Only the low byte is written, e.g. 1 → "&MI_01"; "&MI_XX" plus the terminator takes
        // seven of the eight bytes.
        std::snprintf(mi, sizeof mi, "&MI_%02X", static_cast<unsigned>(interfaceNumber & 0xFF));
        id += mi;
    }
    return id;
}

std::string hidDeviceInterfaceName(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber,
                                   std::string_view instance)
{
    std::string id = hidHardwareId(vendorId, productId, interfaceNumber);
    // Example: "HID\\VID_0483&PID_5B12&MI_01" becomes "HID#VID_0483&PID_5B12&MI_01" inside the
    // interface name.
    std::replace(id.begin(), id.end(), '\\', '#');
    return "\\\\?\\" + id + "#" + instanceToken(instance) + "#" + kHidDeviceClass;
}

} // namespace platform
