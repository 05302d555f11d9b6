// The combination editor on a main window's profile store: picks on its all-keys picker build the
// combination, the indicators and text show it, Save stores it with the modifier keys first and tells
// the background program outside play mode; the chooser's Combo button opens it.
#include "ComboTestKeys.h"
#include "KeymapFixture.h"
#include "app/uLanguageController.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "pages/keymap/allKeyboardLayout.h"
#include "pages/keymap/keymapFuncComboKey.h"
#include "pages/keymap/keymapSetting.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace combo_test_keys;

// Button numbers of the all-keys picker.
constexpr int kButtonA = 59, kButtonB = 79, kButtonLeftCtrl = 91, kButtonLeftShift = 74, kButtonLeftAlt = 93,
              kButtonLeftWin = 92;

class ComboKeyEditor : public KeymapFixture {
protected:
    void SetUp() override
    {
        // The fixture's own setup runs first, and the editor is built after it, on the main window
        // and profile store the fixture provides.
        KeymapFixture::SetUp();
        editor = std::make_unique<TFramekeymapFuncComboKey>();
    }

    // Each bind rebinds the same editor and routes its callback into returned, so calls keeps
    // counting across binds.
    void bind(int mode, const TKEYMAP& keyMap) { editor->SETCALLBACK(mode, keyMap, recordInto(returned)); }

