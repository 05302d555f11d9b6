#pragma once
// Slot numbers of play mode: the keyboard keeps its own numbered tables of key combinations and
// macros, and a key refers to its slot by number, kept in the key's comboKeyIndex (combination keys)
// or macroIndex (macro keys). Valid slots are 1 to 32; -2 marks a key for which no slot was left,
// 0 a key never numbered, and the queries answer -1 for a key or macro not found.
//
// The numbering works on the profile store's loaded profile (the keys of its active mode, in stored
// order). Two schemes exist side by side and do not know of each other: the whole-family numbering
// (slots 1 to 32 shared by the loaded profile and the profiles its switch keys name) and the
// one-kind numbering of the loaded profile alone (slots 1 to 31).

#include "uConst.h"

#include <QString>
#include <QStringList>

// The slots of the keyboard's combination table and of its macro table.
inline constexpr int kFirstPlayModeSlot = 1;
inline constexpr int kLastPlayModeSlot = 32;

// True when `slot` is one of those slots.
bool IsPlayModeSlot(int slot);
// The rule of every write of a key to the keyboard: a combination or macro key goes only with a stored
// slot that is one of the keyboard's. Any other number (-2 when none was left, 0 when never numbered,
// one past the last slot) would reach the keyboard as the code 0xFF, and sending the key to some other
// slot would overwrite what another key keeps there, so such a key is not written at all. Keys of
// other kinds refer to no such slot and may always be written.
bool HasWritablePlayModeSlot(const TKEYMAP& key);

class TMacroClass;
class TProfileClass;

class TPlayModeSlots {
public:
    // `library` may be absent: macro look-ups then find nothing.
    TPlayModeSlots(TProfileClass& store, const TMacroClass* library) : FStore(store), FLibrary(library) {}

    // Numbers combination and macro keys of the loaded profile, then of each related profile (named by
    // a switch key of the loaded profile, not itself; one level only), with one pair of counters.
    // Saves each profile in which a key was numbered. Related profiles that are not listed or cannot be
    // read are skipped.
    void updateAllPlayModeProfile();
    // Appends each related profile id not yet in the list, in key order; nothing for no list.
    void getAllPlayModeRelativeProfileList(QStringList* profileIdlist) const;

    // The slot of the first key with this HID code; -1 when there is none or no profile is loaded.
    int getPlayModeComboIndex(int HIDCODE) const;
    // -1 also when the library holds no macro with the id (exact comparison).
    int getPlayModeMacroIndex(int HIDCODE, const QString& macroId) const;

    // One kind in the loaded profile alone; saved whenever it holds a key of the kind.
    void updateAllPlayModeComboIndex();
    void updateAllPlayModeMacroIndex();

private:
    TProfileClass& FStore;
    const TMacroClass* FLibrary;
};
