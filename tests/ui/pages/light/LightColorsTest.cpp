// The lighting editor's colour arithmetic and the effect lists.
#include "pages/light/lightColors.h"
#include "pages/light/lightEffects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Parses six hex digits into a colour; std::optional::value() throws on text it rejects, so only
// well-formed colours belong in the tables below.
TColor hex(const char* text)
{
    return HexRGBToColor(QString::fromLatin1(text)).value();
}

} // namespace

// Each row is a colour with the byte values of its hexcone hue, saturation and value and its
// double-hexcone hue and saturation. For e34d12 (227, 77, 18): d is 209, so S is 209/227, which
// scales to 234.8 and rounds to 235. L is 122.5/255, below a half, so the HSL S is 209/245, which
// scales to 217.5 and rounds to 218. The hue is (77 - 18)/209/6, which scales to 12.
TEST(LightColors, ConversionTable)
{
    const struct {
        const char* color;
        int hsvHue, hsvSaturation, value, hslHue, hslSaturation;
    } cases[] = {
        {"e34d12", 12, 235, 227, 12, 218},
        {"d2278d", 230, 208, 210, 230, 175},
        {"000000", 0, 0, 0, 0, 0},
        {"ffffff", 0, 0, 255, 0, 0},
        {"808080", 0, 0, 128, 0, 0},
        {"ff0000", 0, 255, 255, 0, 255},
        {"00ff00", 85, 255, 255, 85, 255},
    };
    // The gray rows hold that equal channels give hue 0 and saturation 0 in both models, whatever
    // their level.
    for (const auto& c : cases) {
        const TCOLOR_HSV hsv = RGBToHSV(hex(c.color));
        const TCOLOR_HSL hsl = RGBToHSL(hex(c.color));
        EXPECT_EQ(FractionToByte(hsv.H), c.hsvHue) << c.color;
        EXPECT_EQ(FractionToByte(hsv.S), c.hsvSaturation) << c.color;
        EXPECT_EQ(FractionToByte(hsv.V), c.value) << c.color;
        EXPECT_EQ(FractionToByte(hsl.H), c.hslHue) << c.color;
        EXPECT_EQ(FractionToByte(hsl.S), c.hslSaturation) << c.color;
    }
}

