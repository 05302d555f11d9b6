#pragma once
// TTavKeyboardFNLayout: the keyboard picture of the layer reached with the FN key (positions 75..149).
// Its keys answer clicks and the pointer, and show badges, only in play mode.

#include "pictures/uKeyboardPicture.h"

class TTavKeyboardFNLayout : public TKeyboardPicture {
    Q_OBJECT
public:
    explicit TTavKeyboardFNLayout(QWidget* parent = nullptr);

    // As the default picture's, and keeps the working mode (0 play, 1 normal).
    void SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback,
                     TKeyMapFuncShowNotifyEvent showCallback);

    int Mode() const { return FMode; }

    TuiPanel* PanelKEYBOARDFNLAYOUT;

protected:
    bool showsBadges() const override { return FMode == 0; }

private:
    int32_t FMode = 0;
};
