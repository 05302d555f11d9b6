#pragma once
// The bookkeeping of a driver's outstanding overlapped requests, oldest first: a request stays
// pending until the driver completes it with data or its handle is closed (then it is cancelled).

#include "driverLink.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class PendingDriverRequests {
public:
    // Registers an outstanding request of `handle`; its completion event is reset.
    void add(const DriverHandle* handle, DriverRequest& request, std::span<std::uint8_t> output);

    // Records the result of a request that completed at once, without setting its event.
    void finishAtOnce(DriverRequest& request, int status, std::size_t bytes);

    // Completes the oldest outstanding request with `data` (cut to its output buffer) and sets its
    // event, after letting go of the lock. False when none is outstanding.
    bool completeOldest(std::span<const std::uint8_t> data);

    // Completes every outstanding request of `handle` as kDriverCancelled; returns once no completion
    // is being signalled any more, so the owners may free their requests.
    void cancel(const DriverHandle* handle);
    // Completes every outstanding request, whatever its handle, as kDriverCancelled.
    void cancelAll();

    // The status (kDriverIoPending while outstanding) and output bytes of a request.
    int result(const DriverRequest& request, std::size_t* bytes) const;

    std::size_t size() const;

private:
    struct Pending {
        const DriverHandle* handle;
        DriverRequest* request;
        std::span<std::uint8_t> output;
    };

    void cancelMatching(const std::function<bool(const DriverHandle*)>& matches);
    static void finishLocked(DriverRequest& request, int status, std::size_t bytes);

    mutable std::mutex mutex_;
    std::condition_variable signalled_;
    std::deque<Pending> pending_;
    int signalling_ = 0; // completions whose events are being set
};

} // namespace platform
