/*
 * Table-driven checks of the encoders and lookup tables used to build keyboard reports: slot and
 * mouse-button codes, the code byte of each key-mapping type, macro play-way and lighting bytes,
 * whole single-request reports, and the device, picture and command-name tables. Each test puts
 * its cases in a local array, compares each encoder result with the expected value and names the
 * case in the failure message. The later tests rest on the earlier ones, because key-mapping code
 * bytes and several report bytes reuse the slot codes checked first.
 */
#include "kyDevices.h"
#include "kyReport.h"

#include <gtest/gtest.h>

namespace {

// One encoder applied to one argument. An expected -1 marks a slot number outside the accepted
// range, and 0 marks a mouse mask with no code.
struct CodeCase {
    const char* name;
    int (*encode)(int);
    int argument;
    int expected;
};

TEST(KyReportTest, SlotAndMouseButtonCodes)
{
    // Slot codes are a base plus an offset. Profile slots 0..9 start at 0x70, macro slots 1..32
    // start at 0x7A (32 gives 0x7A + 31 = 0x99) and combination slots 1..32 start at 0xC0. Only
    // the single masks 1, 2, 4, 0x40 and 0x80 have mouse codes, so 8, 0x10 and the two-bit mask 3
    // give 0.
    const CodeCase cases[] = {
        {"profile slot 0", ConfigSlotCode, 0, 0x70},
        {"profile slot 9", ConfigSlotCode, 9, 0x79},
        {"profile slot 10", ConfigSlotCode, 10, -1},
        {"profile slot -1", ConfigSlotCode, -1, -1},
        {"macro slot 0", MacroSlotCode, 0, -1},
        {"macro slot 1", MacroSlotCode, 1, 0x7A},
        {"macro slot 32", MacroSlotCode, 32, 0x99},
        {"macro slot 33", MacroSlotCode, 33, -1},
        {"combination slot 0", ComboSlotCode, 0, -1},
        {"combination slot 1", ComboSlotCode, 1, 0xC0},
        {"combination slot 32", ComboSlotCode, 32, 0xDF},
        {"combination slot 33", ComboSlotCode, 33, -1},
        {"left button", MouseButtonCode, 1, 0xF0},
        {"right button", MouseButtonCode, 2, 0xF1},
        {"middle button", MouseButtonCode, 4, 0xF2},
        {"back button", MouseButtonCode, 8, 0},
        {"forward button", MouseButtonCode, 0x10, 0},
        {"wheel up", MouseButtonCode, 0x40, 0xF3},
        {"wheel down", MouseButtonCode, 0x80, 0xF4},
        {"two buttons at once", MouseButtonCode, 3, 0},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(c.encode(c.argument), c.expected) << c.name;
}

// Starts from a default TKEYMAP, so each case sets only the fields its type reads and an empty
// fill leaves the rest at their defaults.
TKEYMAP keymapOf(int type, std::function<void(TKEYMAP&)> fill = {})
{
    TKEYMAP keymap;
    keymap.keymapType = type;
    if (fill)
        fill(keymap);
    return keymap;
}

TEST(KyReportTest, KeyMapCodeBytes)
{
    // A remap whose keyCode is left at its default takes hidcode. Combination and macro types
    // reuse the slot encoders, so combination slot 0 passes their -1 through. Disabled,
    // multimedia, launch, text and unknown types give 0 even with keyCode set.
    const struct {
        const char* name;
        TKEYMAP keymap;
        int expected;
    } cases[] = {
        {"disabled", keymapOf(kmtDisabled, [](TKEYMAP& k) { k.keyCode = 9; }), 0},
        {"remap to key code", keymapOf(kmtRemap, [](TKEYMAP& k) { k.keyCode = 0x2C; k.hidcode = 4; }), 0x2C},
        {"remap without key code takes hidcode", keymapOf(kmtRemap, [](TKEYMAP& k) { k.hidcode = 4; }), 4},
        {"mouse left", keymapOf(kmtMouse, [](TKEYMAP& k) { k.mouseButton = 1; }), 0xF0},
        {"mouse back has no code", keymapOf(kmtMouse, [](TKEYMAP& k) { k.mouseButton = 8; }), 0},
        {"multimedia", keymapOf(kmtMultimedia, [](TKEYMAP& k) { k.multimediaCode = 0xE9; }), 0},
        {"combination slot 3", keymapOf(kmtCombination, [](TKEYMAP& k) { k.comboKeyIndex = 3; }), 0xC2},
        {"combination slot 0", keymapOf(kmtCombination), -1},
        {"macro slot 2", keymapOf(kmtMacro, [](TKEYMAP& k) { k.macroIndex = 2; }), 0x7B},
        {"launch program", keymapOf(kmtLaunchProgram), 0},
        {"switch to profile 4", keymapOf(kmtSwitchProfile, [](TKEYMAP& k) { k.profileIndex = 4; }), 0x74},
        {"type text", keymapOf(kmtTypeText), 0},
        {"unknown type", keymapOf(42, [](TKEYMAP& k) { k.keyCode = 5; }), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyMapCodeByte(c.keymap), c.expected) << c.name;
}

TEST(KyReportTest, PlayWayAndLightingBytes)
{
    // The way's two low bits go to the byte's top two bits, so way 5 gives 1 << 6 = 0x40. With
    // that way the times are kept in the low six bits: 70 & 0x3F = 6, and 0x40 | 6 = 0x46, while
    // 64 wraps to 0x40. The other ways shown drop the count.
    const struct {
        int way, times, expected;
    } playWays[] = {
        {mewTimes, 70, 0x46}, {mewWhileHeld, 5, 0xC0}, {mewOnce, 9, 0x00}, {mewToggle, 9, 0x80},
        {mewTimes, 63, 0x7F}, {mewTimes, 64, 0x40}, {5, 0, 0x40}, // only the way's two low bits count
    };
    for (const auto& c : playWays) {
        TKEYMAP keymap;
        keymap.macroExcutionWay = c.way;
        keymap.macroExcutionTimes = c.times;
        EXPECT_EQ(MacroPlayWayByte(keymap), c.expected) << "way " << c.way << " times " << c.times;
    }

    // The lighting byte is the mode's low byte (0x105 gives 5) when LightUp is nonzero, and 0 when
    // it is zero.
    const struct {
        int mode, lightUp, expected;
    } lights[] = {{7, 1, 7}, {7, 0, 0}, {0, 1, 0}, {0x105, 1, 5}, {28, 1, 28}};
    for (const auto& c : lights) {
        TLIGHTMODE light;
        light.mode = c.mode;
        light.LightUp = c.lightUp;
        EXPECT_EQ(LightModeByte(light), c.expected) << "mode " << c.mode << " LightUp " << c.lightUp;
    }
}

TEST(KyReportTest, SingleRequestReports)
{
    TKEYMAP keymap;
    keymap.comboKey1 = 0xE0;
    keymap.comboKey2 = 4;
    keymap.comboKey3 = 0x105; // only its low byte is sent
    keymap.comboKey4 = 0;
    keymap.comboKeyModifier = 1;
    keymap.macroExcutionWay = mewTimes;
    keymap.macroExcutionTimes = 70;
    TLIGHTMODE light;
    light.mode = 3;
    light.LightUp = 1;
    light.H = 10;
    light.S = 20;
    light.V = 30;
    light.speed = 40;

    // Each report starts with 0 and then a command number, and an out-of-range slot (profile 10,
    // macro 0 or 33) is sent as 0xFF. In the combination report, slot 2's code 0xC1 is followed by
    // the keys' low bytes. Lighting type 0 uses command 9 and type 2 uses command 11, each
    // followed by mode, H, S, V and speed. A sub-product id goes low byte first, so 0x5B13 is sent
    // as 0x13, 0x5B.
    const struct {
        const char* name;
        KY_REPORT report;
        std::vector<uint8_t> expected; // bytes from position 0; the rest of the report stays 0
    } cases[] = {
        {"battery", GetBattyReport(), {0, 2}},
        {"mode", SetModeReport(1), {0, 8, 1}},
        {"profile slot 9", SetConfigIndexReport(9), {0, 7, 0x79}},
        {"profile slot 10", SetConfigIndexReport(10), {0, 7, 0xFF}},
        {"combination", SetComboReport(2, keymap), {0, 6, 1, 0xC1, 0xE0, 4, 5, 0}},
        {"play way", SetMacroPlayWayReport(0, 1, keymap), {0, 5, 0x70, 1, 0x7A, 0x46}},
        {"play way of macro 0", SetMacroPlayWayReport(0, 0, keymap), {0, 5, 0x70, 1, 0xFF, 0x46}},
        {"play way of macro 33", SetMacroPlayWayReport(0, 33, keymap), {0, 5, 0x70, 1, 0xFF, 0x46}},
        {"surface lighting", SetLightReport(0, light), {0, 9, 3, 10, 20, 30, 40}},
        {"back lighting, type 2", SetLightReport(2, light), {0, 11, 3, 10, 20, 30, 40}},
        {"sub-product ids", GetDevicePIDReport(), {0, 12}},
        {"select 0x5B13", SelDevicePIDReport(0x5B13), {0, 13, 0x13, 0x5B}},
    };
    for (const auto& c : cases) {
        // Pads the listed prefix with zeros to the full report size, so a stray nonzero byte past
        // the prefix also fails.
        std::vector<uint8_t> expected(KY_REPORT::kSize, 0);
        std::copy(c.expected.begin(), c.expected.end(), expected.begin());
        EXPECT_EQ(std::vector<uint8_t>(c.report.bytes.begin(), c.report.bytes.end()), expected) << c.name;
    }
    TLIGHTMODE off = light;
    off.LightUp = 0;
    EXPECT_EQ(SetLightReport(1, off)[2], 0);
}

TEST(KyReportTest, DeviceTables)
{
    // Starts from a nonempty string to show that MouseButtonName overwrites its output, emptying
    // it for a mask with no name such as 0x20.
    QString text = "stale";
    MouseButtonName(0x20, text);
    EXPECT_EQ(text, "");
    MouseButtonName(0x40, text);
    EXPECT_EQ(text, "Mouse wheel up");
    MouseButtonName(8, text);
    EXPECT_EQ(text, "Mouse Backward");

    EXPECT_EQ(DevicePictureOf(0x5B12).HiDPIPicPath, "assets/welcome/trq42lx_hidpi_x2.png");
    EXPECT_EQ(DevicePictureOf(0x5B13).pic, "trq42lx");
    EXPECT_EQ(DevicePictureOf(0x5B13).HiDPIPicPath, "");
    EXPECT_EQ(DevicePictureOf(0x1234).picPath, "");

    // Rows c to f find no entry. Rows d, e and f each differ from a or b in a single value, so
    // each of those values takes part in the match. Row b maps to sub-product 0x5B12 and is marked
    // wireless.
    const struct {
        platform::HidCollectionInfo collection;
        int subPid; // -1: not supported
        int wireless;
    } devices[] = {
        {{"a", 0x0483, 0x5B12, 0xFF60, 0x61, 65, ""}, 0x5B12, 0},
        {{"b", 0x1915, 0x4346, 0xFF00, 0x61, 65, ""}, 0x5B12, 1},
        {{"c", 0x0483, 0x5B12, 0x0001, 0x06, 9, ""}, -1, 0},
        {{"d", 0x0483, 0x5B12, 0xFF00, 0x61, 65, ""}, -1, 0},
        {{"e", 0x1915, 0x5B12, 0xFF00, 0x61, 65, ""}, -1, 0},
        {{"f", 0x1915, 0x4346, 0xFF00, 0x62, 65, ""}, -1, 0},
    };
    for (const auto& d : devices) {
        const TKySupportedDevice* row = FindSupportedDevice(d.collection);
        // A row must be found exactly when subPid is not -1. The fatal assertion ends the test
        // before a null row could be read.
        ASSERT_EQ(row != nullptr, d.subPid >= 0) << d.collection.path;
        if (row) {
            EXPECT_EQ(row->SubPID, d.subPid);
            EXPECT_EQ(row->IsWireless, d.wireless);
        }
    }

    // Gives the enumerator's spelling, and an empty string for a number with no command, such as
    // 14.
    EXPECT_STREQ(CommandName(APP_SET_COMPOS_KEY), "APP_SET_COMPOS_KEY");
    EXPECT_STREQ(CommandName(14), "");
}

} // namespace
