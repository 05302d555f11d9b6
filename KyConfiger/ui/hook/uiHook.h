#pragma once
// The input hook component: lets a form observe, filter and record the user's keyboard and mouse input
// anywhere on the desktop, through the input hook library (platform/hookLibrary.h). It has no window.
//
// Modes, each reporting through its events: keyboard filter, mouse filter, single-key recording,
// key-combination recording, key-macro recording (the basic recorder and the Ex recorder) and
// mouse-macro recording. Starting a keyboard mode ends the previous keyboard mode (the same for the
// mouse): a hook is always disabled before it is enabled again.
//
// The hook callbacks and all events run on the main thread; callbacks that the library makes on a
// thread of its own are handed over by the component's worker thread (uiHookHandOver.h). A component
// must not be destroyed from one of its own event handlers.

#include "hookApi.h"
#include "hook/uiHookRecords.h"

#include <QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QWidget;
class THookHandOver;

// The events. AState 1 down, 0 up; the extended flags 0 or 1; Time the event's time stamp in ms.
using TOnRecordKeyboardSingleKey = std::function<void(int Key, uint32_t ScanKey, int AState, int AKeyExtended,
                                                      const QString& SingleKeyString, bool& ABlocked)>;
using TOnRecordKeyboardComboKey = std::function<void(int Key1, int Key1Extended, int Key2, int Key2Extended,
                                                     int Modifier, const QString& ComboKeyString)>;
using TOnRecordKeyboardMacroKey =
    std::function<void(int MacroType, int Key1, int AState, int Extended, double Time, const QString& MacroKeyString,
                       const QString& MacroKeyStateString, const TMacroKeyList& KeyList)>;
using TOnRecordKeyboardMacroKeyEx =
    std::function<void(int MacroType, int HidKey1, int Key1, int AState, int Extended, double Time,
                       uint32_t TotalTime, const QString& MacroKeyString, const QString& MacroKeyStateString,
                       const TMacroKeyList& KeyList)>;
using TOnRecordMouseMacroKey =
    std::function<void(int MacroType, TMouseButtons AButton, int AState, uint16_t X, uint16_t Y, double Time,
                       const QString& MacroKeyString, const QString& MacroKeyStateString,
                       const TMouseMacroKeyList& MouseRecordList)>;
using TOnStopRecordKeyboardMacroKey = std::function<void(const TMacroKeyList& KeyoboardRecordList)>;
using TOnStopRecordMouseMacroKey = std::function<void(const TMouseMacroKeyList& MouseRecordList)>;
using TOnHookKeyboardKey =
    std::function<void(int Key, int AState, int AKeyExtended, bool& ABlocked, uint32_t AScanKey)>;
using TOnHookMouseButton = std::function<void(TMouseButtons AuiButton, int AState, bool& ABlocked)>;
using TOnHookAllMouseButton =
    std::function<void(TMouseButtons AuiButton, int AState, int16_t AExValue, bool& ABlocked)>;
using TOnHookMouseMove = std::function<void(int X, int Y, double Time)>;

// Shows the message of a missing hook library; owner may be null.
using TShowHookError = std::function<void(QWidget* owner, const QString& title, const QString& text)>;

class TuiHook : public QObject {
    Q_OBJECT
public:
    // Loads the hook library (a missing one shows "uiHook.dll can not be found!") and starts the
    // worker thread. `owner` becomes the parent; it is the message's owner when it is a window.
    explicit TuiHook(QObject* owner = nullptr);
    // Removes both hooks, unloads the library, ends the worker and frees the key-code tables.
    ~TuiHook() override;

    bool DLLLoaded() const { return FDLLLoaded; }

    void StartHookKeyboard();
    void StopHookKeyboard();
    void StartHookMouse();
    void StopHookMouse();
    void RecordKeyboardSingleKey();
    void StopRecordKeyboardSingleKey();
    void RecordKeyboardComboKey();
    void StopRecordKeyboardComboKey();
    void RecordKeyboardMacroKey();
    void RecordKeyboardMacroKeyEx();
    // Both remove the keyboard hook, raise OnStopRecordKeyboardMacroKey and empty the list.
    void StopRecordKeyboardMacroKey();
    void StopRecordKeyboardMacroKeyEx();
    void RecordMouseMacro();
    // Removes the mouse hook and raises OnStopRecordMouseMacroKey; the list stays filled.
    void StopRecordMouseMacro();

    // The keys and buttons of the filters, in the order they are checked; the lists own them.
    void AddKeyboardHookObject(std::unique_ptr<TKeyBoardHookDetailObject> object);
    void RemoveAllKeyboardHookObject();
    void AddMouseHookObject(std::unique_ptr<TMouseHookDetailObject> object);
    void RemoveAllMouseHookObject();

    const TCOMBOKEY& ComboKeyInfo() const { return FComboKeyInfo; }

