// The keyboard pictures: the position table, picking keys on both layers, the key under the pointer and
// the badges of changed keys.
#include "PointerEvents.h"
#include "pictures/TavKeyboardDefaultLayout.h"
#include "pictures/TavKeyboardFNLayout.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinImages.h"
#include "pictures/uKeyPositions.h"
#include "uiKeyCode.h"
#include "controls/uiPanel.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Passed as the first argument to the FN picture's SETCALLBACK. The tests show that kPlayMode
// leaves the FN panel enabled, while kNormalMode disables it and silences its keys.
constexpr int kPlayMode = 0;
constexpr int kNormalMode = 1;

// ---- the position table ----

struct TableRow {
    int keyLocation;
    int32_t hidcode;
};

class KeyPositionTable : public ::testing::TestWithParam<TableRow> {};

// HidCodeOfKeyLocation maps a key position to its HID code. Positions without a key, such as 42,
// 88 and 149, give 0, and so do positions outside the table, such as -1 and 150.
TEST_P(KeyPositionTable, GivesTheKeysCode)
{
    EXPECT_EQ(HidCodeOfKeyLocation(GetParam().keyLocation), GetParam().hidcode);
}

INSTANTIATE_TEST_SUITE_P(Positions, KeyPositionTable,
                         ::testing::Values(TableRow{0, 41}, TableRow{13, 42}, TableRow{14, 70}, TableRow{42, 0},
                                           TableRow{43, 40}, TableRow{58, 96}, TableRow{65, 44},
                                           TableRow{68, 154}, TableRow{71, 92}, TableRow{74, 94},
                                           TableRow{75, 53}, TableRow{76, 58}, TableRow{87, 69},
                                           TableRow{88, 0}, TableRow{89, 73}, TableRow{91, 156},
                                           TableRow{92, 157}, TableRow{104, 75}, TableRow{108, 155},
                                           TableRow{119, 78}, TableRow{126, 158}, TableRow{149, 0},
                                           TableRow{-1, 0}, TableRow{150, 0}));

// Every default-layer button position must be unique and carry a non-zero code, and there must be
// 67 of them. The listed positions have no button. Some, like 68 with code 154, still have a code
// in the table.
TEST(KeyPositions, EveryButtonOfTheDefaultLayerCarriesACode)
{
    std::set<int> withButton;
    for (const TKeyButtonPlace& place : KeyButtonPlaces()) {
        EXPECT_TRUE(withButton.insert(place.position).second) << "K" << place.position << " twice";
        EXPECT_NE(HidCodeOfKeyLocation(place.position), 0) << "K" << place.position;
    }
    EXPECT_EQ(withButton.size(), 67u);
    for (int position : {42, 57, 63, 64, 66, 67, 68, 72})
        EXPECT_EQ(withButton.count(position), 0u) << "K" << position;
}

// ---- the pictures ----

struct PickedKey {
    QObject* sender = nullptr;
    TKEYMAP keyMap;
    // Defaults to true, so a click that did report must show up as false here.
    bool isCancel = true;
};

struct ShownKey {
    QObject* sender = nullptr;
    // All -1 by default. That keeps a reported zero, as on pointer leave, apart from "never
    // reported".
    int hidcode = -1, keyLocation = -1, left = -1, top = -1, width = -1, height = -1;
    bool show = false;
};

// Both pictures bound to recorders, as the key-mapping page binds them.
class KeyboardPictures : public ::testing::Test {
protected:
    // The handed record carries a keymapType and macroId that the pick tests expect back
    // unchanged. The FN picture starts in play mode.
    KeyboardPictures()
    {
        handed.keymapType = 5;
        handed.macroId = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
        defaultLayout.SETCALLBACK(handed, pickRecorder(), showRecorder());
        fnLayout.SETCALLBACK(kPlayMode, handed, pickRecorder(), showRecorder());
    }

    TKeyMapNotifyEvent pickRecorder()
    {
        // Each call replaces the previous value, so a test sees only the latest report. An empty
        // optional means nothing was reported.
        return [this](QObject* sender, TKEYMAP keyMap, bool isCancel) { picked = PickedKey{sender, keyMap, isCancel}; };
    }
    TKeyMapFuncShowNotifyEvent showRecorder()
    {
        return [this](QObject* sender, int hidcode, int keyLocation, int left, int top, int width, int height,
                      bool show) { shown = ShownKey{sender, hidcode, keyLocation, left, top, width, height, show}; };
    }

