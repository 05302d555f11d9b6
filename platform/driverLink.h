#pragma once
// The link to the key-mapping driver: handles on the control device "\\.\kyctrl", synchronous control
// requests, and overlapped requests that stay outstanding until the driver has something to report.

#include "driverProtocol.h"
#include "waitableEvent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// The record of one overlapped request. Its owner keeps it, with the output buffer, until the
// request has completed; the link sets `completion` when a request that was pending completes.
class DriverRequest {
public:
    explicit DriverRequest(WaitableEvent& completion) : completion_(completion) {}
    DriverRequest(const DriverRequest&) = delete;
    DriverRequest& operator=(const DriverRequest&) = delete;

    WaitableEvent& completion() const { return completion_; }

private:
    friend class PendingDriverRequests;

    WaitableEvent& completion_;
    int status_ = kDriverSuccess;
    std::size_t bytes_ = 0;
};

// One open handle on the control device.
class DriverHandle {
public:
    virtual ~DriverHandle() = default;

    // A synchronous request without output. Returns kDriverSuccess or the failure's status.
    virtual int control(std::uint32_t code, std::span<const std::uint8_t> input) = 0;

    // An overlapped request whose output goes to `output`. Returns kDriverSuccess when it completed
    // at once, kDriverIoPending when it stays outstanding (its completion event is set when it
    // completes), else the failure's status.
    virtual int controlOverlapped(std::uint32_t code, std::span<std::uint8_t> output, DriverRequest& request) = 0;

    // The result of an overlapped request, without waiting: its status (kDriverIoPending while it is
    // outstanding) and the number of output bytes.
    virtual int requestResult(const DriverRequest& request, std::size_t* bytes) const = 0;

    // Closes the handle. Requests still outstanding on it have completed as kDriverCancelled when
    // this returns; later requests fail with kDriverInvalidHandle. Closing twice does nothing.
    virtual void close() = 0;
};

enum class DriverOpenMode {
    Synchronous, // for the control requests
    Overlapped,  // for the event reads
};

class DriverLink {
public:
    virtual ~DriverLink() = default;

    // Opens the control device for reading and writing. Null, with *error set, when it cannot.
    virtual std::shared_ptr<DriverHandle> open(DriverOpenMode mode, int* error) = 0;
};

// On Linux the driver's work is done in user space: makeEvdevDriverLink (evdevDriverLink.h).

} // namespace platform
