// The key-function chooser: which functions it offers per working mode and layer, the key header, and
// how it opens, rebinds and closes the editors.
#include "pages/keymap/KeymapFixture.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinComboBox.h"
#include "controls/uiButton.h"
#include "app/uLanguageController.h"
#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncKeymap.h"
#include "pages/keymap/keymapFuncMacro.h"
#include "pages/keymap/keymapFuncMouse.h"
#include "pages/keymap/keymapFuncMultimedia.h"
#include "pages/keymap/keymapSetting.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Layer numbers given to the chooser; the working modes kNormalMode and kPlayMode come from the
// fixture.
constexpr int kDefaultLayer = 1;
constexpr int kFnLayer = 2;

// Each test gets its own chooser, already initialised in SetUp, plus the number of changes it
// reported and the last key map reported.
class KeymapSetting : public KeymapFixture {
protected:
    void SetUp() override
    {
        KeymapFixture::SetUp();
        chooser.INIT();
    }

    // Binds the chooser as the page does and records what it reports.
    void bind(int mode, int layer, const TKEYMAP& keyMap)
    {
        // Every report bumps the counter, keeps the key map and checks that the chooser names
        // itself as the sender.
        chooser.SETCALLBACK(mode, layer, keyMap, [this](QObject* sender, TKEYMAP changed) {
            ++changes;
            lastChange = changed;
            EXPECT_EQ(sender, &chooser);
        });
        // The key is shown only after the binding is in place, the same order the screenshots use.
        chooser.CurrentKeyMapChange(mode, layer, keyMap);
    }

    TFrameKeymapSetting chooser;
    int changes = 0;
    TKEYMAP lastChange;
};

TEST_F(KeymapSetting, ComponentsAreNamedAndTheButtonsCarryTheirTags)
{
    for (const char* name : {"PanBODY", "PANFUNC", "KEYNAME", "LBLKEYFUNCTYPE", "PANFUNCSEL", "BFUNCMACRO",
                             "BFUNCREMAP", "BFUNCCOMBO", "BFUNCMOUSE", "BFUNCTEXT", "BFUNCAPP", "BFUNCDISABLE",
                             "BFUNCPROFILE"})
        EXPECT_NE(chooser.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    // Tags 1 to 8 cover the eight function buttons; at start no editor counts as opened, yet
    // EditorOfTag still returns an editor, kept hidden, and CurrentFrame starts at 0.
    for (int tag = 1; tag <= 8; ++tag) {
        EXPECT_EQ(chooser.FunctionButton(tag)->Tag(), tag);
        EXPECT_EQ(chooser.FunctionButton(tag)->height(), 36);
        EXPECT_EQ(chooser.OpenedEditor(tag), nullptr);
        EXPECT_TRUE(chooser.EditorOfTag(tag)->isHidden());
    }
    EXPECT_EQ(chooser.CurrentFrame(), 0);
}

TEST_F(KeymapSetting, FunctionsOfferedPerModeAndLayer)
{
    struct Row {
        int mode;
        int layer;
        bool textAndApp;
        int disableLeft;
        int profileLeft;
        bool greyed;
    };
    // The last row repeats the first to check that leaving the greyed FN layer restores layout and
    // colours. In play mode the text and app buttons hide and Disable moves to x 0 and Profile to
    // 83; normal mode on the FN layer keeps the layout but disables and greys the body.
    for (const Row row : {Row{kNormalMode, kDefaultLayer, true, 166, 249, false},
                          Row{kPlayMode, kDefaultLayer, false, 0, 83, false}, Row{kPlayMode, kFnLayer, false, 0, 83, false},
                          Row{kNormalMode, kFnLayer, true, 166, 249, true},
                          Row{kNormalMode, kDefaultLayer, true, 166, 249, false}}) {
        bind(row.mode, row.layer, key(41, 0));
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " layer " << row.layer);
        EXPECT_EQ(!chooser.BFUNCTEXT->isHidden(), row.textAndApp);
        EXPECT_EQ(!chooser.BFUNCAPP->isHidden(), row.textAndApp);
        EXPECT_EQ(chooser.BFUNCDISABLE->x(), row.disableLeft);
        EXPECT_EQ(chooser.BFUNCPROFILE->x(), row.profileLeft);
        EXPECT_EQ(chooser.BFUNCDISABLE->y(), 59);
        EXPECT_EQ(chooser.PanBODY->isEnabled(), !row.greyed);
        // Greyed buttons use 0x323232, live ones 0x969696; the key header and the type label go
        // from 0xAAAAAA to the same grey.
        const TColor buttons = row.greyed ? 0x323232 : 0x969696;
        for (int tag = 1; tag <= 8; ++tag)
            EXPECT_EQ(chooser.FunctionButton(tag)->BNormalColor(), buttons) << tag;
        EXPECT_EQ(chooser.KEYNAME->BorderColor(), row.greyed ? 0x323232u : 0xAAAAAAu);
        EXPECT_EQ(chooser.LBLKEYFUNCTYPE->FontColor(), row.greyed ? 0x323232u : 0xAAAAAAu);
    }
}

