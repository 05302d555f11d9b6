/*
 * Connects simulated collections to controllers. The bus keeps the attached list and the
 * registered controllers under one mutex, and on attach, detach or a device report it calls each
 * controller while still holding that mutex. A controller turns each call into a timed entry in
 * its own queue, and its delivery thread hands due entries to the owner's dispatch function.
 * Handles write straight to the device behind a collection and send its replies back through the
 * bus. Where both mutexes are held, the bus one is taken first, so controller methods release
 * their own before calling the bus.
 */
#include "SimulatedHidController.h"

#include <algorithm>
#include <cerrno>

namespace testsupport {
namespace {

using platform::HidCollectionInfo;

// Matches by sameCollection, not by comparing every field.
bool holds(const std::vector<HidCollectionInfo>& list, const HidCollectionInfo& c)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& other) { return other.sameCollection(c); });
}

class SimulatedHandle : public platform::HidHandle {
public:
    SimulatedHandle(SimulatedHidBus& bus, HidCollectionInfo collection) : bus_(bus), collection_(std::move(collection)) {}

    // The timeout is ignored and every outcome is decided at once. A detached collection fails
    // with ENODEV, and an attached one with no device counts as written without being recorded
    // anywhere.
    platform::HidWriteResult write(std::span<const uint8_t> report, std::chrono::milliseconds) override
    {
        const std::shared_ptr<SimulatedHidDevice> device = bus_.deviceAt(collection_);
        const bool attached = holds(bus_.collections(), collection_);
        if (!attached)
            return {platform::HidWriteStatus::Failed, ENODEV};
        if (!device)
            return {platform::HidWriteStatus::Written, 0};
        SimulatedWriteOutcome outcome = device->onWrite(report);
        // Each reply goes through the bus to every controller reading this collection, not only
        // the one that opened the handle, each with its own replyDelay. The replies are queued
        // before the result returns but are delivered later.
        for (auto& reply : outcome.replies)
            bus_.sendInputReport(collection_, std::move(reply));
        return outcome.result;
    }

private:
    SimulatedHidBus& bus_;
    const HidCollectionInfo collection_;
};

} // namespace

// ---- bus ----

SimulatedHidBus::~SimulatedHidBus() = default;

void SimulatedHidBus::attach(const HidCollectionInfo& collection, std::shared_ptr<SimulatedHidDevice> device)
{
    std::lock_guard lock(mutex_);
    // Each call appends a new entry and announces it to every registered controller.
    attached_.push_back({collection, std::move(device)});
    for (SimulatedHidController* controller : controllers_)
        controller->collectionArrived(collection);
}

void SimulatedHidBus::detach(const HidCollectionInfo& collection)
{
    std::lock_guard lock(mutex_);
    // Removes every entry that sameCollection matches. Each controller then stops reading the
    // collection and queues a removal.
    std::erase_if(attached_, [&](const Attached& a) { return a.info.sameCollection(collection); });
    for (SimulatedHidController* controller : controllers_)
        controller->collectionRemoved(collection);
}

void SimulatedHidBus::sendInputReport(const HidCollectionInfo& collection, std::vector<uint8_t> data)
{
    std::lock_guard lock(mutex_);
    for (SimulatedHidController* controller : controllers_)
        controller->inputReport(collection, data, controller->replyDelay_);
}

std::unique_ptr<SimulatedHidController> SimulatedHidBus::makeController(std::chrono::milliseconds replyDelay)
{
    return std::make_unique<SimulatedHidController>(*this, replyDelay);
}

std::vector<HidCollectionInfo> SimulatedHidBus::collections() const
{
    std::lock_guard lock(mutex_);
    std::vector<HidCollectionInfo> list;
    for (const Attached& a : attached_)
        list.push_back(a.info);
    return list;
}

std::shared_ptr<SimulatedHidDevice> SimulatedHidBus::deviceAt(const HidCollectionInfo& collection) const
{
    std::lock_guard lock(mutex_);
    for (const Attached& a : attached_)
        if (a.info.sameCollection(collection))
            return a.device;
    return {};
}

void SimulatedHidBus::add(SimulatedHidController* controller)
{
    std::lock_guard lock(mutex_);
    controllers_.push_back(controller);
    // The replay of attached collections happens under the same lock that registers the
    // controller. So an attach racing with watch is announced exactly once.
    for (const Attached& a : attached_)
        controller->collectionArrived(a.info);
}

void SimulatedHidBus::remove(SimulatedHidController* controller)
{
    std::lock_guard lock(mutex_);
    // Bus calls into controllers happen only under this mutex, so once this returns the bus no
    // longer touches the controller.
    std::erase(controllers_, controller);
}

// ---- controller ----

