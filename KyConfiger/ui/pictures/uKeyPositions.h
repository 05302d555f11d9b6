#pragma once
// Key positions of the keyboard pictures: which HID code each position carries and where the key's
// button sits. A position is 0..74 on the default layer; the same key on the FN layer has the
// position + 75 (75..149). A key map's KeyLocation is this position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kKeyPositionsPerLayer = 75;
inline constexpr int kFnLayerOffset = kKeyPositionsPerLayer;
inline constexpr int kKeyPositionCount = 2 * kKeyPositionsPerLayer;

// HID usage (keyboard page) of each position; 0 = the position carries no key code.
extern const std::array<int32_t, kKeyPositionCount> KeyPositionHidTable;

// HID code of a position; 0 outside 0..149.
int32_t HidCodeOfKeyLocation(int keyLocation);

// Where a key button sits on its picture (pixels of the 806 x 250 frame). Both layers share them.
struct TKeyButtonPlace {
    int position; // 0..74
    int left;
    int top;
    int width;
};

inline constexpr int kKeyButtonHeight = 48;

// The 67 key buttons in the order the pictures create them; positions 42, 57, 63, 64, 66, 67, 68 and
// 72 have none.
const std::vector<TKeyButtonPlace>& KeyButtonPlaces();
