// The combination editor's rules: picking keys one after another, the text the combination shows and
// the order its keys are stored in.
#include "ComboTestKeys.h"
#include "pages/keymap/comboKeyRules.h"
#include "uiKeyCode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace {

using namespace combo_test_keys;

// Key names as the key-code table gives them, with the same false flag the picker tests pass.
QString name(int32_t code)
{
    return KeyNameOfHidCode(code, false);
}

// Each row: the keys picked in turn on an empty combination, then what it holds, shows and stores.
struct ComboRow {
    const char* what;
    std::vector<int32_t> picks;
    // The combination as held, with its keys in pick order.
    TComboKeys built;
    QString text;
    // The slots as packed for the record, modifiers first.
    TComboSlots stored;
};

class ComboKeyRules : public ::testing::TestWithParam<ComboRow> {};

// Each pick returns a new combination from the old one, so the row's picks are folded in starting
// from an empty combination.
TEST_P(ComboKeyRules, PickShowAndPack)
{
    const ComboRow& row = GetParam();
    TComboKeys combo;
    for (const int32_t code : row.picks)
        combo = PickComboKey(combo, code);
    EXPECT_EQ(combo.modifier, row.built.modifier);
    EXPECT_EQ(combo.keys, row.built.keys);
    // The text is built from the keys alone and leaves modifiers out.
    EXPECT_EQ(ComboKeysText(combo.keys), row.text);
    EXPECT_EQ(PackComboKeys(combo.keys), row.stored);
}

// Traced on the last row: A, Left Shift, F1, Right Alt keeps that order with the Shift and Alt
// bits set, the text shows A+F1, and packing moves Left Shift and Right Alt ahead of A and F1.
INSTANTIATE_TEST_SUITE_P(
    Picks, ComboKeyRules,
    ::testing::Values(
        ComboRow{"one key", {kA}, {0, {kA, 0, 0, 0}}, name(kA), {kA, 0, 0, 0}},
        ComboRow{"two keys", {kA, kB}, {0, {kA, kB, 0, 0}}, name(kA) + "+" + name(kB), {kA, kB, 0, 0}},
        ComboRow{"Ctrl then A shows a leading plus", {kLeftCtrl, kA}, {cmCtrl, {kLeftCtrl, kA, 0, 0}},
                 "+" + name(kA), {kLeftCtrl, kA, 0, 0}},
        ComboRow{"A then Ctrl stores Ctrl first", {kA, kLeftCtrl}, {cmCtrl, {kA, kLeftCtrl, 0, 0}}, name(kA),
                 {kLeftCtrl, kA, 0, 0}},
        ComboRow{"three modifier kinds", {kLeftCtrl, kLeftShift, kLeftAlt},
                 {cmCtrl | cmShift | cmAlt, {kLeftCtrl, kLeftShift, kLeftAlt, 0}}, "",
                 {kLeftCtrl, kLeftShift, kLeftAlt, 0}},
        ComboRow{"a fourth kind restarts with it", {kLeftCtrl, kLeftShift, kLeftAlt, kLeftWin},
                 {cmGui, {kLeftWin, 0, 0, 0}}, "", {kLeftWin, 0, 0, 0}},
        ComboRow{"right-hand keys share the bits", {kRightCtrl, kRightShift, kRightAlt, kRightWin},
                 {cmGui, {kRightWin, 0, 0, 0}}, "", {kRightWin, 0, 0, 0}},
        ComboRow{"both Ctrls and both Shifts fill four slots", {kLeftCtrl, kRightCtrl, kLeftShift, kRightShift},
                 {cmCtrl | cmShift, {kLeftCtrl, kRightCtrl, kLeftShift, kRightShift}}, "",
                 {kLeftCtrl, kRightCtrl, kLeftShift, kRightShift}},
        ComboRow{"a fifth pick restarts with it", {kLeftCtrl, kRightCtrl, kLeftShift, kRightShift, kA},
                 {0, {kA, 0, 0, 0}}, name(kA), {kA, 0, 0, 0}},
        ComboRow{"a fifth modifier restarts with its bit alone",
                 {kLeftCtrl, kRightCtrl, kLeftShift, kRightShift, kLeftAlt}, {cmAlt, {kLeftAlt, 0, 0, 0}}, "",
                 {kLeftAlt, 0, 0, 0}},
        ComboRow{"a repeated key restarts", {kLeftCtrl, kA, kB, kA}, {0, {kA, 0, 0, 0}}, name(kA),
                 {kA, 0, 0, 0}},
        ComboRow{"a repeated modifier restarts with its bit alone", {kLeftCtrl, kA, kLeftCtrl},
                 {cmCtrl, {kLeftCtrl, 0, 0, 0}}, "", {kLeftCtrl, 0, 0, 0}},
        ComboRow{"modifiers between keys go first when stored", {kA, kLeftShift, kF1, kRightAlt},
                 {cmShift | cmAlt, {kA, kLeftShift, kF1, kRightAlt}}, name(kA) + "+" + name(kF1),
                 {kLeftShift, kRightAlt, kA, kF1}}),
    [](const ::testing::TestParamInfo<ComboRow>& info) {
        // Test names take only letters, digits and underscores, so every other character of the
        // row's description becomes an underscore.
        std::string id;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            id += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return id;
    });

