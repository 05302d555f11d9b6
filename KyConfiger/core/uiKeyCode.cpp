/*
 * Builds the two key tables that translate virtual-key codes into HID codes and key names. The
 * tables are indexed by virtual-key code and built lazily on first use. The main table gets
 * default rows, then numbered runs, then constant rows on top. The extended table holds only the
 * keys with a separate extended form, plus system and consumer rows appended after the indexed
 * part. The look-ups pick a row by virtual key and extended flag, or search both tables by HID
 * code. Both tables are global state, and ClearKeyTables empties them until the next look-up
 * rebuilds them.
 */
#include "uiKeyCode.h"

namespace {

// This marks a key without a separate extended form. rowOf turns it into kNoExtendedForm, and
// rowOfVirtualKey then keeps such a key on its main row even when the extended flag is 1.
constexpr bool E1 = true; // the key has no separate extended form

// One constant row, placed at the index of its virtual-key code.
struct ConstantRow {
    // This is both the virtual-key code and the row's index in the table.
    int code;
    const char* name;
    // A value of -1 means the key has no HID code.
    int hid;
    const char* description;
    bool noExtendedForm = false;
};

// Main key table rows that do not follow a numbered run (runs are added by addMainRuns).
constexpr ConstantRow kMainRows[] = {
    {0, "VK_NULL", -1, ""},
    {1, "VK_LBUTTON", -1, "Mouse Left Click"},
    {2, "VK_RBUTTON", -1, "Mouse Right Click"},
    {3, "VK_CANCEL", -1, "Control Break"},
    {4, "VK_MBUTTON", -1, "Mouse Middle Click"},
    {8, "VK_BACK", 42, "BACKSPACE"},
    {9, "VK_TAB", 43, "TAB"},
    {12, "VK_CLEAR", 156, "CLEAR"},
    {13, "VK_RETURN", 40, "ENTER"},
    {16, "VK_SHIFT", -1, "SHIFT"},
    {17, "VK_CONTROL", -1, "CTRL"},
    {18, "VK_MENU", -1, "ALT"},
    {19, "VK_PAUSE", 72, "PAUSE"},
    {20, "VK_CAPITAL", 57, "CAPS LOCK"},
    {27, "VK_ESCAPE", 41, "ESC"},
    {32, "VK_SPACE", 44, "SPACEBAR"},
    // Navigation keys in their keypad meaning; the extended table holds their own codes.
    {33, "VK_PRIOR", 97, "PAGE UP"},
    {34, "VK_NEXT", 91, "PAGE DOWN"},
    {35, "VK_END", 89, "END"},
    {36, "VK_HOME", 95, "HOME"},
    {37, "VK_LEFT", 92, "LEFT ARROW"},
    {38, "VK_UP", 96, "UP ARROW"},
    {39, "VK_RIGHT", 94, "RIGHT ARROW"},
    {40, "VK_DOWN", 90, "DOWN ARROW"},
    {41, "VK_SELECT", -1, "SELECT"},
    {42, "VK_PRINT", -1, "PRINT"},
    {43, "VK_EXECUTE", -1, "EXECUTE"},
    {44, "VK_SNAPSHOT", 70, "PRINT SCREEN", E1},
    {45, "VK_INSERT", 73, "INS", E1},
    {46, "VK_DELETE", 76, "DEL", E1},
    {47, "VK_HELP", -1, "HELP"},
    {91, "VK_LWIN", 227, "L WIN", E1},
    {92, "VK_RWIN", 231, "R WIN", E1},
    {93, "VK_APP", 101, "APP", E1},
    {106, "VK_MULTIPLY", 85, "Multiply"},
    {107, "VK_ADD", 87, "Add"},
    {108, "VK_SEPARATOR", 151, "Separator"},
    {109, "VK_SUBTRACT", 86, "Subtract"},
    {110, "VK_DECIMAL", 99, "Decimal"},
    {111, "VK_DIVIDE", 84, "Divide", E1},
    {144, "VK_NUMLOCK", 83, "NUM LOCK", E1},
    {145, "VK_SCROLL", 71, "Scroll Lock"},
    // Functions of the keyboard itself: HID code = the keyboard's own code.
    {155, "VK_DEFAULT", 155, "DEFAULT", E1},
    {156, "VK_WIFI1", 156, "WIFI_1", E1},
    {157, "VK_WIFI2", 157, "WIFI_2", E1},
    {158, "VK_NKRO", 158, "NKRO", E1},
    {160, "VK_LSHIFT", 225, "L SHIFT"},
    {161, "VK_RSHIFT", 229, "R SHIFT", E1},
    {162, "VK_LCONTROL", 224, "L CTRL"},
    {163, "VK_RCONTROL", 228, "R CTRL", E1},
    {164, "VK_LMENU", 226, "L ALT"},
    {165, "VK_RMENU", 230, "R ALT", E1},
    // Browser and media keys (kConsumerKeys): HID code = consumer-page usage.
    {166, "VK_BROWSER_BACK", 548, "BROWSER_BACK", E1},
    {167, "VK_BROWSER_FORWARD", 549, "BROWSER_FORWARD", E1},
    {168, "VK_BROWSER_REFRESH", 551, "BROWSER_REFRESH", E1},
    {169, "VK_BROWSER_STOP", 550, "BROWSER_STOP", E1},
    {170, "VK_BROWSER_SEARCH", 545, "BROWSER_SEARCH", E1},
    {171, "VK_BROWSER_FAVORITES", 554, "BROWSER_FAVORITES", E1},
    {172, "VK_BROWSER_HOME", 547, "BROWSER_HOME", E1},
    {173, "VK_VOLUME_MUTE", 226, "VOLUME_MUTE", E1},
    {174, "VK_VOLUME_DOWN", 234, "VOLUME_DOWN", E1},
    {175, "VK_VOLUME_UP", 233, "VOLUME_UP", E1},
    {176, "VK_MEDIA_NEXT_TRACK", 181, "MEDIA_NEXT_TRACK", E1},
    {177, "VK_MEDIA_PREV_TRACK", 182, "MEDIA_PREV_TRACK", E1},
    {178, "VK_MEDIA_STOP", 183, "MEDIA_STOP", E1},
    {179, "VK_MEDIA_PLAY_PAUSE", 205, "MEDIA_PLAY_PAUSE", E1},
    {180, "VK_LAUNCH_MAIL", 394, "LAUNCH_MAIL", E1},
    {181, "VK_LAUNCH_MEDIA_SELECT", 387, "LAUNCH_MEDIA_SELECT", E1},
    {182, "VK_LAUNCH_APP1", 404, "LAUNCH_APP1", E1},
    {183, "VK_LAUNCH_APP2", 402, "LAUNCH_APP2", E1},
    // Punctuation: the two characters on the key cap.
    {186, "VK_OEM_1", 51, ";:"},
    {187, "VK_OEM_PLUS", 46, "+="},
    {188, "VK_OEM_COMMA", 54, ",<"},
    {189, "VK_OEM_MINUS", 45, "-_"},
    {190, "VK_OEM_PERIOD", 55, ".>"},
    {191, "VK_OEM_2", 56, "/?"},
    {192, "VK_OEM_3", 53, "~`"},
    {219, "VK_OEM_4", 47, "[{"},
    {220, "VK_OEM_5", 49, "\\|"},
    {221, "VK_OEM_6", 48, "]}"},
    {222, "VK_OEM_7", 52, "'\""},
    {223, "VK_OEM_8", -1, "None"},
    {225, "VK_OEM_AX", -1, "AX"},
    {226, "VK_OEM_102", -1, "\\|"},
};

// A run of virtual-key codes, first to last.
struct CodeRun {
    // Both ends are included.
    int first, last;
};
// The browser and media keys, whose HID codes are consumer-page usages.
constexpr CodeRun kConsumerKeys = {166, 183};
// Codes in the main table's constant blocks that no key fills: named by their code, "Undefined".
constexpr CodeRun kUndefinedRuns[] = {{5, 7},     {10, 11},   {14, 15},   {21, 26},   {28, 31},  {58, 64},
                                      {94, 95},   {136, 143}, {146, 154}, {159, 159}, {224, 224}};

// The extended form of keys that have one.
constexpr ConstantRow kExtendedRows[] = {
    {13, "VK_RETURN", 88, "ENTER", E1},
    {33, "VK_PRIOR", 75, "PAGE UP", E1},
    {34, "VK_NEXT", 78, "PAGE DOWN", E1},
    {35, "VK_END", 77, "END", E1},
    {36, "VK_HOME", 74, "HOME", E1},
    {37, "VK_LEFT", 80, "LEFT ARROW", E1},
    {38, "VK_UP", 82, "UP ARROW", E1},
    {39, "VK_RIGHT", 79, "RIGHT ARROW", E1},
    {40, "VK_DOWN", 81, "DOWN ARROW", E1},
};

// System and consumer rows after the indexed rows of the extended table: no virtual key.
constexpr ConstantRow kExtendedExtras[kExtendedExtraRows] = {
    {255, "Power", 165, "System Power", E1},
    {255, "Sleep", 166, "System Sleep", E1},
    {255, "Mute", 168, "Mute", E1},
    {255, "Volumn up", 169, "Volumn up", E1},
    {255, "Volumn down", 170, "Volumn down", E1},
    {255, "Next track", 171, "Next track", E1},
    {255, "Prev track", 172, "Prev track", E1},
    {255, "stop", 173, "stop", E1},
    {255, "play/pause", 174, "play/pause", E1},
    {255, "Calc", 178, "Calc", E1},
    {255, "Brightness+", 189, "Brightness +", E1},
    {255, "Brightness-", 190, "Brightness -", E1},
};

// The keypad range covers the keypad digits and the keypad operators up to divide.
// KeyNameOfHidCode uses it to prefer keypad names for shared HID codes.
constexpr int kKeypadFirst = 96; // VK_NUMPAD0
constexpr int kKeypadLast = 111; // VK_DIVIDE

// An empty main table marks the tables as not yet built, and ensureTables relies on this.
std::vector<TKeyboardInfoTable> gMainTable;
std::vector<TKeyboardInfoTable> gExtendedTable;

// The value is padded on the left with zeros and never cut, so 10 with width 3 gives "00A".
QString hexDigits(int value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, '0');
}

