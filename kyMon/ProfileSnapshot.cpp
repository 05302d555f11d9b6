/*
 * Builds an index from each hidcode to the first key map of the active mode once, at construction,
 * so keymapOf answers with one array look-up instead of a search. The profile is const, so the
 * index never has to be rebuilt.
 */
#include "ProfileSnapshot.h"

namespace {

const KeymapRecord kNoKeymap{};

} // namespace

ProfileSnapshot::ProfileSnapshot(CProfile loaded) : profile_(std::move(loaded))
{
    firstKeymap_.fill(-1);
    if (!isLoaded())
        return;
    const auto& keymaps = profile_.activeModeEntry().keymaps;
    // Walks backwards so that, when a hidcode is listed more than once, the lowest index is
    // written last and wins: entries at 2 and 5 for hidcode 4 leave 2.
    for (size_t i = keymaps.size(); i-- > 0;) {
        const int32_t hidcode = keymaps[i].hidcode;
        if (hidcode >= 0 && static_cast<size_t>(hidcode) < kHidcodes)
            firstKeymap_[static_cast<size_t>(hidcode)] = static_cast<int32_t>(i);
    }
}

const KeymapRecord& ProfileSnapshot::keymapOf(int32_t hidcode) const
{
    if (hidcode < 0 || static_cast<size_t>(hidcode) >= kHidcodes)
        return kNoKeymap;
    const int32_t index = firstKeymap_[static_cast<size_t>(hidcode)];
    return index < 0 ? kNoKeymap : profile_.activeModeEntry().keymaps[static_cast<size_t>(index)];
}

bool sameProfileContent(const CProfile& a, const CProfile& b)
{
    // Both profiles must be loaded, so two unloaded profiles never compare equal.
    return a.loaded == 1 && b.loaded == 1 && a.path == b.path && a.activeMode == b.activeMode &&
           a.modes == b.modes && a.surfacelight == b.surfacelight && a.backfacelight == b.backfacelight &&
           a.id == b.id && a.name == b.name;
}
