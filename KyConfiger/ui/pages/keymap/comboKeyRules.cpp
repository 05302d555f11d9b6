/*
 * Implements the combination rules on plain slot arrays, so the editor only stores and shows the
 * result. PickComboKey is the single step run for each pick: it places the code, adds its modifier
 * bit, and falls back to startOver when the slot rule or the four-kind limit rejects it.
 * ComboKeysText and PackComboKeys read slots without changing them. ComboKeysOf and SetComboKeys
 * copy between TComboKeys and the five combo fields of a TKEYMAP.
 */
#include "pages/keymap/comboKeyRules.h"

#include "uiKeyCode.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int32_t kFirstModifier = 224; // left Ctrl
constexpr int32_t kLastModifier = 231;  // right GUI
constexpr int32_t kAllModifierBits = cmCtrl | cmShift | cmAlt | cmGui;

TComboKeys startOver(int32_t code)
{
    TComboKeys combo;
    combo.keys[0] = code;
    // A modifier that starts over keeps its own bit; a plain key leaves the bits at 0.
    combo.modifier = MODIFIERBIT(0, code);
    return combo;
}

// Places code in the first free slot, provided no earlier slot holds it; false when it cannot.
bool placeInFreeSlot(TComboSlots& keys, int32_t code)
{
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        // Only the slots before this one are checked. A code already there blocks every later free
        // slot, so the function returns false and the pick starts over.
        const bool repeats = std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(slot), code) !=
                             keys.begin() + static_cast<std::ptrdiff_t>(slot);
        if (keys[slot] == 0 && !repeats) {
            keys[slot] = code;
            return true;
        }
    }
    return false;
}

} // namespace

bool ISMODIFIER(int32_t code)
{
    return code >= kFirstModifier && code <= kLastModifier;
}

int32_t MODIFIERBIT(int32_t bits, int32_t code)
{
    if (!ISMODIFIER(code))
        return bits;
    // Left keys 224..227 and right keys 228..231 follow the same order: Ctrl, Shift, Alt, GUI.
    return bits | (1 << ((code - kFirstModifier) % 4));
}

int MODIFIERCOUNT(int32_t bits)
{
    // Bits above the four kinds are masked off before counting.
    return std::popcount(static_cast<uint32_t>(bits & kAllModifierBits));
}

TComboKeys PickComboKey(TComboKeys combo, int32_t code)
{
    // A fifth key, or one already held, such as A picked twice, leaves only that key.
    if (!placeInFreeSlot(combo.keys, code))
        return startOver(code);
    combo.modifier = MODIFIERBIT(combo.modifier, code);
    // For example, with Ctrl, Shift and Alt set, picking a GUI key gives 4 kinds. The result is
    // that GUI key alone with modifier 8.
    if (MODIFIERCOUNT(combo.modifier) == 4)
        return startOver(code);
    return combo;
}

QString ComboKeysText(const TComboSlots& keys)
{
    QString text;
    for (std::size_t slot = 0; slot < keys.size(); ++slot) {
        const int32_t code = keys[slot];
        if (code == 0 || ISMODIFIER(code))
            continue;
        // The "+" depends on the slot index, not on text already written. So {224, 4} gives "+A"
        // and {4, 5} gives "A+B".
        if (slot > 0)
            text += QLatin1Char('+');
        text += KeyNameOfHidCode(code, false);
    }
    return text;
}

TComboSlots PackComboKeys(const TComboSlots& keys)
{
    TComboSlots packed{};
    std::size_t next = 0;
    for (const int32_t code : keys)
        if (ISMODIFIER(code))
            packed[next++] = code;
    for (const int32_t code : keys)
        if (code != 0 && !ISMODIFIER(code))
            packed[next++] = code;
    return packed;
}

TComboKeys ComboKeysOf(const TKEYMAP& keyMap)
{
    // Aggregate order: the modifier first, then comboKey1..4 into the slots.
    return {keyMap.comboKeyModifier, {keyMap.comboKey1, keyMap.comboKey2, keyMap.comboKey3, keyMap.comboKey4}};
}

void SetComboKeys(TKEYMAP& keyMap, const TComboKeys& combo)
{
    keyMap.comboKeyModifier = combo.modifier;
    keyMap.comboKey1 = combo.keys[0];
    keyMap.comboKey2 = combo.keys[1];
    keyMap.comboKey3 = combo.keys[2];
    keyMap.comboKey4 = combo.keys[3];
}