// A filler row has VKCode -1 and HID -1, and its name carries three hex digits. For example, index
// 200 gives "VK_UNDEFINED_0C8" and "UNDEFINED_0C8".
TKeyboardInfoTable defaultRow(int index, int32_t extended)
{
    return {"VK_UNDEFINED_" + hexDigits(index, 3), -1, 0, extended, -1, "UNDEFINED_" + hexDigits(index, 3)};
}

TKeyboardInfoTable rowOf(const ConstantRow& row)
{
    return {QString::fromLatin1(row.name), row.code, 0, row.noExtendedForm ? kNoExtendedForm : kExtendedFormElsewhere,
            row.hid, QString::fromLatin1(row.description)};
}

// The row is written in place with its index unchecked, so code must be below the table size.
// Every placed key is marked as having its extended form elsewhere.
void place(std::vector<TKeyboardInfoTable>& table, int code, const QString& name, int hid, const QString& text)
{
    table[static_cast<size_t>(code)] = {name, code, 0, kExtendedFormElsewhere, hid, text};
}

// The numbered runs of the main table: digits, letters, keypad digits, function keys, undefined codes.
void addMainRuns(std::vector<TKeyboardInfoTable>& table)
{
    // Digits 1 to 9 get HID 30 to 38 and digit 0 gets 39. Keypad digits 1 to 9 get HID 89 to 97
    // and keypad 0 gets 98. For example, '5' is VK 53 with HID 34, and NUMPAD 5 is VK 101 with HID
    // 93.
    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        place(table, '0' + digit, "VK_" + text, digit == 0 ? 39 : 29 + digit, text);
        place(table, kKeypadFirst + digit, "VK_NUMPAD" + text, digit == 0 ? 98 : 88 + digit, "NUMPAD " + text);
    }
    // Letters are VK 65 to 90 with HID 4 to 29, so 'A' gives 4 and 'Z' gives 29.
    for (int letter = 0; letter < 26; ++letter) {
        const QString text(QChar('A' + letter));
        place(table, 'A' + letter, "VK_" + text, 4 + letter, text);
    }
    // F1 to F24 are VK 112 to 135. F1 to F12 map to HID 58 to 69, and F13 to F24 map to HID 104 to
    // 115. For example, F13 is 91 + 13 = 104.
    for (int f = 1; f <= 24; ++f) {
        const QString text = "F" + QString::number(f);
        place(table, 111 + f, "VK_" + text, f <= 12 ? 57 + f : 91 + f, text);
    }
    // These rows use two hex digits and the text "Undefined". For example, 21 gives
    // "VK_UNDEFINED_15". This differs from the three-digit filler name of defaultRow.
    for (const auto& [first, last] : kUndefinedRuns) {
        for (int code = first; code <= last; ++code)
            place(table, code, "VK_UNDEFINED_" + hexDigits(code, 2), -1, "Undefined");
    }
}

