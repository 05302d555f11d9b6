// The all-keys pickers: their keys and codes, picking onto the editor's record, the border feedback,
// and keys that sit over the keys their pictures draw.
#include "LogCapture.h"
#include "PointerEvents.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinImages.h"
#include "controls/uiPanel.h"
#include "pages/keymap/allKeyboardLayout.h"
#include "pages/keymap/allKeyboardLayoutFN.h"
#include "pages/keymap/allLayoutKeys.h"
#include "pages/keymap/keymapFuncKeymap.h"
#include "uiKeyCode.h"

#include <QLineEdit>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// What a picker's callback last handed back; isCancel starts true, so a value made without any
// callback reads as a cancel rather than a pick.
struct PickedKey {
    QObject* sender = nullptr;
    TKEYMAP keyMap;
    bool isCancel = true;
};

// Both pickers bound to a recorder, with a record that carries another function, as an editor binds them.
class AllKeysPickers : public ::testing::Test {
protected:
    // Every field set here is one that a pick must leave alone, so the pick test can check that
    // only type, code and name change on the returned record.
    AllKeysPickers()
    {
        handed.keyName = QStringLiteral("ESC");
        handed.hidcode = 41;
        handed.KeyLocation = 75;
        handed.keymapType = 5;
        handed.keyCode = 7;
        handed.macroId = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
        handed.comboKeyModifier = 3;
        handed.comboKey2 = 4;
        // The first argument becomes the picker's LayoutMode, which the naming test reads back as
        // 1 for the all-keys picker and 2 for the FN-layer one.
        allKeys.SETCALLBACK(1, handed, recorder());
        fnKeys.SETCALLBACK(2, handed, recorder());
    }

    // Each callback overwrites picked, so only the latest pick is kept; capturing this holds for
    // as long as the pickers live, since the fixture owns them as members.
    TKeyMapNotifyEvent recorder()
    {
        return [this](QObject* sender, TKEYMAP keyMap, bool isCancel) { picked = PickedKey{sender, keyMap, isCancel}; };
    }

