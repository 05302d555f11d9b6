#pragma once
// Typing text into the window that has the keyboard focus, one UTF-16 unit at a time.

#include <cstdint>
#include <memory>

namespace platform {

// The window that had the keyboard focus when it was asked for.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    // One character message; returns once the window has handled it.
    virtual void sendChar(char16_t unit) = 0;
    // A key-down message for a virtual key; does not wait for the window.
    virtual void postKeyDown(std::uint32_t virtualKey) = 0;
};

class TextTyping {
public:
    virtual ~TextTyping() = default;
    // The focus window of the foreground application; null when no window has the focus.
    virtual std::unique_ptr<TextTarget> focusWindow() = 0;
};

// Typing with nothing to type on: it never finds a focus window, so nothing is typed. The background
// program types through its virtual input device instead (makeUsLayoutTyping, usLayoutTyping.h).
std::unique_ptr<TextTyping> makeSystemTextTyping();

} // namespace platform
