/*
 * Tests CHidOutput, which sends action reports to a virtual HID device from a worker thread,
 * together with the free helpers that open that device, find a device by IDs, and write raw
 * lighting reports to a keyboard. ObservedController wraps the simulated bus's controller and
 * counts enumerations, successful opens and still-open handles per collection. It signals each
 * enumeration so tests can wait on the worker instead of sleeping. The tests check the byte layout
 * and order of reports, how unknown reports and a missing or unplugged device are handled, that
 * destruction closes every handle, and that a stalled device bounds the queue while releases are
 * kept.
 */
#include "CHidOutput.h"
#include "hidDeviceAccess.h"

#include "SimulatedVirtualHidDevice.h"
#include "debugLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

using platform::HidCollectionInfo;
using testsupport::RecordingHidDevice;
using testsupport::SimulatedHidBus;
using testsupport::SimulatedVirtualHidDevice;
using Reports = std::vector<RecordingHidDevice::Report>;

namespace {

// A controller on the simulated bus that counts enumerations, opens and handles still open.
class ObservedController : public platform::HidController {
public:
    // Every call goes to a controller made by the bus; this class only counts.
    explicit ObservedController(SimulatedHidBus& bus) : inner_(bus.makeController()) {}

    std::vector<HidCollectionInfo> enumerate() override
    {
        // The inner call runs unlocked, and the notify comes after the lock is released, so a
        // waiter wakes to a count that is already updated.
        std::vector<HidCollectionInfo> list = inner_->enumerate();
        {
            std::lock_guard lock(mutex_);
            ++enumerations_;
        }
        changed_.notify_all();
        return list;
    }

    std::unique_ptr<platform::HidHandle> open(const HidCollectionInfo& collection, int* error) override
    {
        std::unique_ptr<platform::HidHandle> handle = inner_->open(collection, error);
        // Failed opens are not counted, so opens reports successful opens only.
        if (!handle)
            return nullptr;
        std::lock_guard lock(mutex_);
        ++opens_[keyOf(collection)];
        ++openHandles_[keyOf(collection)];
        // The wrapper lowers openHandles_ when destroyed and holds a reference to this controller,
        // which must outlive every handle.
        return std::make_unique<CountedHandle>(*this, std::move(handle), keyOf(collection));
    }

    void watch(platform::HidEvents events, platform::HidDispatch dispatch) override
    {
        inner_->watch(std::move(events), std::move(dispatch));
    }
    void startReading(const HidCollectionInfo& collection) override { inner_->startReading(collection); }
    void stopReading(const HidCollectionInfo& collection) override { inner_->stopReading(collection); }

    int enumerations() const
    {
        std::lock_guard lock(mutex_);
        return enumerations_;
    }
    // Waits for a worker thread. The limit only keeps a broken test from hanging.
    bool waitForEnumerations(int count) const
    {
        std::unique_lock lock(mutex_);
        // Waits for the total to reach count, not for count new enumerations, so callers pass
        // absolute targets such as before + 2.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return enumerations_ >= count; });
    }
    int opens(const HidCollectionInfo& collection) const { return countOf(opens_, collection); }
    int openHandles(const HidCollectionInfo& collection) const { return countOf(openHandles_, collection); }

private:
    class CountedHandle : public platform::HidHandle {
    public:
        CountedHandle(ObservedController& owner, std::unique_ptr<platform::HidHandle> inner, std::string key)
            : owner_(owner), inner_(std::move(inner)), key_(std::move(key))
        {
        }
        ~CountedHandle() override
        {
            // Handles may close on the worker while the test reads counts, so the decrement takes
            // the owner's mutex.
            std::lock_guard lock(owner_.mutex_);
            --owner_.openHandles_[key_];
        }
        platform::HidWriteResult write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) override
        {
            return inner_->write(report, timeout);
        }

