/*
 * Converts Qt key, button, wheel and move events that reach a window into low-level hook records
 * and passes each to the installed keyboard or mouse callback; eventFilter returns true, stopping
 * the event, only when the callback sets its swallow flag. eventFilter picks FilterKey,
 * FilterMouse or FilterWheel by event type, and each builds a record and goes through CallKeyboard
 * or CallMouse to Call, which copies the hook under FLock and invokes it after releasing the lock.
 * FilterKey and FilterMouse store whether the last key down and the last button down were
 * swallowed, so auto-repeat releases and double clicks can follow that outcome.
 */
#include "hookEventFilter.h"

#include "virtualKeys.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// The event's time stamp in ms; events made without one get the process's monotonic clock.
uint32_t timeStampOf(const QInputEvent& event)
{
    // A zero time stamp marks an event built without one; such events get the elapsed milliseconds
    // of a clock started at the first of them.
    if (event.timestamp() != 0)
        return static_cast<uint32_t>(event.timestamp());
    // A function-local static is initialised only once, even when several threads reach it, so the
    // clock starts a single time.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Truncation to 32 bits wraps after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(clock.elapsed());
}

KyMouseHookEvent mouseRecord(const QSinglePointEvent& event, uint32_t mouseData)
{
    KyMouseHookEvent record{};
    const QPoint position = event.globalPosition().toPoint();
    record.x = position.x();
    record.y = position.y();
    record.mouseData = mouseData;
    record.time = timeStampOf(event);
    return record;
}

// The message of a button going down or up, and the X button number for the high word; false for
// buttons a low-level hook does not know.
bool buttonMessage(Qt::MouseButton button, bool down, uint32_t& message, uint32_t& xButton)
{
    xButton = 0;
    switch (button) {
    case Qt::LeftButton:
        message = down ? KY_WM_LBUTTONDOWN : KY_WM_LBUTTONUP;
        return true;
    case Qt::RightButton:
        message = down ? KY_WM_RBUTTONDOWN : KY_WM_RBUTTONUP;
        return true;
    case Qt::MiddleButton:
        message = down ? KY_WM_MBUTTONDOWN : KY_WM_MBUTTONUP;
        return true;
    case Qt::BackButton:
    case Qt::ForwardButton:
        message = down ? KY_WM_XBUTTONDOWN : KY_WM_XBUTTONUP;
        // Back is X button 1 and Forward is X button 2; FilterMouse shifts this into the high word
        // of mouseData, so Forward gives 2 << 16 = 0x20000.
        xButton = button == Qt::BackButton ? 1 : 2;
        return true;
    default:
        return false;
    }
}

} // namespace

void THookEventFilter::SetKeyboardHook(KyKeyboardHookProc callback, void* owner)
{
    // The lock keeps Call on the main thread from copying a half-written callback and owner pair.
    std::lock_guard lock(FLock);
    FKeyboard = {callback, owner};
}

void THookEventFilter::SetMouseHook(KyMouseHookProc callback, void* owner)
{
    std::lock_guard lock(FLock);
    FMouse = {callback, owner};
}

bool THookEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType())
        return false; // already seen at its window, or not from the window system
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return FilterKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return FilterMouse(event->type(), static_cast<const QMouseEvent&>(*event));
    case QEvent::Wheel:
        return FilterWheel(static_cast<const QWheelEvent&>(*event));
    default:
        return false;
    }
}

bool THookEventFilter::FilterKey(const QKeyEvent& event)
{
    // vkCode & 0xFF indexes FKeyDownSwallowed; keys without a virtual key all share the
    // kNoVirtualKey slot 0xFF.
    const TVirtualKey key = VirtualKeyOfKeyEvent(event);
    const bool down = event.type() == QEvent::KeyPress;
    if (!down && event.isAutoRepeat())
        return FKeyDownSwallowed[key.vkCode & 0xFF]; // a release between two repeats

    KyKeyboardHookEvent record{};
    record.vkCode = key.vkCode;
    record.scanCode = key.scanCode;
    // For example, a right Ctrl release gives KY_LLKHF_EXTENDED | KY_LLKHF_UP, and a letter going
    // down gives 0.
    record.flags = (key.extended ? KY_LLKHF_EXTENDED : 0u) | (down ? 0u : KY_LLKHF_UP);
    record.time = timeStampOf(event);
    const bool system = event.modifiers().testFlag(Qt::AltModifier); // keys typed with Alt held
    const uint32_t message = down ? (system ? KY_WM_SYSKEYDOWN : KY_WM_KEYDOWN) : (system ? KY_WM_SYSKEYUP : KY_WM_KEYUP);
    const bool swallowed = CallKeyboard(message, record);
    // Only a down stores its outcome; a plain release is reported on its own and leaves the stored
    // flag as it was.
    if (down)
        FKeyDownSwallowed[key.vkCode & 0xFF] = swallowed;
    return swallowed;
}

bool THookEventFilter::FilterMouse(QEvent::Type type, const QMouseEvent& event)
{
    if (type == QEvent::MouseMove)
        return CallMouse(KY_WM_MOUSEMOVE, mouseRecord(event, 0));
    if (type == QEvent::MouseButtonDblClick)
        return FButtonDownSwallowed; // its button down was reported just before
    const bool down = type == QEvent::MouseButtonPress;
    uint32_t message = 0;
    uint32_t xButton = 0;
    // Buttons beyond Back and Forward go on to the widgets unreported and are never swallowed.
    if (!buttonMessage(event.button(), down, message, xButton))
        return false;
    const bool swallowed = CallMouse(message, mouseRecord(event, xButton << 16));
    // There is one flag for all buttons, so a double click takes the outcome of whichever button
    // went down last.
    if (down)
        FButtonDownSwallowed = swallowed;
    return swallowed;
}

bool THookEventFilter::FilterWheel(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y(); // 120 a notch, as on Windows
    if (delta == 0)
        return false; // only the vertical wheel has a low-level message here
    // The high word of mouseData holds a signed 16-bit delta, so larger values are clamped: 40000
    // becomes 32767 and -40000 becomes -32768.
    const int clamped = std::clamp(delta, int(std::numeric_limits<int16_t>::min()), int(std::numeric_limits<int16_t>::max()));
    // Casting through int16_t and then uint16_t keeps the two's-complement bits without sign
    // extension: -120 becomes 0xFF88, and the shift gives 0xFF880000.
    const uint32_t high = static_cast<uint16_t>(static_cast<int16_t>(clamped));
    return CallMouse(KY_WM_MOUSEWHEEL, mouseRecord(event, high << 16));
}

template <class Proc, class Record>
bool THookEventFilter::Call(const Hook<Proc>& installed, uint32_t message, const Record& record)
{
    // The hook is called only after the lock is released, so a callback can call SetKeyboardHook
    // or SetMouseHook without deadlocking on FLock; a hook changed during the call affects only
    // later events.
    Hook<Proc> hook;
    {
        std::lock_guard lock(FLock);
        hook = installed;
    }
    if (!hook.callback)
        return false;
    int32_t swallow = 0;
    // The second argument is always 0. swallow starts at 0, so a callback that writes nothing lets
    // the event pass.
    hook.callback(hook.owner, 0, message, &record, &swallow);
    return swallow != 0;
}

bool THookEventFilter::CallKeyboard(uint32_t message, const KyKeyboardHookEvent& record)
{
    return Call(FKeyboard, message, record);
}

bool THookEventFilter::CallMouse(uint32_t message, const KyMouseHookEvent& record)
{
    return Call(FMouse, message, record);
}
