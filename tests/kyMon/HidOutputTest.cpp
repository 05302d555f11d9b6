#include "CHidOutput.h"
#include "hidDeviceAccess.h"

#include "SimulatedHidBus.h"
#include "debugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::SimulatedHidBus;
using Reports = std::vector<SimulatedHidBus::Report>;

namespace {

SimulatedHidBus::Report padded(std::vector<uint8_t> prefix)
{
    prefix.resize(kHidReportSize, 0);
    return prefix;
}

const platform::HidCollectionInfo kWiredVendor{0x0483, 0x5B12, 0xFF60, 0x61, "wired-vendor"};
const platform::HidCollectionInfo kReceiverVendor{0x1915, 0x4346, 0xFF00, 0x61, "receiver-vendor"};

class HidOutput : public ::testing::Test {
protected:
    SimulatedHidBus bus; // outlives the output object

    Reports written() const { return bus.state(SimulatedHidBus::kVirtualOut).writes; }
};

} // namespace

TEST_F(HidOutput, ReportsReachTheVirtualDeviceInItsLayoutAndInOrder)
{
    bus.attachVirtualDevice();
    CHidOutput output(bus);
    const struct {
        ActionReport report;
        SimulatedHidBus::Report expected;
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
    ASSERT_TRUE(bus.waitForWrites(SimulatedHidBus::kVirtualOut, std::size(cases)));

    const auto writes = written();
    ASSERT_EQ(writes.size(), std::size(cases));
    for (size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(writes[i], cases[i].expected) << "report " << i;
    EXPECT_TRUE(output.isDeviceOpen());
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualIn).inputBufferCount, 10);
    EXPECT_TRUE(bus.state(SimulatedHidBus::kVirtualIn).writes.empty());
}

TEST_F(HidOutput, UnknownReportTypeIsDroppedAndTheDeviceOpenedAgain)
{
    bus.attachVirtualDevice();
    CHidOutput output(bus);
    ActionReport unknown = ActionReport::consumer(0xE9);
    unknown.bytes[0] = 3;
    output.send(unknown);
    output.send(ActionReport::consumer(0xEA));
    ASSERT_TRUE(bus.waitForWrites(SimulatedHidBus::kVirtualOut, 1));

    EXPECT_EQ(written(), Reports{padded({0x40, 0x03, 0x09, 0xEA})});
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualOut).opens, 2);
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualOut).openHandles, 1);
}

TEST_F(HidOutput, WithoutADeviceEachReportTriesOnceAndOutputStartsWhenItAppears)
{
    CHidOutput output(bus);
    ASSERT_TRUE(bus.waitForEnumerations(1));
    EXPECT_FALSE(output.isDeviceOpen());
    for (int i = 0; i < 5; ++i)
        output.send(ActionReport::consumer(static_cast<uint16_t>(i)));
    // Every report was taken off the queue after one attempt to open the device.
    ASSERT_TRUE(bus.waitForEnumerations(6));

    bus.attachVirtualDevice();
    output.send(ActionReport::consumer(0xE9));
    ASSERT_TRUE(bus.waitForWrites(SimulatedHidBus::kVirtualOut, 1));
    EXPECT_EQ(written(), Reports{padded({0x40, 0x03, 0x09, 0xE9})});
    EXPECT_TRUE(output.isDeviceOpen());
}

TEST_F(HidOutput, ReportsWhileUnpluggedAreLostAndOutputResumesWhenBack)
{
    bus.attachVirtualDevice();
    CHidOutput output(bus);
    output.send(ActionReport::consumer(1));
    ASSERT_TRUE(bus.waitForWrites(SimulatedHidBus::kVirtualOut, 1));

    bus.detachVirtualDevice();
    const int before = bus.enumerations();
    output.send(ActionReport::consumer(2));
    output.send(ActionReport::consumer(3));
    ASSERT_TRUE(bus.waitForEnumerations(before + 2));

    bus.attachVirtualDevice();
    output.send(ActionReport::consumer(4));
    ASSERT_TRUE(bus.waitForWrites(SimulatedHidBus::kVirtualOut, 2));
    const auto writes = written();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][3], 1);
    EXPECT_EQ(writes[1][3], 4);
}