TEST(ComboKeyRules, ModifierBitsAndCount)
{
    // Modifier codes span 224 to 231; 223 and 232 lie just outside.
    EXPECT_FALSE(ISMODIFIER(223));
    EXPECT_TRUE(ISMODIFIER(224));
    EXPECT_TRUE(ISMODIFIER(231));
    EXPECT_FALSE(ISMODIFIER(232));
    // MODIFIERBIT ORs the code's bit into its first argument: Ctrl 1, Shift 2, Alt 4, Win 8 for
    // either hand, while a non-modifier such as A leaves 3 as it was.
    EXPECT_EQ(MODIFIERBIT(0, kLeftCtrl), 1);
    EXPECT_EQ(MODIFIERBIT(0, kRightShift), 2);
    EXPECT_EQ(MODIFIERBIT(1, kLeftAlt), 5);
    EXPECT_EQ(MODIFIERBIT(4, kRightWin), 12);
    EXPECT_EQ(MODIFIERBIT(3, kA), 3);
    EXPECT_EQ(MODIFIERCOUNT(0), 0);
    EXPECT_EQ(MODIFIERCOUNT(1 | 4 | 8), 3);
    EXPECT_EQ(MODIFIERCOUNT(15), 4);
    // Bit 16 lies outside the four, so 16 | 2 counts as one.
    EXPECT_EQ(MODIFIERCOUNT(16 | 2), 1) << "only the four modifier bits count";
}

TEST(ComboKeyRules, KeyMapCarriesTheCombination)
{
    TKEYMAP keyMap;
    keyMap.comboKeyCode = 9;
    keyMap.comboKeyIndex = 3;
    // The slots are written as given, without packing, so A stays second.
    const TComboKeys combo{cmCtrl | cmAlt, {kLeftCtrl, kA, kRightAlt, 0}};
    SetComboKeys(keyMap, combo);
    EXPECT_EQ(keyMap.comboKeyModifier, 5);
    EXPECT_EQ(keyMap.comboKey1, kLeftCtrl);
    EXPECT_EQ(keyMap.comboKey2, kA);
    EXPECT_EQ(keyMap.comboKey3, kRightAlt);
    EXPECT_EQ(keyMap.comboKey4, 0);
    // SetComboKeys leaves comboKeyCode and comboKeyIndex alone.
    EXPECT_EQ(keyMap.comboKeyCode, 9);
    EXPECT_EQ(keyMap.comboKeyIndex, 3);
    EXPECT_EQ(ComboKeysOf(keyMap), combo);
}

} // namespace
