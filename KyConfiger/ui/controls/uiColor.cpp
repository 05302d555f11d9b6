/*
 * Converts between 0x00BBGGRR values and QColor; 0x004CF1 becomes red 0xF1, green 0x4C, blue 0.
 */
#include "controls/uiColor.h"

QColor colorFromTColor(TColor value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColor tcolorFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return TColor(rgb.red()) | (TColor(rgb.green()) << 8) | (TColor(rgb.blue()) << 16);
}