    private:
        ObservedController& owner_;
        std::unique_ptr<platform::HidHandle> inner_;
        std::string key_;
    };

    // The key joins path and usage, so collections on one path with different usages are counted
    // apart.
    static std::string keyOf(const HidCollectionInfo& c) { return c.path + "#" + std::to_string(c.usage); }
    int countOf(const std::map<std::string, int>& counts, const HidCollectionInfo& c) const
    {
        std::lock_guard lock(mutex_);
        const auto found = counts.find(keyOf(c));
        // A collection never opened reads as 0, and the lookup adds no map entry.
        return found == counts.end() ? 0 : found->second;
    }

    std::unique_ptr<testsupport::SimulatedHidController> inner_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int enumerations_ = 0;
    std::map<std::string, int> opens_;
    std::map<std::string, int> openHandles_;
};

RecordingHidDevice::Report padded(std::vector<uint8_t> prefix)
{
    // Zero-padded to kHidReportSize so expectations compare with the full fixed-size writes.
    prefix.resize(kHidReportSize, 0);
    return prefix;
}

// Fields run path, vendor ID, product ID, usage page, usage, as the find log below shows for the
// same layout. The two keyboards differ in vendor, product and usage page.
const HidCollectionInfo kWiredVendor{"/dev/sim-wired", 0x0483, 0x5B12, 0xFF60, 0x61, 65, "wired keyboard"};
const HidCollectionInfo kReceiverVendor{"/dev/sim-receiver", 0x1915, 0x4346, 0xFF00, 0x61, 65, "receiver"};

class HidOutput : public ::testing::Test {
protected:
    SimulatedHidBus bus;
    SimulatedVirtualHidDevice virtualDevice;
    // Declared after bus and virtualDevice, so it is destroyed before them.
    ObservedController controller{bus}; // outlives every output object of a test

    Reports written() const { return virtualDevice.reports->writes(); }
};

} // namespace

