// Key-map and macro uploads against the simulated keyboard.

#include "KyLinkFixture.h"

#include "kyUpload.h"

#include <cerrno>
#include <mutex>

namespace {

using Keyboard = testsupport::SimulatedKeyboard;

// Uploads use a 1-unit pause between chunks and a generous wait for each chunk's turn. A test
// lowers the turn wait when it expects a timeout.
class KyHidUploadTest : public KyLinkFixture {
protected:
    KyHidUploadTest()
    {
        timings.chunkPause = 1;
        timings.chunkTurnWaits = 3500;
    }
    // The link goes before the progress record it reports into: chunks may still be running.
    ~KyHidUploadTest() override { link.reset(); }

    // The progress callback appends under the mutex, because it may run outside the test's thread.
    void start(uint16_t outputReportLength = 65)
    {
        attachWired(outputReportLength);
        makeLinkAndWaitReady();
        link->SetApp(&testsupport::coreApplication(), [this](int percent) {
            std::lock_guard lock(progressMutex);
            progress.push_back(percent);
        });
    }

    // Returns a copy taken under the lock, so the caller reads it without holding the mutex.
    std::vector<int> progressSeen()
    {
        std::lock_guard lock(progressMutex);
        return progress;
    }

    // Key codes repeat every 100 keys. For example, keysAt(40, 4) gives codes 4 to 43 at locations
    // 0 to 39.
    static TKEYMAPSET keysAt(int count, int firstCode)
    {
        TKEYMAPSET keys;
        for (int i = 0; i < count; ++i) {
            TKEYMAP k;
            k.keymapType = kmtRemap;
            k.KeyLocation = i;
            k.keyCode = firstCode + i % 100;
            keys.push_back(k);
        }
        return keys;
    }

    // Each step adds a key item and a delay item. EncodeMacroSteps turns such a pair into one
    // encoded step, so 1000 steps encode to 1000.
    static TMACRO macroOfSteps(int steps, int firstCode)
    {
        TMACRO macro;
        for (int i = 0; i < steps; ++i) {
            TMACROITEM item;
            item.code = firstCode + i % 26;
            item.keyState = i % 2;
            macro.items.push_back(item);
            TMACROITEM pause;
            pause.itemType = mitDelay;
            pause.delayms = i;
            macro.items.push_back(pause);
        }
        return macro;
    }

    // An empty list stands for a macro slot the keyboard has not filled.
    std::vector<Keyboard::MacroStep> slot(int macroSlotCode) const
    {
        const auto macros = wired->state().macros;
        const auto it = macros.find(macroSlotCode);
        return it == macros.end() ? std::vector<Keyboard::MacroStep>{} : it->second;
    }