// Space is reserved beyond the indexed rows so that the extras appended to the extended table fit
// without growing the vector.
std::vector<TKeyboardInfoTable> defaultTable(int32_t extended)
{
    std::vector<TKeyboardInfoTable> table;
    table.reserve(kVirtualKeyRows + kExtendedExtraRows);
    for (int index = 0; index < kVirtualKeyRows; ++index)
        table.push_back(defaultRow(index, extended));
    return table;
}

// This is called by every look-up except MainKeyTable and ExtendedKeyTable. After ClearKeyTables,
// the next look-up builds the tables again.
void ensureTables()
{
    if (gMainTable.empty())
        BuildKeyTables();
}

// The row a virtual key takes: the main row unless the extended flag is set and the key has an
// extended form of its own.
const TKeyboardInfoTable* rowOfVirtualKey(int vkCode, int extended)
{
    // Codes outside the indexed rows get no row. The appended extended rows are therefore
    // reachable only by HID search.
    ensureTables();
    if (vkCode < 0 || vkCode >= kVirtualKeyRows)
        return nullptr;
    const TKeyboardInfoTable& mainRow = gMainTable[static_cast<size_t>(vkCode)];
    // Extended flag 0 always takes the main row. Flag 1 takes it only for keys marked E1. Flag 1
    // on other keys, and any other nonzero value, takes the extended row. For example, VK 13 with
    // flag 1 gives HID 88, while VK 45 with flag 1 stays at HID 73.
    if (extended == 0 || (extended == 1 && mainRow.Extended == kNoExtendedForm))
        return &mainRow;
    return &gExtendedTable[static_cast<size_t>(vkCode)];
}

