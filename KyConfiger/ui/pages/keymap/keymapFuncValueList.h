#pragma once
// TKeymapFuncValueList: an editor whose function is one value chosen from a list (the mouse editor's
// buttons, the multimedia editor's keys). Each item of the list carries its value; the editor's
// keymapType and the TKEYMAP field that holds the value are given by the editor.

#include "pages/keymap/keymapFuncFrame.h"

class TMlSkinComboBox;

class TKeymapFuncValueList : public TKeymapFuncFrame {
    Q_OBJECT
protected:
    TKeymapFuncValueList(QWidget* parent, const char* name, TNotifyRule notifyRule, bool translated,
                         int32_t keymapType, int32_t TKEYMAP::*valueField);

    // The list, named `name`, in the left part; a choice runs ChooseValue.
    TMlSkinComboBox* MakeValueList(const char* name);

    // REFRESHVIEW: a remapped key shows no selection, a key of this editor's type the item of its
    // value (none when no item has it); any other function leaves the selection as it is.
    void ShowValue();
    // A choice: unless the edit copy already holds that value, undo is recorded and the edit copy is
    // reset to the key's default with this type and the chosen value. Nothing without a selection.
    void ChooseValue();

private:
    TMlSkinComboBox* FList = nullptr;
    int32_t FKeymapType;
    int32_t TKEYMAP::*FValueField;
};
