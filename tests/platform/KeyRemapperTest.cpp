// The key map applied to key events: what goes out, what is reported, and that a held key keeps what
// its press did.

#include "hidUsageKeys.h"
#include "keyRemapper.h"

#include "InputEventWords.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::inputEventWords;
using testsupport::keyWords;

namespace {

// The device number used unless a test passes another; values 1, 2 and 0 are press, repeat and
// release.
constexpr int kDevice = 1;

class KeyRemapperTest : public ::testing::Test {
protected:
    // Feeds one key event through the remapper and returns what it produced, as words, so each
    // call shows exactly what was sent for that one event.
    std::vector<std::string> key(std::uint16_t code, std::int32_t value, int device = kDevice)
    {
        std::vector<input_event> out;
        remapper.handle(device, inputEvent(EV_KEY, code, value), out);
        return inputEventWords(out);
    }
    // Collects the non-zero usages of the reported-key slots in slot order; every filled slot must
    // be of the report kind.
    std::vector<std::uint8_t> reported() const
    {
        std::vector<std::uint8_t> hidcodes;
        for (const KeymapEntry& slot : remapper.reportedKeys().slots) {
            if (slot.hidcode != 0) {
                EXPECT_EQ(slot.kind, kKindReport);
                hidcodes.push_back(slot.hidcode);
            }
        }
        return hidcodes;
    }

    KeyRemapper remapper;
};

TEST_F(KeyRemapperTest, EachKindOfEntry)
{
    // Only the first entry for a usage counts; disabled, reported and unmappable targets send
    // nothing, an unknown kind passes the key through, and G, absent from the map, is sent as it
    // is.
    const KeymapEntry map[] = {
        {0x04, kKindRemap, 0x05},   // A -> B
        {0x04, kKindDisable, 0},    // a second entry of A does not count
        {0x06, kKindDisable, 0},    // C dead
        {0x07, kKindReport, 0},     // D reported
        {0x08, kKindRemap, 0x97},   // E -> a usage without a Linux key: dead
        {0x09, 7, 0},               // F with a kind the driver does not know: unchanged
    };
    remapper.setKeymap(map);
    constexpr int kNothing = 0;
    struct Case {
        std::uint16_t code;
        int sent; // the key sent for it
    };
    const Case cases[] = {{KEY_A, KEY_B}, {KEY_C, kNothing}, {KEY_D, kNothing},
                          {KEY_E, kNothing}, {KEY_F, KEY_F}, {KEY_G, KEY_G}};
    for (const Case& c : cases) {
        // Press, repeat and release are each checked, so a remap holds from press to release.
        for (const int value : {1, 2, 0}) {
            const auto expected = c.sent == kNothing ? std::vector<std::string>{} : keyWords({{c.sent, value}});
            EXPECT_EQ(key(c.code, value), expected) << c.code << " value " << value;
        }
    }
    // After every release, no key is still counted as held.
    EXPECT_FALSE(remapper.holdsKeys());
}

TEST_F(KeyRemapperTest, ReportedKeysAreTheFirstSixDownInPressOrder)
{
    std::vector<KeymapEntry> map;
    for (std::uint8_t usage = 0x04; usage <= 0x0B; ++usage) // A to H
        map.push_back({usage, kKindReport, 0});
    remapper.setKeymap(map);
    // Seven reported keys are pressed; the slots keep the first six in press order, C first.
    for (std::uint16_t code : {KEY_C, KEY_A, KEY_B, KEY_D, KEY_E, KEY_F, KEY_G})
        key(code, 1);
    EXPECT_EQ(reported(), (std::vector<std::uint8_t>{0x06, 0x04, 0x05, 0x07, 0x08, 0x09}));
    // Releasing A frees its slot; the others close up and G, still down, fills the sixth place.
    key(KEY_A, 0);
    EXPECT_EQ(reported(), (std::vector<std::uint8_t>{0x06, 0x05, 0x07, 0x08, 0x09, 0x0A}))
        << "the seventh key takes the free slot";
    // The same key on a second device is one key.
    key(KEY_C, 1, 2);
    // C is also down on device 2, so releasing it on device 1 leaves it reported exactly once, but
    // no longer in the first slot, which B now takes.
    key(KEY_C, 0, kDevice);
    const auto keys = reported();
    EXPECT_EQ(keys.front(), 0x05);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x06), 1);
}

