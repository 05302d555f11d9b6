// The modes of the input hook component: what each hook callback does with an event on the main thread.
#include "hook/uiHook.h"

#include "uiKeyCode.h"

#include <algorithm>

namespace {

constexpr uint32_t kComboKeyWindowMs = 100;  // keys this close together form one combination
constexpr int kMacroExEntryLimit = 500;      // the Ex recorder takes no new key once its list is longer
constexpr uint32_t kLongestDelayMs = 65535;  // a recorded delay is capped to its 16-bit field
constexpr int32_t kShortestMacroGapMs = 10;  // the basic recorder's delays lie strictly between these
constexpr int32_t kLongestMacroGapMs = 2000;

bool IsDown(const KyKeyboardHookEvent& key)
{
    return (key.flags & KY_LLKHF_UP) == 0;
}

int ExtendedOf(const KyKeyboardHookEvent& key)
{
    return (key.flags & KY_LLKHF_EXTENDED) != 0 ? 1 : 0;
}

QString StateText(bool down)
{
    return down ? QStringLiteral("Down") : QStringLiteral("Up");
}

// The Win keys and the left and right Shift, Ctrl and Alt keys.
bool IsModifierKey(uint32_t vkCode)
{
    return vkCode == 91 || vkCode == 92 || (vkCode >= 160 && vkCode <= 165);
}

uint16_t Low16(int32_t value)
{
    return static_cast<uint16_t>(value & 0xFFFF);
}

// What a mouse message does: its button (none for moves and other messages), whether it presses,
// and the wheel delta (0 for other messages). The wheel is up for a positive delta.
struct TMouseAction {
    TMouseButtons button = BUTTON_NONE;
    bool down = true;
    int16_t wheelDelta = 0;
};

TMouseAction MouseActionOf(uint32_t message, const KyMouseHookEvent& mouse)
{
    const auto high = static_cast<int16_t>(mouse.mouseData >> 16);
    switch (message) {
    case KY_WM_LBUTTONDOWN:
        return {LCLICK, true};
    case KY_WM_LBUTTONUP:
        return {LCLICK, false};
    case KY_WM_RBUTTONDOWN:
        return {RCLICK, true};
    case KY_WM_RBUTTONUP:
        return {RCLICK, false};
    case KY_WM_MBUTTONDOWN:
        return {MCLICK, true};
    case KY_WM_MBUTTONUP:
        return {MCLICK, false};
    case KY_WM_XBUTTONDOWN:
    case KY_WM_XBUTTONUP: {
        const TMouseButtons button = high == 1 ? XCLICK4 : high == 2 ? XCLICK5 : BUTTON_NONE;
        return {button, message == KY_WM_XBUTTONDOWN};
    }
    case KY_WM_MOUSEWHEEL:
        return {high > 0 ? WHEELUP : high < 0 ? WHEELDOWN : BUTTON_NONE, true, high};
    default:
        return {};
    }
}

// The mouse recorder names the wheel the other way round: up for a negative delta.
TMouseButtons RecordedButtonOf(uint32_t message, const TMouseAction& action)
{
    if (message != KY_WM_MOUSEWHEEL)
        return action.button;
    return action.wheelDelta < 0 ? WHEELUP : action.wheelDelta > 0 ? WHEELDOWN : BUTTON_NONE;
}

} // namespace

void TuiHook::AddMacroKeyEntry(const TMACROKEYHOOK& entry)
{
    FMacroKeyList.AddObject(QString::number(FMacroKeyList.Count()), std::make_unique<TMacroKeyObject>(entry));
}

void TuiHook::AddMouseMacroKeyEntry(const TMOUSEMACROKEY& entry)
{
    FMouseMacroKeyList.AddObject(QString::number(FMouseMacroKeyList.Count()),
                                 std::make_unique<TMOUSEMacroKeyObject>(entry));
}

bool TuiHook::AnyKeyDown(std::span<const uint32_t> vkCodes) const
{
    return std::any_of(vkCodes.begin(), vkCodes.end(), [this](uint32_t vk) { return FKeysDown[vk]; });
}

