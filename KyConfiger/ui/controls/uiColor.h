#pragma once
// Platform colour values (TColor) as the forms and own controls store them: 0x00BBGGRR, red in the
// low byte. The only place that converts between them and Qt's colours.

#include <QColor>
#include <cstdint>

using TColor = std::uint32_t;

// Opaque colour of a TColor value; the unused high byte is ignored.
QColor colorFromTColor(TColor value);

// TColor value of a colour; its alpha is dropped.
TColor tcolorFromColor(const QColor& color);

// Colours the configurator uses everywhere.
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clAccent = 0x004CF1;     // selected and hovered items
inline constexpr TColor clTextGrey = 0xAAAAAA;   // normal text and markers
inline constexpr TColor clWindowBack = 0x323232; // window background
