/*
 * Every write opens a fresh handle through the controller while holding writeMutex_, so writers
 * queue one after another and the handle closes when write returns.
 */
#include "HidDevice.h"

#include <utility>

namespace platform {

HidDevice::HidDevice(HidController& controller, HidCollectionInfo info)
    : controller_(controller), info_(std::move(info))
{
}

std::unique_ptr<HidHandle> HidDevice::open(int* error) const
{
    return controller_.open(info_, error);
}

HidWriteResult HidDevice::write(std::span<const uint8_t> report, std::chrono::milliseconds timeout)
{
    std::lock_guard lock(writeMutex_);
    int error = 0;
    const std::unique_ptr<HidHandle> handle = open(&error);
    // The open's errno-style code comes back as the write's code.
    if (!handle)
        return {HidWriteStatus::Failed, error};
    return handle->write(report, timeout);
}

} // namespace platform