TEST_F(KeymapSetting, KeyHeaderWidthFollowsTheKeyName)
{
    struct Row {
        const char* keyName;
        int width;
    };
    // The width stays 75 up to six characters and then grows: seven characters give 98 and "Caps
    // Lock" gives 122, so the label then sits at the header's x + 98 + 20 or x + 122 + 20.
    for (const Row row : {Row{"Esc", 75}, Row{"123456", 75}, Row{"1234567", 98}, Row{"Caps Lock", 122}}) {
        TKEYMAP keyMap = key(41, 0);
        keyMap.keyName = QString::fromLatin1(row.keyName);
        chooser.CurrentKeyMapChange(kNormalMode, kDefaultLayer, keyMap);
        EXPECT_EQ(chooser.KEYNAME->width(), row.width) << row.keyName;
        EXPECT_EQ(chooser.LBLKEYFUNCTYPE->x(), chooser.KEYNAME->x() + row.width + 20);
    }
    // The text shown is the name of hid code 41, although each row overrode keyName with other
    // text.
    EXPECT_EQ(chooser.KEYNAME->Text(), KeyNameOfHidCode(41, false));
}

TEST_F(KeymapSetting, AButtonOpensItsEditorOnceAttachedAndBoundToTheKey)
{
    // Play mode on the FN layer with key 58 checks that the key, the mode and the layer all reach
    // the editor.
    bind(kPlayMode, kFnLayer, key(58, 76));
    chooser.ONFUNCSELECT(chooser.BFUNCREMAP);
    // Tag 2 is remap; the opened editor is moved into the body panel and fills it, while the
    // function panel hides.
    TKeymapFuncFrame* remap = chooser.OpenedEditor(2);
    ASSERT_EQ(remap, chooser.FrameKeymapFuncKeymap1);
    EXPECT_EQ(remap->parentWidget(), chooser.PanBODY);
    EXPECT_EQ(remap->geometry(), chooser.PanBODY->rect());
    EXPECT_FALSE(remap->isHidden());
    EXPECT_TRUE(chooser.PANFUNC->isHidden());
    EXPECT_EQ(chooser.CurrentFrame(), 2);
    EXPECT_EQ(chooser.CurrentFuncIndex(), 2);
    EXPECT_EQ(remap->InitialKeyMap().hidcode, 58);
    EXPECT_EQ(remap->Mode(), kPlayMode);
    EXPECT_EQ(chooser.FrameKeymapFuncKeymap1->LayoutType(), kFnLayer);

    // Going back and opening again reuses the same editor; pressing the button of the editor
    // already open changes nothing and opens no other editor.
    remap->onGOBACK();
    chooser.ONFUNCSELECT(chooser.BFUNCREMAP);
    EXPECT_EQ(chooser.OpenedEditor(2), remap); // the same instance again
    chooser.ONFUNCSELECT(chooser.BFUNCREMAP);  // its own tag again: nothing
    EXPECT_EQ(chooser.OpenedEditor(1), nullptr);
}

