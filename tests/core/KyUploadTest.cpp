/*
 * Checks the upload encoders. They split a key map into key-modify reports, fold macro items into
 * three-byte steps, split those steps into macro reports, and turn a write count into a
 * percentage. The helpers build key maps and macros with predictable contents. The chunk test
 * compares each sent step with EncodeMacroSteps of the same macro, so the two encoders are checked
 * against each other.
 */
#include "kyUpload.h"

#include "MacroSteps.h"

#include <gtest/gtest.h>

using testsupport::delay;
using testsupport::key;

namespace {

// Locations run from 0 to count-1 and codes cycle through 4..23, so each pair in a report can be
// traced back to its key.
TKEYMAPSET keysAt(int count)
{
    TKEYMAPSET keys;
    for (int i = 0; i < count; ++i) {
        TKEYMAP k;
        k.keymapType = kmtRemap;
        k.KeyLocation = i;
        k.keyCode = 4 + i % 20;
        keys.push_back(k);
    }
    return keys;
}

TMACROITEM mouse(int button, int wheel, int keyState = 1)
{
    TMACROITEM item;
    item.itemType = mitMouseButton;
    item.mouseButton = button;
    item.mouseWheel = wheel;
    item.keyState = keyState;
    return item;
}

TMACRO macroOf(std::vector<TMACROITEM> items)
{
    TMACRO macro;
    macro.items = std::move(items);
    return macro;
}

// Step n presses a key when n is even and releases it when n is odd, with codes cycling from 4.
TMACRO macroOfSteps(int steps)
{
    TMACRO macro;
    for (int i = 0; i < steps; ++i)
        macro.items.push_back(key(4 + i % 26, i % 2 == 0 ? 1 : 0));
    return macro;
}

// Each report holds the profile slot code at byte 2 (9 gives 0x79), a pair count at byte 3 and
// location/code pairs from byte 4. A 65-byte report takes (65 - 4) / 2 = 30 pairs, and length 5
// fits none, so no report is made. The count stops at 127 even when 600 bytes would fit 298 pairs.
TEST(KyUploadTest, KeyMapChunks)
{
    const struct {
        const char* name;
        int keys;
        int length;
        std::vector<int> pairCounts;
    } cases[] = {
        {"61 keys", 61, 65, {30, 30, 1}},
        {"exactly one report", 30, 65, {30}},
        {"one key", 1, 65, {1}},
        {"no key", 0, 65, {}},
        {"report too short for a pair", 3, 5, {}},
        {"report for one pair", 3, 6, {1, 1, 1}},
        {"report longer than the record", 300, 600, {127, 127, 46}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKEYMAPSET keys = keysAt(c.keys);
        const std::vector<KY_REPORT> reports = KeyMapChunkReports(9, keys, c.length);
        ASSERT_EQ(reports.size(), c.pairCounts.size());
        int next = 0;
        for (size_t r = 0; r < reports.size(); ++r) {
            EXPECT_EQ(reports[r].CMD_TYPE(), APP_KEYMAP_MODIFY);
            EXPECT_EQ(reports[r][2], 0x79);
            ASSERT_EQ(reports[r][3], c.pairCounts[r]);
            for (int p = 0; p < c.pairCounts[r]; ++p, ++next) {
                // Only the location's low byte is sent, so the 300-key case wraps past 255.
                EXPECT_EQ(reports[r][4 + 2 * p], next & 0xFF);
                EXPECT_EQ(reports[r][5 + 2 * p], KeyMapCodeByte(keys[next]));
            }
        }
        // Once any report is made, every key is sent exactly once and in order.
        EXPECT_EQ(next, reports.empty() ? 0 : c.keys);
    }
}

// A step is {code, delay, state}, where state 0x80 marks a press and 0 a release. Following delays
// add to the step before them (30 + 20 = 50), and a key code keeps only its low byte (0x104 gives
// 4). A delay too long to fit saturates to 0xFF in the delay byte and 0x7F in the state's low bits
// while the press bit stays, so 40000 after a press gives 0xFF, 0xFF.
TEST(KyUploadTest, MacroSteps)
{
    TMACROITEM other = key(5, 1);
    other.itemType = 9;
    TMACROITEM report;
    report.itemType = mitMouseReport;
    report.code = 7;
    report.keyState = 1;
    const struct {
        const char* name;
        TMACRO macro;
        std::vector<TKyMacroStep> expected;
    } cases[] = {
        {"delays fold into the step before them",
         macroOf({key(4, 1), delay(30), delay(20), key(4, 0), delay(10)}), {{4, 50, 0x80}, {4, 10, 0x00}}},
        {"a leading delay is dropped", macroOf({delay(100), key(0x104, 1)}), {{4, 0, 0x80}}},
        {"delays only", macroOf({delay(5), delay(6)}), {}},
        {"wheel wins over the button", macroOf({mouse(1, 0x40)}), {{0xF3, 0, 0x80}}},
        {"back button has no code", macroOf({mouse(8, 0, 0)}), {{0, 0, 0}}},
        {"mouse report step", macroOf({report, delay(1)}), {{0, 1, 0x80}}},
        {"another item type breaks the fold", macroOf({key(4, 1), other, delay(5)}), {{4, 0, 0x80}}},
        {"a long delay keeps its key state", macroOf({key(4, 1), delay(40000), key(4, 0), delay(32768)}),
         {{4, 0xFF, 0xFF}, {4, 0xFF, 0x7F}}},
        {"a negative delay counts as none", macroOf({key(4, 0), delay(-5)}), {{4, 0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeMacroSteps(c.macro), c.expected) << c.name;
}

// A macro report holds the macro slot code at byte 2 (32 gives 0x99), a chunk byte at 3, a step
// count at 4 and steps from 5, so 65 bytes take (65 - 5) / 3 = 20 steps. The chunk byte is the
// 1-based chunk number plus 0x20 on the first chunk, 0x80 on the last and 0x40 on middle ones, so
// a lone chunk is 0xA1.
TEST(KyUploadTest, MacroChunks)
{
    const struct {
        int steps;
        int length;
        std::vector<int> chunkBytes;
        std::vector<int> stepCounts;
        size_t cut;
    } cases[] = {
        {45, 65, {0x21, 0x42, 0x83}, {20, 20, 5}, 0},
        {12, 65, {0xA1}, {12}, 0},
        {20, 65, {0xA1}, {20}, 0},
        {40, 65, {0x21, 0x82}, {20, 20}, 0},
        {0, 65, {}, {}, 0},
        {12, 7, {}, {}, 0},
        {3, 8, {0x21, 0x42, 0x83}, {1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, length " << c.length);
        const TMACRO macro = macroOfSteps(c.steps);
        const TKyMacroChunks chunks = MacroChunkReports(32, macro, c.length);
        EXPECT_EQ(chunks.stepsCut, c.cut);
        ASSERT_EQ(chunks.reports.size(), c.chunkBytes.size());
        const std::vector<TKyMacroStep> steps = EncodeMacroSteps(macro);
        size_t next = 0;
        for (size_t r = 0; r < chunks.reports.size(); ++r) {
            const KY_REPORT& report = chunks.reports[r];
            EXPECT_EQ(report.CMD_TYPE(), APP_SET_MICROS);
            EXPECT_EQ(report[2], 0x99);
            EXPECT_EQ(report[3], c.chunkBytes[r]);
            ASSERT_EQ(report[4], c.stepCounts[r]);
            for (int s = 0; s < c.stepCounts[r]; ++s, ++next)
                EXPECT_EQ((TKyMacroStep{report[5 + 3 * s], report[6 + 3 * s], report[7 + 3 * s]}), steps[next]);
        }
    }

    // 650 steps would need 33 chunks, but only 31 are made, the last marked 0x80 | 31 = 0x9F. The
    // 650 - 31 * 20 = 30 leftover steps are counted in stepsCut.
    const TKyMacroChunks longest = MacroChunkReports(1, macroOfSteps(650), 65);
    ASSERT_EQ(longest.reports.size(), 31u);
    EXPECT_EQ(longest.reports.back()[3], 0x9F);
    EXPECT_EQ(longest.reports.back()[4], 20);
    EXPECT_EQ(longest.reports[29][3], 0x5E);
    EXPECT_EQ(longest.stepsCut, 30u);
}

// The percentage is written * 100 / count, rounded half to even. 1/8 is 12.5 and gives 12, 3/8 is
// 37.5 and gives 38, 1/200 is 0.5 and gives 0, and a count of 0 gives 0.
TEST(KyUploadTest, ProgressRoundsHalfToEven)
{
    const struct {
        int written, count, expected;
    } cases[] = {{1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 8, 12}, {3, 8, 38}, {1, 2, 50},
                 {1, 200, 0}, {3, 200, 2}, {5, 8, 62}, {7, 8, 88}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UploadProgress(c.written, c.count), c.expected) << c.written << "/" << c.count;
}

} // namespace