    std::mutex progressMutex;
    std::vector<int> progress;
};

TEST_F(KyHidUploadTest, KeyMapUploadFillsTheProfileSlot)
{
    start();
    const TKEYMAPSET keys = keysAt(61, 4);
    link->SetKeyMap(2, keys);
    // 61 keys go out in three chunks, and progress is reported after each: 33, 67 and 100.
    ASSERT_TRUE(waitFor([this] { return log.contains("sync keymap 3/3 success"); }));

    std::map<int, int> expected;
    for (const TKEYMAP& k : keys)
        expected[k.KeyLocation] = k.keyCode;
    // Key-map index 2 lands in slot 0x72.
    EXPECT_EQ(wired->state().keymaps.at(0x72), expected);
    EXPECT_EQ(progressSeen(), (std::vector<int>{33, 67, 100}));
    // The taskId in these lines counts chunks: chunk 2 succeeded while it held the turn.
    EXPECT_TRUE(log.contains("THREAD!!! setkeymap success, taskId:2,current taskId:2"));
    EXPECT_EQ(writesOf(*wired, APP_KEYMAP_MODIFY).size(), 3u);
}

TEST_F(KyHidUploadTest, MacroUploadFillsTheMacroSlot)
{
    start();
    const TMACRO macro = macroOfSteps(45, 4);
    link->SetMacro(3, macro);
    ASSERT_TRUE(waitFor([this] { return log.contains("sync macro 3/3 success"); }));

    const std::vector<TKyMacroStep> sent = EncodeMacroSteps(macro);
    // Macro index n lands in slot 0x79 + n: 3 gives 0x7C, 1 gives 0x7A and 32 gives 0x99.
    EXPECT_EQ(slot(0x7C), std::vector<Keyboard::MacroStep>(sent.begin(), sent.end()));
    EXPECT_TRUE(log.contains("THREAD!!! Setmacro success, taskId:3,current taskId:3"));
}

TEST_F(KyHidUploadTest, FailedChunkMakesTheLaterChunksTimeOut)
{
    timings.chunkTurnWaits = 250; // long enough for the first chunk to be written under any load
    start();
    Keyboard::Faults faults;
    // Matches only the macro chunk numbered 2: command in byte 1, chunk number in the low five
    // bits of byte 3.
    faults.writeFails = [](std::span<const uint8_t> report) { return report[1] == APP_SET_MICROS && (report[3] & 0x1F) == 2; };
    wired->setFaults(faults);
    link->SetMacro(1, macroOfSteps(45, 4));

    // Chunk 2 fails with EIO, which is errno 5. Chunk 3 waits for a turn that never passes and
    // times out.
    ASSERT_TRUE(waitFor([this] { return log.contains("THREAD!!! Setmacro timeout, taskId:3,current taskId:2"); }));
    EXPECT_TRUE(log.contains("THREAD!!! Setmacro error:5, taskId:2,current taskId:2"));
    EXPECT_EQ(writesOf(*wired, APP_SET_MICROS).size(), 1u);
    // Only chunk 1 arrived. At a 65-byte report a chunk holds 20 steps, so 45 steps need 20, 20
    // and 5.
    EXPECT_EQ(slot(0x7A).size(), 20u);
    EXPECT_EQ(progressSeen(), (std::vector<int>{33}));

    // The next upload is not held up by the failed one.
    wired->setFaults({});
    // A single chunk of 5 steps replaces the slot's 20.
    link->SetMacro(1, macroOfSteps(5, 4));
    ASSERT_TRUE(waitFor([this] { return log.contains("sync macro 1/1 success"); }));
    EXPECT_EQ(slot(0x7A).size(), 5u);
}

TEST_F(KyHidUploadTest, UploadsStartedBackToBackBothArriveWhole)
{
    start();
    const TMACRO first = macroOfSteps(45, 4);
    const TMACRO second = macroOfSteps(30, 10);
    const TMACRO third = macroOfSteps(25, 20);
    link->SetMacro(1, first);
    link->SetMacro(2, second);
    link->SetMacro(1, third);
    link->SetKeyMap(0, keysAt(40, 4));
    link->SetKeyMap(0, keysAt(35, 30));

    // Seven macro writes: 3 for the 45 steps, 2 for the 30 and 2 for the 25.
    ASSERT_TRUE(waitFor([this] { return writesOf(*wired, APP_SET_MICROS).size() == 7 && log.count("sync keymap 2/2 success") == 2; }));
    ASSERT_TRUE(waitFor([this] { return log.count("sync macro 2/2 success") == 2; }));
    const std::vector<TKyMacroStep> secondSteps = EncodeMacroSteps(second);
    const std::vector<TKyMacroStep> thirdSteps = EncodeMacroSteps(third);
    // The third upload replaces slot 0x7A whole; its 25 steps do not merge into the first upload's
    // 45.
    EXPECT_EQ(slot(0x7A), std::vector<Keyboard::MacroStep>(thirdSteps.begin(), thirdSteps.end()));
    EXPECT_EQ(slot(0x7B), std::vector<Keyboard::MacroStep>(secondSteps.begin(), secondSteps.end()));
    // Key maps merge instead. Locations 0 to 34 take the second upload's codes from 30, and
    // locations 35 to 39 keep the first upload's codes, up to 43.
    const std::map<int, int> keymap = wired->state().keymaps.at(0x70);
    EXPECT_EQ(keymap.size(), 40u);
    EXPECT_EQ(keymap.at(0), 30);  // the second upload's keys
    EXPECT_EQ(keymap.at(39), 43); // the first upload's key beyond the second's
    EXPECT_FALSE(log.contains("THREAD!!! Setmacro timeout, taskId:1,current taskId:2"));
}

TEST_F(KyHidUploadTest, LongMacroIsCutAfterItsLastChunkAndSaysSo)
{
    start();
    link->SetMacro(32, macroOfSteps(650, 4));
    ASSERT_TRUE(waitFor([this] { return log.contains("sync macro 31/31 success"); }));
    // 650 steps at 20 per chunk would need 33 chunks. Only 31 go out, carrying 620 steps, and the
    // other 30 are logged as not sent.
    EXPECT_TRUE(log.contains("SetMacro: 30 steps beyond 31 chunks are not sent"));
    EXPECT_EQ(slot(0x99).size(), 620u);
    EXPECT_EQ(progressSeen().back(), 100);
}

// A write that does not complete in time counts as not written: the turn stays with its chunk.
TEST_F(KyHidUploadTest, ChunkWhoseWriteNeverCompletesIsNotCountedAsWritten)
{
    timings.chunkTurnWaits = 250;
    start();
    Keyboard::Faults faults;
    // The same chunk-2 selector as the failing-write test, but the write hangs instead of failing.
    faults.writeNeverCompletes = [](std::span<const uint8_t> report) {
        return report[1] == APP_SET_MICROS && (report[3] & 0x1F) == 2;
    };
    wired->setFaults(faults);
    link->SetMacro(1, macroOfSteps(45, 4));

    ASSERT_TRUE(waitFor([this] { return log.contains("THREAD!!! Setmacro timeout, taskId:3,current taskId:2"); }));
    EXPECT_TRUE(log.contains("THREAD!!! Setmacro error:" + std::to_string(ETIMEDOUT) + ", taskId:2,current taskId:2"));
    EXPECT_FALSE(log.contains("THREAD!!! Setmacro success, taskId:2"));
    EXPECT_EQ(progressSeen(), (std::vector<int>{33}));
    EXPECT_EQ(writesOf(*wired, APP_SET_MICROS).size(), 1u);
}

// At the longest output report a macro may hold far more than 683 steps; none is lost.
TEST_F(KyHidUploadTest, MacroLongerThan683StepsAtTheLongestReportArrivesWhole)
{
    start(KY_REPORT::kSize);
    const TMACRO macro = macroOfSteps(1000, 4);
    link->SetMacro(3, macro);
    // Ceiling division: the number of chunks needed for 1000 steps at the longest report.
    const int chunks = (1000 + MacroStepsPerReport(KY_REPORT::kSize) - 1) / MacroStepsPerReport(KY_REPORT::kSize);
    ASSERT_TRUE(waitFor([&] { return log.contains("sync macro " + std::to_string(chunks) + "/" + std::to_string(chunks) + " success"); }));
    const std::vector<TKyMacroStep> sent = EncodeMacroSteps(macro);
    ASSERT_EQ(sent.size(), 1000u);
    EXPECT_EQ(slot(0x7C), std::vector<Keyboard::MacroStep>(sent.begin(), sent.end()));
    EXPECT_FALSE(log.contains("not sent"));
}

// Single requests of both write paths and upload chunks, all at once against a slow keyboard: one
// write to the device at a time.
TEST_F(KyHidUploadTest, WritesOfBothPathsAndUploadsNeverOverlapOnOneDevice)
{
    start();
    Keyboard::Faults slow;
    // Every write takes 8 ms, so the requests below would overlap if any path wrote to the device
    // concurrently.
    slow.writeTime = std::chrono::milliseconds(8);
    wired->setFaults(slow);

    link->SetMacro(1, macroOfSteps(45, 4));      // three chunks, own handles
    link->SetKeyMap(0, keysAt(35, 4));           // two chunks
    link->SetMode(1);                            // own handle (overlapped path)
    link->SetConfigIndex(2);                     // own handle
    link->SetMacroPlayWay(0, 1, TKEYMAP{}, TMACRO{}); // own handle
    link->SetCombo(1, TKEYMAP{});                // the device's write (controller path)
    link->SetLight(2, TLIGHTMODE{});             // the device's write
    link->GetBatty();                            // the device's write, not gated

    ASSERT_TRUE(waitFor([this] {
        for (uint8_t command : {APP_SET_MODE, SET_CONFIG_INDEX, APP_SET_MICRO_PLAY, APP_SET_COMPOS_KEY,
                                APP_RGB_LIGHT_CONFIG, APP_GET_BATT_LEVEL})
            if (writesOf(*wired, command).empty())
                return false;
        return writesOf(*wired, APP_SET_MICROS).size() == 3 && writesOf(*wired, APP_KEYMAP_MODIFY).size() == 2;
    }));
    // The keyboard never saw more than one write in progress at a time.
    EXPECT_EQ(wired->mostWritesAtOnce(), 1);
}

TEST_F(KyHidUploadTest, ReportTooShortForOneItemSendsNothing)
{
    start(7);
    // Seven bytes hold one key pair but no macro step. The macro upload is refused and the key map
    // still goes out.
    link->SetKeyMap(0, keysAt(1, 4)); // 7 bytes hold one pair
    link->SetMacro(1, macroOfSteps(3, 4));
    ASSERT_TRUE(waitFor([this] { return log.contains("sync keymap 1/1 success"); }));
    EXPECT_TRUE(log.contains("SetMacro error: an output report of 7 bytes holds no macro step; nothing sent"));
    EXPECT_TRUE(writesOf(*wired, APP_SET_MICROS).empty());

    bus.detach(Keyboard::wiredCollection());
    attachWired(5);
    // The new 5-byte collection must be in the set before the next upload, or it would use the old
    // 7-byte one.
    ASSERT_TRUE(waitFor([this] {
        return link->DeviceSet().size() == 1 && link->DeviceSet()[0].HIDDEV->info().outputReportLength == 5;
    }));
    link->SetKeyMap(0, keysAt(1, 4));
    // Checked without waiting: the refusal is logged before SetKeyMap returns.
    EXPECT_TRUE(log.contains("SetKeyMap error: an output report of 5 bytes holds no key; nothing sent"));
}

} // namespace

