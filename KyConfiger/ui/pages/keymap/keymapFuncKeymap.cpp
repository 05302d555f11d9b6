/*
 * The remap editor binds both all-keys pickers to the same pick handler and shows one of them,
 * chosen by mode and layer. A pick records an undo entry, writes the picked code into the edit
 * copy as a remap, and shows its name in EDKEYNAME. Saving, undo and storing follow
 * TKeymapFuncFrame.
 */
#include "pages/keymap/keymapFuncKeymap.h"

#include "pages/keymap/keymapFuncStyle.h"
#include "pages/keymap/keymapKeyPicker.h"
#include "uiKeyCode.h"

#include <QLineEdit>

TFrameKeymapFuncKeymap::TFrameKeymapFuncKeymap(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFrameKeymapFuncKeymap", kNarrowLeftWidth, TNotifyRule::OutsidePlayMode)
{
    EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
    EDKEYNAME->setGeometry(0, 115, kNarrowLeftWidth - 10, 30);

    FrameAllKeyboardLayout1 = NewFrameAllKeyboardLayout(PANFUNCKEYMAPRL);
    TFrameAllKeyboardLayoutFN1 = NewFrameAllKeyboardLayoutFN(PANFUNCKEYMAPRL);
    TFrameAllKeyboardLayoutFN1->hide();

    Retranslate();
}

const char* TFrameKeymapFuncKeymap::TitleSource() const
{
    return "改键";
}

const char* TFrameKeymapFuncKeymap::PromptSource() const
{
    return "改为按键";
}

void TFrameKeymapFuncKeymap::BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP,
                                       TKeyMapNotifyEvent callback)
{
    SETCALLBACK(mode, layoutType, KEYMAP, std::move(callback));
}

void TFrameKeymapFuncKeymap::SETCALLBACK(int mode, int layoutType, const TKEYMAP& KEYMAP,
                                         TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    FMode = mode;
    FlayoutType = layoutType;
    const auto picked = [this](QObject* sender, TKEYMAP keyMap, bool isCancel) {
        onKEYPICKED(sender, std::move(keyMap), isCancel);
    };
    // Both pickers get the same handler and edit copy, so showing one or the other needs no
    // rebinding.
    FrameAllKeyboardLayout1->SETCALLBACK(FlayoutType, FEditKEYMAP, picked);
    TFrameAllKeyboardLayoutFN1->SETCALLBACK(FlayoutType, FEditKEYMAP, picked);
    EDKEYNAME->setText(KeyNameOfHidCode(FEditKEYMAP.keyCode, false)); // empty for keyCode 0
    SizeKeyNameFontByTarget();
    // The FN picker is used only for mode 0 with layer 2; for example, mode 0 with layer 1, or any
    // other mode, shows the full picker.
    const bool fnPicker = FMode == 0 && FlayoutType == 2;
    TFrameAllKeyboardLayoutFN1->setVisible(fnPicker);
    FrameAllKeyboardLayout1->setVisible(!fnPicker);
    SetUndoEnabled(false);
}

void TFrameKeymapFuncKeymap::onKEYPICKED(QObject*, TKEYMAP KeyMap, bool)
{
    // Picking the current target again records nothing, so repeated clicks do not fill the undo
    // stack.
    if (KeyMap.keyCode == FEditKEYMAP.keyCode)
        return;
    RecordUndo();
    FEditKEYMAP.keymapType = kmtRemap;
    FEditKEYMAP.keyCode = KeyMap.keyCode;
    // The name comes from the edited key's own hidcode, not from the target's code.
    FEditKEYMAP.keyName = KeyNameOfHidCode(FEditKEYMAP.hidcode, false);
    REFRESHVIEW();
}

void TFrameKeymapFuncKeymap::REFRESHVIEW()
{
    EDKEYNAME->setText(KeyNameOfHidCode(FEditKEYMAP.keyCode, false));
    RefreshUndoButton();
}