    static void click(TKeyboardPicture& picture, int position)
    {
        // (10, 10) lies inside every button, the smallest of which is 48 pixels high.
        QTest::mouseClick(picture.keyButton(position), Qt::LeftButton, {}, QPoint(10, 10));
    }

    // The visible badges of a picture, by the name of their key.
    static std::set<QString> markedKeys(const TKeyboardPicture& picture)
    {
        std::set<QString> keys;
        for (const TuiPanel* badge : picture.FlagList())
            if (badge != nullptr && !badge->isHidden())
                keys.insert(badge->objectName().mid(4));
        return keys;
    }
    static int badgeCount(const TKeyboardPicture& picture)
    {
        // Unlike markedKeys, this counts hidden badges too, by object name. That lets a test catch
        // a badge made twice.
        return static_cast<int>(picture.findChildren<TuiPanel*>(QRegularExpression(QStringLiteral("^Flag"))).size());
    }

    TKEYMAP handed;
    TTavKeyboardDefaultLayout defaultLayout;
    TTavKeyboardFNLayout fnLayout;
    std::optional<PickedKey> picked;
    std::optional<ShownKey> shown;
};

TEST_F(KeyboardPictures, AreFramesOfTheKeyboardImageWithTheirKeyButtons)
{
    // Both pictures share the same frame size, button count and button geometry. Position 42 has
    // no button, matching its code 0 in the position table.
    for (TKeyboardPicture* picture : {static_cast<TKeyboardPicture*>(&defaultLayout),
                                      static_cast<TKeyboardPicture*>(&fnLayout)}) {
        EXPECT_EQ(picture->size(), QSize(806, 250));
        EXPECT_EQ(picture->findChildren<TMlSkinColorButton*>().size(), 67);
        const TMlSkinColorButton* backspace = picture->keyButton(13);
        ASSERT_NE(backspace, nullptr);
        EXPECT_EQ(backspace->geometry(), QRect(657, 0, 97, 48));
        EXPECT_EQ(picture->keyButton(65)->geometry(), QRect(189, 201, 314, 48));
        EXPECT_EQ(picture->keyButton(42), nullptr);
        EXPECT_EQ(backspace->Alpha(), 0);
        EXPECT_EQ(backspace->PressedColor(), 0x3854FFu);
        EXPECT_EQ(backspace->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(defaultLayout.PanelKEYBOARDALLLAYOUT->geometry(), defaultLayout.rect());
    EXPECT_EQ(defaultLayout.PanelKEYBOARDALLLAYOUT->BackgroundImage(), "default-keyboard-layout");
    EXPECT_EQ(fnLayout.PanelKEYBOARDFNLAYOUT->BackgroundImage(), "fn-layout");
    for (const char* image : {"default-keyboard-layout", "fn-layout"})
        EXPECT_EQ(TMlSkinImages::instance().image(QString::fromLatin1(image)).size(), QSize(806, 250)) << image;
    EXPECT_EQ(TMlSkinImages::instance().image(QStringLiteral("arrow_down_a")).size(), QSize(9, 7));
}

// Each row: the layer (true = FN), the key button, then the reported code and KeyLocation.
struct PickRow {
    bool fnLayer;
    int position;
    int32_t hidcode;
    int keyLocation;
};

class KeyboardPicturesPick : public KeyboardPictures, public ::testing::WithParamInterface<PickRow> {};

TEST_P(KeyboardPicturesPick, ReportsTheKeyOnTheHandedRecord)
{
    const PickRow row = GetParam();
    // The static_cast is needed so both arms of the conditional have the same type,
    // TKeyboardPicture&.
    TKeyboardPicture& picture = row.fnLayer ? static_cast<TKeyboardPicture&>(fnLayout) : defaultLayout;
    click(picture, row.position);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->sender, &picture);
    EXPECT_FALSE(picked->isCancel);
    EXPECT_EQ(picked->keyMap.hidcode, row.hidcode);
    EXPECT_EQ(picked->keyMap.KeyLocation, row.keyLocation);
    EXPECT_EQ(picked->keyMap.keyName, KeyNameOfHidCode(row.hidcode, false));
    // keyName comes from KeyNameOfHidCode and is empty exactly when the code is 0.
    EXPECT_EQ(picked->keyMap.keyName.isEmpty(), row.hidcode == 0);
    // The rest of the record is the one SETCALLBACK handed in.
    EXPECT_EQ(picked->keyMap.keymapType, handed.keymapType);
    EXPECT_EQ(picked->keyMap.macroId, handed.macroId);
    EXPECT_EQ(picture.KeyMap(), picked->keyMap);
}

// On the FN layer the button position differs from the reported KeyLocation. FN button 0 reports
// KeyLocation 75, whose code in the position table is 53. FN button 1 reports 76, whose code is
// 58.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardPicturesPick,
                         ::testing::Values(PickRow{false, 0, 41, 0}, PickRow{false, 58, 96, 58},
                                           PickRow{false, 74, 94, 74}, PickRow{true, 0, 53, 75},
                                           PickRow{true, 1, 58, 76},
                                           PickRow{true, 16, 156, 91}, PickRow{true, 51, 158, 126}));

