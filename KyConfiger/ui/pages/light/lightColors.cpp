/*
 * Converts packed colours, whose red is the low byte, to and from channel triples, hexcone HSV,
 * double-hexcone HSL and six-digit hex text. It also parses the numbered colour lines of the
 * settings file. RGBToHSV and RGBToHSL share one hue computation, and HSLToRGB builds each channel
 * from two limits m1 and m2 at hues a third apart. Nothing here holds state.
 */
#include "pages/light/lightColors.h"

#include <algorithm>
#include <cmath>

namespace {

// The hexcone hue of three channels whose largest is `max` and whose spread `d` is not 0; the
// channels are compared in the order red, green, blue.
float hexconeHue(float r, float g, float b, float max, float d)
{
    // Example: 255,0,128 has red as max and d 255, so the hue is (0 − 128) / 255 / 6 ≈ −0.084,
    // wrapped to ≈ 0.916.
    float hue;
    if (max == r)
        hue = ((g - b) / d) / 6.0f;
    else if (max == g)
        hue = ((b - r) / d + 2.0f) / 6.0f;
    else
        hue = ((r - g) / d + 4.0f) / 6.0f;
    return hue < 0.0f ? hue + 1.0f : hue;
}

// One channel of the double hexcone for the hue `h` (any real; only its fractional part counts).
float hslChannel(float m1, float m2, float h)
{
    // The four ranges of h are the rising sixth, the flat half at m2, the falling sixth up to 2/3,
    // and the last third at m1.
    h -= std::floor(h);
    if (6.0f * h < 1.0f)
        return m1 + (m2 - m1) * 6.0f * h;
    if (2.0f * h < 1.0f)
        return m2;
    if (3.0f * h < 2.0f)
        return m1 + (m2 - m1) * (2.0f / 3.0f - h) * 6.0f;
    return m1;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

// Example: 0.5 gives 127.5, which rounds to 128. Fractions outside 0..1 are not clamped here.
int FractionToByte(float fraction)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(255.0f * fraction));
}

TColor RGBPartsToColor(int R, int G, int B)
{
    // Each channel is masked to its low byte, so 256 becomes 0; R 0x12, G 0x34, B 0x56 give
    // 0x563412.
    return TColor(R & 0xFF) | (TColor(G & 0xFF) << 8) | (TColor(B & 0xFF) << 16);
}

TRGBParts ColorToRGBParts(TColor color)
{
    return {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
}

TCOLOR_HSV RGBToHSV(TColor color)
{
    const TRGBParts c = ColorToRGBParts(color);
    const float r = float(c.R), g = float(c.G), b = float(c.B);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    TCOLOR_HSV hsv;
    hsv.V = max / 255.0f;
    // Black has max 0 and gets saturation 0 instead of a division by zero; zero saturation also
    // fixes the hue at 0.
    hsv.S = max == 0.0f ? 0.0f : (max - min) / max;
    hsv.H = hsv.S == 0.0f ? 0.0f : hexconeHue(r, g, b, max, max - min);
    return hsv;
}

TCOLOR_HSL RGBToHSL(TColor color)
{
    const TRGBParts c = ColorToRGBParts(color);
    const float r = float(c.R) / 255.0f, g = float(c.G) / 255.0f, b = float(c.B) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    TCOLOR_HSL hsl;
    hsl.L = (max + min) / 2.0f;
    // A grey returns with H and S left at 0 and only L set.
    if (max == min)
        return hsl;
    const float d = max - min;
    hsl.S = hsl.L < 0.5f ? d / (max + min) : d / (2.0f - max - min);
    hsl.H = hexconeHue(r, g, b, max, d);
    return hsl;
}

TColor HSLToRGB(float H, float S, float L)
{
    if (S == 0.0f) {
        const int grey = FractionToByte(L);
        return RGBPartsToColor(grey, grey, grey);
    }
    // Example: H 0, S 1, L 0.5 give m2 1 and m1 0; red at h 1/3 lies in the flat half (255), and
    // green at h 0 starts the rising sixth (0).
    const float m2 = L <= 0.5f ? L * (1.0f + S) : L + S - L * S;
    const float m1 = 2.0f * L - m2;
    return RGBPartsToColor(FractionToByte(hslChannel(m1, m2, H + 1.0f / 3.0f)),
                           FractionToByte(hslChannel(m1, m2, H)),
                           FractionToByte(hslChannel(m1, m2, H - 1.0f / 3.0f)));
}

QString ColorToHexRGB(TColor color)
{
    const TRGBParts c = ColorToRGBParts(color);
    return QStringLiteral("%1%2%3")
        .arg(c.R, 2, 16, QLatin1Char('0'))
        .arg(c.G, 2, 16, QLatin1Char('0'))
        .arg(c.B, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<TColor> HexRGBToColor(const QString& text)
{
    // Digits of either case pass; signs, spaces and a 0x prefix fail the digit check.
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), isHexDigit))
        return std::nullopt;
    auto channel = [&text](int at) { return text.mid(at, 2).toInt(nullptr, 16); };
    return RGBPartsToColor(channel(0), channel(2), channel(4));
}

std::optional<TSavedColor> ParseSavedColorLine(const QString& line)
{
    static const QString prefix = QStringLiteral("Color");
    const qsizetype equals = line.indexOf(u'=');
    // The key is matched regardless of case, so "color7=..." parses as well.
    if (equals < 0 || !line.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString number = line.mid(prefix.size(), equals - prefix.size());
    // An empty slot, as in "Color=...", or any non-digit rejects the line; toInt also fails on a
    // number too large for int.
    bool isNumber = !number.isEmpty() &&
                    std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int index = isNumber ? number.toInt(&isNumber) : 0;
    // Only the six characters after '=' are read, so trailing text is ignored and a shorter value
    // fails; "Color5=E34D12" gives slot 5.
    const std::optional<TColor> color = HexRGBToColor(line.mid(equals + 1, 6));
    if (!isNumber || index >= kSavedColorCount || !color)
        return std::nullopt;
    return TSavedColor{index, *color};
}
