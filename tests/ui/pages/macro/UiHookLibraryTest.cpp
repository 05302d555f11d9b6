// The Linux input-hook library (uiHook/) loaded through dlopen into this process, with key and mouse
// events handed to a window as the window system does: native scan codes become Windows virtual
// keys, swallowed events reach no widget, and a disabled hook calls nothing.
#include "hook/uiHook.h"
#include "KeypadKeys.h"
#include "hookLibrary.h"
#include "uiKeyCode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct KeyRecord {
    uint32_t message;
    KyKeyboardHookEvent event;
};

struct MouseRecord {
    uint32_t message;
    KyMouseHookEvent event;
};

// Fixture for each test: it points the loader at the test build of the hook library, loads it, and
// builds a shown window whose line edit has focus. Hook callbacks then record into the vectors
// below.
class UiHookLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setHookLibraryName returns the name it replaces. It is kept so TearDown can restore it
        // for later tests. If the load fails, the ASSERT ends SetUp and the test body does not
        // run.
        previousName = platform::setHookLibraryName(KY_UI_HOOK_LIBRARY);
        ASSERT_EQ(platform::loadHookLibrary(), platform::HookLibraryLoad::Loaded);
        hook = platform::hookEntryPoints();
        // The line edit is parented to the window, so window.reset() in TearDown deletes it too.
        // The edit pointer must not be used after that.
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        edit = new QLineEdit(window.get());
        edit->setGeometry(0, 0, 200, 30);
        // Events are sent to window->windowHandle(), which exists only once the window has been
        // shown. So show() must come before any sendKey or sendMouse.
        window->show();
        edit->setFocus();
    }

    void TearDown() override
    {
        // Both hooks are disabled before the window is destroyed and the library unloaded. This
        // way no callback into this fixture, and no call through the library's entry points, can
        // happen after they are gone.
        hook.DisableKeyboardHook();
        hook.DisableMouseHook();
        window.reset();
        platform::unloadHookLibrary();
        platform::setHookLibraryName(previousName);
    }

    // Receives `this` as owner, passed by enableKeyboard. Every call is recorded by value. Swallow
    // is set to 1 only when the key's vkCode equals swallowedVk.
    static void KeyboardProc(void* owner, int32_t, uint32_t message, const KyKeyboardHookEvent* event, int32_t* swallow)
    {
        auto* self = static_cast<UiHookLibrary*>(owner);
        self->keys.push_back({message, *event});
        *swallow = event->vkCode == self->swallowedVk ? 1 : 0;
    }

    // Only records; the swallow flag is never written, so mouse events are never withheld by this
    // test.
    static void MouseProc(void* owner, int32_t, uint32_t message, const KyMouseHookEvent* event, int32_t*)
    {
        static_cast<UiHookLibrary*>(owner)->buttons.push_back({message, *event});
    }

    void enableKeyboard() { ASSERT_EQ(hook.EnableKeyboardHook(&UiHookLibrary::KeyboardProc, this, 0), 1); }

    // A key as the window system hands it to the window; evdev 0: the event has no scan code.
    void sendKey(QEvent::Type type, int qtKey, int evdev, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 const QString& text = QString(), bool autoRepeat = false, quint64 time = 0)
    {
        // The native scan code is the evdev code plus 8, or 0 when evdev is 0. For example, KEY_A
        // is 30 in the Linux header, so the event carries 38. Native virtual key and native
        // modifiers are both 0.
        QKeyEvent event(type, qtKey, modifiers, evdev ? quint32(evdev + 8) : 0, 0, 0, text, autoRepeat);
        // The timestamp is set explicitly, so the tests can check that it reaches the hook event's
        // time field unchanged.
        event.setTimestamp(time);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }

    void sendMouse(QEvent::Type type, Qt::MouseButton button, QPoint local)
    {
        // Local and window positions are the same point because the widget is the top-level
        // window. The global position goes through mapToGlobal, which lets tests compare the
        // hook's x and y against it.
        QMouseEvent event(type, local, local, window->mapToGlobal(local), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }

    std::string previousName;
    platform::HookEntryPoints hook;
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    std::vector<KeyRecord> keys;
    std::vector<MouseRecord> buttons;
    // 0 by default. Tests set it to 'A' to make KeyboardProc swallow that key.
    uint32_t swallowedVk = 0;
};