TEST_F(KeyRemapperTest, ArrowKeysTakeTheKeypadEntriesOfTheKeyboardPictures)
{
    // Up and left have only the entries 0x60 and 0x5C, which they take; down has its own usage
    // 0x51 as well as 0x5A, and its own entry wins, so it goes to B and is not disabled.
    const KeymapEntry map[] = {{0x60, kKindRemap, 0x04}, {0x5C, kKindReport, 0}, {0x51, kKindRemap, 0x05},
                               {0x5A, kKindDisable, 0}};
    remapper.setKeymap(map);
    EXPECT_EQ(key(KEY_UP, 1), keyWords({{KEY_A, 1}}));
    EXPECT_EQ(key(KEY_LEFT, 1), std::vector<std::string>{});
    EXPECT_EQ(reported(), std::vector<std::uint8_t>{0x5C});
    EXPECT_EQ(key(KEY_DOWN, 1), keyWords({{KEY_B, 1}})) << "an entry of the arrow's own usage comes first";
    EXPECT_EQ(key(KEY_UP, 0), keyWords({{KEY_A, 0}}));
    // KP8 uses the same 0x60 entry as the up arrow, so lending it to the arrow leaves the keypad
    // key unchanged.
    EXPECT_EQ(key(KEY_KP8, 1), keyWords({{KEY_A, 1}})) << "the keypad key keeps its entry";
}

TEST_F(KeyRemapperTest, AHeldKeyKeepsWhatItsPressDid)
{
    const KeymapEntry toB[] = {{0x04, kKindRemap, 0x05}};
    const KeymapEntry reportA[] = {{0x04, kKindReport, 0}};
    remapper.setKeymap(toB);
    key(KEY_A, 1);
    // The map changes while A is down; its release still sends B's release because the press was
    // remapped.
    remapper.setKeymap(reportA);
    EXPECT_EQ(key(KEY_A, 0), keyWords({{KEY_B, 0}}));
    key(KEY_A, 1);
    // A, pressed under the report map, stays reported after the switch back until it is released;
    // that release sends nothing and clears the slot.
    remapper.setKeymap(toB);
    EXPECT_EQ(reported(), std::vector<std::uint8_t>{0x04});
    EXPECT_EQ(key(KEY_A, 0), std::vector<std::string>{});
    EXPECT_TRUE(reported().empty());
    // Keys whose press was never seen (down before the grab) send nothing.
    EXPECT_EQ(key(KEY_Z, 2), std::vector<std::string>{});
    EXPECT_EQ(key(KEY_Z, 0), std::vector<std::string>{});
}

TEST_F(KeyRemapperTest, TwoHeldKeysSendingOneKeyReleaseItWithTheLast)
{
    const KeymapEntry map[] = {{0x04, kKindRemap, 0x05}}; // A -> B, and B itself
    remapper.setKeymap(map);
    // B is held both through A and directly; only the first press sends it, and only the release
    // of the last holder sends B up.
    EXPECT_EQ(key(KEY_A, 1), keyWords({{KEY_B, 1}}));
    EXPECT_EQ(key(KEY_B, 1), std::vector<std::string>{});
    EXPECT_EQ(key(KEY_A, 0), std::vector<std::string>{});
    EXPECT_EQ(key(KEY_B, 0), keyWords({{KEY_B, 0}}));
}

TEST_F(KeyRemapperTest, ReleasingADeviceOrKeysItNoLongerHolds)
{
    const KeymapEntry map[] = {{0x04, kKindRemap, 0x05}, {0x07, kKindReport, 0}};
    remapper.setKeymap(map);
    key(KEY_A, 1);
    key(KEY_D, 1);
    key(KEY_X, 1);
    key(KEY_Y, 1, 2);

    std::vector<input_event> out;
    KeyState stillDown;
    stillDown.set(KEY_X);
    // Device 1's keys are let go except those set in stillDown: A's output B is released and D's
    // report slot cleared, while X stays down.
    remapper.releaseKeys(kDevice, &stillDown, out);
    EXPECT_EQ(inputEventWords(out), keyWords({{KEY_B, 0}}));
    EXPECT_TRUE(reported().empty());

    out.clear();
    // With no still-down set, every remaining key of device 1 is released, here X.
    remapper.releaseKeys(kDevice, nullptr, out);
    EXPECT_EQ(inputEventWords(out), keyWords({{KEY_X, 0}}));

    out.clear();
    // releaseAll also releases the other devices' keys, so Y goes up and nothing is left held.
    remapper.releaseAll(out);
    EXPECT_EQ(inputEventWords(out), keyWords({{KEY_Y, 0}}));
    EXPECT_FALSE(remapper.holdsKeys());
}

