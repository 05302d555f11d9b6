/*
 * Encodes and decodes the driver's little-endian layouts: a 12-byte key-map entry, the key-map
 * buffer (a u32 count, then its entries), and the 76-byte key event (a u32 header, then six
 * entries). putU32 and getU32 move one byte at a time, so the result does not depend on the host's
 * byte order. entryAt cuts fixed-size spans at offset 4 + 12·i.
 */
#include "driverProtocol.h"

#include <algorithm>

namespace platform {
namespace {

void putU32(std::uint32_t value, std::uint8_t* out)
{
    // Least significant byte first, so 1 is written as 01 00 00 00.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getU32(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

// The 12 bytes of the entry at `offset` of a buffer.
std::span<std::uint8_t, kKeymapEntrySize> entryAt(std::uint8_t* buffer, std::size_t offset)
{
    return std::span<std::uint8_t, kKeymapEntrySize>(buffer + offset, kKeymapEntrySize);
}

std::span<const std::uint8_t, kKeymapEntrySize> entryAt(const std::uint8_t* buffer, std::size_t offset)
{
    return std::span<const std::uint8_t, kKeymapEntrySize>(buffer + offset, kKeymapEntrySize);
}

} // namespace

void encodeKeymapEntry(const KeymapEntry& entry, std::span<std::uint8_t, kKeymapEntrySize> out)
{
    // Zeroes bytes 1-3 and 9-11 first; decoding never reads them.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    out[0] = entry.hidcode;
    putU32(entry.kind, &out[4]);
    out[8] = entry.keyCode;
}

KeymapEntry decodeKeymapEntry(std::span<const std::uint8_t, kKeymapEntrySize> bytes)
{
    return KeymapEntry{bytes[0], getU32(&bytes[4]), bytes[8]};
}

std::vector<std::uint8_t> encodeKeymapBuffer(std::span<const KeymapEntry> entries)
{
    // Three entries give 4 + 36 = 40 bytes.
    std::vector<std::uint8_t> buffer(4 + kKeymapEntrySize * entries.size());
    putU32(static_cast<std::uint32_t>(entries.size()), buffer.data());
    for (std::size_t i = 0; i < entries.size(); ++i)
        encodeKeymapEntry(entries[i], entryAt(buffer.data(), 4 + kKeymapEntrySize * i));
    return buffer;
}

bool decodeKeymapBuffer(std::span<const std::uint8_t> bytes, std::vector<KeymapEntry>& entries)
{
    if (bytes.size() < 4)
        return false;
    // Held in 64 bits so that 12 * count cannot wrap. Two entries need exactly 28 bytes, and any
    // other length is refused with `entries` left untouched.
    const std::uint64_t count = getU32(bytes.data());
    if (bytes.size() != 4 + kKeymapEntrySize * count)
        return false;
    entries.clear();
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back(decodeKeymapEntry(entryAt(bytes.data(), 4 + kKeymapEntrySize * i)));
    return true;
}

KeyEventBytes encodeKeyEvent(const KeyEvent& event)
{
    KeyEventBytes bytes{};
    putU32(event.header, bytes.data());
    for (std::size_t i = 0; i < kKeyEventSlots; ++i)
        encodeKeymapEntry(event.slots[i], entryAt(bytes.data(), 4 + kKeymapEntrySize * i));
    return bytes;
}

KeyEvent decodeKeyEvent(std::span<const std::uint8_t, kKeyEventSize> bytes)
{
    // The header is copied as it is. The span's length is fixed by its type, so no size check is
    // needed.
    KeyEvent event;
    event.header = getU32(bytes.data());
    for (std::size_t i = 0; i < kKeyEventSlots; ++i)
        event.slots[i] = decodeKeymapEntry(entryAt(bytes.data(), 4 + kKeymapEntrySize * i));
    return event;
}

} // namespace platform