TEST_F(KeymapSetting, BackReportsNothingAndSaveReportsTheStoredAssignment)
{
    bind(kNormalMode, kDefaultLayer, key(4, 31));
    chooser.ONFUNCSELECT(chooser.BFUNCMOUSE);
    TFramekeymapFuncMouse* mouse = chooser.FramekeymapFuncMouse1;
    // A change made and then left with back reports nothing and keeps the stored type at 1;
    // CurrentFrame becomes -1 once no editor is shown.
    choose(mouse->mouselist, 0);
    mouse->onGOBACK();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(chooser.PANFUNC->isHidden());
    EXPECT_TRUE(mouse->isHidden());
    EXPECT_EQ(chooser.CurrentFrame(), -1);
    EXPECT_EQ(chooser.CurrentKeyMap().keymapType, 1);

    chooser.ONFUNCSELECT(chooser.BFUNCMOUSE);
    // List index 2 is saved as mouse button 4; the change is reported once, becomes the current
    // key map and is stored under hid code 4.
    choose(mouse->mouselist, 2);
    mouse->onSAVE();
    ASSERT_EQ(changes, 1);
    EXPECT_EQ(lastChange.mouseButton, 4);
    EXPECT_EQ(chooser.CurrentKeyMap(), lastChange);
    EXPECT_EQ(*storedEntry(4), lastChange);
    EXPECT_TRUE(mouse->isHidden());
    EXPECT_EQ(chooser.CurrentFrame(), -1);
}

TEST_F(KeymapSetting, SelectingAnotherKeyRebindsTheOpenEditor)
{
    bind(kNormalMode, kDefaultLayer, key(4, 31));
    chooser.ONFUNCSELECT(chooser.BFUNCREMAP);
    auto* remap = chooser.FrameKeymapFuncKeymap1;
    TKEYMAP picked;
    picked.keyCode = 5;
    // One pending pick makes one undo step, which the switch to another key must drop without
    // storing anything.
    remap->onKEYPICKED(nullptr, picked, false);
    ASSERT_EQ(remap->UndoCount(), 1);

    chooser.CurrentKeyMapChange(kNormalMode, kDefaultLayer, key(41, 0));
    EXPECT_FALSE(remap->isHidden());
    EXPECT_EQ(remap->InitialKeyMap().hidcode, 41);
    EXPECT_EQ(remap->EditKeyMap(), remap->InitialKeyMap()); // the pending edit of A is dropped
    EXPECT_EQ(remap->UndoCount(), 0);
    EXPECT_EQ(storedEntryCount(), 0u);
    EXPECT_EQ(remap->KEYNAME->Text(), KeyNameOfHidCode(41, false));
}

TEST_F(KeymapSetting, TextsFollowTheLanguageExceptTheMultimediaEditors)
{
    TFramekeymapFuncMultimedia multimedia;
    // After 2057 the chooser and its editors read in English and after 2052 in Chinese, while the
    // multimedia editor stays Chinese throughout.
    window->DKLanguageController1->SetLanguage(2057);
    QCoreApplication::processEvents(); // the language change reaches the widgets as a posted event
    EXPECT_EQ(chooser.LBLKEYFUNCTYPE->Caption(), QStringLiteral("Click - button - select"));
    EXPECT_EQ(chooser.BFUNCPROFILE->Caption(), QStringLiteral("Switch Profile"));
    EXPECT_EQ(chooser.FramekeymapFuncMacro1->cbMacroExcutionWay->itemText(2),
              QStringLiteral("play when press,press again to stop"));
    EXPECT_EQ(chooser.FramekeymapFuncMouse1->BSAVE->Caption(), QStringLiteral("Save"));
    EXPECT_EQ(multimedia.LBLKEYFUNCTYPE->Caption(), QStringLiteral("多媒体设置"));
    EXPECT_EQ(multimedia.BSAVE->Caption(), QStringLiteral("保存"));
    window->DKLanguageController1->SetLanguage(2052);
    QCoreApplication::processEvents();
    EXPECT_EQ(chooser.BFUNCPROFILE->Caption(), QStringLiteral("切换配置"));
}

TEST_F(KeymapSetting, UninitFreesTheUndoStacksOfTheOpenedEditorsOnly)
{
    bind(kNormalMode, kDefaultLayer, key(4, 31));
    // Opening the macro editor creates its undo stack, which is still there after going back; only
    // UNINIT frees it.
    chooser.ONFUNCSELECT(chooser.BFUNCMACRO);
    chooser.FramekeymapFuncMacro1->onGOBACK();
    EXPECT_TRUE(chooser.FramekeymapFuncMacro1->HasUndoStack());
    chooser.UNINIT();
    EXPECT_FALSE(chooser.FramekeymapFuncMacro1->HasUndoStack());
    EXPECT_EQ(chooser.OpenedEditor(4), nullptr);
}

} // namespace