// Every FN key without a code of its own would land on the one entry of code 0.
TEST_F(KeyboardPictures, FnKeysWithoutACodeCannotBePicked)
{
    // FN button 13 is disabled, so the click reaches no handler, while button 16, which has code
    // 156, stays enabled.
    click(fnLayout, 13);
    EXPECT_FALSE(picked.has_value());
    EXPECT_FALSE(fnLayout.keyButton(13)->isEnabled());
    EXPECT_TRUE(fnLayout.keyButton(16)->isEnabled());
}

TEST_F(KeyboardPictures, ReportsTheKeyUnderThePointerWithItsPlace)
{
    TMlSkinColorButton* backspace = defaultLayout.keyButton(13);
    pointerEnters(backspace);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->sender, backspace);
    EXPECT_EQ(shown->hidcode, 42);
    EXPECT_EQ(shown->keyLocation, 13);
    // Left is the button's horizontal centre: 657 + 97 / 2 = 657 + 48 = 705, using integer
    // division. Top, width and height are the button's own.
    EXPECT_EQ(shown->left, 657 + 97 / 2);
    EXPECT_EQ(shown->top, 0);
    EXPECT_EQ(shown->width, 97);
    EXPECT_EQ(shown->height, 48);
    EXPECT_TRUE(shown->show);
    EXPECT_EQ(backspace->BorderSides(), (TSides{true, true, true, true}));
    EXPECT_EQ(backspace->BorderColor(), 0x000080u);

    // While pressed the border turns from 0x000080 to 0x0000FF, and it returns to 0x000080 on
    // release while the pointer is still over the key.
    QTest::mousePress(backspace, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(backspace->BorderColor(), 0x0000FFu);
    QTest::mouseRelease(backspace, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(backspace->BorderColor(), 0x000080u);

    // On leave the code and KeyLocation are kept, but the place is reported as zeros with show
    // false, and the border goes away.
    pointerLeaves(backspace);
    EXPECT_EQ(shown->hidcode, 42);
    EXPECT_EQ(shown->keyLocation, 13);
    EXPECT_EQ(shown->left + shown->top + shown->width + shown->height, 0);
    EXPECT_FALSE(shown->show);
    EXPECT_EQ(backspace->BorderSides(), (TSides{false, false, false, false}));

    // The FN picture reports the key's place with its FN-layer code and KeyLocation.
    TMlSkinColorButton* pageDown = fnLayout.keyButton(44);
    // FN button 44 reports KeyLocation 119, whose table code is 78. Its left is the button's x of
    // 758 plus half its width.
    pointerEnters(pageDown);
    EXPECT_EQ(shown->sender, pageDown);
    EXPECT_EQ(shown->hidcode, 78);
    EXPECT_EQ(shown->keyLocation, 119);
    EXPECT_EQ(shown->left, 758 + 24);
    EXPECT_EQ(shown->top, 101);
}

TEST_F(KeyboardPictures, FnKeysAnswerOnlyInPlayMode)
{
    // Rebinding in normal mode disables the FN panel, so neither click nor hover reports anything
    // and no border appears. Rebinding in play mode restores picking.
    fnLayout.SETCALLBACK(kNormalMode, handed, pickRecorder(), showRecorder());
    EXPECT_FALSE(fnLayout.PanelKEYBOARDFNLAYOUT->isEnabled());
    click(fnLayout, 1);
    pointerEnters(fnLayout.keyButton(1));
    EXPECT_FALSE(picked.has_value());
    EXPECT_FALSE(shown.has_value());
    EXPECT_EQ(fnLayout.keyButton(1)->BorderSides(), (TSides{false, false, false, false}));

    fnLayout.SETCALLBACK(kPlayMode, handed, pickRecorder(), showRecorder());
    click(fnLayout, 1);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->keyMap.KeyLocation, 76);
}

