#include "pictures/TavKeyboardFNLayout.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "pictures/uKeyPositions.h"
#include "controls/uiPanel.h"

TTavKeyboardFNLayout::TTavKeyboardFNLayout(QWidget* parent)
    : TKeyboardPicture(parent, QStringLiteral("PanelKEYBOARDFNLAYOUT"), QStringLiteral("fn-layout"), kFnLayerOffset)
{
    setObjectName(QStringLiteral("TavKeyboardFNLayout"));
    PanelKEYBOARDFNLAYOUT = backgroundPanel();
    // A key without a code of its own on this layer cannot be assigned: all such keys would share the
    // one entry of code 0.
    for (const TKeyButtonPlace& place : KeyButtonPlaces()) {
        if (HidCodeOfKeyLocation(place.position + kFnLayerOffset) == 0)
            keyButton(place.position)->setEnabled(false);
    }
}

void TTavKeyboardFNLayout::SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback,
                                       TKeyMapFuncShowNotifyEvent showCallback)
{
    bindEvents(KEYMAP, std::move(callback), std::move(showCallback));
    FMode = mode;
    PanelKEYBOARDFNLAYOUT->setEnabled(FMode == 0);
}