    // The point (5, 5) lies inside every key, the smallest of which is 25 by 25.
    static void click(TAllKeysPicker& picker, int number)
    {
        QTest::mouseClick(picker.keyButton(number), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // keyButton gives nullptr for a number the picker does not offer, so probing every number from
    // 0 up to kAllLayoutKeyCount yields exactly the offered set.
    static std::set<int> numbersOf(const TAllKeysPicker& picker)
    {
        std::set<int> numbers;
        for (int number = 0; number < kAllLayoutKeyCount; ++number)
            if (picker.keyButton(number) != nullptr)
                numbers.insert(number);
        return numbers;
    }

    TKEYMAP handed;
    TFrameAllKeyboardLayout allKeys;
    TFrameAllKeyboardLayoutFN fnKeys;
    // Stays empty until the first callback; tests that click more than once reset it before each
    // click.
    std::optional<PickedKey> picked;
};

TEST_F(AllKeysPickers, AreFramesOfAKeyboardPictureWithTheirKeys)
{
    EXPECT_EQ(allKeys.size(), QSize(650, 280));
    EXPECT_EQ(allKeys.PanelKEYBOARDALLLAYOUT->geometry(), QRect(6, 64, 640, 182));
    EXPECT_EQ(allKeys.PanelKEYBOARDALLLAYOUT->BackgroundImage(), "keyboardlayoutall_640_180");
    EXPECT_EQ(fnKeys.size(), QSize(650, 280));
    EXPECT_EQ(fnKeys.PanelKEYBOARDALLLAYOUTFN->geometry(), QRect(10, 64, 640, 182));
    EXPECT_EQ(fnKeys.PanelKEYBOARDALLLAYOUTFN->BackgroundImage(), "keyboardlayoutall_fn_extend_640");
    // Both raster images are stored 180 high while the panel is 182, which the FN picture test
    // scales for.
    for (const char* image : {"keyboardlayoutall_640_180", "keyboardlayoutall_fn_extend_640"})
        EXPECT_EQ(TMlSkinImages::instance().image(QString::fromLatin1(image)).size(), QSize(640, 180)) << image;

    // Counting the buttons of that type as well shows the all-keys picker holds no button beyond
    // its 118 keys.
    EXPECT_EQ(numbersOf(allKeys).size(), 118u);
    EXPECT_EQ(allKeys.findChildren<TMlSkinColorButton*>().size(), 118);
    const std::set<int> fnOffered = numbersOf(fnKeys);
    EXPECT_EQ(fnOffered.size(), 50u);
    // No Esc, letters, digits, modifiers or arrows on the FN-layer picker.
    for (int number : {0, 13, 17, 26, 31, 38, 59, 74, 86, 91, 94, 97, 98, 100})
        EXPECT_EQ(fnOffered.count(number), 0u) << "K" << number;

    // Sizes the keys' shapes need.
    const std::vector<std::pair<int, QSize>> sizes = {
        {0, {25, 25}},  {29, {52, 25}},  {37, {38, 25}}, {58, {44, 25}},  {70, {58, 25}},  {74, {58, 25}},
        {85, {71, 25}}, {94, {155, 25}}, {91, {32, 25}}, {101, {50, 25}}, {57, {25, 52}},  {90, {25, 48}}};
    for (const auto& [number, size] : sizes)
        EXPECT_EQ(allKeys.keyButton(number)->size(), size) << "K" << number;

    // The key's text is empty; its cap comes from the panel's picture beneath, which the tests
    // below match key by key.
    const TMlSkinColorButton* key = allKeys.keyButton(0);
    EXPECT_EQ(key->Alpha(), 1);
    EXPECT_EQ(key->PressedColor(), 0xDA9956u); // RGB (86, 153, 218)
    EXPECT_EQ(key->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(key->Text().isEmpty());
}

TEST(AllLayoutKeys, NoTwoKeysOverlapAndEachStaysOnThePanel)
{
    const std::vector<TAllKeyPlace>& places = AllLayoutKeyPlaces();
    // The number check below makes places[n] key n, so a place can be found by key number.
    ASSERT_EQ(places.size(), 118u);
    const QRect panel(0, 0, 640, 182);
    // Each pair is checked once, with j running past i: for 118 places that is 118 × 117 / 2 =
    // 6903 intersection tests.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QRect a(places[i].left, places[i].top, places[i].width, places[i].height);
        EXPECT_EQ(places[i].number, static_cast<int>(i));
        EXPECT_TRUE(panel.contains(a)) << "K" << i;
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(a.intersects(QRect(places[j].left, places[j].top, places[j].width, places[j].height)))
                << "K" << i << " and K" << j;
    }
}

// Each key button covers the key its picture draws: the pictures name each key's place "K<number>".
TEST(AllLayoutKeys, SitOverTheKeysOfBothPictures)
{
    for (const char* image : {"keyboardlayoutall_640_180", "keyboardlayoutall_fn_extend_640"}) {
        // The SVG is read from the ":/skin/" resources under the same name the panels use for
        // their background image.
        QSvgRenderer picture(QStringLiteral(":/skin/") + QString::fromLatin1(image));
        ASSERT_TRUE(picture.isValid()) << image;
        // A view box in the panel's own 640 by 182 units lets each element's bounds be compared
        // with the key places unscaled.
        EXPECT_EQ(picture.viewBox(), QRect(0, 0, 640, 182)) << image;
        for (const TAllKeyPlace& place : AllLayoutKeyPlaces()) {
            const QString id = QStringLiteral("K%1").arg(place.number);
            // ASSERT stops at the first absent id, since the bounds check below would otherwise
            // read an element that is not there.
            ASSERT_TRUE(picture.elementExists(id)) << image << " " << place.number;
            EXPECT_EQ(picture.boundsOnElement(id), QRectF(place.left, place.top, place.width, place.height))
                << image << " K" << place.number;
        }
    }
}

// The FN-layer picture lights exactly the keys the FN-layer picker offers.
TEST(AllLayoutKeys, FnPictureLightsTheOfferedKeys)
{
    const QImage picture = TMlSkinImages::instance().image(QStringLiteral("keyboardlayoutall_fn_extend_640"));
    const std::vector<int>& offered = AllLayoutFNKeyNumbers();
    // Example: 180 / 182 ≈ 0.989, so a key with top 64 is sampled at row int(69 × 0.989) = 68 of
    // the stored image.
    const double yScale = picture.height() / 182.0; // drawn in the panel's units, stored 180 high
    for (const TAllKeyPlace& place : AllLayoutKeyPlaces()) {
        // The sample sits 5 pixels in from the key place's top-left corner, inside the place
        // rather than on its edge.
        const QPoint capCorner(place.left + 5, int((place.top + 5) * yScale));
        // A gray level above 60 on the 0 to 255 scale counts as lit; each key must be lit exactly
        // when the FN picker offers it.
        const bool lit = qGray(picture.pixel(capCorner)) > 60;
        const bool isOffered = std::find(offered.begin(), offered.end(), place.number) != offered.end();
        EXPECT_EQ(lit, isOffered) << "K" << place.number;
    }
}

// Each row: the button, then the code it returns.
struct PickRow {
    int number;
    int32_t code;
};

class AllKeysPickersPick : public AllKeysPickers, public ::testing::WithParamInterface<PickRow> {};

// Both pickers share key numbers and codes, so each row is tried on every picker that offers the
// button: K31 is absent from the FN layer and checked once, K104 on both.
TEST_P(AllKeysPickersPick, ReturnsTheKeysCodeOnTheHandedRecord)
{
    const PickRow row = GetParam();
    for (TAllKeysPicker* picker : {static_cast<TAllKeysPicker*>(&allKeys), static_cast<TAllKeysPicker*>(&fnKeys)}) {
        if (picker->keyButton(row.number) == nullptr)
            continue;
        // Reset so that the first picker's pick cannot satisfy the second picker's checks.
        picked.reset();
        click(*picker, row.number);
        ASSERT_TRUE(picked.has_value()) << "K" << row.number;
        EXPECT_EQ(picked->sender, picker);
        EXPECT_FALSE(picked->isCancel);
        // The expected record is the handed one with keymapType 1, the row's code and that code's
        // table name; the macro id and combination fields must come back unchanged.
        TKEYMAP expected = handed;
        expected.keymapType = 1;
        expected.keyCode = row.code;
        expected.keyName = KeyNameOfHidCode(row.code, false);
        EXPECT_EQ(picked->keyMap, expected) << "K" << row.number << ": only type, code and name change";
        // The picker keeps the same record, readable through KeyMap.
        EXPECT_EQ(picker->KeyMap(), expected);
    }
}

// Some codes sit on two buttons, as 95 on K31 and K54 and 96 on K86 and K55, and each of those
// buttons must return it.
INSTANTIATE_TEST_SUITE_P(Keys, AllKeysPickersPick,
                         ::testing::Values(PickRow{31, 95}, PickRow{54, 95}, PickRow{86, 96}, PickRow{55, 96},
                                           PickRow{98, 92}, PickRow{99, 90}, PickRow{100, 94}, PickRow{104, 158},
                                           PickRow{103, 155}, PickRow{117, 165}, PickRow{0, 41}, PickRow{1, 58},
                                           PickRow{94, 44}, PickRow{97, 228}, PickRow{107, 178},
                                           PickRow{112, 190}, PickRow{102, 99}));

TEST_F(AllKeysPickers, NameThePickedKeyAsTheKeyCodeTableDoes)
{
    // K104 returns 158 and K103 returns 155, as the pick rows list; both names come from the
    // key-code table.
    click(allKeys, 104);
    EXPECT_EQ(picked->keyMap.keyName, "NKRO");
    click(fnKeys, 103);
    EXPECT_EQ(picked->keyMap.keyName, "DEFAULT");
    EXPECT_EQ(allKeys.LayoutMode(), 1);
    EXPECT_EQ(fnKeys.LayoutMode(), 2);
}

TEST_F(AllKeysPickers, FrameTheKeyUnderTheMouseAndLogIt)
{
    // The capture collects log lines for its lifetime, here the whole test.
    testsupport::LogCapture log;
    for (TAllKeysPicker* picker : {static_cast<TAllKeysPicker*>(&allKeys), static_cast<TAllKeysPicker*>(&fnKeys)}) {
        TMlSkinColorButton* key = picker->keyButton(53);
        EXPECT_EQ(key->BorderSides(), (TSides{false, false, false, false})) << "no border at rest";
        pointerEnters(key);
        EXPECT_EQ(key->BorderSides(), (TSides{true, true, true, true}));
        // Hover gives border colour 0x000080 and pressing gives 0x0000FF; releasing while the
        // pointer is still over the key returns to the hover colour.
        EXPECT_EQ(key->BorderColor(), 0x000080u);
        QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(key->BorderColor(), 0x0000FFu);
        QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(key->BorderColor(), 0x000080u);
        pointerLeaves(key);
        EXPECT_EQ(key->BorderSides(), (TSides{false, false, false, false}));
    }
    // The FN-layer picker also logs the leave.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"mouse enter id: 53", "mouse enter id: 53", "mouse leave id: 53"}));
}

// The remap editor picks on these pickers: the FN-layer one for an FN-layer key in play mode.
TEST(AllKeysPickersInTheRemapEditor, PickTheTargetKey)
{
    // Only the editor is built; its two pickers are found as its children by object name.
    TFrameKeymapFuncKeymap editor;
    auto* allKeys = editor.findChild<TFrameAllKeyboardLayout*>(QStringLiteral("FrameAllKeyboardLayout1"));
    auto* fnKeys = editor.findChild<TFrameAllKeyboardLayoutFN*>(QStringLiteral("TFrameAllKeyboardLayoutFN1"));
    ASSERT_NE(allKeys, nullptr);
    ASSERT_NE(fnKeys, nullptr);
    TKEYMAP f1;
    f1.hidcode = 58;
    f1.KeyLocation = 76;
    f1.keymapType = 1;

    // Mode 0 with layout type 2 shows the FN-layer picker and hides the other; mode 1 with the
    // same layout type swaps them.
    editor.SETCALLBACK(0, 2, f1, {});
    EXPECT_FALSE(fnKeys->isHidden());
    EXPECT_TRUE(allKeys->isHidden());
    // A click on the picker reaches the editor: K104 gives code 158, shown as NKRO in the name
    // field.
    QTest::mouseClick(fnKeys->keyButton(104), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor.EditKeyMap().keyCode, 158);
    EXPECT_EQ(editor.EDKEYNAME->text(), "NKRO");

    editor.SETCALLBACK(1, 2, f1, {});
    EXPECT_TRUE(fnKeys->isHidden());
    EXPECT_FALSE(allKeys->isHidden());
    QTest::mouseClick(allKeys->keyButton(31), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor.EditKeyMap().keyCode, 95);
}

} // namespace
