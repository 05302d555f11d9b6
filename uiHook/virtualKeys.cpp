/*
 * Maps a Qt key event to the virtual-key code, set-1 scan code and extended flag that a Windows
 * low-level keyboard hook reports for the same key. VirtualKeyOfKeyEvent first tries the native
 * scan code, looking its evdev code up in the keypad table and then the main scan table. When that
 * fails, it falls back to VirtualKeyOfQtKey, which works from the Qt key code and the keypad
 * modifier through code ranges and two Qt-key tables. Every table is a constexpr array searched
 * linearly, and a key found by neither path gets kNoVirtualKey with scan code 0.
 */
#include "virtualKeys.h"

#include <QKeyEvent>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <iterator>

namespace {

// Virtual-key codes used below by name; letters and digits are their ASCII capitals.
enum : uint32_t {
    // Only the codes the tables use are named; ranges such as F2..F12, F14..F24 and the keypad
    // digits are reached by adding an offset to the first code, for example VK_F1 + 11 = 0x7B for
    // F12.
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_KANA = 0x15, VK_CONVERT = 0x1C, VK_NONCONVERT = 0x1D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
    VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_SLEEP = 0x5F, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F13 = 0x7C,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_BROWSER_BACK = 0xA6, VK_BROWSER_FORWARD = 0xA7,
    VK_BROWSER_REFRESH = 0xA8, VK_BROWSER_STOP = 0xA9, VK_BROWSER_SEARCH = 0xAA, VK_BROWSER_FAVORITES = 0xAB,
    VK_BROWSER_HOME = 0xAC, VK_VOLUME_MUTE = 0xAD, VK_VOLUME_DOWN = 0xAE, VK_VOLUME_UP = 0xAF,
    VK_MEDIA_NEXT_TRACK = 0xB0, VK_MEDIA_PREV_TRACK = 0xB1, VK_MEDIA_STOP = 0xB2, VK_MEDIA_PLAY_PAUSE = 0xB3,
    VK_LAUNCH_MAIL = 0xB4, VK_LAUNCH_MEDIA_SELECT = 0xB5, VK_LAUNCH_APP1 = 0xB6, VK_LAUNCH_APP2 = 0xB7,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_ABNT_C1 = 0xC1, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD,
    VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

// Rows that leave out the last field take its default of false, so only extended keys need to
// write Ext.
constexpr bool Ext = true;

struct ScanRow {
    // The evdev key code, which is the native scan code minus kEvdevScanCodeOffset.
    uint16_t evdev;
    uint8_t vk;
    // The scan code without the 0xE0 prefix, so keys that differ only by the prefix share a value,
    // such as Enter and keypad Enter at 0x1C.
    uint8_t scan;
    bool extended = false;
};

// Keys by evdev code, with the virtual key, scan code and extended flag Windows gives the same key.
constexpr ScanRow kScanRows[] = {
    {KEY_ESC, VK_ESCAPE, 0x01},
    {KEY_1, '1', 0x02}, {KEY_2, '2', 0x03}, {KEY_3, '3', 0x04}, {KEY_4, '4', 0x05}, {KEY_5, '5', 0x06},
    {KEY_6, '6', 0x07}, {KEY_7, '7', 0x08}, {KEY_8, '8', 0x09}, {KEY_9, '9', 0x0A}, {KEY_0, '0', 0x0B},
    {KEY_MINUS, VK_OEM_MINUS, 0x0C}, {KEY_EQUAL, VK_OEM_PLUS, 0x0D}, {KEY_BACKSPACE, VK_BACK, 0x0E},
    {KEY_TAB, VK_TAB, 0x0F},
    {KEY_Q, 'Q', 0x10}, {KEY_W, 'W', 0x11}, {KEY_E, 'E', 0x12}, {KEY_R, 'R', 0x13}, {KEY_T, 'T', 0x14},
    {KEY_Y, 'Y', 0x15}, {KEY_U, 'U', 0x16}, {KEY_I, 'I', 0x17}, {KEY_O, 'O', 0x18}, {KEY_P, 'P', 0x19},
    {KEY_LEFTBRACE, VK_OEM_4, 0x1A}, {KEY_RIGHTBRACE, VK_OEM_6, 0x1B}, {KEY_ENTER, VK_RETURN, 0x1C},
    {KEY_LEFTCTRL, VK_LCONTROL, 0x1D},
    {KEY_A, 'A', 0x1E}, {KEY_S, 'S', 0x1F}, {KEY_D, 'D', 0x20}, {KEY_F, 'F', 0x21}, {KEY_G, 'G', 0x22},
    {KEY_H, 'H', 0x23}, {KEY_J, 'J', 0x24}, {KEY_K, 'K', 0x25}, {KEY_L, 'L', 0x26},
    {KEY_SEMICOLON, VK_OEM_1, 0x27}, {KEY_APOSTROPHE, VK_OEM_7, 0x28}, {KEY_GRAVE, VK_OEM_3, 0x29},
    {KEY_LEFTSHIFT, VK_LSHIFT, 0x2A}, {KEY_BACKSLASH, VK_OEM_5, 0x2B},
    {KEY_Z, 'Z', 0x2C}, {KEY_X, 'X', 0x2D}, {KEY_C, 'C', 0x2E}, {KEY_V, 'V', 0x2F}, {KEY_B, 'B', 0x30},
    {KEY_N, 'N', 0x31}, {KEY_M, 'M', 0x32},
    {KEY_COMMA, VK_OEM_COMMA, 0x33}, {KEY_DOT, VK_OEM_PERIOD, 0x34}, {KEY_SLASH, VK_OEM_2, 0x35},
    {KEY_RIGHTSHIFT, VK_RSHIFT, 0x36}, // no extended flag on Windows either
    {KEY_KPASTERISK, VK_MULTIPLY, 0x37}, {KEY_LEFTALT, VK_LMENU, 0x38}, {KEY_SPACE, VK_SPACE, 0x39},
    {KEY_CAPSLOCK, VK_CAPITAL, 0x3A},
    {KEY_F1, VK_F1, 0x3B}, {KEY_F2, VK_F1 + 1, 0x3C}, {KEY_F3, VK_F1 + 2, 0x3D}, {KEY_F4, VK_F1 + 3, 0x3E},
    {KEY_F5, VK_F1 + 4, 0x3F}, {KEY_F6, VK_F1 + 5, 0x40}, {KEY_F7, VK_F1 + 6, 0x41}, {KEY_F8, VK_F1 + 7, 0x42},
    {KEY_F9, VK_F1 + 8, 0x43}, {KEY_F10, VK_F1 + 9, 0x44},
    {KEY_NUMLOCK, VK_NUMLOCK, 0x45, Ext}, // the low-level hook flags NumLock as extended
    {KEY_SCROLLLOCK, VK_SCROLL, 0x46},
    {KEY_KPMINUS, VK_SUBTRACT, 0x4A}, {KEY_KPPLUS, VK_ADD, 0x4E},
    {KEY_102ND, VK_OEM_102, 0x56}, {KEY_F11, VK_F1 + 10, 0x57}, {KEY_F12, VK_F1 + 11, 0x58},
    {KEY_RO, VK_ABNT_C1, 0x73}, {KEY_KATAKANAHIRAGANA, VK_KANA, 0x70}, {KEY_HENKAN, VK_CONVERT, 0x79},
    {KEY_MUHENKAN, VK_NONCONVERT, 0x7B},
    {KEY_KPENTER, VK_RETURN, 0x1C, Ext}, {KEY_RIGHTCTRL, VK_RCONTROL, 0x1D, Ext},
    {KEY_KPSLASH, VK_DIVIDE, 0x35, Ext}, {KEY_SYSRQ, VK_SNAPSHOT, 0x37, Ext}, {KEY_RIGHTALT, VK_RMENU, 0x38, Ext},
    {KEY_HOME, VK_HOME, 0x47, Ext}, {KEY_UP, VK_UP, 0x48, Ext}, {KEY_PAGEUP, VK_PRIOR, 0x49, Ext},
    {KEY_LEFT, VK_LEFT, 0x4B, Ext}, {KEY_RIGHT, VK_RIGHT, 0x4D, Ext}, {KEY_END, VK_END, 0x4F, Ext},
    {KEY_DOWN, VK_DOWN, 0x50, Ext}, {KEY_PAGEDOWN, VK_NEXT, 0x51, Ext}, {KEY_INSERT, VK_INSERT, 0x52, Ext},
    {KEY_DELETE, VK_DELETE, 0x53, Ext},
    {KEY_PAUSE, VK_PAUSE, 0x45}, // Pause comes without the extended flag
    {KEY_LEFTMETA, VK_LWIN, 0x5B, Ext}, {KEY_RIGHTMETA, VK_RWIN, 0x5C, Ext}, {KEY_COMPOSE, VK_APPS, 0x5D, Ext},
    {KEY_SLEEP, VK_SLEEP, 0x5F, Ext},
    {KEY_MUTE, VK_VOLUME_MUTE, 0x20, Ext}, {KEY_VOLUMEDOWN, VK_VOLUME_DOWN, 0x2E, Ext},
    {KEY_VOLUMEUP, VK_VOLUME_UP, 0x30, Ext}, {KEY_NEXTSONG, VK_MEDIA_NEXT_TRACK, 0x19, Ext},
    {KEY_PREVIOUSSONG, VK_MEDIA_PREV_TRACK, 0x10, Ext}, {KEY_STOPCD, VK_MEDIA_STOP, 0x24, Ext},
    {KEY_PLAYPAUSE, VK_MEDIA_PLAY_PAUSE, 0x22, Ext}, {KEY_MAIL, VK_LAUNCH_MAIL, 0x6C, Ext},
    {KEY_MEDIA, VK_LAUNCH_MEDIA_SELECT, 0x6D, Ext}, {KEY_COMPUTER, VK_LAUNCH_APP1, 0x6B, Ext},
    {KEY_CALC, VK_LAUNCH_APP2, 0x21, Ext}, {KEY_BACK, VK_BROWSER_BACK, 0x6A, Ext},
    {KEY_FORWARD, VK_BROWSER_FORWARD, 0x69, Ext}, {KEY_REFRESH, VK_BROWSER_REFRESH, 0x67, Ext},
    {KEY_STOP, VK_BROWSER_STOP, 0x68, Ext}, {KEY_SEARCH, VK_BROWSER_SEARCH, 0x65, Ext},
    {KEY_BOOKMARKS, VK_BROWSER_FAVORITES, 0x66, Ext}, {KEY_HOMEPAGE, VK_BROWSER_HOME, 0x32, Ext},
    {KEY_F13, VK_F13, 0x64}, {KEY_F14, VK_F13 + 1, 0x65}, {KEY_F15, VK_F13 + 2, 0x66},
    {KEY_F16, VK_F13 + 3, 0x67}, {KEY_F17, VK_F13 + 4, 0x68}, {KEY_F18, VK_F13 + 5, 0x69},
    {KEY_F19, VK_F13 + 6, 0x6A}, {KEY_F20, VK_F13 + 7, 0x6B}, {KEY_F21, VK_F13 + 8, 0x6C},
    {KEY_F22, VK_F13 + 9, 0x6D}, {KEY_F23, VK_F13 + 10, 0x6E}, {KEY_F24, VK_F13 + 11, 0x76},
};

// Keypad keys: their digit with NumLock on, their navigation key (not extended) with NumLock off.
struct KeypadRow {
    uint16_t evdev;
    // Used when numericKeypad is true: VK_NUMPAD0 + digit, or VK_DECIMAL for the dot.
    uint8_t numericVk;
    // Used when numericKeypad is false; the same scan code is reported in both cases.
    uint8_t navigationVk;
    uint8_t scan;
};

// Keypad digit keys appear only here. Their navigation keys are never extended, unlike the
// dedicated keys in kScanRows with the same scan code: KP8 with NumLock off gives VK_UP, scan
// 0x48, not extended, while the arrow Up key gives VK_UP, scan 0x48, extended.
constexpr KeypadRow kKeypadRows[] = {
    {KEY_KP7, VK_NUMPAD0 + 7, VK_HOME, 0x47},  {KEY_KP8, VK_NUMPAD0 + 8, VK_UP, 0x48},
    {KEY_KP9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49}, {KEY_KP4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B},
    {KEY_KP5, VK_NUMPAD0 + 5, VK_CLEAR, 0x4C}, {KEY_KP6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D},
    {KEY_KP1, VK_NUMPAD0 + 1, VK_END, 0x4F},   {KEY_KP2, VK_NUMPAD0 + 2, VK_DOWN, 0x50},
    {KEY_KP3, VK_NUMPAD0 + 3, VK_NEXT, 0x51},  {KEY_KP0, VK_NUMPAD0, VK_INSERT, 0x52},
    {KEY_KPDOT, VK_DECIMAL, VK_DELETE, 0x53},
};

struct QtKeyRow {
    // A Qt::Key value. Rows of these tables carry no scan code, because they serve events whose
    // scan code is unknown.
    int qtKey;
    uint8_t vk;
    bool extended = false;
};

// Qt keys whose virtual key does not follow from their code, for keys without a scan code.
constexpr QtKeyRow kQtKeyRows[] = {
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN, Ext}, {Qt::Key_Insert, VK_INSERT, Ext},
    {Qt::Key_Delete, VK_DELETE, Ext}, {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_Print, VK_SNAPSHOT, Ext},
    {Qt::Key_SysReq, VK_SNAPSHOT, Ext}, {Qt::Key_Clear, VK_CLEAR}, {Qt::Key_Home, VK_HOME, Ext},
    {Qt::Key_End, VK_END, Ext}, {Qt::Key_Left, VK_LEFT, Ext}, {Qt::Key_Up, VK_UP, Ext},
    {Qt::Key_Right, VK_RIGHT, Ext}, {Qt::Key_Down, VK_DOWN, Ext}, {Qt::Key_PageUp, VK_PRIOR, Ext},
    {Qt::Key_PageDown, VK_NEXT, Ext}, {Qt::Key_Shift, VK_LSHIFT}, {Qt::Key_Control, VK_LCONTROL},
    {Qt::Key_Meta, VK_LWIN, Ext}, {Qt::Key_Alt, VK_LMENU}, {Qt::Key_AltGr, VK_RMENU, Ext},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK, Ext}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_Menu, VK_APPS, Ext},
    // Shifted characters are reported as the key that types them on a US layout.
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_VolumeMute, VK_VOLUME_MUTE, Ext}, {Qt::Key_VolumeDown, VK_VOLUME_DOWN, Ext},
    {Qt::Key_VolumeUp, VK_VOLUME_UP, Ext}, {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK, Ext},
    {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK, Ext}, {Qt::Key_MediaStop, VK_MEDIA_STOP, Ext},
    {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE, Ext}, {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE, Ext},
    {Qt::Key_LaunchMail, VK_LAUNCH_MAIL, Ext}, {Qt::Key_LaunchMedia, VK_LAUNCH_MEDIA_SELECT, Ext},
    {Qt::Key_Calculator, VK_LAUNCH_APP2, Ext}, {Qt::Key_Back, VK_BROWSER_BACK, Ext},
    {Qt::Key_Forward, VK_BROWSER_FORWARD, Ext}, {Qt::Key_Refresh, VK_BROWSER_REFRESH, Ext},
    {Qt::Key_Stop, VK_BROWSER_STOP, Ext}, {Qt::Key_Search, VK_BROWSER_SEARCH, Ext},
    {Qt::Key_Favorites, VK_BROWSER_FAVORITES, Ext}, {Qt::Key_HomePage, VK_BROWSER_HOME, Ext},
    {Qt::Key_Sleep, VK_SLEEP, Ext},
};

