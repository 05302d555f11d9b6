#pragma once
// The devices the background program's tests plug in.

#include "SimulatedDevices.h"

namespace montest {

inline const testsupport::SimulatedDevices::Device kWiredKeyboard{0x0483, 0x5B12, 0x0003, {0, 1}, "W1"};
inline const testsupport::SimulatedDevices::Device kReceiver{0x1915, 0x4346, 0x0100, {0, 1, 2}, "R1"};
inline const testsupport::SimulatedDevices::Device kMouse{0x046D, 0xC077, 0x7200, {0}, "M1"};

} // namespace montest
