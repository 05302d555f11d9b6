#pragma once
// The lighting editor's colour arithmetic: RGB to and from HSV and HSL, the six-digit colour texts of
// the user settings file, and the lines of its [Color Setting] section. Pure functions in single
// precision; every fraction that becomes a byte is rounded to the nearest integer, halves to even.

#include "controls/uiColor.h"

#include <QString>

#include <optional>

// Hue, saturation, value and lightness of a colour, each a fraction 0..1.
struct TCOLOR_HSV {
    float H = 0;
    float S = 0;
    float V = 0;
    float L = 0;
};

// Hue, saturation and lightness of the double hexcone, each a fraction 0..1.
struct TCOLOR_HSL {
    float H = 0;
    float S = 0;
    float L = 0;
};

// The three channels 0..255 of a colour.
struct TRGBParts {
    int R = 0;
    int G = 0;
    int B = 0;
    bool operator==(const TRGBParts&) const = default;
};

// 255 × fraction, rounded half to even.
int FractionToByte(float fraction);

// The colour of three channels, each taken by its low byte (red in the low byte of the result).
TColor RGBPartsToColor(int R, int G, int B);
TRGBParts ColorToRGBParts(TColor color);

// Hexcone: L of the result is left 0.
TCOLOR_HSV RGBToHSV(TColor color);
TCOLOR_HSL RGBToHSL(TColor color);
TColor HSLToRGB(float H, float S, float L);

// Six upper-case hexadecimal digits RRGGBB.
QString ColorToHexRGB(TColor color);
// The colour of a text RRGGBB; nothing unless the text is exactly six hexadecimal digits.
std::optional<TColor> HexRGBToColor(const QString& text);

// One saved colour of the settings file.
struct TSavedColor {
    int index = 0;
    TColor color = 0;
};

inline constexpr int kSavedColorCount = 24;

// A "ColorN=RRGGBB" line of [Color Setting]: the slot N (0..23) and its colour. A line with an empty
// value, a slot out of range, or a key or value that does not parse gives nothing.
std::optional<TSavedColor> ParseSavedColorLine(const QString& line);