TEST(LightColors, NegativeHueWrapsAndChannelsAreTestedRedFirst)
{
    // Magenta: red is the largest channel, (G - B) / d is -1, so the hue is -1/6 + 1.
    EXPECT_NEAR(RGBToHSV(hex("ff00ff")).H, 5.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(RGBToHSL(hex("ff00ff")).H, 5.0f / 6.0f, 1e-6f);
    // Red and blue equal and largest: the red branch wins.
    EXPECT_NEAR(RGBToHSV(hex("ff80ff")).H, 5.0f / 6.0f, 1e-6f);
}

// With S 1 and L 128/255, q is 1 and p is 2L - 1, which is 1/255. That gives 255 for the red
// channel and 1 for the other two, not 0.
TEST(LightColors, HslToRgbAsThePickedColourIsComputed)
{
    // Hexcone saturation 1 of pure red put into the double hexcone at brightness 128.
    EXPECT_EQ(ColorToRGBParts(HSLToRGB(0.0f, 1.0f, 128.0f / 255.0f)), (TRGBParts{255, 1, 1}));
    // Lightness 1 gives white whatever the hue and saturation.
    EXPECT_EQ(ColorToRGBParts(HSLToRGB(0.0f, 1.0f, 1.0f)), (TRGBParts{255, 255, 255}));
    EXPECT_EQ(ColorToRGBParts(HSLToRGB(0.0f, 0.0f, 0.5f)), (TRGBParts{128, 128, 128})); // 127.5 to even
    EXPECT_EQ(ColorToRGBParts(HSLToRGB(0.0f, 1.0f, 0.5f)), (TRGBParts{255, 0, 0}));
    // Every preset comes back through its own hue, saturation and lightness within one step.
    for (TColor preset : PresetColors()) {
        const TCOLOR_HSL hsl = RGBToHSL(preset);
        const TRGBParts back = ColorToRGBParts(HSLToRGB(hsl.H, hsl.S, hsl.L));
        const TRGBParts original = ColorToRGBParts(preset);
        EXPECT_LE(std::abs(back.R - original.R), 1) << ColorToHexRGB(preset).toStdString();
        EXPECT_LE(std::abs(back.G - original.G), 1) << ColorToHexRGB(preset).toStdString();
        EXPECT_LE(std::abs(back.B - original.B), 1) << ColorToHexRGB(preset).toStdString();
    }
}

TEST(LightColors, BytesRoundHalvesToEven)
{
    // A fraction whose single-precision product with 255 is exactly 126.5.
    float fraction = 126.5f / 255.0f;
    // Nudges the fraction one float step at a time until its single-precision product with 255 is
    // exactly 126.5. The ASSERT stops the test if no such float exists.
    while (255.0f * fraction < 126.5f)
        fraction = std::nextafter(fraction, 1.0f);
    while (255.0f * fraction > 126.5f)
        fraction = std::nextafter(fraction, 0.0f);
    ASSERT_EQ(255.0f * fraction, 126.5f);
    // Halves round to even: 126.5 gives 126, while 127.5 (from 0.5) gives 128.
    EXPECT_EQ(FractionToByte(fraction), 126);
    EXPECT_EQ(FractionToByte(0.5f), 128); // 127.5
    EXPECT_EQ(FractionToByte(0.0f), 0);
    EXPECT_EQ(FractionToByte(1.0f), 255);
}

// 0x124DE3 holds red E3 in its low byte, green 4D in the middle and blue 12 on top, so the text
// reads E34D12. In the same way, -0xEE contributes its low byte 0x12.
TEST(LightColors, ColourTextsKeepRedInTheLowByte)
{
    EXPECT_EQ(ColorToHexRGB(0x124DE3), QStringLiteral("E34D12"));
    EXPECT_EQ(ColorToHexRGB(0x0000FF), QStringLiteral("FF0000"));
    EXPECT_EQ(HexRGBToColor(QStringLiteral("e34d12")), std::optional<TColor>(0x124DE3));
    EXPECT_EQ(HexRGBToColor(QStringLiteral("00B601")), std::optional<TColor>(0x01B600));
    EXPECT_EQ(ColorToRGBParts(0x124DE3), (TRGBParts{0xE3, 0x4D, 0x12}));
    EXPECT_EQ(RGBPartsToColor(0x1E3, 0x4D, -0xEE), TColor(0x124DE3)); // the low byte of each
    // Rejects empty text, five or seven digits, non-hex letters and embedded spaces.
    for (const char* bad : {"", "12345", "1234567", "GG0000", " 12345", "12 345"})
        EXPECT_FALSE(HexRGBToColor(QString::fromLatin1(bad))) << bad;
}

// Rows with an index must parse to that slot and colour. Indexes outside 0 to 23, signs, missing
// digits, overflowing numbers, other keys, a missing "=" and short or non-hex values give nothing.
TEST(LightColors, SavedColourLines)
{
    const struct {
        const char* line;
        std::optional<int> index;
        TColor color;
    } cases[] = {
        {"Color0=FF0000", 0, 0x0000FF},
        {"Color23=00ff00", 23, 0x00FF00},
        {"color7=0000FFrest", 7, 0xFF0000}, // the six characters after "="; the key in any case
        {"Color24=FF0000", std::nullopt, 0},
        {"Color5=", std::nullopt, 0},
        {"Color5=FF00", std::nullopt, 0},
        {"Color5=XYZ123", std::nullopt, 0},
        {"Colorx=FF0000", std::nullopt, 0},
        {"Color=FF0000", std::nullopt, 0},
        {"Color-1=FF0000", std::nullopt, 0},
        {"Color+1=FF0000", std::nullopt, 0},
        {"Color99999999999=FF0000", std::nullopt, 0},
        {"Shade1=FF0000", std::nullopt, 0},
        {"Color1", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<TSavedColor> saved = ParseSavedColorLine(QString::fromLatin1(c.line));
        // An ASSERT rather than an EXPECT, so *c.index is never read for a row whose expected
        // index is empty.
        ASSERT_EQ(saved.has_value(), c.index.has_value()) << c.line;
        if (saved) {
            EXPECT_EQ(saved->index, *c.index) << c.line;
            EXPECT_EQ(saved->color, c.color) << c.line;
        }
    }
}

// The surface zone lists 11 effects. Zones 1 and 2 share the 29-entry back-face list, whose
// static-gradient entries run from index 19 to the end.
TEST(LightEffects, ListsAndPresets)
{
    const QStringList surface = LightEffectNames(kSurfaceLight);
    ASSERT_EQ(surface.size(), 11);
    EXPECT_EQ(surface.first(), QStringLiteral("OFF"));
    EXPECT_EQ(surface.at(9), QStringLiteral("SOLID_REACTIVE_NEXUS"));
    EXPECT_EQ(surface.last(), QStringLiteral("SPLASH"));
    for (int zone : {1, 2}) {
        const QStringList back = LightEffectNames(zone);
        ASSERT_EQ(back.size(), 29);
        EXPECT_EQ(back.first(), QStringLiteral("RGBLIGHT_MODE_OFF"));
        EXPECT_EQ(back.at(19), QStringLiteral("RGBLIGHT_MODE_STATIC_GRADIENT"));
        EXPECT_EQ(back.at(20), QStringLiteral("RGBLIGHT_MODE_STATIC_GRADIENT1"));
        EXPECT_EQ(back.last(), QStringLiteral("RGBLIGHT_MODE_STATIC_GRADIENT9"));
    }
    const auto presets = PresetColors();
    EXPECT_EQ(presets[0], clWhite);
    EXPECT_EQ(presets[1], TColor(0x124DE3));
    EXPECT_EQ(presets[11], TColor(0xFCE800));
}
