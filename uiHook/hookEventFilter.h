#pragma once
// The hook library's event filter: installed on the application object of the process that loaded
// the library, it sees every key, mouse button, wheel and mouse move event that reaches one of the
// process's windows, turns it into the low-level event record of hookApi.h and hands it to the
// installed callback. A callback that swallows the event stops it there: no widget receives it.
//
// Events are taken where the window system delivers them, at the window, so each user action is
// reported once (the widgets a window hands an event on to are not looked at). An application's
// event filters run on its main thread only, so the callbacks do too.
//
// Key auto-repeat is reported as repeated key downs, as on Windows; the releases that some window
// systems put between the repeats are not reported and share the fate of the key's last down.
// Double clicks are reported as their button down only.

#include "hookApi.h"

#include <QEvent>
#include <QObject>

#include <array>
#include <cstdint>
#include <mutex>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class THookEventFilter : public QObject {
public:
    // Null callbacks remove the hook. Any thread; a callback running meanwhile finishes.
    void SetKeyboardHook(KyKeyboardHookProc callback, void* owner);
    void SetMouseHook(KyMouseHookProc callback, void* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Proc>
    struct Hook {
        Proc callback = nullptr;
        void* owner = nullptr;
    };
    using KeyboardHook = Hook<KyKeyboardHookProc>;
    using MouseHook = Hook<KyMouseHookProc>;

    bool FilterKey(const QKeyEvent& event);
    bool FilterMouse(QEvent::Type type, const QMouseEvent& event);
    bool FilterWheel(const QWheelEvent& event);
    // Hands one record to the hook installed now; true when the callback swallowed it.
    bool CallKeyboard(uint32_t message, const KyKeyboardHookEvent& record);
    bool CallMouse(uint32_t message, const KyMouseHookEvent& record);
    template <class Proc, class Record>
    bool Call(const Hook<Proc>& installed, uint32_t message, const Record& record);

    std::mutex FLock; // guards the two hooks
    KeyboardHook FKeyboard;
    MouseHook FMouse;
    // Main thread only: whether each key's last down, and the last button down, were swallowed.
    std::array<bool, 256> FKeyDownSwallowed{};
    bool FButtonDownSwallowed = false;
};