uint8_t& TuiHook::HeldState(const KyKeyboardHookEvent& key)
{
    return FAllKeyState[ExtendedOf(key)][key.vkCode];
}

void TuiHook::HookKeyboardProc(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow)
{
    if (hookCode != 0)
        return;
    const int vk = static_cast<int>(key.vkCode);
    const int down = IsDown(key) ? 1 : 0;
    const int extended = ExtendedOf(key);
    if (OnHookKeyboardAllKey)
        OnHookKeyboardAllKey(vk, down, extended, swallow, key.scanCode);
    if (!OnHookKeyboardKey)
        return;
    for (int i = 0; i < FKeyboardHookObjectList.Count(); ++i) {
        const TKeyBoardHookDetail detail = FKeyboardHookObjectList.Objects(i).FKeyBoardHookDetail;
        if (detail.KeyboardVKKey == -1)
            return;
        const bool byKey = detail.KeyboardVKKey != 0 && detail.KeyboardVKKey == vk;
        const bool byScan =
            detail.KeyboardSCANKey != 0 && static_cast<uint32_t>(detail.KeyboardSCANKey) == key.scanCode;
        if ((byKey || byScan) && detail.KeyExtended == extended) {
            if (detail.block == 1)
                swallow = true;
            OnHookKeyboardKey(vk, down, extended, swallow, key.scanCode);
            return;
        }
    }
}

void TuiHook::RecordSingleKeyProc(int32_t, const KyKeyboardHookEvent& key, bool& swallow)
{
    if (!OnRecordKeyboardSingleKey)
        return;
    const int extended = ExtendedOf(key);
    OnRecordKeyboardSingleKey(static_cast<int>(key.vkCode), key.scanCode, IsDown(key) ? 1 : 0, extended,
                              KeyDescriptionOfVirtualKey(static_cast<int>(key.vkCode), extended), swallow);
}

void TuiHook::RecordComboKeyProc(int32_t, const KyKeyboardHookEvent& key, bool& swallow)
{
    if (!OnRecordKeyboardComboKey || !IsDown(key) || IsModifierKey(key.vkCode))
        return;
    TCOMBOKEY& combo = FComboKeyInfo;
    FComboKeyString.clear();
    combo.nModifier = 0;
    if (combo.nKeyValue1 != 0 && combo.nKeyValue2 != 0)
        combo = TCOMBOKEY();

    static constexpr uint32_t ctrlKeys[] = {17, 162, 163};
    static constexpr uint32_t altKeys[] = {18, 164, 165};
    static constexpr uint32_t winKeys[] = {91, 92};
    static constexpr uint32_t shiftKeys[] = {16, 160, 161};
    struct Modifier {
        std::span<const uint32_t> keys;
        uint16_t bit;
        const char* text;
    };
    static constexpr Modifier modifiers[] = {
        {ctrlKeys, 2, "Ctrl+"}, {altKeys, 1, "Alt+"}, {winKeys, 8, "Win+"}, {shiftKeys, 4, "Shift+"}};
    for (const Modifier& modifier : modifiers) {
        if (AnyKeyDown(modifier.keys)) {
            combo.nModifier |= modifier.bit;
            FComboKeyString += QLatin1String(modifier.text);
        }
    }

    const auto vk = static_cast<uint16_t>(key.vkCode);
    const auto extended = static_cast<uint16_t>(ExtendedOf(key));
    const uint32_t gap = key.time >= FLastTimeKeyboardCombo ? key.time - FLastTimeKeyboardCombo
                                                            : FLastTimeKeyboardCombo - key.time;
    const bool repeatsKey1 = combo.nKeyValue1 == vk && combo.nKeyValue1Extended == extended;
    if (gap <= kComboKeyWindowMs && combo.nKeyValue1 != 0 && combo.nKeyValue2 == 0 && !repeatsKey1) {
        combo.nKeyValue2 = vk;
        combo.nKeyValue2Extended = extended;
    } else if (gap > kComboKeyWindowMs || combo.nKeyValue1 == 0 || repeatsKey1) {
        combo.nKeyValue1 = vk;
        combo.nKeyValue1Extended = extended;
        combo.nKeyValue2 = 0;
        combo.nKeyValue2Extended = 0;
    }
    FLastTimeKeyboardCombo = key.time;

    QString text = KeyDescriptionOfVirtualKey(combo.nKeyValue1, combo.nKeyValue1Extended);
    if (combo.nKeyValue2 != 0)
        text += QLatin1Char('+') + KeyDescriptionOfVirtualKey(combo.nKeyValue2, combo.nKeyValue2Extended);
    if (!text.isEmpty()) {
        FComboKeyString += text;
        OnRecordKeyboardComboKey(combo.nKeyValue1, combo.nKeyValue1Extended, combo.nKeyValue2,
                                 combo.nKeyValue2Extended, combo.nModifier, FComboKeyString);
    }
    swallow = true;
}

