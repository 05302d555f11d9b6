// The keyboard link's device set, timers and callbacks against the simulated keyboard and receiver.

#include "KyLinkFixture.h"

namespace {

using Keyboard = testsupport::SimulatedKeyboard;

// Adds nothing to the shared fixture. Each test attaches its own devices before making the link.
class KyHidLinkTest : public KyLinkFixture {};

TEST_F(KyHidLinkTest, WiredKeyboardIsOneReadyEntryAndItsBatteryIsPolled)
{
    // A collection with no simulated device behind it sits beside the wired one. The link takes
    // only the vendor collection, usage page 0xFF60, so the set stays at one entry.
    bus.attach(Keyboard::keyboardCollection(), nullptr); // the keyboard's key collection is not taken
    attachWired();
    // The byte 0x80 | 60 is 188. It is reported as the pair (1, 60): the top bit and the level are
    // separated.
    wired->setBatteryByte(0x80 | 60);
    // A short repeat lets three battery polls arrive within the wait.
    timings.battyRepeat = 1;
    makeLinkAndWaitReady();

    const TKyActiveDeviceInfoSet& set = statusReports.back();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].SubPID, 0x5B12);
    EXPECT_EQ(set[0].IsWireless, 0);
    EXPECT_EQ(set[0].Status, 1);
    EXPECT_EQ(set[0].pic, "trq42lx");
    EXPECT_EQ(set[0].HIDDEV->info().usagePage, 0xFF60);
    EXPECT_EQ(link->GetWorkingPID(), 0x5B12);

    ASSERT_TRUE(waitFor([this] { return batteryReports.size() >= 3; }));
    EXPECT_EQ(batteryReports.front(), std::make_pair(1, 60));
    EXPECT_GE(writesOf(*wired, APP_GET_BATT_LEVEL).size(), 3u);
    EXPECT_TRUE(log.contains("APP_GET_BATT_LEVEL output"));
}

TEST_F(KyHidLinkTest, ReceiverBecomesReadyOnlyThroughItsSubProductIdReplies)
{
    receiver->setSubProductIds({0x5B12, 0x5B13});
    attachReceiver();
    // A short repeat makes the receiver re-query its sub-product ids quickly, so the second reply
    // comes soon.
    timings.wirelessRepeat = 1;
    makeLink();

    // The first report comes from the first reply: the receiver ready, 0x5B13 listed but not yet.
    ASSERT_TRUE(waitFor([this] { return !statusReports.empty(); }));
    // This is a copy, not a reference, because statusReports keeps growing while the test runs.
    const TKyActiveDeviceInfoSet first = statusReports.front();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].SubPID, 0x5B12);
    EXPECT_EQ(first[0].IsWireless, 1);
    EXPECT_EQ(first[0].Status, 1);
    EXPECT_EQ(first[1].SubPID, 0x5B13);
    EXPECT_EQ(first[1].Status, 0);
    // An entry that is not yet ready carries no picture path.
    EXPECT_EQ(first[1].HiDPIPicPath, "");

    // The next reply names 0x5B13 again and makes it ready; requests for it go through the receiver.
    ASSERT_TRUE(waitFor([this] { return statusReports.size() >= 2; }));
    EXPECT_EQ(statusReports[1].at(1).Status, 1);
    EXPECT_TRUE(log.contains("GetDevicePID OK"));
    link->SetActiveDevice(0x5B13);
    EXPECT_EQ(link->GetWorkingPID(), 0x5B13);
    // A keyboard behind the receiver uses the receiver as its active device.
    EXPECT_EQ(link->GetActiveDevice(), link->GetReceiverDevice());
    link->SelDevicePID(0x5B13);
    ASSERT_TRUE(waitFor([this] { return receiver->state().selectedPid == 0x5B13; }));
}

TEST_F(KyHidLinkTest, WithBothAttachedTheWiredKeyboardIsTheActiveDevice)
{
    attachWired();
    attachReceiver();
    makeLink();
    // Both entries name 0x5B12, one wired and one through the receiver. The vendor ids below tell
    // them apart.
    ASSERT_TRUE(waitFor([this] { return link->DeviceSet().size() == 2; }));

    const TKyActiveDeviceInfoSet& set = link->DeviceSet();
    EXPECT_EQ(set[0].SubPID, 0x5B12);
    EXPECT_EQ(set[1].SubPID, 0x5B12);
    const auto active = link->GetActiveDevice();
    const auto receiverDevice = link->GetReceiverDevice();
    ASSERT_TRUE(active && receiverDevice);
    EXPECT_EQ(active->info().vendorId, 0x0483);
    EXPECT_EQ(receiverDevice->info().vendorId, 0x1915);
}

TEST_F(KyHidLinkTest, WorkingIdIsTakenOnceAndKeptAfterUnplugging)
{
    makeLink();
    EXPECT_EQ(link->GetWorkingPID(), 0);
    EXPECT_EQ(link->GetActiveDevice(), nullptr);

    attachWired();
    ASSERT_TRUE(waitFor([this] { return !statusReports.empty() && !statusReports.back().empty(); }));
    // An id missing from the set leaves the working id as it was.
    link->SetActiveDevice(0x5B14); // not in the set: nothing changes
    EXPECT_EQ(link->GetWorkingPID(), 0x5B12);

    bus.detach(Keyboard::wiredCollection());
    ASSERT_TRUE(waitFor([this] { return statusReports.back().empty(); }));
    // The working id outlives the device that set it, but the active device goes.
    EXPECT_EQ(link->GetWorkingPID(), 0x5B12);
    EXPECT_EQ(link->GetActiveDevice(), nullptr);
}

TEST_F(KyHidLinkTest, RemovingAnotherDeviceReportsTheUnchangedSet)
{
    attachWired();
    bus.attach({"/sim/mouse", 0x046D, 0xC077, 1, 2, 0, "mouse"});
    makeLinkAndWaitReady();
    const size_t before = statusReports.size();

    // Removing a device the link does not use still produces a report, with the set unchanged.
    bus.detach({"/sim/mouse", 0x046D, 0xC077, 1, 2, 0, "mouse"});
    ASSERT_TRUE(waitFor([&] { return statusReports.size() > before; }));
    ASSERT_EQ(statusReports.back().size(), 1u);
    EXPECT_EQ(statusReports.back()[0].Status, 1);
}

// The keyboards the receiver listed are reached through it: they go when it goes.
TEST_F(KyHidLinkTest, RemovingTheReceiverRemovesTheKeyboardsItListed)
{
    receiver->setSubProductIds({0x5B12, 0x5B13});
    attachReceiver();
    timings.wirelessRepeat = 1;
    makeLink();
    ASSERT_TRUE(waitFor([this] { return link->DeviceSet().size() == 2 && link->DeviceSet()[1].Status == 1; }));

    bus.detach(Keyboard::receiverCollection());
    // Both listed keyboards leave with the receiver, and an empty set is reported.
    ASSERT_TRUE(waitFor([this] { return link->DeviceSet().empty() && !statusReports.empty() && statusReports.back().empty(); }));

    // Plugged in again, it is found again.
    attachReceiver();
    ASSERT_TRUE(waitFor([this] { return link->DeviceSet().size() == 2; }));
}

TEST_F(KyHidLinkTest, LinkDestroyedBeforeItsControllerWasMade)
{
    attachWired();
    // The long detection delay makes sure the link is destroyed before its device detection runs.
    // No status report may arrive afterwards.
    timings.deviceDetect = 60000;
    makeLink();
    link.reset();
    testsupport::processEventsFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(statusReports.empty());
}

} // namespace
