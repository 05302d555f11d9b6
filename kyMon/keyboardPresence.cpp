/*
 * Matches attached devices and device-interface names against the four-entry hardware-id table,
 * comparing whole ids without regard to letter case. keyboardUsbIds takes the vendor and product
 * pairs from the table's USB entries. scanPresentKeyboards clears a flag per table entry and sets
 * it again from the device list, and isPresent reads those flags, so isPresent answers false for
 * every id until a scan has run. matchDeviceInterface rebuilds an id from the '#' tokens of an
 * interface name and looks it up in the table.
 */
#include "keyboardPresence.h"

#include "debugLog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace {

// Names and device paths longer than this do not fit the system's path buffers.
constexpr size_t kMaxDeviceNameLength = 259;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Bytes are taken as unsigned char so values above 127 reach tolower as valid arguments; the
    // two-range equal also demands equal lengths, so a prefix of an id never matches.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool isTableId(std::string_view id)
{
    return std::ranges::any_of(kKeyboardHardwareIds, [&](std::string_view entry) { return equalsIgnoringCase(entry, id); });
}

// The non-empty pieces of `text` between '#' separators.
std::vector<std::string_view> tokensOf(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t start = 0;
    // The loop runs while start <= size so the piece after the last '#' is still read; for "a##b#"
    // it yields "a" and "b", skips both empty pieces, and stops once start reaches 6.
    while (start <= text.size()) {
        // find gives npos when no '#' is left; min turns that into the end of the text.
        const size_t end = std::min(text.find('#', start), text.size());
        if (end > start)
            tokens.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// The four hexadecimal digits after `key` in `id`.
std::optional<uint16_t> hexAfter(std::string_view id, std::string_view key)
{
    // Only the first occurrence of `key` is looked at.
    const size_t at = id.find(key);
    if (at == std::string_view::npos || id.size() < at + key.size() + 4)
        return std::nullopt;
    const char* first = id.data() + at + key.size();
    uint16_t value = 0;
    // The end check requires all four characters to be hex digits: "04G3" parses only "04" and
    // gives nullopt.
    const auto [end, error] = std::from_chars(first, first + 4, value, 16);
    return error == std::errc() && end == first + 4 ? std::optional<uint16_t>(value) : std::nullopt;
}

} // namespace

std::vector<platform::UsbDeviceId> keyboardUsbIds()
{
    std::vector<platform::UsbDeviceId> ids;
    for (std::string_view entry : kKeyboardHardwareIds) {
        const auto vendor = hexAfter(entry, "VID_");
        const auto product = hexAfter(entry, "PID_");
        // HID entries and USB entries without both numbers are skipped; the "USB\\" prefix is
        // compared with exact case.
        if (!entry.starts_with("USB\\") || !vendor || !product)
            continue;
        // A pair already collected is not added again, so the list keeps table order with no
        // repeats.
        const bool known = std::ranges::any_of(ids, [&](const platform::UsbDeviceId& id) {
            return id.vendorId == *vendor && id.productId == *product;
        });
        if (!known)
            ids.push_back({*vendor, *product});
    }
    return ids;
}

int KeyboardPresence::scanPresentKeyboards()
{
    // Clearing first makes a keyboard unplugged since the last scan read as absent.
    present_.fill(0);
    for (const platform::UsbDeviceInfo& device : devices_.presentDevices()) {
        // A device whose ids cannot be had says nothing about the keyboards; the others still count.
        if (device.hardwareIds.empty() || device.devicePath.size() > kMaxDeviceNameLength)
            continue;
        platform::debugLog("DeviceHardwareId: %s\n", device.hardwareIds.front().c_str());
        // One device may set several entries, since any of its ids may match any table entry.
        for (size_t entry = 0; entry < kKeyboardHardwareIds.size(); ++entry)
            if (std::ranges::any_of(device.hardwareIds,
                                    [&](const std::string& id) { return equalsIgnoringCase(id, kKeyboardHardwareIds[entry]); }))
                present_[entry] = 1;
        platform::debugLog("Opened handled to the device: %s", device.description.c_str());
    }
    return 1;
}

bool KeyboardPresence::isPresent(std::string_view id) const
{
    for (size_t entry = 0; entry < kKeyboardHardwareIds.size(); ++entry)
        if (present_[entry] != 0 && equalsIgnoringCase(kKeyboardHardwareIds[entry], id))
            return true;
    return false;
}

int matchDeviceInterface(std::string_view interfaceName)
{
    constexpr std::string_view kPrefix = "\\\\?\\";
    if (interfaceName.size() > kMaxDeviceNameLength)
        return 0;
    const std::vector<std::string_view> tokens = tokensOf(interfaceName);
    // A name needs at least two tokens and a first token long enough to drop the prefix from.
    if (tokens.size() < 2 || tokens[0].size() < kPrefix.size())
        return 0;
    // The first four characters are dropped without comparing them to kPrefix; "\\\\?\\HID"
    // becomes "HID", which is joined to "VID_0483&PID_5B12&MI_01" to give a table id.
    std::string id(tokens[0].substr(kPrefix.size()));
    id += '\\';
    id += tokens[1];
    return isTableId(id) ? 1 : 0;
}