TEST_F(HidOutput, ReportsReachTheVirtualDeviceInItsLayoutAndInOrder)
{
    virtualDevice.plugInto(bus);
    CHidOutput output(controller);
    const struct {
        ActionReport report;
        RecordingHidDevice::Report expected;
    } cases[] = {
        {ActionReport::keyboard(0x02, {0x04, 0, 0, 0, 0, 0}), padded({0x40, 0x09, 0x04, 0x02, 0x00, 0x04})},
        {ActionReport::keyboard(0x81, {1, 2, 3, 4, 5, 6}), padded({0x40, 0x09, 0x04, 0x81, 0x00, 1, 2, 3, 4, 5, 6})},
        {ActionReport::mouse(0x01, -5, 7, -1), padded({0x40, 0x05, 0x02, 0x01, 0xFB, 0x07, 0xFF})},
        {ActionReport::mouse(0x02, 1, -1, 0, kActionMouseType6), padded({0x40, 0x05, 0x06, 0x02, 0x01, 0xFF})},
        {ActionReport::consumer(0xE9), padded({0x40, 0x03, 0x09, 0xE9, 0x00})},
        {ActionReport::consumer(0x0223), padded({0x40, 0x03, 0x09, 0x23, 0x02})},
    };
    for (const auto& c : cases)
        output.send(c.report);
    // send only queues; the worker writes, so the test waits for the count before reading the
    // writes.
    ASSERT_TRUE(virtualDevice.reports->waitForWrites(std::size(cases)));

    const Reports writes = written();
    ASSERT_EQ(writes.size(), std::size(cases));
    for (size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(writes[i], cases[i].expected) << "report " << i;
    EXPECT_TRUE(output.isDeviceOpen());
    // The input collection is held open once while output runs.
    EXPECT_EQ(controller.openHandles(SimulatedVirtualHidDevice::input()), 1);
}

TEST_F(HidOutput, UnknownReportTypeIsDroppedAndTheDeviceOpenedAgain)
{
    virtualDevice.plugInto(bus);
    CHidOutput output(controller);
    ActionReport unknown = ActionReport::consumer(0xE9);
    // A first byte of 3 is a report type the output does not send; that report is dropped without
    // a write.
    unknown.bytes[0] = 3;
    output.send(unknown);
    output.send(ActionReport::consumer(0xEA));
    ASSERT_TRUE(virtualDevice.reports->waitForWrites(1));

    EXPECT_EQ(written(), Reports{padded({0x40, 0x03, 0x09, 0xEA})});
    // The output collection was opened twice but only one handle is open, so the first handle was
    // closed before the second open.
    EXPECT_EQ(controller.opens(SimulatedVirtualHidDevice::output()), 2);
    EXPECT_EQ(controller.openHandles(SimulatedVirtualHidDevice::output()), 1);
}

TEST_F(HidOutput, WithoutADeviceEachReportTriesOnceAndOutputStartsWhenItAppears)
{
    CHidOutput output(controller);
    // The constructor enumerates once, even with no device present.
    ASSERT_TRUE(controller.waitForEnumerations(1));
    EXPECT_FALSE(output.isDeviceOpen());
    // Each of the five sends makes one open attempt, so the total reaches 1 + 5 = 6. None of these
    // reports is written later.
    for (int i = 0; i < 5; ++i)
        output.send(ActionReport::consumer(static_cast<uint16_t>(i)));
    // Every report left the queue after one attempt to open the device.
    ASSERT_TRUE(controller.waitForEnumerations(6));

    virtualDevice.plugInto(bus);
    // Only this report is written after plugging, so the five earlier ones were dropped rather
    // than kept.
    output.send(ActionReport::consumer(0xE9));
    ASSERT_TRUE(virtualDevice.reports->waitForWrites(1));
    EXPECT_EQ(written(), Reports{padded({0x40, 0x03, 0x09, 0xE9})});
    EXPECT_TRUE(output.isDeviceOpen());
}

TEST_F(HidOutput, ReportsWhileUnpluggedAreLostAndOutputResumesWhenBack)
{
    virtualDevice.plugInto(bus);
    CHidOutput output(controller);
    output.send(ActionReport::consumer(1));
    ASSERT_TRUE(virtualDevice.reports->waitForWrites(1));

    virtualDevice.unplugFrom(bus);
    const int before = controller.enumerations();
    output.send(ActionReport::consumer(2));
    output.send(ActionReport::consumer(3));
    // The two sends while unplugged each enumerate once and are lost. The second write is
    // consumer(4), and byte 3 holds the usage low byte, 1 then 4.
    ASSERT_TRUE(controller.waitForEnumerations(before + 2));

    virtualDevice.plugInto(bus);
    output.send(ActionReport::consumer(4));
    ASSERT_TRUE(virtualDevice.reports->waitForWrites(2));
    const Reports writes = written();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][3], 1);
    EXPECT_EQ(writes[1][3], 4);
}

TEST_F(HidOutput, ShutdownWhileTheWorkerWaitsEndsItAndClosesTheDevice)
{
    virtualDevice.plugInto(bus);
    {
        CHidOutput output(controller);
        ASSERT_TRUE(controller.waitForEnumerations(2)); // both collections looked up
    }
    // After destruction, input was opened once, every handle is closed, and nothing was written.
    EXPECT_EQ(controller.opens(SimulatedVirtualHidDevice::input()), 1);
    EXPECT_EQ(controller.openHandles(SimulatedVirtualHidDevice::output()), 0);
    EXPECT_EQ(controller.openHandles(SimulatedVirtualHidDevice::input()), 0);
    EXPECT_TRUE(written().empty());
}