TEST_F(HidOutput, ShutdownWhileTheWorkerWaitsEndsItAndClosesTheDevice)
{
    bus.attachVirtualDevice();
    {
        CHidOutput output(bus);
        ASSERT_TRUE(bus.waitForOpens(SimulatedHidBus::kVirtualIn, 1));
    }
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualOut).openHandles, 0);
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualIn).openHandles, 0);
    EXPECT_TRUE(written().empty());
}

TEST_F(HidOutput, VirtualDeviceNeedsBothCollections)
{
    HidDeviceHandles handles(bus);
    bus.attach({0x0483, 0xFFEE, 0xFF00, 1, SimulatedHidBus::kVirtualOut});
    EXPECT_EQ(openVirtualHidDevice(handles), 0); // no usage-2 collection
    EXPECT_FALSE(handles.outHandle);

    bus.attach({0x0483, 0xFFEE, 0xFF00, 2, SimulatedHidBus::kVirtualIn});
    bus.change(SimulatedHidBus::kVirtualIn, [](auto& c) { c.acceptInputBuffers = false; });
    EXPECT_EQ(openVirtualHidDevice(handles), 0);
    EXPECT_FALSE(handles.outHandle);
    EXPECT_FALSE(handles.inHandle);
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualOut).openHandles, 0);

    bus.change(SimulatedHidBus::kVirtualIn, [](auto& c) { c.acceptInputBuffers = true; });
    EXPECT_EQ(openVirtualHidDevice(handles), 1);
    EXPECT_EQ(writeConsumerReport(handles, 0xE9), 1);
    bus.change(SimulatedHidBus::kVirtualOut, [](auto& c) { c.failWrites = true; });
    EXPECT_EQ(writeConsumerReport(handles, 0xE9), 0);
}

TEST_F(HidOutput, FindLogsEveryCollectionOfTheDeviceAndSkipsOnesThatDoNotOpen)
{
    bus.attach({0x0483, 0xFFEE, 0xFF00, 2, "held"});
    bus.change("held", [](auto& c) { c.openable = false; });
    bus.attach(kWiredVendor);
    bus.attachVirtualDevice();
    std::vector<std::string> log;
    const auto previous = platform::setDebugSink([&log](const std::string& line) { log.push_back(line); });
    const auto handle = findHidDevice(bus, 0x0483, 0xFFEE, 0xFF00, 2);
    platform::setDebugSink(previous);

    EXPECT_TRUE(handle);
    EXPECT_EQ(bus.state(SimulatedHidBus::kVirtualIn).openHandles, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"VendorID:483, ProductID:ffee, UsagePage: ff00,Usage:2",
                                             "VendorID:483, ProductID:ffee, UsagePage: ff00,Usage:1",
                                             "VendorID:483, ProductID:ffee, UsagePage: ff00,Usage:2"}));
    EXPECT_FALSE(findHidDevice(bus, 0x0483, 0xFFEE, 0xFF00, 3));
}

TEST_F(HidOutput, LightingWriteGoesToTheWiredKeyboardFirstAndIsClosedAfterwards)
{
    HidReportBytes lighting{};
    lighting[1] = 11;
    lighting[2] = 0x2A;
    const struct {
        bool wired;
        bool wiredOpenable;
        bool receiver;
        const char* expectedPath;
    } cases[] = {
        {true, true, true, "wired-vendor"},
        {false, true, true, "receiver-vendor"},
        {true, false, true, "receiver-vendor"},
        {false, true, false, nullptr},
    };
    for (const auto& c : cases) {
        SimulatedHidBus keyboards;
        if (c.receiver)
            keyboards.attach(kReceiverVendor); // listed first: the wired keyboard still wins
        if (c.wired)
            keyboards.attach(kWiredVendor);
        keyboards.change(kWiredVendor.path, [&](auto& col) { col.openable = c.wiredOpenable; });
        CHidOutput output(keyboards);
        output.writeRaw(lighting);

        for (const auto& vendor : {kWiredVendor, kReceiverVendor}) {
            const auto state = keyboards.state(vendor.path);
            const bool expected = c.expectedPath && vendor.path == c.expectedPath;
            EXPECT_EQ(state.writes, expected ? Reports{SimulatedHidBus::Report(lighting.begin(), lighting.end())} : Reports{})
                << vendor.path;
            EXPECT_EQ(state.openHandles, 0) << vendor.path;
        }
    }
}
