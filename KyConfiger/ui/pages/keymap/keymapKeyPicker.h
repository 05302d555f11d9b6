#pragma once
// TKeymapKeyPicker: what the remap and combination editors need of an all-keys picker. A picker shows
// a keyboard, and a click on one of its keys raises the bound event with isCancel false and the picked
// key's HID code in keyCode (keymapType 1, keyName the key's name; the other fields as bound). Pickers
// neither store nor send anything.
//
// The two pickers the editors embed are made by the two functions below: the all-keys picker
// (TFrameAllKeyboardLayout) and the FN-layer picker (TFrameAllKeyboardLayoutFN), which the remap
// editor shows instead for an FN-layer key in play mode.

#include "uConst.h"

#include <QWidget>

class TKeymapKeyPicker : public QWidget {
public:
    // Keeps the event, a copy of KEYMAP (each pick overwrites its keymapType, keyCode and keyName) and
    // the layer the editor works on (1 default, 2 FN).
    virtual void SETCALLBACK(int LayoutMode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) = 0;

protected:
    using QWidget::QWidget;
};

// Makes the all-keys picker, named "FrameAllKeyboardLayout1".
TKeymapKeyPicker* NewFrameAllKeyboardLayout(QWidget* parent);
// Makes the FN-layer picker, named "TFrameAllKeyboardLayoutFN1".
TKeymapKeyPicker* NewFrameAllKeyboardLayoutFN(QWidget* parent);
