#pragma once
// The virtual HID device that turns reports into keyboard, mouse and consumer input lies outside the
// system. It is reached through the HID controller like any other collection: output reports of 65
// bytes go to its usage-1 collection; its usage-2 collection is held open with a number of input
// buffers and never read.

#include "HidController.h"

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr uint16_t kVirtualHidVendorId = 0x0483;
inline constexpr uint16_t kVirtualHidProductId = 0xFFEE;
inline constexpr uint16_t kVirtualHidUsagePage = 0xFF00;
inline constexpr uint16_t kVirtualHidOutputUsage = 1;
inline constexpr uint16_t kVirtualHidInputUsage = 2;
inline constexpr int kVirtualHidInputBuffers = 10;
inline constexpr size_t kVirtualHidReportSize = 65;

// Sets how many input reports the system keeps for an open collection; false when it refuses.
bool setHidInputBufferCount(HidHandle& handle, int count);

} // namespace platform
