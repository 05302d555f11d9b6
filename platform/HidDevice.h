#pragma once
// A collection its owner took from the HID controller to write to. Several threads may write to one
// device at once: the writes are serialised, each on a handle of its own, so none is lost and none
// overlaps another. Every write to a device goes through write().

#include "HidController.h"

#include <mutex>

namespace platform {

class HidDevice {
public:
    // The controller must outlive the device and every write to it.
    HidDevice(HidController& controller, HidCollectionInfo info);

    const HidCollectionInfo& info() const { return info_; }

    // Opens the collection, writes one report and closes it again, after any write already under way.
    // A collection that cannot be opened gives a failed write with the open's code.
    HidWriteResult write(std::span<const uint8_t> report, std::chrono::milliseconds timeout);

private:
    // A handle of its own on the collection (nullptr when it cannot be opened, code in `error`).
    std::unique_ptr<HidHandle> open(int* error = nullptr) const;

    HidController& controller_;
    const HidCollectionInfo info_;
    std::mutex writeMutex_;
};

} // namespace platform
