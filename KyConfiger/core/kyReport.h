#pragma once
// The keyboard's vendor command set: the output report record, the command codes and names, and the
// pure encoders that turn records into report bytes (slot codes, key code bytes, play way, lighting).

#include "uConst.h"

#include <array>
#include <cstdint>
#include <span>

// Command codes; each reply carries its command code in its first byte (bit 7 may be set).
enum TKyCommand : uint8_t {
    APP_GET_BATT_LEVEL = 2,
    APP_KEYMAP_MODIFY = 3,
    APP_SET_MICROS = 4,
    APP_SET_MICRO_PLAY = 5,
    APP_SET_COMPOS_KEY = 6,
    SET_CONFIG_INDEX = 7,
    APP_SET_MODE = 8,
    APP_RGB_MATRIX_CONFIG = 9,
    APP_RGB_MATRIX_CUSTOM = 10,
    APP_RGB_LIGHT_CONFIG = 11,
    APP_GET_PID = 12,
    APP_SEL_PID = 13,
};

// The name the program logs for a command; empty for codes without one.
const char* CommandName(int command);

// One output report: byte 0 REPORT_ID (always 0), byte 1 CMD_TYPE, bytes 2 on DATA. Bytes are named
// by their position in the report; a value set into a byte is its low byte.
struct KY_REPORT {
    static constexpr size_t kSize = 258;
    std::array<uint8_t, kSize> bytes{};

    explicit KY_REPORT(TKyCommand command = TKyCommand{}) { bytes[1] = command; }
    uint8_t REPORT_ID() const { return bytes[0]; }
    uint8_t CMD_TYPE() const { return bytes[1]; }
    void set(size_t position, int value) { bytes[position] = static_cast<uint8_t>(value & 0xFF); }
    uint8_t operator[](size_t position) const { return bytes[position]; }
    // The first `length` bytes, as written to a collection with that output report length.
    std::span<const uint8_t> first(size_t length) const;
};

// Slot codes; an index outside its range gives -1 (sent as 0xFF).
int ConfigSlotCode(int index); // on-board profile 0..9  -> 0x70..0x79
int MacroSlotCode(int index);  // macro 1..32            -> 0x7A..0x99
int ComboSlotCode(int index);  // combination 1..32      -> 0xC0..0xDF

// The firmware's code of a mouse-button mask; 0 for masks it has no code for.
int MouseButtonCode(int mask);
// The code byte of a key assignment in a key-map upload, by keymapType.
int KeyMapCodeByte(const TKEYMAP& keymap);
// Bits 7-6 the execution way, bits 5-0 the repeat count when the way is "play N times".
int MacroPlayWayByte(const TKEYMAP& keymap);
// The effect when the lighting is on, else 0: the low byte of mode x LightUp.
int LightModeByte(const TLIGHTMODE& light);

// The reports of the single requests.
KY_REPORT GetBattyReport();
KY_REPORT SetModeReport(int mode);
KY_REPORT SetConfigIndexReport(int configIndex);
KY_REPORT SetComboReport(int comboIndex, const TKEYMAP& keymap);
KY_REPORT SetMacroPlayWayReport(int configIndex, int macroIndex, const TKEYMAP& keymap);
KY_REPORT SetLightReport(int lightType, const TLIGHTMODE& light); // lightType 0 surface, else back
KY_REPORT GetDevicePIDReport();
KY_REPORT SelDevicePIDReport(int pid);
