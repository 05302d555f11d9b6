// The combination editor on a main window's profile store: picks on its all-keys picker build the
// combination, the indicators and text show it, Save stores it with the modifier keys first and tells
// the background program outside play mode.
#include "app/MainWindowFixture.h"
#include "app/frmMain.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiButton.h"
#include "messageEndpoint.h"
#include "pages/keymap/allKeyboardLayout.h"
#include "pages/keymap/keymapFuncComboKey.h"
#include "uGlobalKits.h"
#include "uProfile.h"
#include "uiKeyCode.h"
#include "windowMessages.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kPlayMode = 0;
constexpr int kNormalMode = 1;
constexpr int32_t kEscape = 41, kA = 4, kB = 5, kLeftCtrl = 224, kLeftShift = 225, kLeftAlt = 226, kLeftWin = 227;

// Button numbers of the all-keys picker.
constexpr int kButtonA = 59, kButtonB = 79, kButtonLeftCtrl = 91, kButtonLeftShift = 74, kButtonLeftAlt = 93,
              kButtonLeftWin = 92;

struct Returned {
    TKEYMAP keyMap;
    bool isCancel = false;
};

class ComboKeyEditor : public MainWindowFixture {
protected:
    ComboKeyEditor() : window(simulatedBus()), editor(&window)
    {
        escape.hidcode = kEscape;
        escape.keyName = KeyNameOfHidCode(kEscape, false);
        escape.KeyLocation = 0;
        escape.keymapType = 1;
        // A loaded profile to store in, as the key-mapping page has one.
        TProfileClass* store = window.GetGL()->ProfileClass();
        const QString path = store->getDefaultProfilePath();
        EXPECT_TRUE(store->createProfile(path));
        EXPECT_TRUE(store->loadProfile(path));
    }

    void bind(int mode, const TKEYMAP& keyMap)
    {
        editor.SETCALLBACK(mode, keyMap, [this](QObject*, TKEYMAP stored, bool isCancel) {
            returned = Returned{stored, isCancel};
        });
    }

