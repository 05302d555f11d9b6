/*
 * The disable editor marks the edit copy as disabled as soon as it is bound. Save rebuilds the
 * copy from the key's default and changes only its type. Default stores the default straight away
 * through the profile store and hands it to the host.
 */
#include "pages/keymap/keymapFuncDisable.h"

#include "controls/uiButton.h"

TFramekeymapFuncDisable::TFramekeymapFuncDisable(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFramekeymapFuncDisable", 400, TNotifyRule::OutsidePlayMode)
{
    Retranslate();
}

const char* TFramekeymapFuncDisable::TitleSource() const
{
    return "禁用";
}

const char* TFramekeymapFuncDisable::PromptSource() const
{
    return "改为禁用此键";
}

void TFramekeymapFuncDisable::BindToKey(int mode, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(mode, KEYMAP, std::move(callback));
}

void TFramekeymapFuncDisable::SETCALLBACK(int Mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    FMode = Mode;
    FEditKEYMAP.keymapType = kmtDisabled;
    SizeKeyNameByLength();
}

void TFramekeymapFuncDisable::REFRESHVIEW()
{
    RefreshUndoButton();
}

bool TFramekeymapFuncDisable::CompleteForSave()
{
    // Starting from the default clears every other field, so a disabled key keeps no remap, macro
    // or combination data.
    FEditKEYMAP = DefaultKeyMap();
    FEditKEYMAP.keymapType = kmtDisabled;
    return true;
}

void TFramekeymapFuncDisable::onDEFAULT()
{
    FEditKEYMAP = DefaultKeyMap();
    ClearUndo();
    // Without a profile store nothing is returned and the editor stays open.
    if (StoreEditKeyMap())
        ReturnToHost(FEditKEYMAP, false);
}

void TFramekeymapFuncDisable::onUNDO()
{
    if (UndoCount() == 0)
        return;
    FEditKEYMAP = FOPStack->back();
    FOPStack->pop_back();
}
