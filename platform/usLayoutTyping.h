#pragma once
// Text typing on Linux: characters are tapped as keys of the virtual input device, as a US keyboard
// layout types them. Linux tells no program which window has the focus, so the keys go wherever the
// session sends keyboard input, which is the focus window. A character that the layout cannot type is
// skipped with a log line. Each character comes out as written whatever the seat holds: the modifiers
// that reports hold go up around it (VirtualInputDevice::tapKey), those the keyboard that passes the
// user's keys on holds go up for the whole text (HeldModifiers), and with Caps Lock on, a letter is typed
// with Shift the other way round.

#include "heldModifiers.h"
#include "lockLights.h"
#include "textTyping.h"
#include "virtualInputDevice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct LayoutKey {
    std::uint16_t code; // Linux key code
    bool shifted;       // typed with Shift held
    bool letter;        // Caps Lock turns it to the other case
};

// The key that types `unit` on a US layout: printable ASCII and tab; none for anything else.
std::optional<LayoutKey> usLayoutKeyOf(char16_t unit);

using TypingPause = std::function<void(std::chrono::milliseconds)>;

// Typing through `device`, which must outlive it, under the lock state `lights` of the seat, while
// `otherKeyboard`, which must outlive it too, holds the modifiers the user holds. After each key, and
// after modifiers were let go, the typist waits `pace`, so the session can take the keys in as fast as
// they come.
std::unique_ptr<TextTyping> makeUsLayoutTyping(VirtualInputDevice& device, std::shared_ptr<const LockLights> lights,
                                               HeldModifiers& otherKeyboard, TypingPause pause = {},
                                               std::chrono::milliseconds pace = std::chrono::milliseconds(8));
// The same where no other keyboard holds modifiers for the user.
std::unique_ptr<TextTyping> makeUsLayoutTyping(VirtualInputDevice& device, std::shared_ptr<const LockLights> lights,
                                               TypingPause pause = {},
                                               std::chrono::milliseconds pace = std::chrono::milliseconds(8));

} // namespace platform
