#pragma once
// Finding and opening the HID collections the background program writes to, and the report writers
// of the virtual HID device (vendor 0x0483, product 0xFFEE, usage page 0xFF00): reports go to its
// usage-1 collection; its usage-2 collection is opened with 10 input buffers and never read.

#include "ActionReport.h"
#include "HidController.h"
#include "virtualHidOutput.h"

#include <chrono>
#include <cstdint>
#include <memory>

inline constexpr uint8_t kVirtualDeviceReportId = 0x40;

inline constexpr uint16_t kWiredKeyboardVendorId = 0x0483;
inline constexpr uint16_t kWiredKeyboardProductId = 0x5B12;
inline constexpr uint16_t kWiredKeyboardUsagePage = 0xFF60;
inline constexpr uint16_t kReceiverVendorId = 0x1915;
inline constexpr uint16_t kReceiverProductId = 0x4346;
inline constexpr uint16_t kReceiverUsagePage = 0xFF00;
inline constexpr uint16_t kKeyboardVendorUsage = 0x61;

// A synchronous write that the device never completes must not hold the writer forever.
inline constexpr std::chrono::milliseconds kReportWriteTimeout{1000};

// The device-access record of one HID output object. All handles start empty.
struct HidDeviceHandles {
    explicit HidDeviceHandles(platform::HidController& hidController) : controller(hidController) {}

    platform::HidController& controller;
    std::unique_ptr<platform::HidHandle> outHandle;    // virtual device, usage 1: every report
    std::unique_ptr<platform::HidHandle> inHandle;     // virtual device, usage 2: never read
    std::unique_ptr<platform::HidHandle> vendorHandle; // keyboard, open only while writing
    HidReportBytes writeBuffer{};                      // zero-filled before each report
};

// The first collection (in enumeration order) with all four ids, opened; null when none opens.
std::unique_ptr<platform::HidHandle> findHidDevice(platform::HidController& controller, uint16_t vendorId,
                                                   uint16_t productId, uint16_t usagePage, uint16_t usage);

// 1 when both collections of the virtual device are open, else 0 with both handles cleared.
int openVirtualHidDevice(HidDeviceHandles& handles);
// The wired keyboard's vendor interface, else the receiver's: 1 when either was opened.
int openKeyboardVendorInterface(HidDeviceHandles& handles);
void closeHidDeviceHandles(HidDeviceHandles& handles);
void closeVendorHandle(HidDeviceHandles& handles);

// One 65-byte report to the virtual device's usage-1 collection: 1 when the write succeeded.
int writeKeyboardReport(HidDeviceHandles& handles, uint8_t modifiers, const ReportKeys& keys);
int writeMouseReport(HidDeviceHandles& handles, uint8_t buttons, uint8_t x, uint8_t y, uint8_t wheel);
int writeMouseReportType6(HidDeviceHandles& handles, uint8_t buttons, uint8_t x, uint8_t y, uint8_t wheel);
int writeConsumerReport(HidDeviceHandles& handles, uint16_t usage);
// One 65-byte report to the keyboard's vendor interface: 1 when the write succeeded.
int writeVendorReport(HidDeviceHandles& handles, const HidReportBytes& report);
