#include "pictures/TavKeyboardFNLayout.h"

#include "pictures/uKeyPositions.h"
#include "controls/uiPanel.h"

TTavKeyboardFNLayout::TTavKeyboardFNLayout(QWidget* parent)
    : TKeyboardPicture(parent, QStringLiteral("PanelKEYBOARDFNLAYOUT"), QStringLiteral("fn-layout"), kFnLayerOffset)
{
    setObjectName(QStringLiteral("TavKeyboardFNLayout"));
    PanelKEYBOARDFNLAYOUT = backgroundPanel();
}

void TTavKeyboardFNLayout::SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback,
                                       TKeyMapFuncShowNotifyEvent showCallback)
{
    bindEvents(KEYMAP, std::move(callback), std::move(showCallback));
    FMode = mode;
    PanelKEYBOARDFNLAYOUT->setEnabled(FMode == 0);
}