// The hook component recording a key macro through the library.
struct MacroRecorder {
    MacroRecorder()
    {
        // The callback is installed before recording starts, so the first recorded key is already
        // captured. Only the HID code and the state (1 down, 0 up) are kept.
        component.OnRecordKeyboardMacroKeyEx = [this](int, int HidKey1, int, int AState, int, double, uint32_t,
                                                      const QString&, const QString&, const TMacroKeyList&) {
            recorded.emplace_back(HidKey1, AState);
        };
        component.RecordKeyboardMacroKeyEx();
    }

    TuiHook component;
    std::vector<std::pair<int, int>> recorded; // HID code, state
};

} // namespace

// Each case sends a press and a release 40 ms apart. Both records must carry the case's vk, scan
// and extended flag. Only the second may have the UP flag, and each must keep its own timestamp.
TEST_F(UiHookLibrary, NativeScanCodesBecomeVirtualKeysWithTheirExtendedFlag)
{
    enableKeyboard();
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int evdev;
        uint32_t vk, scan;
        bool extended;
        int hidCode; // what the key-code table makes of it
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, KEY_A, 0x41, 0x1E, false, 4},
        {Qt::Key_Control, Qt::NoModifier, KEY_RIGHTCTRL, 0xA3, 0x1D, true, 228},
        {Qt::Key_Shift, Qt::NoModifier, KEY_RIGHTSHIFT, 0xA1, 0x36, false, 229},
        {Qt::Key_Left, Qt::NoModifier, KEY_LEFT, 0x25, 0x4B, true, 80},
        {Qt::Key_Return, Qt::NoModifier, KEY_ENTER, 0x0D, 0x1C, false, 40},
        {Qt::Key_Enter, Qt::KeypadModifier, KEY_KPENTER, 0x0D, 0x1C, true, 88},
        {Qt::Key_7, Qt::KeypadModifier, KEY_KP7, 0x67, 0x47, false, 95},  // NumLock on
        {Qt::Key_Home, Qt::KeypadModifier, KEY_KP7, 0x24, 0x47, false, 95}, // NumLock off
        {Qt::Key_VolumeMute, Qt::NoModifier, KEY_MUTE, 0xAD, 0x20, true, 226},
        // Without a scan code Qt's key decides, and cannot tell left from right.
        {Qt::Key_B, Qt::NoModifier, 0, 0x42, 0, false, 5},
        {Qt::Key_Control, Qt::NoModifier, 0, 0xA2, 0, false, 224},
        {Qt::Key_Left, Qt::NoModifier, 0, 0x25, 0, true, 80},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, 0x31, 0, false, 30},
    };
    // Advanced by 100 per case, so every case's timestamps differ from those of the previous one.
    quint64 time = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Qt key " << std::hex << c.qtKey << " evdev " << std::dec << c.evdev);
        // Cleared per case, so the size check of 2 counts only this case's press and release.
        keys.clear();
        sendKey(QEvent::KeyPress, c.qtKey, c.evdev, c.modifiers, QString(), false, time);
        sendKey(QEvent::KeyRelease, c.qtKey, c.evdev, c.modifiers, QString(), false, time + 40);
        ASSERT_EQ(keys.size(), 2u);
        for (const KeyRecord& key : keys) {
            EXPECT_EQ(key.event.vkCode, c.vk);
            EXPECT_EQ(key.event.scanCode, c.scan);
            EXPECT_EQ((key.event.flags & KY_LLKHF_EXTENDED) != 0, c.extended);
        }
        EXPECT_EQ(keys[0].message, KY_WM_KEYDOWN);
        EXPECT_EQ(keys[0].event.flags & KY_LLKHF_UP, 0u);
        EXPECT_EQ(keys[0].event.time, time);
        EXPECT_EQ(keys[1].message, KY_WM_KEYUP);
        EXPECT_EQ(keys[1].event.flags & KY_LLKHF_UP, KY_LLKHF_UP);
        EXPECT_EQ(keys[1].event.time, time + 40);
        // This checks the key-code table directly. For example, vk 0x25 with the extended flag
        // gives 80, while the same vk without it would be looked up as a different key.
        EXPECT_EQ(HidCodeOfVirtualKey(int(c.vk), c.extended ? 1 : 0), c.hidCode);
        time += 100;
    }
}

