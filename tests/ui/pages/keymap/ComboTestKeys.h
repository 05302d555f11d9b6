#pragma once
// HID usage codes of the keys the combination tests pick.
#include <cstdint>

namespace combo_test_keys {

constexpr int32_t kA = 4, kB = 5, kEscape = 41, kF1 = 58;
constexpr int32_t kLeftCtrl = 224, kLeftShift = 225, kLeftAlt = 226, kLeftWin = 227;
constexpr int32_t kRightCtrl = 228, kRightShift = 229, kRightAlt = 230, kRightWin = 231;

} // namespace combo_test_keys
