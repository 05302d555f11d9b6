#pragma once
// Every keypad key as the window system reports it with NumLock on and off, and the HID code a macro
// step takes for it whichever way NumLock stands.

#include <Qt>

#include <linux/input-event-codes.h>

namespace testsupport {

struct KeypadKey {
    int evdev;                 // native scan code minus 8
    int numLockOn, numLockOff; // Qt's key either way; the keypad modifier comes with both
    int hidCode;
};

inline constexpr KeypadKey kKeypadKeys[] = {
    {KEY_KP0, Qt::Key_0, Qt::Key_Insert, 98},      {KEY_KP1, Qt::Key_1, Qt::Key_End, 89},
    {KEY_KP2, Qt::Key_2, Qt::Key_Down, 90},        {KEY_KP3, Qt::Key_3, Qt::Key_PageDown, 91},
    {KEY_KP4, Qt::Key_4, Qt::Key_Left, 92},        {KEY_KP5, Qt::Key_5, Qt::Key_Clear, 93},
    {KEY_KP6, Qt::Key_6, Qt::Key_Right, 94},       {KEY_KP7, Qt::Key_7, Qt::Key_Home, 95},
    {KEY_KP8, Qt::Key_8, Qt::Key_Up, 96},          {KEY_KP9, Qt::Key_9, Qt::Key_PageUp, 97},
    {KEY_KPDOT, Qt::Key_Period, Qt::Key_Delete, 99}, {KEY_KPSLASH, Qt::Key_Slash, Qt::Key_Slash, 84},
    {KEY_KPASTERISK, Qt::Key_Asterisk, Qt::Key_Asterisk, 85}, {KEY_KPMINUS, Qt::Key_Minus, Qt::Key_Minus, 86},
    {KEY_KPPLUS, Qt::Key_Plus, Qt::Key_Plus, 87},  {KEY_KPENTER, Qt::Key_Enter, Qt::Key_Enter, 88},
};

// The navigation block's own Insert and Delete, which keep their codes.
struct NavigationKey {
    int evdev;
    int qtKey;
    int hidCode;
};

inline constexpr NavigationKey kNavigationInsertDelete[] = {
    {KEY_INSERT, Qt::Key_Insert, 73},
    {KEY_DELETE, Qt::Key_Delete, 76},
};

} // namespace testsupport
