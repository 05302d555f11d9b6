#pragma once
// What the lighting editor offers: the effect list of each light zone (the item index is the effect
// code stored and sent to the keyboard; the names are shown as they stand in every language) and
// the preset colours.

#include "controls/uiColor.h"

#include <QStringList>

#include <array>

// The zones: 0 the key surface, any other value the back face.
inline constexpr int kSurfaceLight = 0;
inline constexpr int kBackfaceLight = 1;

// The effect list of a zone, as one comma-separated text each.
extern const char* const kSurfaceLightEffects;
extern const char* const kBackfaceLightEffects;
QStringList LightEffectNames(int zone);

// Preset colours: white, then the preset texts RRGGBB in order.
inline constexpr int kPresetColorCount = 12;
extern const std::array<const char*, kPresetColorCount - 1> kPresetColorTexts;
std::array<TColor, kPresetColorCount> PresetColors();
