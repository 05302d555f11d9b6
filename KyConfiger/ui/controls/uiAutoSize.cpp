/*
 * Compares the caption's pixel width with the width inside the padding: with padding 3 and 0, a
 * width of 100 and a 120-pixel text, the control becomes 123 wide.
 */
#include "controls/uiAutoSize.h"

#include "controls/mlSkin/MlSkinPanel.h"

#include <QFontMetrics>

void widenToFitCaption(TMlSkinPanel& control, const QString& caption)
{
    const int textWidth = QFontMetrics(control.font()).horizontalAdvance(caption);
    const QMargins padding = control.Padding();
    if (control.width() - padding.left() - padding.right() < textWidth)
        control.resize(padding.left() + textWidth + padding.right(), control.height());
}
