#pragma once
// The protocol of the key-mapping driver behind the control device "\\.\kyctrl": its three control
// codes, the result codes of its requests and the byte layouts of what goes in and comes out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

inline constexpr const char* kKyCtrlDeviceName = "\\\\.\\kyctrl";

// Buffered control codes of device type 0xFFDC.
inline constexpr std::uint32_t IOCTL_SET_KEYMAP = 0xFFDCA000;       // in: key-map buffer
inline constexpr std::uint32_t IOCTL_CLEAR_KEYMAP = 0xFFDCA004;     // no buffers
inline constexpr std::uint32_t IOCTL_GET_KEYMAP_EVENT = 0xFFDC6050; // out: one KeyEvent

// Result codes of driver requests, with the numbers the log lines show.
enum DriverStatus : int {
    kDriverSuccess = 0,
    kDriverNotFound = 2,
    kDriverAccessDenied = 5,
    kDriverInvalidHandle = 6,
    kDriverDeviceFailure = 31,
    kDriverInvalidParameter = 87,
    kDriverInsufficientBuffer = 122,
    kDriverCancelled = 995,
    kDriverIoPending = 997,
};

// What the driver does with a key of the key map.
enum KeymapEntryKind : std::uint32_t {
    kKindDisable = 0, // the key is dead
    kKindRemap = 1,   // the driver puts keyCode in the key's place
    kKindReport = 2,  // the driver reports the key to the program instead of passing it on
};

// One key of the key map, or one pressed key of a KeyEvent. 12 bytes on the wire, little-endian:
// byte 0 hidcode, bytes 1-3 zero, bytes 4-7 kind, byte 8 keyCode, bytes 9-11 zero.
struct KeymapEntry {
    std::uint8_t hidcode = 0;
    std::uint32_t kind = 0;
    std::uint8_t keyCode = 0;

    bool operator==(const KeymapEntry&) const = default;
};

inline constexpr std::size_t kKeymapEntrySize = 12;
inline constexpr std::size_t kKeyEventSlots = 6;
inline constexpr std::size_t kKeyEventSize = 4 + kKeyEventSlots * kKeymapEntrySize; // 76

// The driver's report of the keys down: a u32 the program does not read, then six slots. A slot
// with hidcode 0 is empty; the slots are the complete set of reported keys that are down.
struct KeyEvent {
    std::uint32_t header = 0;
    std::array<KeymapEntry, kKeyEventSlots> slots{};

    bool operator==(const KeyEvent&) const = default;
};

using KeyEventBytes = std::array<std::uint8_t, kKeyEventSize>;

void encodeKeymapEntry(const KeymapEntry& entry, std::span<std::uint8_t, kKeymapEntrySize> out);
KeymapEntry decodeKeymapEntry(std::span<const std::uint8_t, kKeymapEntrySize> bytes);

// Input of IOCTL_SET_KEYMAP: u32 count, then count entries; 4 + 12 * count bytes.
std::vector<std::uint8_t> encodeKeymapBuffer(std::span<const KeymapEntry> entries);
// False when the length does not match the count it starts with.
bool decodeKeymapBuffer(std::span<const std::uint8_t> bytes, std::vector<KeymapEntry>& entries);

KeyEventBytes encodeKeyEvent(const KeyEvent& event);
KeyEvent decodeKeyEvent(std::span<const std::uint8_t, kKeyEventSize> bytes);

} // namespace platform