// The keypad's own keys as Qt names them with the keypad modifier.
constexpr QtKeyRow kQtKeypadRows[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL},  {Qt::Key_Slash, VK_DIVIDE, Ext},
    {Qt::Key_Enter, VK_RETURN, Ext}, {Qt::Key_Home, VK_HOME},      {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},         {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Clear, VK_CLEAR},
};

// Returns the first row whose qtKey matches, or null when none does, so an earlier duplicate would
// hide a later one.
template <class Row, size_t N>
const Row* findQtKey(const Row (&rows)[N], int qtKey)
{
    const auto found = std::find_if(std::begin(rows), std::end(rows), [qtKey](const Row& row) { return row.qtKey == qtKey; });
    return found == std::end(rows) ? nullptr : found;
}

// The keypad's digits and decimal point stand for themselves (NumLock on) when Qt names them so.
bool isNumericKeypadKey(int qtKey)
{
    // Both Period and Comma count, as kQtKeypadRows also maps both to VK_DECIMAL. With NumLock
    // off, Qt names the navigation key, such as Key_Home, so this is false and the navigation key
    // is chosen.
    return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma;
}

} // namespace

bool VirtualKeyOfScanCode(uint32_t nativeScanCode, bool numericKeypad, TVirtualKey& key)
{
    // Codes below the offset cannot come from evdev. This covers 0, which Qt gives when the native
    // scan code is unknown, and makes the caller fall back to the Qt key.
    if (nativeScanCode < kEvdevScanCodeOffset)
        return false;
    // Example: native code 38 gives evdev 30, KEY_A, which kScanRows maps to 'A' with scan 0x1E.
    const uint32_t evdev = nativeScanCode - kEvdevScanCodeOffset;
    // The keypad table is searched first because only its rows depend on numericKeypad.
    for (const KeypadRow& row : kKeypadRows)
        if (row.evdev == evdev) {
            // The extended flag is false in both cases, since these keypad keys carry no 0xE0
            // prefix.
            key = {numericKeypad ? row.numericVk : row.navigationVk, row.scan, false};
            return true;
        }
    for (const ScanRow& row : kScanRows)
        if (row.evdev == evdev) {
            key = {row.vk, row.scan, row.extended};
            return true;
        }
    // Unknown evdev codes return false and leave key untouched.
    return false;
}

