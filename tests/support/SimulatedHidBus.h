/*
 * Keeps each collection's state in one shared record found by path: attach creates or revives it,
 * and detach only marks it absent, so records and their counters last as long as the bus. open
 * hands out a Handle that holds the record itself, and its writes and input-buffer settings act on
 * that record under the bus mutex. Tests read copies through state and block in the wait methods.
 * Those methods recheck their condition whenever an enumeration, an open or a write sends a
 * notify.
 */
#pragma once
// HID collections for tests behind the platform's output bus: the virtual HID device with its two
// collections, keyboards' vendor interfaces, and whatever a test attaches. Records every write; can
// refuse opens, fail writes and be unplugged. Safe to use from several threads.

#include "hidOutputBus.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class SimulatedHidBus : public platform::HidOutputBus {
public:
    using Report = std::vector<uint8_t>;

    // Counters and writes carry over when the same path is detached and attached again. A
    // default-made record, which state returns for an unknown path, reads present and openable
    // with zero counts. So present alone does not show that a path was ever attached.
    struct Collection {
        platform::HidCollectionInfo info;
        bool present = true;
        bool openable = true;
        bool failWrites = false;
        bool acceptInputBuffers = true;
        int inputBufferCount = 0;
        int opens = 0;
        // Raised by each successful open and lowered only when that Handle is destroyed, whereas
        // opens never falls.
        int openHandles = 0;
        std::vector<Report> writes;
    };

    static constexpr const char* kVirtualOut = "virtual-usage-1";
    static constexpr const char* kVirtualIn = "virtual-usage-2";

    // A path seen before gets its existing record back. It keeps the old info and counters, and
    // the new info is ignored.
    void attach(const platform::HidCollectionInfo& info)
    {
        std::lock_guard lock(mutex_);
        if (Collection* existing = find(info.path)) {
            existing->present = true;
            return;
        }
        // Held by shared_ptr so that a Handle keeps its record alive. Records are never erased, so
        // raw pointers from find stay valid as well.
        collections_.push_back(std::make_shared<Collection>());
        collections_.back()->info = info;
    }

    void detach(const std::string& path)
    {
        // Unknown paths are ignored. Open handles stay open, but their writes fail until the path
        // is attached again, and then succeed on the same record.
        std::lock_guard lock(mutex_);
        if (Collection* collection = find(path))
            collection->present = false;
    }

    // The virtual HID device 0x0483:0xFFEE with its usage-1 and usage-2 collections.
    void attachVirtualDevice()
    {
        attach({0x0483, 0xFFEE, 0xFF00, 1, kVirtualOut});
        attach({0x0483, 0xFFEE, 0xFF00, 2, kVirtualIn});
    }
    void detachVirtualDevice()
    {
        detach(kVirtualOut);
        detach(kVirtualIn);
    }

    // Changes a collection under the bus lock.
    void change(const std::string& path, const std::function<void(Collection&)>& edit)
    {
        std::lock_guard lock(mutex_);
        // edit runs with the bus mutex held, so it must not call back into the bus. Nothing is
        // notified, so a waiter sees the change only at its next wake or at the time limit.
        if (Collection* collection = find(path))
            edit(*collection);
    }

    // A copy of a collection's state; an empty one when it was never attached.
    Collection state(const std::string& path) const
    {
        std::lock_guard lock(mutex_);
        return stateLocked(path);
    }

    int enumerations() const
    {
        std::lock_guard lock(mutex_);
        return enumerations_;
    }

    // Waits for the worker of the object under test. The limit only keeps a broken test from hanging;
    // passing tests never reach it.
    bool waitForWrites(const std::string& path, size_t count) const
    {
        // The predicate runs with mutex_ already held by waitUntil, hence stateLocked rather than
        // state. The >= lets writes made before the wait count too.
        return waitUntil([&] { return stateLocked(path).writes.size() >= count; });
    }
    bool waitForOpens(const std::string& path, int count) const
    {
        return waitUntil([&] { return stateLocked(path).opens >= count; });
    }
    bool waitForEnumerations(int count) const
    {
        return waitUntil([&] { return enumerations_ >= count; });
    }

    // Counts every call, including one that finds nothing, and notifies after unlocking so that
    // enumeration waiters wake.
    std::vector<platform::HidCollectionInfo> collections() override
    {
        std::vector<platform::HidCollectionInfo> present;
        {
            std::lock_guard lock(mutex_);
            for (const auto& collection : collections_) {
                if (collection->present)
                    present.push_back(collection->info);
            }
            ++enumerations_;
        }
        changed_.notify_all();
        return present;
    }

    // A missing, absent or unopenable path gives nullptr and leaves opens unchanged. Waiters are
    // notified either way.
    std::unique_ptr<platform::HidOutputHandle> open(const platform::HidCollectionInfo& info) override
    {
        std::unique_ptr<platform::HidOutputHandle> handle;
        {
            std::lock_guard lock(mutex_);
            Collection* collection = find(info.path);
            if (collection && collection->present && collection->openable) {
                ++collection->opens;
                ++collection->openHandles;
                handle = std::make_unique<Handle>(*this, collectionPointer(info.path));
            }
        }
        changed_.notify_all();
        return handle;
    }

private:
    // When the ten seconds run out, wait_for returns done's last value, so false means the
    // condition never held.
    bool waitUntil(const std::function<bool()>& done) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), done);
    }

    Collection stateLocked(const std::string& path) const
    {
        for (const auto& collection : collections_) {
            if (collection->info.path == path)
                return *collection;
        }
        return {};
    }

    class Handle : public platform::HidOutputHandle {
    public:
        Handle(SimulatedHidBus& bus, std::shared_ptr<Collection> collection)
            : bus_(bus), collection_(std::move(collection))
        {
        }
        // Takes the bus mutex, so the bus must outlive every handle. It sends no notify.
        ~Handle() override
        {
            std::lock_guard lock(bus_.mutex_);
            --collection_->openHandles;
        }
        bool write(std::span<const uint8_t> report) override
        {
            bool written = false;
            {
                std::lock_guard lock(bus_.mutex_);
                // A write is refused while the record is absent or set to fail, and refused
                // reports are not recorded.
                written = collection_->present && !collection_->failWrites;
                if (written)
                    collection_->writes.emplace_back(report.begin(), report.end());
            }
            bus_.changed_.notify_all();
            return written;
        }
        bool setInputBufferCount(int count) override
        {
            std::lock_guard lock(bus_.mutex_);
            // A refused count leaves the earlier inputBufferCount in place.
            if (!collection_->acceptInputBuffers)
                return false;
            collection_->inputBufferCount = count;
            return true;
        }

    private:
        SimulatedHidBus& bus_;
        std::shared_ptr<Collection> collection_;
    };

    // Caller holds mutex_. Returns the first record with this path, and at most one exists because
    // attach reuses records.
    Collection* find(const std::string& path)
    {
        const auto found = collectionPointer(path);
        return found.get();
    }

    std::shared_ptr<Collection> collectionPointer(const std::string& path)
    {
        for (const auto& collection : collections_) {
            if (collection->info.path == path)
                return collection;
        }
        return nullptr;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Collection>> collections_;
    int enumerations_ = 0;
};

} // namespace testsupport
