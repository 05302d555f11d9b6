/*
 * Builds the FN-layer picker: its panel sits 10 pixels from the left and shows the FN picture. It
 * has buttons only for AllLayoutFNKeyNumbers, and leave events are logged.
 */
#include "pages/keymap/allKeyboardLayoutFN.h"

#include "pages/keymap/allLayoutKeys.h"

TFrameAllKeyboardLayoutFN::TFrameAllKeyboardLayoutFN(QWidget* parent)
    : TAllKeysPicker(parent, QStringLiteral("PanelKEYBOARDALLLAYOUTFN"), 10,
                     QStringLiteral("keyboardlayoutall_fn_extend_640"), AllLayoutFNKeyNumbers(), true)
{
    setObjectName(QStringLiteral("FrameAllKeyboardLayoutFN"));
    PanelKEYBOARDALLLAYOUTFN = panel();
}

TKeymapKeyPicker* NewFrameAllKeyboardLayoutFN(QWidget* parent)
{
    auto* picker = new TFrameAllKeyboardLayoutFN(parent);
    // This name replaces the one the constructor set.
    picker->setObjectName(QStringLiteral("TFrameAllKeyboardLayoutFN1"));
    return picker;
}
