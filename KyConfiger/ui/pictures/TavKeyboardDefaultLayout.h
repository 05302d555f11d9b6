#pragma once
// TTavKeyboardDefaultLayout: the keyboard picture of the keys' normal layer (positions 0..74).

#include "pictures/uKeyboardPicture.h"

class TTavKeyboardDefaultLayout : public TKeyboardPicture {
    Q_OBJECT
public:
    explicit TTavKeyboardDefaultLayout(QWidget* parent = nullptr);

    // Binds the picture to its owner: clicks fill in a copy of KEYMAP and report it through callback;
    // the key under the pointer is reported through showCallback.
    void SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback, TKeyMapFuncShowNotifyEvent showCallback);

    TuiPanel* PanelKEYBOARDALLLAYOUT;
};