// The search runs in table order and returns the first match, or the last match when lastMatch is
// set. It returns null when no row matches.
const TKeyboardInfoTable* findInTable(const std::vector<TKeyboardInfoTable>& table, int hidCode, bool lastMatch)
{
    const TKeyboardInfoTable* found = nullptr;
    for (const TKeyboardInfoTable& row : table) {
        if (row.HIDCode != hidCode)
            continue;
        found = &row;
        if (!lastMatch)
            break;
    }
    return found;
}

} // namespace

// Each call rebuilds both tables from scratch. The main table gets filler rows first, then the
// numbered runs, then the constant rows, and each step overwrites the rows it names.
void BuildKeyTables()
{
    gMainTable = defaultTable(kExtendedFormElsewhere);
    addMainRuns(gMainTable);
    for (const ConstantRow& row : kMainRows)
        gMainTable[static_cast<size_t>(row.code)] = rowOf(row);

    // Filler rows here are marked as having no extended form. The extras get VKCode 255 and sit
    // after the indexed rows, so only a HID search finds them.
    gExtendedTable = defaultTable(kNoExtendedForm);
    for (const ConstantRow& row : kExtendedRows)
        gExtendedTable[static_cast<size_t>(row.code)] = rowOf(row);
    for (const ConstantRow& row : kExtendedExtras)
        gExtendedTable.push_back(rowOf(row));
}

