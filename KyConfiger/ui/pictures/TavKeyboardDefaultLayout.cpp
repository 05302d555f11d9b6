/*
 * Builds the normal-layer keyboard picture with layer offset 0, so each button's position is its
 * KeyLocation, and hands the owner's events to the shared picture.
 */
#include "pictures/TavKeyboardDefaultLayout.h"

TTavKeyboardDefaultLayout::TTavKeyboardDefaultLayout(QWidget* parent)
    : TKeyboardPicture(parent, QStringLiteral("PanelKEYBOARDALLLAYOUT"), QStringLiteral("default-keyboard-layout"), 0)
{
    setObjectName(QStringLiteral("TavKeyboardDefaultLayout"));
    PanelKEYBOARDALLLAYOUT = backgroundPanel();
}

void TTavKeyboardDefaultLayout::SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback,
                                            TKeyMapFuncShowNotifyEvent showCallback)
{
    bindEvents(KEYMAP, std::move(callback), std::move(showCallback));
}