    void pick(int button)
    {
        auto* picker = static_cast<TFrameAllKeyboardLayout*>(editor.FrameAllKeyboardLayout1);
        QTest::mouseClick(picker->keyButton(button), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The indicators on show, as "ctrl shift alt win" with the hidden ones left out.
    QString indicators() const
    {
        QStringList shown;
        for (const TMlSkinColorButton* indicator : {editor.KCTRL, editor.KSHIFT, editor.KALT, editor.KWIN})
            if (!indicator->isHidden())
                shown << indicator->Text();
        return shown.join(QLatin1Char(' '));
    }

    std::optional<TKEYMAP> stored(int32_t hidcode) const
    {
        TProfileClass* store = window.GetGL()->ProfileClass();
        const int index = store->findKeyMapItem(static_cast<uint32_t>(hidcode), 0);
        if (index < 0)
            return std::nullopt;
        const TPROFILE& profile = store->profile();
        return profile.modes[static_cast<size_t>(profile.activeMode)].keymaps[static_cast<size_t>(index)];
    }

    TTavrondCFG window;
    TFramekeymapFuncComboKey editor;
    TKEYMAP escape;
    std::optional<Returned> returned;
};

TEST_F(ComboKeyEditor, ShowsTheModifiersAsIndicatorsAndTheOtherKeysAsText)
{
    bind(kNormalMode, escape);
    EXPECT_EQ(indicators(), "");
    EXPECT_EQ(editor.EDKEYNAME->text(), "");
    EXPECT_EQ(editor.KEYNAME->Text(), KeyNameOfHidCode(kEscape, false));

    pick(kButtonLeftCtrl);
    pick(kButtonA);
    EXPECT_EQ(indicators(), "ctrl");
    EXPECT_EQ(editor.EDKEYNAME->text(), "+" + KeyNameOfHidCode(kA, false));
    EXPECT_EQ(editor.EditKeyMap().keymapType, 4);
    EXPECT_EQ(editor.EditKeyMap().comboKeyModifier, 1);
    EXPECT_EQ(editor.EditKeyMap().comboKey1, kLeftCtrl);
    EXPECT_EQ(editor.EditKeyMap().comboKey2, kA);
    EXPECT_EQ(editor.UndoCount(), 0) << "a pick records no undo entry";
    EXPECT_FALSE(editor.BUNDO->isEnabled());

    pick(kButtonLeftShift);
    pick(kButtonLeftAlt);
    EXPECT_EQ(indicators(), "ctrl shift alt");
    pick(kButtonLeftWin);
    EXPECT_EQ(indicators(), "win") << "the fourth kind starts over";
    EXPECT_EQ(editor.Combination(), (TComboKeys{8, {kLeftWin, 0, 0, 0}}));

    bind(kNormalMode, escape);
    pick(kButtonA);
    pick(kButtonB);
    EXPECT_EQ(editor.EDKEYNAME->text(), KeyNameOfHidCode(kA, false) + "+" + KeyNameOfHidCode(kB, false));
    EXPECT_EQ(indicators(), "");
}

TEST_F(ComboKeyEditor, OpensOnAStoredCombinationAndShowsNothingForARemappedKey)
{
    TKEYMAP combination = escape;
    combination.keymapType = 4;
    combination.comboKeyModifier = 2 | 4;
    combination.comboKey1 = kLeftShift;
    combination.comboKey2 = kLeftAlt;
    combination.comboKey3 = kB;
    bind(kNormalMode, combination);
    EXPECT_EQ(indicators(), "shift alt");
    EXPECT_EQ(editor.EDKEYNAME->text(), "+" + KeyNameOfHidCode(kB, false));

    // A remapped key whose record still carries combination fields holds no combination.
    TKEYMAP remapped = combination;
    remapped.keymapType = 1;
    remapped.keyCode = kA;
    bind(kNormalMode, remapped);
    EXPECT_EQ(indicators(), "");
    EXPECT_EQ(editor.EDKEYNAME->text(), "");
    EXPECT_EQ(editor.Combination(), TComboKeys{});
    pick(kButtonA);
    EXPECT_EQ(editor.Combination(), (TComboKeys{0, {kA, 0, 0, 0}})) << "the first pick starts afresh";
}

TEST_F(ComboKeyEditor, SaveStoresTheModifierKeysFirstAndLeavesTheRestOfTheRecord)
{
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_TRUE(monitor);
    TKEYMAP keyMap = escape;
    keyMap.comboKeyCode = 7;
    keyMap.comboKeyIndex = 2;
    keyMap.macroId = QStringLiteral("{00000000-0000-0000-0000-000000000009}");
    bind(kNormalMode, keyMap);
    pick(kButtonA);
    pick(kButtonLeftCtrl);
    editor.onSAVE();

    ASSERT_TRUE(returned.has_value());
    EXPECT_FALSE(returned->isCancel);
    TKEYMAP expected = keyMap;
    expected.keymapType = 4;
    expected.comboKeyModifier = 1;
    expected.comboKey1 = kLeftCtrl;
    expected.comboKey2 = kA;
    EXPECT_EQ(returned->keyMap, expected) << "comboKeyCode, comboKeyIndex and the rest stay as handed in";
    EXPECT_EQ(stored(kEscape), expected);
    EXPECT_EQ(editor.Combination(), (TComboKeys{1, {kA, kLeftCtrl, 0, 0}})) << "the slots keep the pick order";

    const auto posted = monitor->receive();
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->message, platform::WM_KEYMAP_CHANGED);
    EXPECT_FALSE(monitor->receive());

    // In play mode the keyboard gets the combination from the page; the background program is not told.
    bind(kPlayMode, escape);
    pick(kButtonB);
    editor.onSAVE();
    ASSERT_TRUE(stored(kEscape).has_value());
    EXPECT_EQ(stored(kEscape)->comboKey1, kB);
    EXPECT_FALSE(monitor->receive());
}

TEST_F(ComboKeyEditor, DefaultEmptiesTheCombinationAndBackStoresNothing)
{
    bind(kNormalMode, escape);
    pick(kButtonLeftCtrl);
    pick(kButtonA);
    editor.onGOBACK();
    ASSERT_TRUE(returned.has_value());
    EXPECT_TRUE(returned->isCancel);
    EXPECT_FALSE(stored(kEscape).has_value());

    editor.onDEFAULT();
    EXPECT_EQ(editor.Combination(), TComboKeys{});
    EXPECT_EQ(indicators(), "");
    EXPECT_EQ(editor.EDKEYNAME->text(), "");
    TKEYMAP reset = TProfileClass::GetDefaultKeyMap(kEscape);
    reset.keyName = KeyNameOfHidCode(kEscape, false);
    EXPECT_EQ(editor.EditKeyMap(), reset);
    returned.reset();
    editor.onSAVE();
    ASSERT_TRUE(returned.has_value());
    EXPECT_FALSE(stored(kEscape).has_value()) << "the key's default has no entry";
}

} // namespace