void TuiHook::RecordMacroKeyProc(int32_t, const KyKeyboardHookEvent& key, bool& swallow)
{
    if (!OnRecordKeyboardMacroKey)
        return;
    const auto time = static_cast<double>(key.time);
    if (FLastTimeKeyboardMacro != 0) {
        const auto gap = static_cast<int32_t>(key.time - FLastTimeKeyboardMacro);
        if (gap > kShortestMacroGapMs && gap < kLongestMacroGapMs) {
            TMACROKEYHOOK delay;
            delay.nKeyValue = static_cast<uint16_t>(gap);
            AddMacroKeyEntry(delay);
            OnRecordKeyboardMacroKey(0, gap, 0, 0, time, QString::number(gap), QStringLiteral("ms"), FMacroKeyList);
        }
    }
    FLastTimeKeyboardMacro = key.time;

    const bool down = IsDown(key);
    const int extended = ExtendedOf(key);
    TMACROKEYHOOK entry;
    entry.nKeyType = 1;
    entry.nKeyState = down ? 1 : 0;
    entry.nKeyValue = static_cast<uint16_t>(key.vkCode);
    entry.nKeyValueExtended = static_cast<uint16_t>(extended);
    AddMacroKeyEntry(entry);
    OnRecordKeyboardMacroKey(1, static_cast<int>(key.vkCode), entry.nKeyState, extended, time,
                             KeyDescriptionOfVirtualKey(static_cast<int>(key.vkCode), extended), StateText(down),
                             FMacroKeyList);
    swallow = true;
}

void TuiHook::RecordMacroKeyExProc(int32_t, const KyKeyboardHookEvent& key, bool& swallow)
{
    if (!OnRecordKeyboardMacroKeyEx || key.vkCode >= FAllKeyState[0].size())
        return;
    const bool down = IsDown(key);
    const int extended = ExtendedOf(key);
    if (FMacroKeyList.Count() > kMacroExEntryLimit) {
        // Full: no new key is taken, but a key still down keeps belonging to the recording, so that no
        // recorded press loses its release: its repeats are swallowed, its release is recorded.
        if (HeldState(key) == 0)
            return;
        if (down) {
            swallow = true;
            return;
        }
    }

    if (!FLastMacroKey) {
        FLastMacroKey = key;
        FTotalMacroTime = 0;
    } else {
        FTotalMacroTime = key.time - FLastMacroKey->time;
        const bool autoRepeat = down && IsDown(*FLastMacroKey) && key.vkCode == FLastMacroKey->vkCode
                                && extended == ExtendedOf(*FLastMacroKey);
        if (!autoRepeat) {
            FLastMacroKey = key;
            if (!down)
                HeldState(key) = 0;
            if (FTotalMacroTime != 0) {
                FTotalMacroTime = std::min(FTotalMacroTime, kLongestDelayMs);
                TMACROKEYHOOK delay;
                delay.nKeyValue = static_cast<uint16_t>(FTotalMacroTime);
                AddMacroKeyEntry(delay);
            }
        }
    }

    uint8_t& held = HeldState(key);
    if (held == 0) {
        if (down)
            held = 1;
        TMACROKEYHOOK entry;
        entry.nKeyType = 1;
        entry.nKeyState = down ? 1 : 0;
        entry.nKeyValue = static_cast<uint16_t>(key.vkCode);
        entry.nKeyValueExtended = static_cast<uint16_t>(extended);
        AddMacroKeyEntry(entry);
        const int vk = static_cast<int>(key.vkCode);
        const int recordedVk = KeypadKeyOfVirtualKey(vk, extended);
        OnRecordKeyboardMacroKeyEx(1, HidCodeOfVirtualKey(recordedVk, extended), vk, entry.nKeyState, extended,
                                   static_cast<double>(key.time), FTotalMacroTime,
                                   KeyDescriptionOfVirtualKey(recordedVk, extended), StateText(down), FMacroKeyList);
    }
    swallow = true;
}