TVirtualKey VirtualKeyOfQtKey(int qtKey, bool keypad)
{
    // With the keypad modifier, digits become the numpad codes (Key_5 gives 0x60 + 5 = 0x65), and
    // operators, Enter and navigation keys come from kQtKeypadRows, whose navigation rows are not
    // extended. Keypad keys in neither place fall through to the general rules below.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return {static_cast<uint32_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0)), 0, false};
        if (const QtKeyRow* row = findQtKey(kQtKeypadRows, qtKey))
            return {row->vk, 0, row->extended};
    }
    // Qt's Key_A..Key_Z and Key_0..Key_9 equal the ASCII capitals and digits; for example, Key_A
    // is 0x41.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return {static_cast<uint32_t>(qtKey), 0, false}; // the same codes as the virtual keys
    // Qt's F keys are consecutive, and so are VK_F1..VK_F24, so Key_F5 maps to 0x70 + 4 = 0x74 and
    // Key_F24 maps to 0x87.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return {static_cast<uint32_t>(VK_F1 + (qtKey - Qt::Key_F1)), 0, false};
    // Modifiers found here always come out as their left key, and shifted punctuation as the key
    // that types it.
    if (const QtKeyRow* row = findQtKey(kQtKeyRows, qtKey))
        return {row->vk, 0, row->extended};
    // FilterKey still reports such keys, with vkCode 0xFF, and they all share one swallow slot
    // there.
    return {kNoVirtualKey, 0, false};
}

TVirtualKey VirtualKeyOfKeyEvent(const QKeyEvent& event)
{
    // key is filled only when the scan-code lookup succeeds, and it is returned only in that case.
    TVirtualKey key;
    // The NumLock state is taken from the key Qt named: KP7 arriving as Key_7 gives 0x67, and
    // arriving as Key_Home gives VK_HOME, both with scan 0x47. isNumericKeypadKey is computed for
    // every key, but only keypad rows use it.
    if (VirtualKeyOfScanCode(event.nativeScanCode(), isNumericKeypadKey(event.key()), key))
        return key;
    // Reached when the scan code is 0, below the offset, or not in either scan table.
    return VirtualKeyOfQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}
