#pragma once
// The HID controller: lists the HID collections of the machine, reports their arrival and removal,
// opens a collection for writing and reads a collection's input reports on a thread of its own.
// Events reach the owner through the dispatch function it passes, which runs them on the owner's
// thread (the configurator posts into its event loop, tests may run them inline).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One top-level HID collection of a device.
struct HidCollectionInfo {
    std::string path; // the device node; together with usage page and usage it names one collection
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t outputReportLength = 0; // bytes of one output report, the report-id byte included
    std::string description;         // the product string

    bool sameCollection(const HidCollectionInfo& other) const
    {
        return path == other.path && usagePage == other.usagePage && usage == other.usage;
    }
};

enum class HidWriteStatus { Written, Failed, TimedOut };

struct HidWriteResult {
    HidWriteStatus status = HidWriteStatus::Failed;
    int errorCode = 0; // errno-style code when the write failed or timed out

    bool written() const { return status == HidWriteStatus::Written; }
};

// An open handle on one collection.
class HidHandle {
public:
    virtual ~HidHandle() = default;
    // Writes one output report whose first byte is the report id (0 when the collection numbers none).
    // Returns once the write completed or failed, at the latest after `timeout`.
    virtual HidWriteResult write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) = 0;
};

// One input report; `data` follows the report-id byte (0 when the collection numbers none).
struct HidInputReport {
    uint8_t reportId = 0;
    std::vector<uint8_t> data;
};

using HidDispatch = std::function<void(std::function<void()> event)>;

struct HidEvents {
    std::function<void(const HidCollectionInfo&)> arrival;
    std::function<void(const HidCollectionInfo&)> removal;
    std::function<void(const HidCollectionInfo&, const HidInputReport&)> inputReport;
};

class HidController {
public:
    virtual ~HidController() = default;

    // The collections attached now, in the system's order.
    virtual std::vector<HidCollectionInfo> enumerate() = 0;

    // Opens a collection for writing; nullptr with an errno-style code in `error` when it cannot be.
    virtual std::unique_ptr<HidHandle> open(const HidCollectionInfo& collection, int* error = nullptr) = 0;

    // Raises `arrival` for every collection attached now, then `arrival` and `removal` as collections
    // come and go, and `inputReport` for the collections being read; each event through `dispatch`.
    // Called once, before any reading starts.
    virtual void watch(HidEvents events, HidDispatch dispatch) = 0;

    // Reads the input reports of a collection on a thread until stopReading or the collection's removal.
    virtual void startReading(const HidCollectionInfo& collection) = 0;
    virtual void stopReading(const HidCollectionInfo& collection) = 0;
};

// The system's HID controller (hidapi, hidraw backend). Arrivals and removals are found by comparing
// an enumeration every `scanInterval`.
std::unique_ptr<HidController> createHidapiController(
    std::chrono::milliseconds scanInterval = std::chrono::milliseconds(500));

} // namespace platform