void TuiHook::HookMouseProc(uint32_t message, const KyMouseHookEvent& mouse, bool& swallow)
{
    if ((mouse.flags & KY_LLMHF_INJECTED) != 0)
        return;
    if (message == KY_WM_MOUSEMOVE) {
        if (OnHookMouseMove) {
            OnHookMouseMove(mouse.x, mouse.y, static_cast<double>(mouse.time));
            swallow = false;
        }
        return;
    }
    const TMouseAction action = MouseActionOf(message, mouse);
    const int down = action.down ? 1 : 0;
    if (OnHookMouseAllButton)
        OnHookMouseAllButton(action.button, down, action.wheelDelta, swallow);
    if (!OnHookMouseButton)
        return;
    const uint32_t kind = message - KY_WM_MOUSEMOVE; // wraps for messages below, so never matches
    if (kind > OTHERFUNCTION)
        return;
    for (int i = 0; i < FMouseHookObjectList.Count(); ++i) {
        const TMouseHookDetail detail = FMouseHookObjectList.Objects(i).FMouseHookDetail;
        if ((detail.MouseStateSet & MouseStateBit(static_cast<TMouseButtonStates>(kind))) != 0
            && detail.MouseButton >= action.button) {
            if (detail.ModifiedFunction != action.button)
                OnHookMouseButton(action.button, down, swallow);
            return;
        }
    }
}

void TuiHook::RecordMouseMacroProc(uint32_t message, const KyMouseHookEvent& mouse, bool&)
{
    if (!OnRecordMouseMacroKey || (mouse.flags & KY_LLMHF_INJECTED) != 0)
        return;
    if (FLastTimeMouseMacro == 0)
        FLastTimeMouseMacro = mouse.time;
    if (mouse.time < FLastTimeMouseMacro) {
        FLastTimeMouseMacro = mouse.time;
        return;
    }
    const uint32_t delay = mouse.time - FLastTimeMouseMacro;
    FLastTimeMouseMacro = mouse.time;

    const auto time = static_cast<double>(mouse.time);
    TMOUSEMACROKEY entry;
    entry.X = Low16(mouse.x);
    entry.Y = Low16(mouse.y);
    entry.TimeValue = static_cast<uint16_t>(std::min(delay, kLongestDelayMs));
    AddMouseMacroKeyEntry(entry);
    OnRecordMouseMacroKey(0, BUTTON_NONE, 0, entry.X, entry.Y, time, QString::number(delay), QStringLiteral("ms"),
                          FMouseMacroKeyList);

    const TMouseAction action = MouseActionOf(message, mouse);
    const TMouseButtons button = RecordedButtonOf(message, action);
    if (button == BUTTON_NONE)
        return;
    entry.nKeyType = 1;
    entry.nKeyState = action.down ? 1 : 0;
    entry.MouseButton = button;
    entry.TimeValue = 0;
    AddMouseMacroKeyEntry(entry);
    OnRecordMouseMacroKey(1, button, entry.nKeyState, entry.X, entry.Y, time, MouseButtonText(button),
                          StateText(action.down), FMouseMacroKeyList);
}
