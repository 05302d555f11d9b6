#pragma once
// The profile in use by the background program, the list of profile files in the data folder, and
// look-ups by key and by profile id. Takes no lock: the key-map controller keeps loads apart from
// look-ups; every look-up hands out a copy.

#include "monRecords.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// One entry of a profile's "modes".
struct ProfileMode {
    int32_t keymapCount = 0;
    int32_t macroCount = 0;
    std::vector<KeymapRecord> keymaps;
    std::vector<MacroRecord> macros;

    bool operator==(const ProfileMode&) const = default;
};

// One lighting block, from "surfacelight" or "backfacelight".
struct LightBlock {
    int32_t mode = 0;
    int32_t brightness = 0;
    int32_t speed = 0;
    int32_t LightUp = 0;
    int32_t R = 0;
    int32_t G = 0;
    int32_t B = 0;
    int32_t H = 0;
    int32_t S = 0;
    int32_t V = 0;
    int32_t L = 0;

    bool operator==(const LightBlock&) const = default;
};

inline constexpr int kModesPerProfile = 2;

class CProfile {
public:
    // 1 after a successful load; 0 before the first one and after a failed read or parse.
    int32_t loaded = 0;
    // The file of the last successful load.
    FieldText path{};
    // Full paths of the profile files in the data folder, sorted by name.
    std::vector<FieldText> profileFiles;

    int32_t activeMode = 0;
    std::array<ProfileMode, kModesPerProfile> modes;
    LightBlock surfacelight;
    LightBlock backfacelight;
    FieldText id{};
    FieldText name{};

    // Reads one profile file: 1 on success, 0 on failure. A missing file leaves everything as it was;
    // an unreadable or malformed one, or one whose records cannot be allocated, leaves the profile
    // empty and not loaded. A file of zero length is an empty profile named after the file, as the
    // configurator reads it. Key entries and macros past the bounds of recordReaders.h are left out.
    int loadProfile(std::u16string_view profilePath);
    // loadProfile of the file of the last successful load.
    int reload();
    // Lists the "*.ky" files directly in `folder` (the data folder) into `profileFiles`.
    void scanFolder(std::u16string_view folder);
    // The first listed profile whose id equals `profileId` (ASCII case ignored); all empty when none.
    ProfileSummary findProfileById(std::u16string_view profileId) const;
    // The first key function of the active mode for `hidcode`; all zero when none or not loaded.
    KeymapRecord getKeymap(int32_t hidcode) const;

    // The mode that look-ups use: activeMode when it names one of the two modes, else the first.
    const ProfileMode& activeModeEntry() const;

private:
    // loadProfile without its handling of a failed allocation.
    int readProfile(std::u16string_view profilePath);
    void clearContent();
    // Marks the profile loaded from `profilePath`; 1.
    int markLoaded(std::u16string_view profilePath);
};