TEST_F(HidOutput, VirtualDeviceNeedsBothCollections)
{
    // The handle helpers are used directly here, without CHidOutput's worker.
    HidDeviceHandles handles(controller);
    bus.attach(SimulatedVirtualHidDevice::output(), virtualDevice.reports);
    // With only the output collection attached, opening returns 0 and keeps no output handle open.
    EXPECT_EQ(openVirtualHidDevice(handles), 0);
    EXPECT_FALSE(handles.outHandle);
    EXPECT_EQ(controller.openHandles(SimulatedVirtualHidDevice::output()), 0);

    bus.attach(SimulatedVirtualHidDevice::input());
    EXPECT_EQ(openVirtualHidDevice(handles), 1);
    // writeConsumerReport returns 1 on success, 0 when the device fails the write, and 0 after the
    // handles are closed.
    EXPECT_EQ(writeConsumerReport(handles, 0xE9), 1);
    virtualDevice.reports->setFailWrites(true);
    EXPECT_EQ(writeConsumerReport(handles, 0xE9), 0);
    closeHidDeviceHandles(handles);
    EXPECT_EQ(writeConsumerReport(handles, 0xE9), 0);
}

TEST_F(HidOutput, FindLogsEveryCollectionOfTheDeviceAndSkipsOnesThatDoNotOpen)
{
    auto held = std::make_shared<RecordingHidDevice>();
    // This collection matches the searched IDs, but its open fails with EBUSY.
    held->setOpenError(EBUSY);
    bus.attach({"/dev/sim-held", 0x0483, 0xFFEE, 0xFF00, 2, 65, "held"}, held);
    bus.attach(kWiredVendor);
    virtualDevice.plugInto(bus);
    std::vector<std::string> log;
    // The debug sink is swapped to capture the find log, then restored.
    const auto previous = platform::setDebugSink([&log](const std::string& line) { log.push_back(line); });
    const auto handle = findHidDevice(controller, 0x0483, 0xFFEE, 0xFF00, 2);
    platform::setDebugSink(previous);

    // Each collection with the searched IDs is logged: the held one, then the virtual device's
    // two. The held one is skipped and the handle is the virtual device's input collection.
    EXPECT_TRUE(handle);
    EXPECT_EQ(controller.openHandles(SimulatedVirtualHidDevice::input()), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"VendorID:483, ProductID:ffee, UsagePage: ff00,Usage:2",
                                             "VendorID:483, ProductID:ffee, UsagePage: ff00,Usage:1",
                                             "VendorID:483, ProductID:ffee, UsagePage: ff00,Usage:2"}));
    // No collection has usage 3, so nothing is found.
    EXPECT_FALSE(findHidDevice(controller, 0x0483, 0xFFEE, 0xFF00, 3));
}

