/*
 * Wraps the system's HID controller and adds the two collections of the virtual HID device, both
 * named by kVirtualHidCollectionPath. enumerate lists the system's collections first and then the
 * two virtual ones. open sends any other path to the system and, for the virtual path, opens the
 * shared VirtualInputDevice and returns a handle that forwards reports to it or one that refuses
 * them. Watching and reading are passed to the system controller alone.
 */
#include "virtualHidController.h"

#include "virtualHidOutput.h"

#include <cerrno>

namespace platform {
namespace {

HidCollectionInfo virtualCollection(uint16_t usage)
{
    // Both virtual collections share vendor, product, usage page, path and report size; only the
    // usage differs.
    return {kVirtualHidCollectionPath, kVirtualHidVendorId, kVirtualHidProductId, kVirtualHidUsagePage, usage,
            static_cast<uint16_t>(kVirtualHidReportSize), "Tavrond Zize virtual HID device"};
}

// The usage-1 collection: every report goes to the uinput device.
class ReportHandle : public HidHandle {
public:
    explicit ReportHandle(VirtualInputDevice& device) : device_(device) {}
    HidWriteResult write(std::span<const uint8_t> report, std::chrono::milliseconds) override
    {
        // The timeout is not used: the report is written to the uinput device at once.
        return device_.writeReport(report);
    }

private:
    VirtualInputDevice& device_;
};

// The usage-2 collection, held open and never used.
class IdleHandle : public HidHandle {
public:
    HidWriteResult write(std::span<const uint8_t>, std::chrono::milliseconds) override
    {
        // Every write fails with EINVAL, so a report sent to this collection by mistake is never
        // turned into input.
        return {HidWriteStatus::Failed, EINVAL};
    }
};

class VirtualHidController : public HidController {
public:
    VirtualHidController(HidController& system, VirtualInputDevice& device) : system_(system), device_(device) {}

    std::vector<HidCollectionInfo> enumerate() override
    {
        std::vector<HidCollectionInfo> collections = system_.enumerate();
        collections.push_back(virtualCollection(kVirtualHidOutputUsage));
        collections.push_back(virtualCollection(kVirtualHidInputUsage));
        return collections;
    }

    std::unique_ptr<HidHandle> open(const HidCollectionInfo& collection, int* error) override
    {
        // Collections are told apart by path alone; every path other than the virtual one belongs
        // to the system.
        if (collection.path != kVirtualHidCollectionPath)
            return system_.open(collection, error);
        // Both virtual collections need the uinput device; open() makes it only once, and its
        // error code reaches the caller.
        if (!device_.open(error))
            return nullptr;
        if (collection.usage == kVirtualHidOutputUsage)
            return std::make_unique<ReportHandle>(device_);
        // Any usage other than the output usage gets the handle that takes nothing.
        return std::make_unique<IdleHandle>();
    }

    void watch(HidEvents events, HidDispatch dispatch) override { system_.watch(std::move(events), std::move(dispatch)); }
    void startReading(const HidCollectionInfo& collection) override { system_.startReading(collection); }
    void stopReading(const HidCollectionInfo& collection) override { system_.stopReading(collection); }

private:
    HidController& system_;
    VirtualInputDevice& device_;
};

} // namespace

std::unique_ptr<HidController> makeVirtualHidController(HidController& system, VirtualInputDevice& device)
{
    return std::make_unique<VirtualHidController>(system, device);
}

} // namespace platform