SimulatedHidController::SimulatedHidController(SimulatedHidBus& bus, std::chrono::milliseconds replyDelay)
    : bus_(bus), replyDelay_(replyDelay), delivery_([this] { deliver(); })
{
}

SimulatedHidController::~SimulatedHidController()
{
    // Unregisters first so no new entries arrive, then stops and joins the delivery thread.
    // Entries still pending are dropped.
    bus_.remove(this);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    delivery_.join();
}

std::vector<HidCollectionInfo> SimulatedHidController::enumerate()
{
    return bus_.collections();
}

std::unique_ptr<platform::HidHandle> SimulatedHidController::open(const HidCollectionInfo& collection, int* error)
{
    const bool attached = holds(bus_.collections(), collection);
    const std::shared_ptr<SimulatedHidDevice> device = bus_.deviceAt(collection);
    // error gets 0 on success too, ENODEV when the collection is not attached, and otherwise the
    // device's openError.
    const int code = !attached ? ENODEV : device ? device->openError() : 0;
    if (error)
        *error = code;
    if (code != 0)
        return nullptr;
    return std::make_unique<SimulatedHandle>(bus_, collection);
}

void SimulatedHidController::watch(platform::HidEvents events, platform::HidDispatch dispatch)
{
    {
        std::lock_guard lock(mutex_);
        // Only the first call takes effect, and later handlers are ignored.
        if (watching_)
            return;
        watching_ = true;
        events_ = std::move(events);
        dispatch_ = std::move(dispatch);
    }
    // Runs after mutex_ is released because add calls back into collectionArrived, which takes
    // that same mutex.
    bus_.add(this);
}

void SimulatedHidController::startReading(const HidCollectionInfo& collection)
{
    std::lock_guard lock(mutex_);
    // Reading is tracked apart from attachment, without duplicates. It only decides whether
    // inputReport queues a report.
    if (!holds(reading_, collection))
        reading_.push_back(collection);
}

void SimulatedHidController::stopReading(const HidCollectionInfo& collection)
{
    std::lock_guard lock(mutex_);
    std::erase_if(reading_, [&](const auto& c) { return c.sameCollection(collection); });
}

bool SimulatedHidController::isReading(const HidCollectionInfo& collection) const
{
    std::lock_guard lock(mutex_);
    return holds(reading_, collection);
}

void SimulatedHidController::collectionArrived(const HidCollectionInfo& collection)
{
    queue(std::chrono::milliseconds(0), [collection](const platform::HidEvents& events) {
        if (events.arrival)
            events.arrival(collection);
    });
}

void SimulatedHidController::collectionRemoved(const HidCollectionInfo& collection)
{
    // Reading stops before the removal is queued, so reports for this collection are dropped until
    // startReading is called again, even after a re-attach.
    stopReading(collection);
    // Due at once, so a removal goes ahead of a reply still waiting. With a write at t, replyDelay
    // 2 ms and a detach at t+1 ms, the owner gets the removal and then the reply.
    queue(std::chrono::milliseconds(0), [collection](const platform::HidEvents& events) {
        if (events.removal)
            events.removal(collection);
    });
}

void SimulatedHidController::inputReport(const HidCollectionInfo& collection, const std::vector<uint8_t>& data,
                                         std::chrono::milliseconds delay)
{
    // Checked when the report is queued, so a report already queued is still delivered after
    // stopReading.
    if (!isReading(collection))
        return;
    platform::HidInputReport report{0, data};
    queue(delay, [collection, report](const platform::HidEvents& events) {
        if (events.inputReport)
            events.inputReport(collection, report);
    });
}

void SimulatedHidController::queue(std::chrono::milliseconds delay,
                                   std::function<void(const platform::HidEvents&)> event)
{
    {
        std::lock_guard lock(mutex_);
        const auto due = std::chrono::steady_clock::now() + delay;
        // Keep the queue in due order; events due at the same time stay in the order they came.
        auto at = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > due; });
        pending_.insert(at, Pending{due, std::move(event)});
    }
    wake_.notify_all();
}

void SimulatedHidController::deliver()
{
    // Runs on delivery_, which the constructor starts. Each wait ends in continue, so spurious
    // wakes, a new earlier entry and stopping_ are all rechecked.
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (pending_.front().due > std::chrono::steady_clock::now()) {
            wake_.wait_until(lock, pending_.front().due);
            continue;
        }
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        // The handlers are copied under the lock and the lock is dropped before dispatch. That way
        // the owner's dispatch, or the event it runs, can call back into this controller without
        // deadlock.
        const platform::HidEvents events = events_;
        const platform::HidDispatch dispatch = dispatch_;
        lock.unlock();
        // With an empty dispatch the popped entry is simply lost.
        if (dispatch)
            dispatch([event = std::move(next.event), events] { event(events); });
        lock.lock();
    }
}

} // namespace testsupport