TEST_F(HidOutput, LightingWriteGoesToTheWiredKeyboardFirstAndIsClosedAfterwards)
{
    HidReportBytes lighting{};
    lighting[1] = 11;
    lighting[2] = 0x2A;
    const RecordingHidDevice::Report expected(lighting.begin(), lighting.end());
    // Each case lists the attached keyboards and the write count each must get. The wired keyboard
    // wins when it opens, the receiver gets the write when the wired one is absent or busy, and
    // with neither nothing is written.
    const struct {
        bool wired;
        int wiredOpenError;
        bool receiver;
        int expectedWired;
        int expectedReceiver;
    } cases[] = {
        {true, 0, true, 1, 0},
        {false, 0, true, 0, 1},
        {true, EBUSY, true, 0, 1},
        {false, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SimulatedHidBus keyboards;
        auto wired = std::make_shared<RecordingHidDevice>();
        auto receiver = std::make_shared<RecordingHidDevice>();
        wired->setOpenError(c.wiredOpenError);
        if (c.receiver)
            keyboards.attach(kReceiverVendor, receiver); // listed first: the wired keyboard still wins
        if (c.wired)
            keyboards.attach(kWiredVendor, wired);
        ObservedController keyboardController(keyboards);
        {
            CHidOutput output(keyboardController);
            output.writeRaw(lighting);
            // Both handles are already closed before the output is destroyed, so writeRaw closes
            // its handle after the write.
            EXPECT_EQ(keyboardController.openHandles(kWiredVendor), 0);
            EXPECT_EQ(keyboardController.openHandles(kReceiverVendor), 0);
        }
        // Reports(n, expected) holds n copies, here 0 or 1.
        EXPECT_EQ(wired->writes(), Reports(static_cast<size_t>(c.expectedWired), expected));
        EXPECT_EQ(receiver->writes(), Reports(static_cast<size_t>(c.expectedReceiver), expected));
    }
}

namespace {

// A virtual device whose writes wait until the test lets them through, like a device that stalls.
class StallingDevice : public RecordingHidDevice {
public:
    // Counts the waiting write and notifies before blocking, so waitForStalledWrite sees the
    // worker stuck inside a write.
    testsupport::SimulatedWriteOutcome onWrite(std::span<const uint8_t> report) override
    {
        {
            std::unique_lock lock(gateMutex_);
            ++waiting_;
            gateChanged_.notify_all();
            gateChanged_.wait(lock, [this] { return open_; });
        }
        // Once opened, the gate stays open for every later write.
        return RecordingHidDevice::onWrite(report);
    }
    void open()
    {
        std::lock_guard lock(gateMutex_);
        open_ = true;
        gateChanged_.notify_all();
    }
    // The limit only keeps a broken build from hanging the test.
    bool waitForStalledWrite()
    {
        std::unique_lock lock(gateMutex_);
        return gateChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return waiting_ > 0; });
    }

private:
    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    bool open_ = false;
    int waiting_ = 0;
};

} // namespace

TEST_F(HidOutput, AStallingDeviceFillsTheQueueOnlyToItsBoundAndLosesNoRelease)
{
    auto device = std::make_shared<StallingDevice>();
    bus.attach(SimulatedVirtualHidDevice::output(), device);
    bus.attach(SimulatedVirtualHidDevice::input());
    CHidOutput output(controller);
    output.send(ActionReport::consumer(1)); // the worker stalls in its write
    ASSERT_TRUE(device->waitForStalledWrite());

    // A mouse press, 1000 consumer reports and 1000 key presses, then a mouse release and an empty
    // keyboard report are sent while the worker is blocked.
    output.send(ActionReport::mouse(1, 0, 0, 0));
    for (int i = 0; i < 1000; ++i) {
        output.send(ActionReport::consumer(static_cast<uint16_t>(i)));
        output.send(ActionReport::keyboard(0, {static_cast<uint8_t>(4 + i % 20)}));
    }
    output.send(ActionReport::mouse(0, 0, 0, 0));
    output.send(ActionReport::keyboard(0, {}));
    // Beyond the bound only releases: here the mouse button and a key or two.
    EXPECT_LE(output.queuedReports(), ReportQueue::kDefaultBound + 4);

    // Opening the gate lets the worker drain. The loop polls for about a second for the queue to
    // empty.
    device->open();
    const Reports writes = [&] {
        for (int i = 0; i < 1000 && output.queuedReports() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(device->waitForWrites(1));
        return device->writes();
    }();
    ASSERT_FALSE(writes.empty());
    // Searches from the end for the last write whose byte 2 is the given kind (0x02 mouse, 0x04
    // keyboard in the layouts above). It returns an empty report when there is none.
    const auto lastOfKind = [&](uint8_t kind) {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if ((*it)[2] == kind)
                return *it;
        return RecordingHidDevice::Report{};
    };
    // The last mouse write has button byte 0 and the last keyboard write has no keys, so both
    // releases were written despite the dropped reports.
    EXPECT_EQ(lastOfKind(0x02), padded({0x40, 0x05, 0x02, 0x00})) << "the mouse button was released";
    EXPECT_EQ(lastOfKind(0x04), padded({0x40, 0x09, 0x04, 0x00})) << "the keys were released";
}
