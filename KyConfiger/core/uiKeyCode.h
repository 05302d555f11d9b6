#pragma once
// The key-code table: names and codes of keys, looked up by HID code (to name a key, a remapped key,
// a combination key or a macro step) and by Windows virtual-key code (to turn keys the input hook
// records into HID codes and names).
//
// Two tables of module data, built on first use and freed by ClearKeyTables; main thread only.
// - The main key table: one row per virtual-key code 0..254, the key as reported without the extended
//   flag. `Extended` 0xE1 marks a key that has no separate extended form; 0xE0 one whose extended form
//   is in the extended table.
// - The extended key table: the extended form of the keys that have one, at the index of their
//   virtual-key code, then twelve system and consumer rows without a virtual key (`VKCode` 255) that
//   serve only the look-ups by HID code.

#include <QString>

#include <cstdint>
#include <vector>

struct TKeyboardInfoTable {
    QString VKName;         // the virtual-key constant's name
    int32_t VKCode = 0;     // virtual-key code; 255 = none, -1 in rows no key fills
    int32_t ScanCode = 0;   // always 0
    int32_t Extended = 0;   // 0xE0 or 0xE1, see above
    int32_t HIDCode = 0;    // HID usage (consumer-page usage for browser and media keys); -1 = none
    QString KeyDescription; // text shown to the user

    bool operator==(const TKeyboardInfoTable&) const = default;
};

inline constexpr int32_t kExtendedFormElsewhere = 0xE0;
inline constexpr int32_t kNoExtendedForm = 0xE1;
inline constexpr int kVirtualKeyRows = 255;
inline constexpr int kExtendedExtraRows = 12;

// The row with that HID code: the first match (or, with lastMatch, the last) in the main table, else in
// the extended table; a row of empty texts, codes 0 and Extended 0xE0 when none has it.
TKeyboardInfoTable FindKeyInfoByHidCode(int HIDCode, bool lastMatch);

// The name of a HID code: empty for 0 and unknown codes; a code shared by a navigation key and a
// keypad key is named after the keypad key; the keyboard functions 155-158 have fixed names.
QString KeyNameOfHidCode(int HIDCode, bool lastMatch);

// The HID code of a virtual key as the input hook reports it (extended: the hook's flag, 0 or 1);
// 0 for a code outside 0..254 and for keys without a HID code.
int HidCodeOfVirtualKey(int vkCode, int extended);
// The same code when it is a usage of the keyboard page, which a macro step or a keyboard report
// carries; 0 for keys without a HID code and for the browser and media keys, whose codes are
// consumer-page usages (played as keys they would press others: Mute shares L ALT's number).
int KeyboardHidCodeOfVirtualKey(int vkCode, int extended);
// The description of that key's row; empty for a code outside 0..254.
QString KeyDescriptionOfVirtualKey(int vkCode, int extended);

// The virtual key that a key taken into a macro step (by the recorder or the step editor's key box)
// stands for. With NumLock off, keypad 5, 0 and . come as Clear, Insert and Delete without the
// extended flag, as on Windows. The table names those codes after other keys (Clear is the keyboard's
// own WIFI_1 code; Insert and Delete stand for the keys of the navigation block), so they are taken as
// the keypad keys they are, as the table already does for the other keypad keys with NumLock off.
// Any other key, and the navigation block's own Insert and Delete (extended), stay as they are.
int KeypadKeyOfVirtualKey(int vkCode, int extended);

// Builds both tables (the look-ups call it whenever the main table is empty).
void BuildKeyTables();
// Frees both tables; the next look-up builds them again.
void ClearKeyTables();

// The tables as built (empty before the first look-up), for display and tests.
const std::vector<TKeyboardInfoTable>& MainKeyTable();
const std::vector<TKeyboardInfoTable>& ExtendedKeyTable();
