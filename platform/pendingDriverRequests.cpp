/*
 * Tracks outstanding requests oldest first in a deque guarded by one mutex, each entry holding its
 * handle, its request and the output buffer the data is copied into. add marks a request pending,
 * completeOldest fills and finishes the front entry and sets its event outside the lock, and
 * cancel or cancelAll finish the matching entries as cancelled. Status and byte count are kept in
 * the request itself and read through result under the same mutex. The signalling_ count with its
 * condition variable lets cancelMatching wait until no event is still being set by completeOldest.
 */
#include "pendingDriverRequests.h"

#include <algorithm>

namespace platform {

void PendingDriverRequests::add(const DriverHandle* handle, DriverRequest& request, std::span<std::uint8_t> output)
{
    // The event is reset before the entry is queued, so a completion that arrives as soon as the
    // entry is visible cannot have its set() undone.
    request.completion().reset();
    std::lock_guard lock(mutex_);
    request.status_ = kDriverIoPending;
    request.bytes_ = 0;
    pending_.push_back({handle, &request, output});
}

void PendingDriverRequests::finishAtOnce(DriverRequest& request, int status, std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    finishLocked(request, status, bytes);
}

bool PendingDriverRequests::completeOldest(std::span<const std::uint8_t> data)
{
    DriverRequest* completed = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty())
            return false;
        // Copied by value, because pop_front destroys the front element.
        const Pending oldest = pending_.front();
        pending_.pop_front();
        // Data longer than the buffer is cut: 10 bytes into a 4-byte output copies 4 and records
        // 4; the other 6 are dropped.
        const std::size_t bytes = std::min(data.size(), oldest.output.size());
        std::copy_n(data.begin(), bytes, oldest.output.begin());
        finishLocked(*oldest.request, kDriverSuccess, bytes);
        completed = oldest.request;
        // Counted under the same lock that removed the entry, so a cancelMatching that runs
        // afterwards finds either the entry or a nonzero count and waits.
        ++signalling_;
    }
    // Signalled without the lock: the woken owner asks for the result at once and must not find the
    // lock still held.
    completed->completion().set();
    {
        std::lock_guard lock(mutex_);
        --signalling_;
    }
    signalled_.notify_all();
    return true;
}

void PendingDriverRequests::cancel(const DriverHandle* handle)
{
    cancelMatching([handle](const DriverHandle* owner) { return owner == handle; });
}

void PendingDriverRequests::cancelAll()
{
    cancelMatching([](const DriverHandle*) { return true; });
}

void PendingDriverRequests::cancelMatching(const std::function<bool(const DriverHandle*)>& matches)
{
    std::unique_lock lock(mutex_);
    std::erase_if(pending_, [&](const Pending& p) {
        if (!matches(p.handle))
            return false;
        // Unlike completeOldest, a cancelled request's event is set while the lock is held.
        finishLocked(*p.request, kDriverCancelled, 0);
        p.request->completion().set();
        return true;
    });
    // A completion still being signalled may belong to this handle, and its owner frees the request
    // once the handle is closed.
    signalled_.wait(lock, [this] { return signalling_ == 0; });
}

int PendingDriverRequests::result(const DriverRequest& request, std::size_t* bytes) const
{
    std::lock_guard lock(mutex_);
    if (bytes)
        *bytes = request.bytes_;
    return request.status_;
}

std::size_t PendingDriverRequests::size() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

// Takes no lock itself; the callers hold mutex_ around it.
void PendingDriverRequests::finishLocked(DriverRequest& request, int status, std::size_t bytes)
{
    request.status_ = status;
    request.bytes_ = bytes;
}

} // namespace platform
