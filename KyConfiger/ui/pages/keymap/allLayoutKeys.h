#pragma once
// The keys of the all-keys pickers: the HID code each button "K<number>" returns and where the button
// sits on the picker's 640 x 182 panel, over the key its picture draws. Both pickers share numbers,
// codes and places; the FN-layer picker offers only some of the keys.

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kAllLayoutKeyCount = 118;

// HID code returned by each button, indexed by its number. Home and the arrow keys carry the keypad
// codes (95, 96, 92, 90, 94), as the keyboard pictures and stored profiles do.
extern const std::array<int32_t, kAllLayoutKeyCount> AllLayoutHidCodes;

// HID code of a button number; 0 outside 0..117.
int32_t AllLayoutHidCode(int number);

struct TAllKeyPlace {
    int number; // 0..117
    int left;
    int top;
    int width;
    int height;
};

// All 118 buttons of the all-keys picker, by number.
const std::vector<TAllKeyPlace>& AllLayoutKeyPlaces();

// The 50 button numbers of the FN-layer picker: function keys, Scroll and Pause, the grave key, Insert,
// PgUp, PgDn, the keypad and the fifteen special keys.
const std::vector<int>& AllLayoutFNKeyNumbers();
