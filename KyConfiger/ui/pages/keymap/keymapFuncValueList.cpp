/*
 * Shared base for editors whose function is one value chosen from a list. The editor's keymap type
 * and a pointer to the TKEYMAP field holding the value are kept, so ShowValue and ChooseValue can
 * read and write any editor's field. MakeValueList must run in the subclass constructor before
 * either of them, since both use FList.
 */
#include "pages/keymap/keymapFuncValueList.h"

#include "controls/mlSkin/MlSkinComboBox.h"
#include "pages/keymap/keymapFuncStyle.h"

#include <QSignalBlocker>

TKeymapFuncValueList::TKeymapFuncValueList(QWidget* parent, const char* name, TNotifyRule notifyRule,
                                           bool translated, int32_t keymapType, int32_t TKEYMAP::*valueField)
    : TKeymapFuncFrame(parent, name, 400, notifyRule, translated), FKeymapType(keymapType), FValueField(valueField)
{
}

TMlSkinComboBox* TKeymapFuncValueList::MakeValueList(const char* name)
{
    FList = MakeSkinList(PANFUNCKMLEFT, name);
    FList->setGeometry(0, 115, 240, 30);
    // Only a choice by the user runs ChooseValue; setting the index from code does not.
    connect(FList, &QComboBox::activated, this, [this] { ChooseValue(); });
    return FList;
}

void TKeymapFuncValueList::ShowValue()
{
    // Changing the selection here must not read as a choice.
    const QSignalBlocker detached(FList);
    if (FEditKEYMAP.keymapType == kmtRemap)
        FList->setCurrentIndex(-1);
    else if (FEditKEYMAP.keymapType == FKeymapType)
        FList->setCurrentIndex(FList->IndexOfValue(FEditKEYMAP.*FValueField));
    RefreshUndoButton();
}

void TKeymapFuncValueList::ChooseValue()
{
    const int item = FList->currentIndex();
    // -1 means nothing is selected.
    if (item < 0)
        return;
    const int value = FList->ItemValue(item);
    // Example: in the mouse editor, a key already mouse with value 4 and a choice of value 4
    // leaves the copy and undo alone.
    if (FEditKEYMAP.keymapType != FKeymapType || FEditKEYMAP.*FValueField != value) {
        RecordUndo();
        FEditKEYMAP = DefaultKeyMap();
        FEditKEYMAP.keymapType = FKeymapType;
        FEditKEYMAP.*FValueField = value;
    }
    // REFRESHVIEW is virtual, so the subclass's own refresh runs.
    REFRESHVIEW();
}
