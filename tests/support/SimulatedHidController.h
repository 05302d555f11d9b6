#pragma once
// The HID collections of a simulated machine, for tests: the test attaches and detaches them, and
// each HID controller made on it sees them as the system's controller would. What sits behind a collection (a
// simulated keyboard, a virtual device) decides how its writes end and what it answers.
// Every event, replies included, reaches the owner from one delivery thread per controller through
// the owner's dispatch function, in order; replies come `replyDelay` after the write.

#include "HidController.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

struct SimulatedWriteOutcome {
    platform::HidWriteResult result{platform::HidWriteStatus::Written, 0};
    std::vector<std::vector<uint8_t>> replies; // input reports, after the report-id byte
};

// The device behind one simulated collection.
class SimulatedHidDevice {
public:
    virtual ~SimulatedHidDevice() = default;
    // errno-style code with which opening the collection fails; 0 when it opens.
    virtual int openError() const { return 0; }
    // One output report as written (report-id byte first). A write that does not complete is reported
    // at once, so tests never wait for it.
    virtual SimulatedWriteOutcome onWrite(std::span<const uint8_t> report) = 0;
};

class SimulatedHidController;

class SimulatedHidBus {
public:
    SimulatedHidBus() = default;
    ~SimulatedHidBus();
    SimulatedHidBus(const SimulatedHidBus&) = delete;
    SimulatedHidBus& operator=(const SimulatedHidBus&) = delete;

    // `device` may be empty: a collection nothing answers on, whose writes succeed.
    void attach(const platform::HidCollectionInfo& collection, std::shared_ptr<SimulatedHidDevice> device = {});
    void detach(const platform::HidCollectionInfo& collection);

    // An input report the device sends on its own; read by every controller reading the collection.
    void sendInputReport(const platform::HidCollectionInfo& collection, std::vector<uint8_t> data);

    // A controller on this bus; the bus must outlive it.
    std::unique_ptr<SimulatedHidController> makeController(
        std::chrono::milliseconds replyDelay = std::chrono::milliseconds(2));

    std::vector<platform::HidCollectionInfo> collections() const;
    std::shared_ptr<SimulatedHidDevice> deviceAt(const platform::HidCollectionInfo& collection) const;

private:
    friend class SimulatedHidController;
    struct Attached {
        platform::HidCollectionInfo info;
        std::shared_ptr<SimulatedHidDevice> device;
    };

    void add(SimulatedHidController* controller);
    void remove(SimulatedHidController* controller);

    mutable std::mutex mutex_;
    std::vector<Attached> attached_;
    std::vector<SimulatedHidController*> controllers_;
};

class SimulatedHidController : public platform::HidController {
public:
    SimulatedHidController(SimulatedHidBus& bus, std::chrono::milliseconds replyDelay);
    ~SimulatedHidController() override;

    std::vector<platform::HidCollectionInfo> enumerate() override;
    std::unique_ptr<platform::HidHandle> open(const platform::HidCollectionInfo& collection, int* error) override;
    void watch(platform::HidEvents events, platform::HidDispatch dispatch) override;
    void startReading(const platform::HidCollectionInfo& collection) override;
    void stopReading(const platform::HidCollectionInfo& collection) override;

    bool isReading(const platform::HidCollectionInfo& collection) const;

private:
    friend class SimulatedHidBus;
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::function<void(const platform::HidEvents&)> event;
    };

    void collectionArrived(const platform::HidCollectionInfo& collection);
    void collectionRemoved(const platform::HidCollectionInfo& collection);
    void inputReport(const platform::HidCollectionInfo& collection, const std::vector<uint8_t>& data,
                     std::chrono::milliseconds delay);
    void queue(std::chrono::milliseconds delay, std::function<void(const platform::HidEvents&)> event);
    void deliver();

    SimulatedHidBus& bus_;
    const std::chrono::milliseconds replyDelay_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool watching_ = false;
    bool stopping_ = false;
    platform::HidEvents events_;
    platform::HidDispatch dispatch_;
    std::deque<Pending> pending_;
    std::vector<platform::HidCollectionInfo> reading_;
    std::thread delivery_;
};

} // namespace testsupport
