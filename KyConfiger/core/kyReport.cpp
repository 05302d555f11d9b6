/*
 * Builds the vendor reports of the single requests and the bytes they carry. Each report starts
 * from a command code in byte 1 and sets data bytes from byte 2 on, leaving every other byte 0.
 * Slot codes, key code bytes, the macro play way and the lighting effect come from small encoders
 * that the chunked uploads use too. Out-of-range indexes and unknown codes give -1 or 0 rather
 * than failing.
 */
#include "kyReport.h"

#include "uPlayModeSlots.h"

#include <algorithm>

namespace {

int slotCode(int index, int first, int last, int base)
{
    // Inclusive range: ConfigSlotCode(3) is 0x73, ConfigSlotCode(10) is -1, which set() stores as
    // 0xFF.
    return index >= first && index <= last ? base + index : -1;
}

} // namespace

const char* CommandName(int command)
{
    switch (command) {
    case APP_GET_BATT_LEVEL: return "APP_GET_BATT_LEVEL";
    case APP_KEYMAP_MODIFY: return "APP_KEYMAP_MODIFY";
    case APP_SET_MICROS: return "APP_SET_MICROS";
    case APP_SET_MICRO_PLAY: return "APP_SET_MICRO_PLAY";
    case APP_SET_COMPOS_KEY: return "APP_SET_COMPOS_KEY";
    case SET_CONFIG_INDEX: return "SET_CONFIG_INDEX";
    case APP_SET_MODE: return "APP_SET_MODE";
    case APP_RGB_MATRIX_CONFIG: return "APP_RGB_MATRIX_CONFIG";
    case APP_RGB_MATRIX_CUSTOM: return "APP_RGB_MATRIX_CUSTOM";
    case APP_RGB_LIGHT_CONFIG: return "APP_RGB_LIGHT_CONFIG";
    case APP_GET_PID: return "APP_GET_PID";
    case APP_SEL_PID: return "APP_SEL_PID";
    default: return "";
    }
}

std::span<const uint8_t> KY_REPORT::first(size_t length) const
{
    // Capped at kSize, so a longer output report length still returns only the 258 bytes.
    return std::span<const uint8_t>(bytes).first(std::min(length, kSize));
}

int ConfigSlotCode(int index)
{
    return slotCode(index, 0, 9, 0x70);
}

int MacroSlotCode(int index)
{
    return slotCode(index, kFirstPlayModeSlot, kLastPlayModeSlot, 0x79);
}

int ComboSlotCode(int index)
{
    return slotCode(index, kFirstPlayModeSlot, kLastPlayModeSlot, 0xBF);
}

int MouseButtonCode(int mask)
{
    // Only single-button masks have codes; back, forward and combined masks give 0.
    switch (mask) {
    case mbLeft: return 0xF0;
    case mbRight: return 0xF1;
    case mbMiddle: return 0xF2;
    case mbWheelUp: return 0xF3;
    case mbWheelDown: return 0xF4;
    default: return 0;
    }
}

int KeyMapCodeByte(const TKEYMAP& keymap)
{
    switch (keymap.keymapType) {
    // A nonzero keyCode wins over hidcode.
    case kmtRemap: return keymap.keyCode != 0 ? keymap.keyCode : keymap.hidcode;
    case kmtMouse: return MouseButtonCode(keymap.mouseButton);
    case kmtCombination: return ComboSlotCode(keymap.comboKeyIndex);
    case kmtMacro: return MacroSlotCode(keymap.macroIndex);
    case kmtSwitchProfile: return ConfigSlotCode(keymap.profileIndex);
    // Disabled, multimedia, program, text and unknown types send code 0.
    default: return 0;
    }
}

int MacroPlayWayByte(const TKEYMAP& keymap)
{
    // The count is kept only for mewTimes and keeps 6 bits: way 1 with 5 times gives 0x45, and 70
    // times sends 6.
    const int times = keymap.macroExcutionWay == mewTimes ? (keymap.macroExcutionTimes & 0x3F) : 0;
    return ((keymap.macroExcutionWay & 0x3) << 6) | times;
}

int LightModeByte(const TLIGHTMODE& light)
{
    // LightUp 0 gives 0; LightUp 1 gives the mode's low byte.
    return ((light.mode & 0xFF) * (light.LightUp & 0xFF)) & 0xFF;
}

KY_REPORT GetBattyReport()
{
    return KY_REPORT(APP_GET_BATT_LEVEL);
}

KY_REPORT SetModeReport(int mode)
{
    KY_REPORT report(APP_SET_MODE);
    report.set(2, mode);
    return report;
}

KY_REPORT SetConfigIndexReport(int configIndex)
{
    KY_REPORT report(SET_CONFIG_INDEX);
    report.set(2, ConfigSlotCode(configIndex));
    return report;
}

KY_REPORT SetComboReport(int comboIndex, const TKEYMAP& keymap)
{
    KY_REPORT report(APP_SET_COMPOS_KEY);
    report.set(2, 1);
    report.set(3, ComboSlotCode(comboIndex));
    report.set(4, keymap.comboKey1);
    report.set(5, keymap.comboKey2);
    report.set(6, keymap.comboKey3);
    report.set(7, keymap.comboKey4);
    return report;
}

KY_REPORT SetMacroPlayWayReport(int configIndex, int macroIndex, const TKEYMAP& keymap)
{
    KY_REPORT report(APP_SET_MICRO_PLAY);
    report.set(2, ConfigSlotCode(configIndex));
    report.set(3, 1);
    report.set(4, MacroSlotCode(macroIndex));
    report.set(5, MacroPlayWayByte(keymap));
    return report;
}

KY_REPORT SetLightReport(int lightType, const TLIGHTMODE& light)
{
    KY_REPORT report(lightType == 0 ? APP_RGB_MATRIX_CONFIG : APP_RGB_LIGHT_CONFIG);
    report.set(2, LightModeByte(light));
    report.set(3, light.H);
    report.set(4, light.S);
    report.set(5, light.V);
    report.set(6, light.speed);
    return report;
}

KY_REPORT GetDevicePIDReport()
{
    return KY_REPORT(APP_GET_PID);
}

KY_REPORT SelDevicePIDReport(int pid)
{
    KY_REPORT report(APP_SEL_PID);
    report.set(2, pid);
    // Little-endian: 0x1234 gives 0x34 then 0x12.
    report.set(3, pid >> 8);
    return report;
}