    void pick(int button)
    {
        // The member is cast to the picker type to reach keyButton.
        auto* picker = static_cast<TFrameAllKeyboardLayout*>(editor->FrameAllKeyboardLayout1);
        QTest::mouseClick(picker->keyButton(button), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The indicators on show, as "ctrl shift alt win" with the hidden ones left out.
    QString indicators() const
    {
        // The order is fixed as ctrl, shift, alt, win, whatever order the keys were picked in.
        QStringList shown;
        for (const TMlSkinColorButton* indicator : {editor->KCTRL, editor->KSHIFT, editor->KALT, editor->KWIN})
            if (!indicator->isHidden())
                shown << indicator->Text();
        return shown.join(QLatin1Char(' '));
    }

    std::unique_ptr<TFramekeymapFuncComboKey> editor;
    Returned returned;
};

TEST_F(ComboKeyEditor, ShowsTheModifiersAsIndicatorsAndTheOtherKeysAsText)
{
    bind(kNormalMode, key(kEscape, 0));
    EXPECT_EQ(indicators(), "");
    EXPECT_EQ(editor->EDKEYNAME->text(), "");
    // KEYNAME shows the bound key, not the combination.
    EXPECT_EQ(editor->KEYNAME->Text(), KeyNameOfHidCode(kEscape, false));

    pick(kButtonLeftCtrl);
    pick(kButtonA);
    EXPECT_EQ(indicators(), "ctrl");
    // Modifiers show only as indicators; the text lists the other keys, with a leading plus when a
    // modifier comes before them.
    EXPECT_EQ(editor->EDKEYNAME->text(), "+" + KeyNameOfHidCode(kA, false));
    EXPECT_EQ(editor->EditKeyMap().keymapType, 4);
    // Ctrl sets bit 1 of comboKeyModifier, and the slots keep the pick order, Ctrl then A.
    EXPECT_EQ(editor->EditKeyMap().comboKeyModifier, 1);
    EXPECT_EQ(editor->EditKeyMap().comboKey1, kLeftCtrl);
    EXPECT_EQ(editor->EditKeyMap().comboKey2, kA);
    EXPECT_EQ(editor->UndoCount(), 0) << "a pick records no undo entry";
    EXPECT_FALSE(editor->BUNDO->isEnabled());

    pick(kButtonLeftShift);
    pick(kButtonLeftAlt);
    EXPECT_EQ(indicators(), "ctrl shift alt");
    pick(kButtonLeftWin);
    // Ctrl, Shift and Alt fill three kinds; Win as a fourth empties the combination and starts it
    // again with Win alone, bit 8.
    EXPECT_EQ(indicators(), "win") << "the fourth kind starts over";
    EXPECT_EQ(editor->Combination(), (TComboKeys{8, {kLeftWin, 0, 0, 0}}));

    // Rebinding to a record that holds no combination starts the editor over.
    bind(kNormalMode, key(kEscape, 0));
    pick(kButtonA);
    pick(kButtonB);
    EXPECT_EQ(editor->EDKEYNAME->text(), KeyNameOfHidCode(kA, false) + "+" + KeyNameOfHidCode(kB, false));
    EXPECT_EQ(indicators(), "");
}

TEST_F(ComboKeyEditor, OpensOnAStoredCombinationAndShowsNothingForARemappedKey)
{
    TKEYMAP combination = key(kEscape, 0);
    combination.keymapType = 4;
    // Bits 2 and 4 are Shift and Alt, which the indicators then show.
    combination.comboKeyModifier = 2 | 4;
    combination.comboKey1 = kLeftShift;
    combination.comboKey2 = kLeftAlt;
    combination.comboKey3 = kB;
    bind(kNormalMode, combination);
    EXPECT_EQ(indicators(), "shift alt");
    EXPECT_EQ(editor->EDKEYNAME->text(), "+" + KeyNameOfHidCode(kB, false));

    // A remapped key whose record still carries combination fields holds no combination.
    TKEYMAP remapped = combination;
    // Only keymapType decides whether the record holds a combination.
    remapped.keymapType = 1;
    remapped.keyCode = kA;
    bind(kNormalMode, remapped);
    EXPECT_EQ(indicators(), "");
    EXPECT_EQ(editor->EDKEYNAME->text(), "");
    EXPECT_EQ(editor->Combination(), TComboKeys{});
    pick(kButtonA);
    EXPECT_EQ(editor->Combination(), (TComboKeys{0, {kA, 0, 0, 0}})) << "the first pick starts afresh";
}

TEST_F(ComboKeyEditor, SaveStoresTheModifierKeysFirstAndLeavesTheRestOfTheRecord)
{
    TKEYMAP handed = key(kEscape, 0);
    // These fields lie outside the modifier and the four slots, so Save must pass them through.
    handed.comboKeyCode = 7;
    handed.comboKeyIndex = 2;
    handed.macroId = QStringLiteral("{00000000-0000-0000-0000-000000000009}");
    bind(kNormalMode, handed);
    // A is picked before Ctrl, yet the stored record puts Ctrl in comboKey1.
    pick(kButtonA);
    pick(kButtonLeftCtrl);
    editor->onSAVE();

    ASSERT_EQ(returned.calls, 1);
    EXPECT_FALSE(returned.isCancel);
    TKEYMAP expected = handed;
    expected.keymapType = 4;
    expected.comboKeyModifier = 1;
    expected.comboKey1 = kLeftCtrl;
    expected.comboKey2 = kA;
    EXPECT_EQ(returned.keyMap, expected) << "comboKeyCode, comboKeyIndex and the rest stay as handed in";
    EXPECT_EQ(storedEntry(kEscape), expected);
    EXPECT_EQ(editor->Combination(), (TComboKeys{1, {kA, kLeftCtrl, 0, 0}})) << "the slots keep the pick order";
    EXPECT_EQ(postedKeyMapChanges(), 1);

    // In play mode the keyboard gets the combination from the page; the background program is not told.
    bind(kPlayMode, key(kEscape, 0));
    EXPECT_EQ(indicators(), "ctrl") << "the stored combination";
    // B joins the stored Ctrl and A as the third key, packed after them.
    pick(kButtonB);
    editor->onSAVE();
    ASSERT_TRUE(storedEntry(kEscape).has_value());
    EXPECT_EQ(storedEntry(kEscape)->comboKey3, kB);
    EXPECT_EQ(postedKeyMapChanges(), 0);
}

TEST_F(ComboKeyEditor, DefaultEmptiesTheCombinationAndBackStoresNothing)
{
    bind(kNormalMode, key(kEscape, 0));
    pick(kButtonLeftCtrl);
    pick(kButtonA);
    // Back answers the callback as a cancel and leaves the store empty.
    editor->onGOBACK();
    EXPECT_EQ(returned.calls, 1);
    EXPECT_TRUE(returned.isCancel);
    EXPECT_FALSE(storedEntry(kEscape).has_value());

    // Default sets the edit record back to the bound key, which holds no combination.
    editor->onDEFAULT();
    EXPECT_EQ(editor->Combination(), TComboKeys{});
    EXPECT_EQ(indicators(), "");
    EXPECT_EQ(editor->EDKEYNAME->text(), "");
    EXPECT_EQ(editor->EditKeyMap(), key(kEscape, 0));
    editor->onSAVE();
    EXPECT_EQ(returned.calls, 2);
    // Saving a key's default removes its entry rather than storing one.
    EXPECT_EQ(storedEntryCount(), 0u) << "the key's default has no entry";
}

TEST_F(ComboKeyEditor, ReadsItsTitleOnTwoLinesInEnglish)
{
    window->DKLanguageController1->SetLanguage(2057);
    QCoreApplication::processEvents(); // the language change reaches the widgets as a posted event
    EXPECT_EQ(editor->LBLKEYFUNCTYPE->Caption(), "Key");
    EXPECT_EQ(editor->LBLKEYFUNCTYPE2->Caption(), "combination");
    // The second title line is shown in this language and hidden in the other, where the title
    // takes one line.
    EXPECT_FALSE(editor->LBLKEYFUNCTYPE2->isHidden());
    EXPECT_EQ(editor->LBLKMFUNCFORKEYNAME->Caption(), "Change to combination");
    window->DKLanguageController1->SetLanguage(2052);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->LBLKEYFUNCTYPE->Caption(), "组合键");
    EXPECT_TRUE(editor->LBLKEYFUNCTYPE2->isHidden());
}

// The chooser's Combo button opens this editor, and a saved combination reaches the page.
TEST_F(ComboKeyEditor, IsTheChoosersCombinationEditor)
{
    TFrameKeymapSetting chooser;
    // INIT sets the chooser up, and the UNINIT at the end takes it down.
    chooser.INIT();
    std::optional<TKEYMAP> changed;
    chooser.SETCALLBACK(kNormalMode, 1, key(kEscape, 0), [&changed](QObject*, TKEYMAP keyMap) { changed = keyMap; });
    // The chooser is bound and told its current key before a function button is pressed.
    chooser.CurrentKeyMapChange(kNormalMode, 1, key(kEscape, 0));
    chooser.ONFUNCSELECT(chooser.FunctionButton(TFrameKeymapSetting::tagCombo));
    // EditorOfTag returns the frame for a tag; the cast checks that the Combo tag's frame is this
    // editor.
    auto* combo = dynamic_cast<TFramekeymapFuncComboKey*>(chooser.EditorOfTag(TFrameKeymapSetting::tagCombo));
    ASSERT_NE(combo, nullptr);
    auto* picker = static_cast<TFrameAllKeyboardLayout*>(combo->FrameAllKeyboardLayout1);
    QTest::mouseClick(picker->keyButton(kButtonLeftCtrl), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(picker->keyButton(kButtonB), Qt::LeftButton, {}, QPoint(5, 5));
    combo->onSAVE();
    // The saved record reaches the page through the chooser's callback.
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->keymapType, 4);
    EXPECT_EQ(changed->comboKey1, kLeftCtrl);
    EXPECT_EQ(changed->comboKey2, kB);
    chooser.UNINIT();
}

} // namespace
