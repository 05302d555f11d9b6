/*
 * Checks the key-mapping driver protocol: the byte layout of key map buffers and key events. It
 * covers the simulated driver's handles, with pending overlapped reads, completion, cancellation
 * and injected failures. It also checks the race in the pending request list between a completion
 * and a cancel.
 */
#include "driverLink.h"
#include "pendingDriverRequests.h"

#include "SimulatedDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace platform;
using testsupport::SimulatedDriver;

TEST(DriverProtocol, KeymapBufferBytes)
{
    // The last entry's kind, 0x01020304, makes the byte order visible.
    const KeymapEntry entries[] = {{0x04, kKindRemap, 0x05}, {0xE1, kKindReport, 0}, {0x29, 0x01020304, 0xFF}};
    // The layout is a 32-bit little-endian count, then 12 bytes per entry: hidcode, kind and
    // target, each a little-endian 32-bit word. The bytes show kKindRemap is 1 and kKindReport is
    // 2.
    const std::vector<std::uint8_t> expected = {
        3,    0, 0, 0,                                   // count
        0x04, 0, 0, 0, 1,    0,    0,    0,    0x05, 0, 0, 0, // remap 04 -> 05
        0xE1, 0, 0, 0, 2,    0,    0,    0,    0,    0, 0, 0, // reported key
        0x29, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0xFF, 0, 0, 0, // kind is little-endian
    };
    const auto bytes = encodeKeymapBuffer(entries);
    EXPECT_EQ(bytes, expected);

    std::vector<KeymapEntry> decoded;
    ASSERT_TRUE(decodeKeymapBuffer(bytes, decoded));
    EXPECT_EQ(decoded, std::vector<KeymapEntry>(std::begin(entries), std::end(entries)));
    // 39 bytes, one short of the 40 that three entries need, are refused.
    EXPECT_FALSE(decodeKeymapBuffer(std::span(bytes).first(bytes.size() - 1), decoded));
    // An empty map is just a zero count.
    EXPECT_EQ(encodeKeymapBuffer({}), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(DriverProtocol, KeyEventIsAHeaderAndSixSlots)
{
    KeyEvent event;
    event.header = 0x11223344;
    event.slots[0] = {0x04, kKindReport, 0};
    event.slots[5] = {0x3A, kKindRemap, 0x3B};
    const KeyEventBytes bytes = encodeKeyEvent(event);
    // 76 bytes = a 4-byte header + 6 slots of 12 bytes.
    ASSERT_EQ(bytes.size(), 76u);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[3], 0x11);
    EXPECT_EQ(bytes[4], 0x04);
    // Byte 8 is the kind of slot 0, here kKindReport, which is 2.
    EXPECT_EQ(bytes[8], 2);
    // Slot 5 starts at 4 + 5 * 12 = 64, and its target sits 8 bytes further on.
    EXPECT_EQ(bytes[4 + 5 * 12], 0x3A);
    EXPECT_EQ(bytes[4 + 5 * 12 + 8], 0x3B);
    EXPECT_EQ(decodeKeyEvent(bytes), event);
}

class SimulatedDriverTest : public ::testing::Test {
protected:
    std::shared_ptr<DriverHandle> open(DriverOpenMode mode)
    {
        int error = -1;
        auto handle = driver.open(mode, &error);
        EXPECT_TRUE(handle) << "open failed with " << error;
        return handle;
    }

    SimulatedDriver driver;
    // Automatic reset means a successful wait clears the event, so each completion is seen once.
    WaitableEvent completion{WaitableEvent::Reset::Automatic};
    DriverRequest request{completion};
    KeyEventBytes buffer{};
};

TEST_F(SimulatedDriverTest, ReadStaysPendingUntilKeysGoDownOldestFirst)
{
    auto reader = open(DriverOpenMode::Overlapped);
    WaitableEvent secondCompletion(WaitableEvent::Reset::Automatic);
    DriverRequest second(secondCompletion);
    KeyEventBytes secondBuffer{};

    // Both reads stay queued, and the driver completes them oldest first.
    ASSERT_EQ(reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, buffer, request), kDriverIoPending);
    ASSERT_EQ(reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, secondBuffer, second), kDriverIoPending);
    EXPECT_FALSE(completion.isSet());
    EXPECT_EQ(reader->requestResult(request, nullptr), kDriverIoPending);

    // One change of keys completes only the oldest pending read, and the second keeps waiting.
    driver.setKeysDown({SimulatedDriver::reportedKey(0x04), SimulatedDriver::reportedKey(0x05)});
    EXPECT_TRUE(completion.wait(std::chrono::milliseconds(0)));
    EXPECT_FALSE(secondCompletion.isSet());
    std::size_t bytes = 0;
    EXPECT_EQ(reader->requestResult(request, &bytes), kDriverSuccess);
    EXPECT_EQ(bytes, kKeyEventSize);
    const KeyEvent event = decodeKeyEvent(buffer);
    EXPECT_EQ(event.slots[0].hidcode, 0x04);
    EXPECT_EQ(event.slots[1].hidcode, 0x05);
    // Slots beyond the keys down stay zero.
    EXPECT_EQ(event.slots[2].hidcode, 0);
    EXPECT_EQ(driver.pendingReads(), 1u);
}

