#pragma once
// TFrameAllKeyboardLayout: the all-keys picker, 118 keys of a complete keyboard with its keypad and
// fifteen special keys; the remap and combination editors pick their target keys on it.

#include "pages/keymap/allKeysPicker.h"

class TFrameAllKeyboardLayout : public TAllKeysPicker {
    Q_OBJECT
public:
    explicit TFrameAllKeyboardLayout(QWidget* parent = nullptr);

    TuiPanel* PanelKEYBOARDALLLAYOUT;
};
