/*
 * Holds the effect names of both light zones as comma-separated texts and the preset colour texts,
 * and turns them into the lists the editor uses. A name's position in its list is its effect code.
 */
#include "pages/light/lightEffects.h"

#include "pages/light/lightColors.h"

const char* const kSurfaceLightEffects =
    "OFF,SOLID_COLOR,BREATHING,CYCLE_ALL,CYCLE_LEFT_RIGHT,CYCLE_UP_DOWN,CYCLE_OUT_IN_DUAL,RAINDROPS,"
    "TYPING_HEATMAP,SOLID_REACTIVE_NEXUS,SPLASH";

const char* const kBackfaceLightEffects =
    "RGBLIGHT_MODE_OFF,RGBLIGHT_MODE_STATIC_LIGHT,RGBLIGHT_MODE_BREATHING,RGBLIGHT_MODE_BREATHING1,"
    "RGBLIGHT_MODE_BREATHING2,RGBLIGHT_MODE_BREATHING3,RGBLIGHT_MODE_RAINBOW_MOOD,RGBLIGHT_MODE_RAINBOW_MOOD1,"
    "RGBLIGHT_MODE_RAINBOW_MOOD2,RGBLIGHT_MODE_SNAKE,RGBLIGHT_MODE_SNAKE1,RGBLIGHT_MODE_SNAKE2,"
    "RGBLIGHT_MODE_SNAKE3,RGBLIGHT_MODE_SNAKE4,RGBLIGHT_MODE_SNAKE5,RGBLIGHT_MODE_KNIGHT,RGBLIGHT_MODE_KNIGHT1,"
    "RGBLIGHT_MODE_KNIGHT2,RGBLIGHT_MODE_CHRISTMAS,RGBLIGHT_MODE_STATIC_GRADIENT,RGBLIGHT_MODE_STATIC_GRADIENT1,"
    "RGBLIGHT_MODE_STATIC_GRADIENT2,RGBLIGHT_MODE_STATIC_GRADIENT3,RGBLIGHT_MODE_STATIC_GRADIENT4,"
    "RGBLIGHT_MODE_STATIC_GRADIENT5,RGBLIGHT_MODE_STATIC_GRADIENT6,RGBLIGHT_MODE_STATIC_GRADIENT7,"
    "RGBLIGHT_MODE_STATIC_GRADIENT8,RGBLIGHT_MODE_STATIC_GRADIENT9";

const std::array<const char*, kPresetColorCount - 1> kPresetColorTexts = {
    "e34d12", "f00001", "0074bf", "d2278d", "00b601", "fffd02", "1c1ca2", "00c7a0", "ff9f00", "7524af", "00e8fc"};

QStringList LightEffectNames(int zone)
{
    // Any zone other than 0 gets the back-face list. Splitting gives 11 surface names, codes
    // 0..10, and 29 back-face names, codes 0..28.
    return QString::fromLatin1(zone == kSurfaceLight ? kSurfaceLightEffects : kBackfaceLightEffects)
        .split(u',');
}

std::array<TColor, kPresetColorCount> PresetColors()
{
    // Only the first element is white; the others start at 0 and are filled below, slot i + 1 from
    // text i.
    std::array<TColor, kPresetColorCount> colors{clWhite};
    for (size_t i = 0; i < kPresetColorTexts.size(); ++i)
        colors[i + 1] = HexRGBToColor(QString::fromLatin1(kPresetColorTexts[i])).value_or(clWhite);
    return colors;
}
