#pragma once
// Linux input key codes (<linux/input-event-codes.h>) for the HID usages that key maps, keyboard
// reports and consumer reports carry, and back.

#include <cstdint>

namespace platform {

// The key code of a keyboard-page usage (0x04 'a' .. 0xE7 right GUI); 0 when Linux has no key for it.
// Key maps use 155 to 190 for the keyboard's own functions (155 reset to default, 156 and 157 the two
// wireless links, 158 NKRO, then its own system, media and brightness codes), not for the usages of
// those numbers (0x9C is Clear): they have no key code, so they never go out as another key.
int linuxKeyOfHidUsage(std::uint8_t usage);

// The keyboard-page usage of a key code; 0 when no usage names that key. Where two usages give the same
// key code, the lower usage is the answer.
std::uint8_t hidUsageOfLinuxKey(int keyCode);

// The key code of a consumer-page usage that a multimedia key sends (volume, media, browser and
// launch keys); 0 for any other usage.
int linuxKeyOfConsumerUsage(std::uint16_t usage);

// The key code of bit `bit` (0..7) of a keyboard report's modifier byte: left Ctrl, Shift, Alt, GUI,
// then the right ones.
int linuxKeyOfModifierBit(int bit);

// Whether a key code is one of the eight modifier keys (Ctrl, Shift, Alt, GUI, left and right).
bool isModifierKey(int keyCode);

} // namespace platform
