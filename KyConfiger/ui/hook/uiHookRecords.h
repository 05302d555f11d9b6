#pragma once
// The records of the input hook component (uiHook.h): recorded combination keys, macro entries, the
// keys and buttons a filter acts on, and the lists that own them.

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum TMouseButtons : int32_t {
    BUTTON_NONE,
    LCLICK,
    RCLICK,
    MCLICK,
    XCLICK4,
    XCLICK5,
    WHEELUP,
    WHEELDOWN,
    BUTTONX1,
    BUTTONX2,
    BUTTONX3,
};

// The kind of a mouse message: its ordinal is the message − 0x200.
enum TMouseButtonStates : int32_t {
    MOUSEMOVE,
    LBUTTONDOWN,
    LBUTTONUP,
    LBUTTONDBLCLK,
    RBUTTONDOWN,
    RBUTTONUP,
    RBUTTONDBLCLK,
    MBUTTONDOWN,
    MBUTTONUP,
    MBUTTONDBLCLK,
    MOUSEWHEEL,
    XBUTTONDOWN,
    XBUTTONUP,
    XBUTTONDBLCLK,
    MOUSEHWHEEL,
    OTHERFUNCTION,
};

// A set of TMouseButtonStates, one bit per kind.
using TMouseButtonStateSet = uint16_t;

constexpr TMouseButtonStateSet MouseStateBit(TMouseButtonStates state)
{
    return static_cast<TMouseButtonStateSet>(1u << state);
}

enum TMouseStatesToHook : int32_t { HOOK_DOWN, HOOK_UP };

// A recorded key combination; nModifier: 1 Alt, 2 Ctrl, 4 Shift, 8 Win.
struct TCOMBOKEY {
    uint16_t nKeyValue1 = 0;
    uint16_t nKeyValue1Extended = 0;
    uint16_t nKeyValue2 = 0;
    uint16_t nKeyValue2Extended = 0;
    uint16_t nModifier = 0;

    bool operator==(const TCOMBOKEY&) const = default;
};

// One entry of a recorded key macro: a delay (nKeyType 0, nKeyValue the delay in ms) or a key
// (nKeyType 1, nKeyValue the virtual-key code, nKeyState 1 down, 0 up).
struct TMACROKEYHOOK {
    uint16_t nKeyType = 0;
    uint16_t nKeyState = 0;
    uint16_t nKeyValue = 0;
    uint16_t nKeyValueExtended = 0;
    double Time = 0; // date-time slot
    QString MacroKeyString;
    QString MacroKeyStateString;

    bool operator==(const TMACROKEYHOOK&) const = default;
};

// One entry of a recorded mouse macro: a delay (nKeyType 0, TimeValue in ms) or a button (nKeyType 1).
struct TMOUSEMACROKEY {
    uint16_t nKeyType = 0;
    uint16_t nKeyState = 0;
    TMouseButtons MouseButton = BUTTON_NONE;
    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t TimeValue = 0;
    double Time = 0; // date-time slot
    QString MacroKeyString;
    QString MacroKeyStateString;

    bool operator==(const TMOUSEMACROKEY&) const = default;
};

// A key the keyboard filter acts on: by virtual-key code or by scan code (0: not compared); block 1
// swallows it. An entry with KeyboardVKKey -1 ends the filter's list.
struct TKeyBoardHookDetail {
    int32_t KeyboardVKKey = 0;
    int32_t KeyboardSCANKey = 0;
    int32_t KeyExtended = 0;
    int32_t block = 0;
};

// A button the mouse filter acts on.
struct TMouseHookDetail {
    TMouseButtons MouseButton = BUTTON_NONE;
    TMouseButtonStateSet MouseStateSet = 0;
    TMouseButtons ModifiedFunction = BUTTON_NONE;
    TMouseStatesToHook MouseStateToHook = HOOK_DOWN;
};

struct TMouseButtonString {
    TMouseButtons MouseButton = BUTTON_NONE;
    QString ButtonDescription;
};

// The wrapper objects kept in the component's lists, each owning one record.
struct TMacroKeyObject {
    TMACROKEYHOOK FMacroKey;
};
struct TMOUSEMacroKeyObject {
    TMOUSEMACROKEY FMOUSEMacroKey;
};
struct TKeyBoardHookDetailObject {
    TKeyBoardHookDetail FKeyBoardHookDetail;
};
struct TMouseHookDetailObject {
    TMouseHookDetail FMouseHookDetail;
};

// A list of texts, each with an object the list owns, in the order added.
template <class T>
class THookObjectList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const QString& Strings(int index) const { return FItems.at(index).first; }
    const T& Objects(int index) const { return *FItems.at(index).second; }

    void AddObject(const QString& text, std::unique_ptr<T> object)
    {
        FItems.emplace_back(text, std::move(object));
    }
    // Frees every object and empties the list.
    void Clear() { FItems.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> FItems;
};

using TMacroKeyList = THookObjectList<TMacroKeyObject>;
using TMouseMacroKeyList = THookObjectList<TMOUSEMacroKeyObject>;
using TKeyboardHookObjectList = THookObjectList<TKeyBoardHookDetailObject>;
using TMouseHookObjectList = THookObjectList<TMouseHookDetailObject>;

// The text of a recorded mouse button; empty for the buttons without one.
QString MouseButtonText(TMouseButtons button);
