#pragma once
// HID collections opened for output: the virtual HID device that turns reports into keyboard, mouse
// and consumer input, and the keyboards' vendor interfaces. Stands in for the HID class enumeration
// and synchronous report writes of the platform.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One HID collection present in the system.
struct HidCollectionInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::string path;
};

// A collection opened for reading and writing.
class HidOutputHandle {
public:
    virtual ~HidOutputHandle() = default;
    // One synchronous output report; byte 0 is the report id. True when the whole report was written.
    virtual bool write(std::span<const uint8_t> report) = 0;
    // How many input reports the system keeps for this handle; false when it refuses the number.
    virtual bool setInputBufferCount(int count) = 0;
};

class HidOutputBus {
public:
    virtual ~HidOutputBus() = default;
    // The collections present now, in enumeration order.
    virtual std::vector<HidCollectionInfo> collections() = 0;
    // Opens a listed collection for reading and writing; null when it cannot be opened.
    virtual std::unique_ptr<HidOutputHandle> open(const HidCollectionInfo& collection) = 0;
};

// The system's HID collections through hidapi (hidraw).
std::unique_ptr<HidOutputBus> makeHidapiOutputBus();

} // namespace platform
