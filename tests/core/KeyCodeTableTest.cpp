#include "uiKeyCode.h"

#include "hidUsageKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct VirtualKeyCase {
    int vkCode, extended, hidCode;
    const char* description;
};

const VirtualKeyCase kVirtualKeys[] = {
    {37, 0, 92, "LEFT ARROW"},            // the keypad meaning
    {37, 1, 80, "LEFT ARROW"},            // the extended form
    {13, 1, 88, "ENTER"},                 // keypad enter
    {13, 0, 40, "ENTER"},
    {45, 1, 73, "INS"},                   // no extended form: the main row
    {16, 0, 0, "SHIFT"},                  // generic Shift has no HID code
    {300, 0, 0, ""},
    {-1, 0, 0, ""},
    {255, 0, 0, ""},
    {200, 0, 0, "UNDEFINED_0C8"},
    {65, 1, 0, "UNDEFINED_041"},          // A has no extended form of its own
    {65, 0, 4, "A"},
    {48, 0, 39, "0"},
    {57, 0, 38, "9"},
    {96, 0, 98, "NUMPAD 0"},
    {105, 0, 97, "NUMPAD 9"},
    {123, 0, 69, "F12"},
    {124, 0, 104, "F13"},
    {135, 0, 115, "F24"},
    {5, 0, 0, "Undefined"},
    {224, 0, 0, "Undefined"},
    {173, 1, 226, "VOLUME_MUTE"},
    {192, 0, 53, "~`"},
    {222, 0, 52, "'\""},
    {226, 0, 0, "\\|"},
    {161, 1, 229, "R SHIFT"},
    {160, 1, 0, "UNDEFINED_0A0"},         // L SHIFT has an extended form that nobody filled
};

struct HidNameCase {
    int hidCode;
    const char* name;
};

const HidNameCase kHidNames[] = {
    {89, "NUMPAD 1"},     // shared by END and keypad 1
    {97, "NUMPAD 9"},     // shared by PAGE UP and keypad 9
    {80, "LEFT ARROW"},   // extended table
    {165, "System Power"},
    {190, "Brightness -"},
    {226, "L ALT"},       // not VOLUME_MUTE: the first row wins
    {156, "WIFI_1"},      // not CLEAR
    {155, "DEFAULT"},
    {158, "NKRO"},
    {4, "A"},
    {84, "Divide"},
    {0, ""},
    {9999, ""},
};

void expectLookups()
{
    for (const VirtualKeyCase& c : kVirtualKeys) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vkCode << " extended " << c.extended);
        EXPECT_EQ(HidCodeOfVirtualKey(c.vkCode, c.extended), c.hidCode);
        EXPECT_EQ(KeyDescriptionOfVirtualKey(c.vkCode, c.extended).toStdString(), c.description);
    }
    for (const HidNameCase& c : kHidNames)
        EXPECT_EQ(KeyNameOfHidCode(c.hidCode, false).toStdString(), c.name) << "hid " << c.hidCode;
}

} // namespace

TEST(KeyCodeTable, LookupsByVirtualKeyAndByHidCode)
{
    expectLookups();
}

TEST(KeyCodeTable, KeyboardPageCodesLeaveTheConsumerKeysOut)
{
    const struct {
        int vkCode, extended, hidCode;
    } cases[] = {
        {65, 0, 4},     // A
        {164, 0, 226},  // L ALT
        {37, 1, 80},    // LEFT ARROW
        {173, 0, 0},    // VOLUME_MUTE shares 226 with L ALT on another page
        {173, 1, 0},
        {166, 1, 0},    // BROWSER_BACK, the first consumer key
        {183, 1, 0},    // LAUNCH_APP2, the last
        {186, 0, 51},   // ;: right after them
        {16, 0, 0},     // SHIFT without side: no HID code
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyboardHidCodeOfVirtualKey(c.vkCode, c.extended), c.hidCode) << "vk " << c.vkCode;
}

TEST(KeyCodeTable, ClearedTablesAreRebuiltWithTheSameAnswers)
{
    BuildKeyTables();
    const auto main = MainKeyTable();
    ClearKeyTables();
    EXPECT_TRUE(MainKeyTable().empty());
    EXPECT_TRUE(ExtendedKeyTable().empty());
    expectLookups();
    EXPECT_EQ(MainKeyTable(), main);
}