// This also frees the memory. MainKeyTable and ExtendedKeyTable return empty tables until a
// look-up rebuilds them.
void ClearKeyTables()
{
    gMainTable.clear();
    gMainTable.shrink_to_fit();
    gExtendedTable.clear();
    gExtendedTable.shrink_to_fit();
}

// These do not build the tables, so before the first look-up or BuildKeyTables they are empty.
const std::vector<TKeyboardInfoTable>& MainKeyTable() { return gMainTable; }
const std::vector<TKeyboardInfoTable>& ExtendedKeyTable() { return gExtendedTable; }

// The main table is searched first, and the extended table only when the main table has no match.
// With no match at all, the row returned has empty texts and VK and HID codes of 0. A code of -1
// matches rows without a HID code, such as VK_NULL.
TKeyboardInfoTable FindKeyInfoByHidCode(int HIDCode, bool lastMatch)
{
    ensureTables();
    const TKeyboardInfoTable* row = findInTable(gMainTable, HIDCode, lastMatch);
    if (!row)
        row = findInTable(gExtendedTable, HIDCode, lastMatch);
    if (row)
        return *row;
    return {QString(), 0, 0, kExtendedFormElsewhere, 0, QString()};
}

// Code 0 has no name. The keyboard's own codes 155 to 158 are named directly, without a table
// search.
QString KeyNameOfHidCode(int HIDCode, bool lastMatch)
{
    switch (HIDCode) {
    case 0:
        return QString();
    case 155:
        return "DEFAULT";
    case 156:
        return "WIFI_1"; // shared with VK_CLEAR, which would come first
    case 157:
        return "WIFI_2";
    case 158:
        return "NKRO";
    }
    // A code shared by a navigation key and a keypad key is named after the keypad key.
    const int vkOfLastRow = FindKeyInfoByHidCode(HIDCode, true).VKCode;
    // For example, HID 97 belongs to VK_PRIOR (33) and to NUMPAD 9 (105). The last row found is at
    // 105, which lies in the keypad range, so "NUMPAD 9" is returned rather than "PAGE UP".
    if (vkOfLastRow >= kKeypadFirst && vkOfLastRow <= kKeypadLast)
        lastMatch = true;
    return FindKeyInfoByHidCode(HIDCode, lastMatch).KeyDescription;
}

int HidCodeOfVirtualKey(int vkCode, int extended)
{
    const TKeyboardInfoTable* row = rowOfVirtualKey(vkCode, extended);
    // The result is 0 for a code outside the table and for a row without a HID code.
    return (row && row->HIDCode != -1) ? row->HIDCode : 0;
}

int KeyboardHidCodeOfVirtualKey(int vkCode, int extended)
{
    // The browser and media keys give 0 here because their HID codes are consumer-page usages, not
    // keyboard codes.
    if (vkCode >= kConsumerKeys.first && vkCode <= kConsumerKeys.last)
        return 0;
    return HidCodeOfVirtualKey(vkCode, extended);
}

QString KeyDescriptionOfVirtualKey(int vkCode, int extended)
{
    const TKeyboardInfoTable* row = rowOfVirtualKey(vkCode, extended);
    return row ? row->KeyDescription : QString();
}

int KeypadKeyOfVirtualKey(int vkCode, int extended)
{
    constexpr int VK_CLEAR = 12, VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 96, VK_NUMPAD5 = 101, VK_DECIMAL = 110;
    // Only the non-extended forms are remapped, to CLEAR→NUMPAD 5, INSERT→NUMPAD 0 and
    // DELETE→DECIMAL. Extended keys and all other codes are returned unchanged.
    if (extended != 0)
        return vkCode;
    switch (vkCode) {
    case VK_CLEAR:
        return VK_NUMPAD5;
    case VK_INSERT:
        return VK_NUMPAD0;
    case VK_DELETE:
        return VK_DECIMAL;
    default:
        return vkCode;
    }
}
