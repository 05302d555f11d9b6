#pragma once
// The HID controller of the background program on Linux: the system's collections, plus the two
// collections of the virtual HID device (vendor 0x0483, product 0xFFEE, usage page 0xFF00), for which
// the uinput device of VirtualInputDevice stands in. Reports written to the usage-1 collection become
// its events; the usage-2 collection takes nothing and is never read.

#include "HidController.h"
#include "virtualInputDevice.h"

#include <memory>

namespace platform {

// The node the two virtual collections name; no device file has it.
inline constexpr const char* kVirtualHidCollectionPath = "uinput:virtual-hid";

// `system` and `device` must outlive the controller.
std::unique_ptr<HidController> makeVirtualHidController(HidController& system, VirtualInputDevice& device);

} // namespace platform
