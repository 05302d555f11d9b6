#pragma once
// Windows virtual-key codes of the keys Qt reports, as a low-level keyboard hook gives them: the
// virtual key, the set-1 scan code and the extended flag of the key's position.
//
// The key is found from the event's native scan code, which is the evdev key code + 8 on X11 and
// Wayland, so left and right modifiers, the keypad and the extended keys are told apart as on
// Windows. Events without a known scan code (other platforms, synthetic events) fall back to Qt's
// key code, which cannot tell left from right: a modifier is then reported as its left key.

#include <cstdint>

class QKeyEvent;

struct TVirtualKey {
    uint32_t vkCode = 0;   // 0xFF: a key without a virtual-key code
    uint32_t scanCode = 0; // set-1 scan code without the 0xE0 prefix; 0 when only Qt's key was known
    bool extended = false; // the key has the 0xE0 prefix (right Ctrl, arrows, keypad Enter, ...)

    bool operator==(const TVirtualKey&) const = default;
};

inline constexpr uint32_t kNoVirtualKey = 0xFF;
// Native scan codes on X11 and Wayland are the evdev key codes plus this offset.
inline constexpr uint32_t kEvdevScanCodeOffset = 8;

// The key of a key event.
TVirtualKey VirtualKeyOfKeyEvent(const QKeyEvent& event);

// The parts of VirtualKeyOfKeyEvent. `numericKeypad`: a keypad key stands for its digit (NumLock on)
// rather than its navigation key; the scan code alone cannot tell.
bool VirtualKeyOfScanCode(uint32_t nativeScanCode, bool numericKeypad, TVirtualKey& key);
// `qtKey` a Qt::Key value, `keypad` the event carried Qt::KeypadModifier.
TVirtualKey VirtualKeyOfQtKey(int qtKey, bool keypad);
