#pragma once
// The virtual HID device for tests, on a simulated HID bus: its usage-1 collection records every
// report written to it, its usage-2 collection takes nothing. RecordingHidDevice also stands behind
// any other collection whose writes a test wants to see (a keyboard's vendor interface).

#include "SimulatedHidController.h"
#include "virtualHidOutput.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace testsupport {

class RecordingHidDevice : public SimulatedHidDevice {
public:
    using Report = std::vector<uint8_t>;

    int openError() const override
    {
        std::lock_guard lock(mutex_);
        return openError_;
    }

    SimulatedWriteOutcome onWrite(std::span<const uint8_t> report) override
    {
        SimulatedWriteOutcome outcome;
        {
            std::lock_guard lock(mutex_);
            if (failWrites_)
                outcome.result = {platform::HidWriteStatus::Failed, EIO};
            else
                writes_.emplace_back(report.begin(), report.end());
        }
        changed_.notify_all();
        return outcome;
    }

    // EBUSY: held by another program without sharing.
    void setOpenError(int code)
    {
        std::lock_guard lock(mutex_);
        openError_ = code;
    }

    void setFailWrites(bool fail)
    {
        std::lock_guard lock(mutex_);
        failWrites_ = fail;
    }

    std::vector<Report> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }

    // Waits for a writer on another thread. The limit only keeps a broken test from hanging.
    bool waitForWrites(size_t count) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return writes_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int openError_ = 0;
    bool failWrites_ = false;
    std::vector<Report> writes_;
};

class SimulatedVirtualHidDevice {
public:
    static platform::HidCollectionInfo collection(uint16_t usage)
    {
        using namespace platform;
        return {"/dev/sim-virtual-hid", kVirtualHidVendorId, kVirtualHidProductId, kVirtualHidUsagePage, usage,
                kVirtualHidReportSize, "virtual HID device"};
    }
    static platform::HidCollectionInfo output() { return collection(platform::kVirtualHidOutputUsage); }
    static platform::HidCollectionInfo input() { return collection(platform::kVirtualHidInputUsage); }

    void plugInto(SimulatedHidBus& bus) const
    {
        bus.attach(output(), reports);
        bus.attach(input());
    }
    void unplugFrom(SimulatedHidBus& bus) const
    {
        bus.detach(output());
        bus.detach(input());
    }

    // Every report that reached the usage-1 collection.
    std::shared_ptr<RecordingHidDevice> reports = std::make_shared<RecordingHidDevice>();
};

} // namespace testsupport