namespace {

// Requests waiting for a gate or a turn when the link goes are dropped at once, without their lines.
TEST_F(KyHidUploadTest, DestroyingTheLinkEndsWaitingRequestsAndChunks)
{
    start();
    Keyboard::Faults faults;
    faults.noReply = true;
    // With no replies, the second combo waits at the gate. Macro chunk 1 fails, so chunks 2 and 3
    // wait for their turn.
    faults.writeFails = [](std::span<const uint8_t> report) { return report[1] == APP_SET_MICROS && (report[3] & 0x1F) == 1; };
    wired->setFaults(faults);
    link->SetCombo(1, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return writesOf(*wired, APP_SET_COMPOS_KEY).size() == 1; }));
    link->SetCombo(2, TKEYMAP{});
    link->SetMacro(1, macroOfSteps(45, 4));
    ASSERT_TRUE(waitFor([this] { return log.contains("THREAD!!! Setmacro error:5, taskId:1,current taskId:1"); }));

    // Destroying the link must end both kinds of wait at once. Neither logs its timeout line, and
    // the waiting combo is never written.
    link.reset();
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("timeout"), std::string::npos) << line;
    }
    EXPECT_EQ(writesOf(*wired, APP_SET_COMPOS_KEY).size(), 1u);
}

} // namespace