TEST_F(UiHookLibrary, ASwallowedKeyNeverReachesTheFocusedWidget)
{
    enableKeyboard();
    // 'A' equals 0x41, the vkCode the first test expects for Qt::Key_A.
    swallowedVk = 'A';
    sendKey(QEvent::KeyPress, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"));
    // Held down: the repeats come as further downs; the releases between them are not reported.
    sendKey(QEvent::KeyRelease, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"), true);
    // An auto-repeated press is reported as a second KEYDOWN. The auto-repeated release before it
    // produced no record, which the expected message list below reflects.
    sendKey(QEvent::KeyPress, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"), true);
    sendKey(QEvent::KeyRelease, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"));
    sendKey(QEvent::KeyPress, Qt::Key_B, KEY_B, Qt::NoModifier, QStringLiteral("b"));
    sendKey(QEvent::KeyRelease, Qt::Key_B, KEY_B, Qt::NoModifier, QStringLiteral("b"));
    // Only "b" reaches the edit: every report of A was swallowed, including the repeat.
    EXPECT_EQ(edit->text(), QStringLiteral("b"));
    std::vector<uint32_t> messages;
    for (const KeyRecord& key : keys)
        messages.push_back(key.message);
    EXPECT_EQ(messages, (std::vector<uint32_t>{KY_WM_KEYDOWN, KY_WM_KEYDOWN, KY_WM_KEYUP, KY_WM_KEYDOWN, KY_WM_KEYUP}));
}

// Before disabling, one key and one button press each produce one record. After both hooks are
// disabled, neither vector grows. The A that was swallowed earlier now reaches the edit.
TEST_F(UiHookLibrary, DisabledHooksCallNothing)
{
    enableKeyboard();
    ASSERT_EQ(hook.EnableMouseHook(&UiHookLibrary::MouseProc, this, 0), 1);
    swallowedVk = 'A';
    sendKey(QEvent::KeyPress, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"));
    // At y 50 the point lies below the edit, which covers only y 0 to 30.
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 50));
    ASSERT_EQ(keys.size(), 1u);
    ASSERT_EQ(buttons.size(), 1u);
    hook.DisableKeyboardHook();
    hook.DisableMouseHook();
    sendKey(QEvent::KeyPress, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"));
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 50));
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(buttons.size(), 1u);
    EXPECT_EQ(edit->text(), QStringLiteral("a")); // nothing withholds it any more
}

// Six events go out, but only five records are expected. The double click adds none, so X button 1
// gives a single XBUTTONDOWN.
TEST_F(UiHookLibrary, MouseButtonsWheelAndMovesGiveTheLowLevelMessages)
{
    ASSERT_EQ(hook.EnableMouseHook(&UiHookLibrary::MouseProc, this, 0), 1);
    const QPoint at(20, 60);
    sendMouse(QEvent::MouseButtonPress, Qt::RightButton, at);
    sendMouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
    sendMouse(QEvent::MouseButtonPress, Qt::BackButton, at);
    sendMouse(QEvent::MouseButtonDblClick, Qt::BackButton, at); // its down was reported already
    sendMouse(QEvent::MouseMove, Qt::NoButton, at + QPoint(3, 4));
    // An angle delta of (0, -120) is one notch of downward rotation. It is expected back as the
    // signed high word of mouseData.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window->windowHandle(), &wheel);

    ASSERT_EQ(buttons.size(), 5u);
    const uint32_t expected[] = {KY_WM_RBUTTONDOWN, KY_WM_RBUTTONUP, KY_WM_XBUTTONDOWN, KY_WM_MOUSEMOVE, KY_WM_MOUSEWHEEL};
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i].message, expected[i]) << i;
    const QPoint global = window->mapToGlobal(at);
    EXPECT_EQ(buttons[0].event.x, global.x());
    EXPECT_EQ(buttons[0].event.y, global.y());
    EXPECT_EQ(buttons[2].event.mouseData >> 16, 1u); // X button 1
    EXPECT_EQ(buttons[3].event.x, global.x() + 3);
    // The high word is cast to int16_t, so a downward delta reads as -120 and not as a large
    // unsigned value.
    EXPECT_EQ(int16_t(buttons[4].event.mouseData >> 16), -120);
}

TEST_F(UiHookLibrary, TheHookComponentRecordsAMacroThroughIt)
{
    // The fixture already holds the library, so the component's load happens while the fixture's
    // load is still active.
    MacroRecorder recorder; // loads the same library once more
    ASSERT_TRUE(recorder.component.DLLLoaded());
    sendKey(QEvent::KeyPress, Qt::Key_Left, KEY_LEFT, Qt::NoModifier, QString(), false, 100);
    sendKey(QEvent::KeyRelease, Qt::Key_Left, KEY_LEFT, Qt::NoModifier, QString(), false, 300);
    sendKey(QEvent::KeyPress, Qt::Key_A, KEY_A, Qt::NoModifier, QStringLiteral("a"), false, 400);
    // Recording is stopped before the check, so the vector is not read while the hook may still
    // append to it.
    recorder.component.StopRecordKeyboardMacroKeyEx();
    // Left gives 80 and A gives 4, the same HID codes HidCodeOfVirtualKey produced in the first
    // test's table.
    EXPECT_EQ(recorder.recorded, (std::vector<std::pair<int, int>>{{80, 1}, {80, 0}, {4, 1}}));
    EXPECT_TRUE(edit->text().isEmpty()); // the recorder swallows what it records
}