// Builds a record with only the code, type and target key set, leaving every other field at its
// default.
TKEYMAP keyMapOf(int32_t hidcode, int32_t type, int32_t keyCode = 0)
{
    TKEYMAP keyMap;
    keyMap.hidcode = hidcode;
    keyMap.keymapType = type;
    keyMap.keyCode = keyCode;
    return keyMap;
}

TEST_F(KeyboardPictures, MarkChangedKeysAndClearTheMarkWhenTheKeyIsBackToDefault)
{
    const TKEYMAP escapeToA = keyMapOf(41, 1, 4);
    defaultLayout.UpdateSettingFlag({escapeToA});
    EXPECT_EQ(markedKeys(defaultLayout), (std::set<QString>{"K0"}));
    const TuiPanel* badge = defaultLayout.findChild<TuiPanel*>(QStringLiteral("FlagK0"));
    ASSERT_NE(badge, nullptr);
    // The badge is 9 by 7, the size of the arrow_down_a image. It sits at x 48 − 12 and y 48 − 10
    // inside the picture.
    EXPECT_EQ(badge->geometry(), QRect(48 - 12, 48 - 10, 9, 7));
    EXPECT_EQ(badge->BackgroundImage(), "arrow_down_a");

    // An empty set hides every badge. Setting the same map twice reuses the existing badge rather
    // than adding one.
    defaultLayout.UpdateSettingFlag({});
    EXPECT_TRUE(markedKeys(defaultLayout).empty());
    defaultLayout.UpdateSettingFlag({escapeToA});
    defaultLayout.UpdateSettingFlag({escapeToA});
    EXPECT_EQ(badgeCount(defaultLayout), 1) << "each badge is made once";

    // A disabled key (type 0) is a change; a type-1 map without a target key is not.
    defaultLayout.UpdateSettingFlag({keyMapOf(41, 1, 0), keyMapOf(30, 0)});
    EXPECT_EQ(markedKeys(defaultLayout), (std::set<QString>{"K1"}));
}

TEST_F(KeyboardPictures, MarkFnKeysOnTheirOwnLayerInPlayModeOnly)
{
    // Code 58 belongs to FN button 1 (KeyLocation 76) and to no default-layer key, so only the FN
    // picture marks K1. In normal mode the same set marks nothing.
    const TKEYMAPSET macroOnF1 = {keyMapOf(58, 5)};
    defaultLayout.UpdateSettingFlag(macroOnF1);
    fnLayout.UpdateSettingFlag(macroOnF1);
    EXPECT_EQ(markedKeys(fnLayout), (std::set<QString>{"K1"}));
    EXPECT_TRUE(markedKeys(defaultLayout).empty());

    fnLayout.SETCALLBACK(kNormalMode, handed, pickRecorder(), showRecorder());
    fnLayout.UpdateSettingFlag(macroOnF1);
    EXPECT_TRUE(markedKeys(fnLayout).empty());
}

TEST_F(KeyboardPictures, DrawTheBadgeOverTheKeyAndForgetItAtUninit)
{
    defaultLayout.UpdateSettingFlag({keyMapOf(41, 6)});
    const QImage shot = defaultLayout.grab().toImage();
    // The sampled point is 4 pixels right and 2 down from the badge's top-left corner, so it lies
    // inside the 9-by-7 badge. It must show the accent colour.
    EXPECT_EQ(tcolorFromColor(shot.pixelColor(48 - 12 + 4, 48 - 10 + 2)), clAccent);

    // After UNINIT the picture keeps no badge list.
    defaultLayout.UNINIT();
    EXPECT_TRUE(defaultLayout.FlagList().empty());
}

} // namespace