TEST_F(KeyRemapperTest, AKeyRemappedToOneOfTheKeyboardsOwnFunctionsSendsNothing)
{
    // 155 to 190 are the keyboard's own functions (156 WIFI_1, not the Clear key of usage 0x9C).
    for (int code = 155; code <= 190; ++code) {
        // No usage from 155 to 190 has a Linux key, so a remap onto one neither presses nor
        // releases anything.
        EXPECT_EQ(linuxKeyOfHidUsage(static_cast<std::uint8_t>(code)), 0) << code;
        const KeymapEntry map[] = {{0x04, kKindRemap, static_cast<std::uint8_t>(code)}};
        remapper.setKeymap(map);
        EXPECT_TRUE(key(KEY_A, 1).empty()) << code;
        EXPECT_TRUE(key(KEY_A, 0).empty()) << code;
    }
}

TEST(HidUsageKeys, KeyboardAndConsumerUsages)
{
    EXPECT_EQ(linuxKeyOfHidUsage(0x04), KEY_A);
    EXPECT_EQ(linuxKeyOfHidUsage(0x27), KEY_0);
    EXPECT_EQ(linuxKeyOfHidUsage(0x39), KEY_CAPSLOCK);
    EXPECT_EQ(linuxKeyOfHidUsage(0x52), KEY_UP);
    EXPECT_EQ(linuxKeyOfHidUsage(0xE7), KEY_RIGHTMETA);
    EXPECT_EQ(linuxKeyOfHidUsage(0x00), 0);
    EXPECT_EQ(linuxKeyOfHidUsage(0xE8), 0);
    EXPECT_EQ(hidUsageOfLinuxKey(KEY_BACKSLASH), 0x31) << "the lower of 0x31 and 0x32";
    EXPECT_EQ(hidUsageOfLinuxKey(KEY_PLAYPAUSE), 0);
    // For each usage that has a Linux key, mapping that key back to a usage and forward again
    // gives the same key, so the reverse lookup never lands on another key's usage.
    for (int usage = 1; usage <= 0xFF; ++usage) {
        if (const int key = linuxKeyOfHidUsage(static_cast<std::uint8_t>(usage))) {
            EXPECT_EQ(linuxKeyOfHidUsage(hidUsageOfLinuxKey(key)), key) << usage;
        }
    }
    EXPECT_EQ(linuxKeyOfConsumerUsage(0xE9), KEY_VOLUMEUP);
    EXPECT_EQ(linuxKeyOfConsumerUsage(0x224), KEY_BACK);
    EXPECT_EQ(linuxKeyOfConsumerUsage(0x01), 0);
    // Bits 1 and 6 map to these modifiers; bit 8 lies outside the byte and gives 0.
    EXPECT_EQ(linuxKeyOfModifierBit(1), KEY_LEFTSHIFT);
    EXPECT_EQ(linuxKeyOfModifierBit(6), KEY_RIGHTALT);
    EXPECT_EQ(linuxKeyOfModifierBit(8), 0);
}

TEST(KeyboardEventNodes, UdevPropertiesAndUsbIds)
{
    using Properties = std::map<std::string, std::string>;
    // Key capability alone is enough, a mouse or joystick mark excludes the node, a value of "0"
    // counts as not set, and empty properties are refused.
    EXPECT_TRUE(isKeyboardEventNode(Properties{{"ID_INPUT", "1"}, {"ID_INPUT_KEYBOARD", "1"}, {"ID_INPUT_KEY", "1"}}));
    EXPECT_TRUE(isKeyboardEventNode(Properties{{"ID_INPUT_KEY", "1"}})) << "the consumer-key interface";
    EXPECT_FALSE(isKeyboardEventNode(Properties{{"ID_INPUT_KEY", "1"}, {"ID_INPUT_MOUSE", "1"}}));
    EXPECT_FALSE(isKeyboardEventNode(Properties{{"ID_INPUT_KEYBOARD", "1"}, {"ID_INPUT_JOYSTICK", "1"}}));
    EXPECT_FALSE(isKeyboardEventNode(Properties{{"ID_INPUT_KEYBOARD", "0"}}));
    EXPECT_FALSE(isKeyboardEventNode(Properties{}));

    // IDs are parsed as hexadecimal; a missing attribute, trailing junk, a value over 16 bits or
    // an empty string gives no ID.
    const auto id = usbIdOfAttributes("0483", "5b12");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->vendorId, 0x0483);
    EXPECT_EQ(id->productId, 0x5B12);
    EXPECT_FALSE(usbIdOfAttributes("0483", nullptr));
    EXPECT_FALSE(usbIdOfAttributes("0483", "5b12x"));
    EXPECT_FALSE(usbIdOfAttributes("10000", "5b12"));
    EXPECT_FALSE(usbIdOfAttributes("", "5b12"));
}

} // namespace