TEST(KeyCodeTable, RowsAsBuilt)
{
    BuildKeyTables();
    ASSERT_EQ(MainKeyTable().size(), 255u);
    ASSERT_EQ(ExtendedKeyTable().size(), 267u);

    EXPECT_EQ(MainKeyTable()[200], (TKeyboardInfoTable{"VK_UNDEFINED_0C8", -1, 0, 0xE0, -1, "UNDEFINED_0C8"}));
    EXPECT_EQ(MainKeyTable()[10], (TKeyboardInfoTable{"VK_UNDEFINED_0A", 10, 0, 0xE0, -1, "Undefined"}));
    EXPECT_EQ(MainKeyTable()[44], (TKeyboardInfoTable{"VK_SNAPSHOT", 44, 0, 0xE1, 70, "PRINT SCREEN"}));
    EXPECT_EQ(MainKeyTable()[0], (TKeyboardInfoTable{"VK_NULL", 0, 0, 0xE0, -1, ""}));
    EXPECT_EQ(ExtendedKeyTable()[65], (TKeyboardInfoTable{"VK_UNDEFINED_041", -1, 0, 0xE1, -1, "UNDEFINED_041"}));
    EXPECT_EQ(ExtendedKeyTable()[38], (TKeyboardInfoTable{"VK_UP", 38, 0, 0xE1, 82, "UP ARROW"}));
    EXPECT_EQ(ExtendedKeyTable()[255], (TKeyboardInfoTable{"Power", 255, 0, 0xE1, 165, "System Power"}));
    EXPECT_EQ(ExtendedKeyTable()[266], (TKeyboardInfoTable{"Brightness-", 255, 0, 0xE1, 190, "Brightness -"}));
}

TEST(KeyCodeTable, FindKeyInfoByHidCodeFirstOrLastMatch)
{
    EXPECT_EQ(FindKeyInfoByHidCode(89, false).VKName, "VK_END");
    EXPECT_EQ(FindKeyInfoByHidCode(89, true).VKName, "VK_NUMPAD1");
    EXPECT_EQ(FindKeyInfoByHidCode(226, true).VKName, "VK_VOLUME_MUTE");
    EXPECT_EQ(FindKeyInfoByHidCode(171, false).VKName, "Next track"); // main rows hold no 171
    EXPECT_EQ(FindKeyInfoByHidCode(9999, false), (TKeyboardInfoTable{"", 0, 0, 0xE0, 0, ""}));
}

// Every key the table names can be remapped to and sent on Linux: its keyboard-page usage has a Linux
// key code, and so has the consumer usage of every browser and media row.
TEST(KeyCodeTable, EveryUsageHasALinuxKey)
{
    BuildKeyTables();
    // The keyboard's own functions are no HID keys, and "CLEAR" shares its code 156 with "WIFI_1", which
    // must never go out as another key; "Separator" carries usage 0x97 (LANG8), for which Linux has no key.
    const std::set<QString> notKeys = {"VK_DEFAULT", "VK_WIFI1", "VK_WIFI2", "VK_NKRO", "VK_CLEAR", "VK_SEPARATOR"};
    auto check = [&](const TKeyboardInfoTable& row) {
        if (row.HIDCode <= 0 || notKeys.contains(row.VKName))
            return;
        const bool consumer = row.VKName.startsWith("VK_BROWSER_") || row.VKName.startsWith("VK_VOLUME_") ||
                              row.VKName.startsWith("VK_MEDIA_") || row.VKName.startsWith("VK_LAUNCH_");
        const int key = consumer ? platform::linuxKeyOfConsumerUsage(static_cast<uint16_t>(row.HIDCode))
                                 : platform::linuxKeyOfHidUsage(static_cast<uint8_t>(row.HIDCode));
        EXPECT_NE(key, 0) << row.VKName.toStdString() << " " << row.HIDCode;
    };
    for (const TKeyboardInfoTable& row : MainKeyTable())
        check(row);
    // The indexed rows of the extended table; the rows after them are the keyboard's own codes.
    for (int i = 0; i < kVirtualKeyRows; ++i)
        check(ExtendedKeyTable()[static_cast<size_t>(i)]);
}