TEST_F(SimulatedDriverTest, ClosingCompletesPendingReadsAsCancelled)
{
    auto reader = open(DriverOpenMode::Overlapped);
    ASSERT_EQ(reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, buffer, request), kDriverIoPending);
    reader->close();
    EXPECT_TRUE(completion.isSet());
    // Closing completes a pending read as cancelled and sets its event, and the closed handle
    // refuses new requests.
    EXPECT_EQ(reader->requestResult(request, nullptr), kDriverCancelled);
    EXPECT_EQ(driver.pendingReads(), 0u);
    EXPECT_EQ(reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, buffer, request), kDriverInvalidHandle);
    EXPECT_EQ(driver.openHandles(), 0);
}

TEST_F(SimulatedDriverTest, KeysSetWithoutAPendingReadCompleteTheNextReadAtOnce)
{
    auto reader = open(DriverOpenMode::Overlapped);
    driver.setKeysDown({SimulatedDriver::reportedKey(0x2C)});
    // Keys set with no read pending are kept, so the next read fills the buffer at once instead of
    // pending.
    EXPECT_EQ(reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, buffer, request), kDriverSuccess);
    EXPECT_FALSE(completion.isSet()) << "a request that completes at once does not set its event";
    EXPECT_EQ(decodeKeyEvent(buffer).slots[0].hidcode, 0x2C);
}

TEST_F(SimulatedDriverTest, RecordsControlCallsKeepsTheKeyMapAndFailsOnRequest)
{
    auto control = open(DriverOpenMode::Synchronous);
    const KeymapEntry entries[] = {{0x04, kKindDisable, 0}};
    const auto keymap = encodeKeymapBuffer(entries);
    EXPECT_EQ(control->control(IOCTL_SET_KEYMAP, keymap), kDriverSuccess);
    EXPECT_EQ(driver.keymap().size(), 1u);

    // The injected failure hits only the next call with this code and leaves the key map as it
    // was.
    driver.failNextCall(IOCTL_CLEAR_KEYMAP, kDriverDeviceFailure);
    EXPECT_EQ(control->control(IOCTL_CLEAR_KEYMAP, {}), kDriverDeviceFailure);
    EXPECT_EQ(driver.keymap().size(), 1u);
    EXPECT_EQ(control->control(IOCTL_CLEAR_KEYMAP, {}), kDriverSuccess);
    EXPECT_TRUE(driver.keymap().empty());
    // A count of 1 needs 16 bytes, so five bytes are refused.
    EXPECT_EQ(control->control(IOCTL_SET_KEYMAP, std::span(keymap).first(5)), kDriverInvalidParameter);

    const auto calls = driver.calls();
    // All four calls are recorded, including the failed one and the refused one.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].code, IOCTL_SET_KEYMAP);
    EXPECT_EQ(calls[0].input, keymap);
    EXPECT_EQ(calls[1].code, IOCTL_CLEAR_KEYMAP);
    EXPECT_TRUE(calls[1].input.empty());
    EXPECT_EQ(calls[0].mode, DriverOpenMode::Synchronous);
}

TEST_F(SimulatedDriverTest, FailedOpens)
{
    int error = 0;
    // Only one open of this mode fails; the next one succeeds.
    driver.failNextOpen(DriverOpenMode::Overlapped, kDriverAccessDenied);
    EXPECT_FALSE(driver.open(DriverOpenMode::Overlapped, &error));
    EXPECT_EQ(error, kDriverAccessDenied);
    EXPECT_TRUE(driver.open(DriverOpenMode::Overlapped, &error));

    // With the driver absent, every open fails with kDriverNotFound.
    driver.setPresent(false);
    EXPECT_FALSE(driver.open(DriverOpenMode::Synchronous, &error));
    EXPECT_EQ(error, kDriverNotFound);
}

TEST(PendingDriverRequests, CancelReturnsOnlyOnceACompletionBeingSignalledIsDone)
{
    // A request completed on one thread while its owner closes the handle on another: once the
    // cancel has returned, the owner frees the request and its event, so nothing may touch them after.
    platform::PendingDriverRequests pending;
    // No real handle is needed here: the same pointer passed to add and to cancel pairs them.
    const DriverHandle* handle = reinterpret_cast<const DriverHandle*>(&pending);
    const KeyEventBytes data{};
    // Many rounds make it likely that the completion on the other thread overlaps the cancel.
    for (int round = 0; round < 2000; ++round) {
        auto completion = std::make_unique<WaitableEvent>(WaitableEvent::Reset::Automatic);
        auto request = std::make_unique<DriverRequest>(*completion);
        KeyEventBytes output{};
        pending.add(handle, *request, output);
        std::thread driverSide([&] { pending.completeOldest(data); });
        pending.cancel(handle);
        // Freeing the request and its event right after cancel relies on cancel waiting for a
        // completion already in progress.
        request.reset();
        completion.reset();
        driverSide.join();
    }
    // Whichever side wins, each round's request leaves the list.
    EXPECT_EQ(pending.size(), 0u);
}
