#pragma once
// The combination editor's rules, free of widgets: how a picked key joins the combination being built,
// how the combination reads, and how its keys are ordered when it is stored.
//
// A combination holds up to four keys in slots, in the order they were picked (0 = empty), and the
// modifier bits of the kinds among them (TComboModifier: Ctrl 1, Shift 2, Alt 4, GUI 8; the left and
// the right key of a kind share one bit). These bits are the stored comboKeyModifier; the input hook's
// recorded combinations count their modifiers differently.

#include "uConst.h"

#include <QString>

#include <array>
#include <cstdint>

using TComboSlots = std::array<int32_t, 4>;

struct TComboKeys {
    int32_t modifier = 0; // TComboModifier bits
    TComboSlots keys{};   // HID codes in pick order, 0 = empty

    bool operator==(const TComboKeys&) const = default;
};

// Whether a HID code is a modifier key (224..231).
bool ISMODIFIER(int32_t code);
// bits with the modifier bit of code added; bits unchanged for any other key.
int32_t MODIFIERBIT(int32_t bits, int32_t code);
// How many of the four modifier bits are set.
int MODIFIERCOUNT(int32_t bits);

// The combination after picking `code`: the key goes to the first free slot unless it is already
// there; a full combination, a repeated key, or a fourth modifier kind starts over with that key alone.
TComboKeys PickComboKey(TComboKeys combo, int32_t code);

// The text that shows the non-modifier keys: the first slot's key by its name, each later key as "+"
// and its name (so a modifier first and then A reads "+A"; the modifiers show as indicators).
QString ComboKeysText(const TComboSlots& keys);

// The slots as stored: the modifier keys first, then the other keys, each group in slot order.
TComboSlots PackComboKeys(const TComboSlots& keys);

// The combination a key map holds, and a key map holding a combination.
TComboKeys ComboKeysOf(const TKEYMAP& keyMap);
void SetComboKeys(TKEYMAP& keyMap, const TComboKeys& combo);
