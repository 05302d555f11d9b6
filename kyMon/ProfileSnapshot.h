#pragma once
// The loaded profile as the key actions see it. A snapshot never changes once it is in force: a
// control operation that loads or lists profiles works on a copy and puts the copy in force, so a key
// action can hold its key map by reference, without a lock and without copying the record, while the
// next profile is being loaded.

#include "CProfile.h"

#include <array>
#include <cstdint>

class ProfileSnapshot {
public:
    explicit ProfileSnapshot(CProfile loaded);
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

    const CProfile& profile() const { return profile_; }
    bool isLoaded() const { return profile_.loaded == 1; }

    // The first key map of the active mode for `hidcode`, as CProfile::getKeymap finds it; a record
    // of zeros when there is none or no profile is loaded.
    const KeymapRecord& keymapOf(int32_t hidcode) const;

private:
    static constexpr size_t kHidcodes = 256;

    const CProfile profile_;
    // Index into the active mode's key maps by hidcode; -1 when the key has none.
    std::array<int32_t, kHidcodes> firstKeymap_;
};

// The same file with the same content: what a reload would load changes nothing.
bool sameProfileContent(const CProfile& a, const CProfile& b);
