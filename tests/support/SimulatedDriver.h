#pragma once
// A key-mapping driver for tests: keeps the key map it is given, records every control request with
// its bytes, holds event reads outstanding until the test sets keys down, and fails any request or
// open the test asks it to fail.

#include "driverLink.h"
#include "pendingDriverRequests.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace testsupport {

class SimulatedDriver : public platform::DriverLink {
public:
    struct Call {
        platform::DriverOpenMode mode; // of the handle the request came on
        std::uint32_t code;
        std::vector<std::uint8_t> input;
    };

    // --- what the test sets up ---

    // An absent driver fails every open with kDriverNotFound.
    void setPresent(bool present)
    {
        std::lock_guard lock(mutex_);
        present_ = present;
    }
    // The next open in `mode` fails with `status`.
    void failNextOpen(platform::DriverOpenMode mode, int status)
    {
        std::lock_guard lock(mutex_);
        openFailures_[mode].push_back(status);
    }
    // The next request with `code` fails with `status` (it is still recorded).
    void failNextCall(std::uint32_t code, int status)
    {
        std::lock_guard lock(mutex_);
        callFailures_[code].push_back(status);
    }

    // The keys the driver reports as down, all of them (at most six): completes the oldest
    // outstanding event read, or, when none is outstanding, the next read at once.
    void setKeysDown(const std::vector<platform::KeymapEntry>& keys)
    {
        std::lock_guard lock(mutex_);
        platform::KeyEvent event;
        event.header = ++eventCounter_;
        std::copy_n(keys.begin(), std::min(keys.size(), event.slots.size()), event.slots.begin());
        const platform::KeyEventBytes bytes = platform::encodeKeyEvent(event);
        if (!pending_.completeOldest(bytes))
            readyEvents_.push_back(bytes);
        changed_.notify_all();
    }
    // A reported key as the driver puts it in a slot.
    static platform::KeymapEntry reportedKey(std::uint8_t hidcode)
    {
        return platform::KeymapEntry{hidcode, platform::kKindReport, 0};
    }

    // --- what the test looks at ---

    std::vector<Call> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<Call> callsWithCode(std::uint32_t code) const
    {
        std::vector<Call> matching;
        for (const Call& call : calls())
            if (call.code == code)
                matching.push_back(call);
        return matching;
    }
    void clearCalls()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // The key map in force: set by IOCTL_SET_KEYMAP, emptied by IOCTL_CLEAR_KEYMAP.
    std::vector<platform::KeymapEntry> keymap() const
    {
        std::lock_guard lock(mutex_);
        return keymap_;
    }
    int openHandles() const
    {
        std::lock_guard lock(mutex_);
        return openHandles_;
    }
    std::size_t pendingReads() const { return pending_.size(); }

    // Waits until `count` event reads are outstanding; false after a generous limit, so that a
    // broken build fails the test instead of hanging it.
    bool waitForPendingReads(std::size_t count) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return pending_.size() == count; });
    }

    // --- the link ---

    std::shared_ptr<platform::DriverHandle> open(platform::DriverOpenMode mode, int* error) override
    {
        std::lock_guard lock(mutex_);
        int status = present_ ? platform::kDriverSuccess : platform::kDriverNotFound;
        if (auto& failures = openFailures_[mode]; !failures.empty() && status == platform::kDriverSuccess) {
            status = failures.front();
            failures.pop_front();
        }
        if (status != platform::kDriverSuccess) {
            if (error)
                *error = status;
            return nullptr;
        }
        ++openHandles_;
        return std::make_shared<Handle>(*this, mode);
    }

private:
    class Handle : public platform::DriverHandle {
    public:
        Handle(SimulatedDriver& driver, platform::DriverOpenMode mode) : driver_(driver), mode_(mode) {}
        ~Handle() override { close(); }

        int control(std::uint32_t code, std::span<const std::uint8_t> input) override
        {
            return driver_.control(*this, code, input);
        }
        int controlOverlapped(std::uint32_t code, std::span<std::uint8_t> output,
                              platform::DriverRequest& request) override
        {
            return driver_.read(*this, code, output, request);
        }
        int requestResult(const platform::DriverRequest& request, std::size_t* bytes) const override
        {
            return driver_.pending_.result(request, bytes);
        }
        void close() override { driver_.close(*this); }

        SimulatedDriver& driver_;
        const platform::DriverOpenMode mode_;
        bool closed_ = false; // guarded by the driver's mutex
    };

    // Records the call; the failure the test asked for, or kDriverSuccess. Caller holds mutex_.
    int recordLocked(const Handle& handle, std::uint32_t code, std::span<const std::uint8_t> input)
    {
        calls_.push_back({handle.mode_, code, std::vector<std::uint8_t>(input.begin(), input.end())});
        if (handle.closed_)
            return platform::kDriverInvalidHandle;
        if (auto& failures = callFailures_[code]; !failures.empty()) {
            const int status = failures.front();
            failures.pop_front();
            return status;
        }
        return platform::kDriverSuccess;
    }

    int control(const Handle& handle, std::uint32_t code, std::span<const std::uint8_t> input)
    {
        std::lock_guard lock(mutex_);
        if (const int status = recordLocked(handle, code, input); status != platform::kDriverSuccess)
            return status;
        switch (code) {
        case platform::IOCTL_SET_KEYMAP:
            return platform::decodeKeymapBuffer(input, keymap_) ? platform::kDriverSuccess
                                                                : platform::kDriverInvalidParameter;
        case platform::IOCTL_CLEAR_KEYMAP:
            keymap_.clear();
            return platform::kDriverSuccess;
        default:
            return platform::kDriverInvalidParameter;
        }
    }

    int read(const Handle& handle, std::uint32_t code, std::span<std::uint8_t> output, platform::DriverRequest& request)
    {
        std::lock_guard lock(mutex_);
        int status = recordLocked(handle, code, {});
        if (status == platform::kDriverSuccess && (code != platform::IOCTL_GET_KEYMAP_EVENT ||
                                                   handle.mode_ != platform::DriverOpenMode::Overlapped))
            status = platform::kDriverInvalidParameter;
        if (status == platform::kDriverSuccess && output.size() < platform::kKeyEventSize)
            status = platform::kDriverInsufficientBuffer;
        if (status != platform::kDriverSuccess) {
            pending_.finishAtOnce(request, status, 0);
            return status;
        }
        if (!readyEvents_.empty()) {
            std::copy(readyEvents_.front().begin(), readyEvents_.front().end(), output.begin());
            readyEvents_.pop_front();
            pending_.finishAtOnce(request, platform::kDriverSuccess, platform::kKeyEventSize);
            return platform::kDriverSuccess;
        }
        pending_.add(&handle, request, output);
        changed_.notify_all();
        return platform::kDriverIoPending;
    }

    void close(Handle& handle)
    {
        std::lock_guard lock(mutex_);
        if (handle.closed_)
            return;
        handle.closed_ = true;
        --openHandles_;
        pending_.cancel(&handle);
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool present_ = true;
    std::map<platform::DriverOpenMode, std::deque<int>> openFailures_;
    std::map<std::uint32_t, std::deque<int>> callFailures_;
    std::vector<Call> calls_;
    std::vector<platform::KeymapEntry> keymap_;
    std::deque<platform::KeyEventBytes> readyEvents_;
    platform::PendingDriverRequests pending_;
    int openHandles_ = 0;
    std::uint32_t eventCounter_ = 0;
};

} // namespace testsupport
