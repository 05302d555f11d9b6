#pragma once
// TFrameAllKeyboardLayoutFN: the FN-layer picker, the keys an FN-layer key can take in play mode (the
// function keys, Scroll, Pause, the grave key, Insert, PgUp, PgDn, the keypad and the special keys) on
// the same keyboard picture with only those keys lit.

#include "pages/keymap/allKeysPicker.h"

class TFrameAllKeyboardLayoutFN : public TAllKeysPicker {
    Q_OBJECT
public:
    explicit TFrameAllKeyboardLayoutFN(QWidget* parent = nullptr);

    TuiPanel* PanelKEYBOARDALLLAYOUTFN;
};