TEST_F(UiHookLibrary, KeypadKeysAreRecordedAsKeypadKeysWithNumLockOnAndOff)
{
    MacroRecorder recorder;
    ASSERT_TRUE(recorder.component.DLLLoaded());
    quint64 time = 100;
    // Each keypad key is sent both as its NumLock-on and its NumLock-off Qt key, always with
    // KeypadModifier. Both must record the entry's single HID code, down then up.
    for (const auto& c : testsupport::kKeypadKeys) {
        for (const int qtKey : {c.numLockOn, c.numLockOff}) {
            SCOPED_TRACE(testing::Message() << "evdev " << c.evdev << " Qt key " << std::hex << qtKey);
            recorder.recorded.clear();
            sendKey(QEvent::KeyPress, qtKey, c.evdev, Qt::KeypadModifier, QString(), false, time);
            sendKey(QEvent::KeyRelease, qtKey, c.evdev, Qt::KeypadModifier, QString(), false, time + 20);
            EXPECT_EQ(recorder.recorded, (std::vector<std::pair<int, int>>{{c.hidCode, 1}, {c.hidCode, 0}}));
            time += 100;
        }
    }
    // The navigation block's own Insert and Delete stay what they are.
    for (const auto& [evdev, qtKey, hidCode] : testsupport::kNavigationInsertDelete) {
        recorder.recorded.clear();
        sendKey(QEvent::KeyPress, qtKey, evdev, Qt::NoModifier, QString(), false, time);
        sendKey(QEvent::KeyRelease, qtKey, evdev, Qt::NoModifier, QString(), false, time + 20);
        EXPECT_EQ(recorder.recorded, (std::vector<std::pair<int, int>>{{hidCode, 1}, {hidCode, 0}}));
        time += 100;
    }
}

// With NumLock off keypad 0 and . come as Insert and Delete without the extended flag: each is held
// apart from its navigation twin, whichever of the two is held while the other is tapped.
TEST_F(UiHookLibrary, AKeypadKeyHeldBesideItsNavigationTwinKeepsItsOwnPressAndRelease)
{
    MacroRecorder recorder;
    ASSERT_TRUE(recorder.component.DLLLoaded());
    struct Key {
        int evdev, qtKey, hidCode;
        Qt::KeyboardModifiers modifiers;
    };
    quint64 time = 100;
    // Every sent key advances the shared time by 20 ms. The four events of one pass therefore
    // carry increasing timestamps.
    auto send = [&](QEvent::Type type, const Key& key) {
        sendKey(type, key.qtKey, key.evdev, key.modifiers, QString(), false, time);
        time += 20;
    };
    for (const auto& navigation : testsupport::kNavigationInsertDelete) {
        // Finds the keypad entry whose NumLock-off Qt key is this navigation key, such as Insert
        // for keypad 0. The ASSERT stops the test if the table has no such twin.
        const auto keypad = std::find_if(std::begin(testsupport::kKeypadKeys), std::end(testsupport::kKeypadKeys),
                                         [&](const auto& key) { return key.numLockOff == navigation.qtKey; });
        ASSERT_NE(keypad, std::end(testsupport::kKeypadKeys));
        const Key navigationKey{navigation.evdev, navigation.qtKey, navigation.hidCode, Qt::NoModifier};
        const Key keypadKey{keypad->evdev, keypad->numLockOff, keypad->hidCode, Qt::KeypadModifier};
        // Both orders are tried: navigation key held while the keypad key is tapped, and the
        // reverse. The expected list keeps the nesting exactly as sent.
        for (const auto& [held, tapped] : {std::pair(navigationKey, keypadKey), std::pair(keypadKey, navigationKey)}) {
            SCOPED_TRACE(testing::Message() << "held " << held.hidCode << ", tapped " << tapped.hidCode);
            recorder.recorded.clear();
            send(QEvent::KeyPress, held);
            send(QEvent::KeyPress, tapped);
            send(QEvent::KeyRelease, tapped);
            send(QEvent::KeyRelease, held);
            const std::vector<std::pair<int, int>> expected{
                {held.hidCode, 1}, {tapped.hidCode, 1}, {tapped.hidCode, 0}, {held.hidCode, 0}};
            EXPECT_EQ(recorder.recorded, expected);
        }
    }
}