    // Replaces how a missing library is reported (a message box unless replaced); returns the
    // previous way. For tests.
    static TShowHookError SetShowHookError(TShowHookError show);
    // How many of the library's callbacks wait for the main thread to take their event. For tests.
    int CallbacksWaiting() const;

    TOnRecordKeyboardSingleKey OnRecordKeyboardSingleKey;
    TOnRecordKeyboardComboKey OnRecordKeyboardComboKey;
    TOnRecordKeyboardMacroKey OnRecordKeyboardMacroKey;
    TOnRecordKeyboardMacroKeyEx OnRecordKeyboardMacroKeyEx;
    TOnStopRecordKeyboardMacroKey OnStopRecordKeyboardMacroKey;
    TOnStopRecordMouseMacroKey OnStopRecordMouseMacroKey;
    TOnRecordMouseMacroKey OnRecordMouseMacroKey;
    TOnHookKeyboardKey OnHookKeyboardKey;
    TOnHookKeyboardKey OnHookKeyboardAllKey;
    TOnHookMouseButton OnHookMouseButton;
    TOnHookAllMouseButton OnHookMouseAllButton;
    TOnHookMouseMove OnHookMouseMove;

private:
    using KeyboardProc = void (TuiHook::*)(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    using MouseProc = void (TuiHook::*)(uint32_t message, const KyMouseHookEvent& mouse, bool& swallow);

    bool LoadHookLibrary();
    void UnloadHookLibrary();
    void EnableKeyboard(KeyboardProc proc);
    void DisableKeyboard();
    void EnableMouse(MouseProc proc);
    void DisableMouse();

    // Hands one callback of the library to the component of `owner` on the main thread.
    static void RunCallback(void* owner, std::atomic<uint32_t> TuiHook::*generation, int32_t* swallow,
                            const std::function<void(TuiHook&, uint32_t, bool&)>& dispatch);
    static void KeyboardCallback(void* owner, int32_t hookCode, uint32_t message, const KyKeyboardHookEvent* event,
                                 int32_t* swallow);
    static void MouseCallback(void* owner, int32_t hookCode, uint32_t message, const KyMouseHookEvent* event,
                              int32_t* swallow);
    void DispatchKeyboard(uint32_t generation, int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    void DispatchMouse(uint32_t generation, uint32_t message, const KyMouseHookEvent& mouse, bool& swallow);

    // The modes (uiHookRecorders.cpp).
    void HookKeyboardProc(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    void RecordSingleKeyProc(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    void RecordComboKeyProc(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    void RecordMacroKeyProc(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    void RecordMacroKeyExProc(int32_t hookCode, const KyKeyboardHookEvent& key, bool& swallow);
    void HookMouseProc(uint32_t message, const KyMouseHookEvent& mouse, bool& swallow);
    void RecordMouseMacroProc(uint32_t message, const KyMouseHookEvent& mouse, bool& swallow);

    void AddMacroKeyEntry(const TMACROKEYHOOK& entry);
    void AddMouseMacroKeyEntry(const TMOUSEMACROKEY& entry);
    bool AnyKeyDown(std::span<const uint32_t> vkCodes) const;
    // The Ex recorder's held state of the key of `key` (its virtual key is below 256).
    uint8_t& HeldState(const KyKeyboardHookEvent& key);

    QWidget* FOwner = nullptr;
    void* FOwnerKey = nullptr; // the owner the library calls back with
    bool FDLLLoaded = false;
    TCOMBOKEY FComboKeyInfo;
    QString FComboKeyString;
    TMacroKeyList FMacroKeyList;
    TMouseMacroKeyList FMouseMacroKeyList;
    TKeyboardHookObjectList FKeyboardHookObjectList;
    TMouseHookObjectList FMouseHookObjectList;
    std::unique_ptr<THookHandOver> FHandOver;
    uint32_t FLastTimeKeyboardMacro = 0;
    uint32_t FLastTimeKeyboardCombo = 0;
    uint32_t FLastTimeMouseMacro = 0;
    uint32_t FTotalMacroTime = 0;
    std::optional<KyKeyboardHookEvent> FLastMacroKey; // empty until the Ex recorder's first event
    // Ex recorder: 1 while a recorded key is down, by extended flag and virtual key. The flag is part
    // of the key: with NumLock off keypad 0 and . come as Insert and Delete without it, and are
    // recorded as the keypad keys, beside the navigation block's own Insert and Delete.
    std::array<std::array<uint8_t, 256>, 2> FAllKeyState{};

    // The mode of each hook, and a number that changes whenever the hook is removed, so that a
    // callback still on its way from before is passed on untouched instead of reaching a later mode.
    KeyboardProc FKeyboardProc = nullptr;
    MouseProc FMouseProc = nullptr;
    std::atomic<uint32_t> FKeyboardGeneration{0};
    std::atomic<uint32_t> FMouseGeneration{0};
    // The keys down as far as the keyboard hook has seen them since it was enabled: the modifier state
    // of the combination recorder.
    std::array<bool, 256> FKeysDown{};
};
