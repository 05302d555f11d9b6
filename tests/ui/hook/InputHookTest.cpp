// The input hook component against the simulated hook library, loaded through dlopen: loading and
// unloading, the recorders and filters, and the hand-over of callbacks from the library's thread.
#include "QtEventLoop.h"
#include "SimulatedHookLibrary.h"
#include "hookLibrary.h"
#include "hook/uiHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t VK_A = 65, VK_B = 66, VK_K = 75, VK_L = 76, VK_M = 77, VK_LCONTROL = 162, VK_LEFT = 37,
                   VK_DELETE = 46;

KyKeyboardHookEvent KeyEvent(uint32_t vk, bool down, uint32_t time, bool extended = false, uint32_t scan = 0)
{
    KyKeyboardHookEvent key{};
    key.vkCode = vk;
    key.scanCode = scan;
    key.flags = (down ? 0u : KY_LLKHF_UP) | (extended ? KY_LLKHF_EXTENDED : 0u);
    key.time = time;
    return key;
}

KyMouseHookEvent MouseEvent(int x, int y, uint32_t time, int16_t high = 0, uint32_t flags = 0)
{
    KyMouseHookEvent mouse{};
    mouse.x = x;
    mouse.y = y;
    mouse.mouseData = static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16;
    mouse.flags = flags;
    mouse.time = time;
    return mouse;
}

// A macro entry as {type, state, value, extended}.
using Entry = std::tuple<int, int, int, int>;
Entry KeyDown(uint32_t vk) { return {1, 1, static_cast<int>(vk), 0}; }
Entry KeyUp(uint32_t vk) { return {1, 0, static_cast<int>(vk), 0}; }
Entry Delay(int ms) { return {0, 0, ms, 0}; }

std::vector<Entry> EntriesOf(const TMacroKeyList& list)
{
    std::vector<Entry> entries;
    for (int i = 0; i < list.Count(); ++i) {
        const TMACROKEYHOOK& key = list.Objects(i).FMacroKey;
        entries.emplace_back(key.nKeyType, key.nKeyState, key.nKeyValue, key.nKeyValueExtended);
        EXPECT_EQ(list.Strings(i), QString::number(i));
    }
    return entries;
}

// Each test starts with the simulated library as the one to load, a message box that only records,
// and the library's records emptied.
class InputHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousName_ = platform::setHookLibraryName(KY_SIM_HOOK_LIBRARY);
        previousShow_ = TuiHook::SetShowHookError([this](QWidget*, const QString& title, const QString& text) {
            messages.push_back(title + QLatin1Char('|') + text);
        });
        SimHook_Reset();
    }
    void TearDown() override
    {
        platform::setHookLibraryName(previousName_);
        TuiHook::SetShowHookError(previousShow_);
        SimHook_Reset();
    }

    // Posts a key to the library's thread, runs the event loop until it is delivered, and tells
    // whether it was swallowed.
    static bool Key(uint32_t vk, bool down, uint32_t time, bool extended = false, uint32_t scan = 0)
    {
        return Deliver(SimHook_PostKeyboard(0, down ? KY_WM_KEYDOWN : KY_WM_KEYUP,
                                            KeyEvent(vk, down, time, extended, scan)));
    }
    static bool Mouse(uint32_t message, const KyMouseHookEvent& mouse)
    {
        return Deliver(SimHook_PostMouse(0, message, mouse));
    }
    static bool Deliver(int sequence)
    {
        EXPECT_TRUE(testsupport::processEventsUntil([sequence] { return SimHook_DeliveredCount() > sequence; }));
        return SimHook_Swallowed(sequence) == 1;
    }

    static std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        for (int i = 0; i < SimHook_CallCount(); ++i)
            calls.emplace_back(SimHook_CallName(i));
        return calls;
    }

    std::vector<QString> messages;

private:
    std::string previousName_;
    TShowHookError previousShow_;
};

const QString kMissingLibraryMessage = QStringLiteral("Error|uiHook.dll can not be found!");

// ---- Loading and unloading ----

TEST_F(InputHook, LoadsTheLibraryOnceAndKeepsItForTheLastComponent)
{
    auto first = std::make_unique<TuiHook>();
    auto second = std::make_unique<TuiHook>();
    EXPECT_TRUE(first->DLLLoaded());
    EXPECT_TRUE(second->DLLLoaded());
    first.reset();
    // The other component still works with the library.
    EXPECT_TRUE(platform::hookLibraryLoaded());
    int recorded = 0;
    second->OnRecordKeyboardMacroKeyEx = [&](int, int, int, int, int, double, uint32_t, const QString&,
                                             const QString&, const TMacroKeyList&) { ++recorded; };
    second->RecordKeyboardMacroKeyEx();
    EXPECT_TRUE(Key(VK_A, true, 100));
    EXPECT_EQ(recorded, 1);
    second.reset();
    EXPECT_FALSE(platform::hookLibraryLoaded());
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputHook, ABareNameIsLookedForBesideTheProgramThenOnTheLoadersPath)
{
    // Beside the test program lies the system's own hook library, found before the simulated one
    // that the loader's path also offers under the same name.
    platform::setHookLibraryName(platform::kHookLibraryName);
    {
        TuiHook hook;
        EXPECT_TRUE(hook.DLLLoaded());
        hook.StartHookKeyboard();
        EXPECT_FALSE(SimHook_KeyboardHooked());
    }
    // A name found on the loader's path only (the C library, which the loader finds without any
    // path of this program's): found, so no message, and refused for lack of the hook functions.
    platform::setHookLibraryName("libc.so.6");
    TuiHook other;
    EXPECT_FALSE(other.DLLLoaded());
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputHook, AMissingLibraryShowsItsMessageAtEveryCreationAndHooksNothing)
{
    platform::setHookLibraryName("/nonexistent/libuiHook.so");
    TuiHook first;
    TuiHook second;
    EXPECT_FALSE(first.DLLLoaded());
    EXPECT_EQ(messages, (std::vector<QString>{kMissingLibraryMessage, kMissingLibraryMessage}));

    // The steps that need no library still happen.
    int stops = 0;
    first.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) {
        ++stops;
        EXPECT_EQ(list.Count(), 0);
    };
    first.RecordKeyboardMacroKeyEx();
    first.StartHookMouse();
    first.StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(InputHook, AMissingFunctionDisablesTheComponentWithoutAMessage)
{
    platform::setHookLibraryName(KY_SIM_HOOK_PARTIAL);
    TuiHook hook;
    EXPECT_FALSE(hook.DLLLoaded());
    EXPECT_FALSE(platform::hookLibraryLoaded());
    EXPECT_TRUE(messages.empty());
    hook.RecordKeyboardMacroKeyEx();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(InputHook, DestroyRemovesBothHooksBeforeUnloadingTheLibrary)
{
    auto hook = std::make_unique<TuiHook>();
    hook->RecordKeyboardMacroKeyEx();
    hook->StartHookMouse();
    SimHook_Reset();
    std::vector<std::pair<std::string, bool>> disabled; // export, library still loaded
    SimHook_SetDisableObserver(
        [](const char* name, void* context) {
            static_cast<decltype(disabled)*>(context)->emplace_back(name, platform::hookLibraryLoaded());
        },
        &disabled);
    hook.reset();
    EXPECT_EQ(disabled, (std::vector<std::pair<std::string, bool>>{{"DisableKeyboardHook", true},
                                                                   {"DisableMouseHook", true}}));
    EXPECT_FALSE(platform::hookLibraryLoaded());
    EXPECT_FALSE(SimHook_KeyboardHooked());
    EXPECT_FALSE(SimHook_MouseHooked());
}

TEST_F(InputHook, EveryModeRemovesItsHookBeforeInstallingIt)
{
    TuiHook hook;
    hook.RecordKeyboardMacroKeyEx();
    hook.RecordKeyboardComboKey();
    hook.RecordMouseMacro();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DisableKeyboardHook", "EnableKeyboardHook", "DisableKeyboardHook",
                                                 "EnableKeyboardHook", "DisableMouseHook", "EnableMouseHook"}));
}

// ---- The Ex key-macro recorder ----

struct ExEvent {
    int hidKey;
    int key;
    int state;
    uint32_t totalTime;
    QString text;
    QString stateText;
    bool operator==(const ExEvent&) const = default;
};

class ExRecorder : public InputHook {
protected:
    void SetUp() override
    {
        InputHook::SetUp();
        hook = std::make_unique<TuiHook>();
        hook->OnRecordKeyboardMacroKeyEx = [this](int macroType, int hidKey, int key, int state, int, double,
                                                  uint32_t totalTime, const QString& text, const QString& stateText,
                                                  const TMacroKeyList&) {
            EXPECT_EQ(macroType, 1);
            events.push_back({hidKey, key, state, totalTime, text, stateText});
        };
        hook->OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& list) {
            stopped.push_back(EntriesOf(list));
        };
        hook->RecordKeyboardMacroKeyEx();
    }
    void TearDown() override
    {
        hook.reset();
        InputHook::TearDown();
    }

    std::vector<Entry> StopAndTakeEntries()
    {
        hook->StopRecordKeyboardMacroKeyEx();
        return stopped.empty() ? std::vector<Entry>() : stopped.back();
    }

    // Presses and releases A by turns, `events` times from 10 ms on, 20 ms apart, all recorded; the
    // time of the next event. A library that calls back on the thread that enabled the hook reaches
    // the component directly.
    static uint32_t PressAndReleaseA(int events)
    {
        uint32_t time = 10;
        for (int event = 0; event < events; ++event, time += 20)
            EXPECT_EQ(SimHook_CallKeyboardNow(0, KY_WM_KEYDOWN, KeyEvent(VK_A, event % 2 == 0, time)), 1);
        return time;
    }

    std::unique_ptr<TuiHook> hook;
    std::vector<ExEvent> events;
    std::vector<std::vector<Entry>> stopped;
};

TEST_F(ExRecorder, AHeldKeyGivesOneDownOneDelayAndOneUp)
{
    EXPECT_TRUE(Key(VK_A, true, 1000));
    for (uint32_t repeat = 1500; repeat < 3000; repeat += 33)
        EXPECT_TRUE(Key(VK_A, true, repeat));
    EXPECT_TRUE(Key(VK_A, false, 3000));
    EXPECT_EQ(events, (std::vector<ExEvent>{{4, VK_A, 1, 0, "A", "Down"}, {4, VK_A, 0, 2000, "A", "Up"}}));
    EXPECT_EQ(StopAndTakeEntries(), (std::vector<Entry>{KeyDown(VK_A), Delay(2000), KeyUp(VK_A)}));
}

TEST_F(ExRecorder, DelaysAreMeasuredFromTheLastRecordedEventAndCapped)
{
    // A held while B goes down and up; the first delay counts from A's first press, not its repeats.
    Key(VK_A, true, 100);
    Key(VK_A, true, 600);
    Key(VK_B, true, 700);
    Key(VK_B, false, 800);
    Key(VK_A, false, 900);
    // A pause of 70 s, and an extended key (left arrow, HID 80).
    Key(VK_LEFT, true, 70900, true);
    EXPECT_EQ(events.back(), (ExEvent{80, VK_LEFT, 1, 65535, "LEFT ARROW", "Down"}));
    EXPECT_EQ(StopAndTakeEntries(),
              (std::vector<Entry>{KeyDown(VK_A), Delay(600), KeyDown(VK_B), Delay(100), KeyUp(VK_B), Delay(100),
                                  KeyUp(VK_A), Delay(65535), Entry{1, 1, VK_LEFT, 1}}));
}

TEST_F(ExRecorder, AReleaseWhosePressCameBeforeTheRecordingIsRecorded)
{
    EXPECT_TRUE(Key(VK_B, false, 500));
    EXPECT_EQ(events, (std::vector<ExEvent>{{5, VK_B, 0, 0, "B", "Up"}}));
    EXPECT_EQ(StopAndTakeEntries(), (std::vector<Entry>{KeyUp(VK_B)}));
}

TEST_F(ExRecorder, PastFiveHundredEntriesOnlyTheKeysStillDownAreTaken)
{
    ASSERT_EQ(PressAndReleaseA(251), 5030u); // 1 entry, then 2 per event: 501, with A down last
    // Other keys are neither recorded nor swallowed now ...
    EXPECT_FALSE(Key(VK_B, true, 9000));
    EXPECT_FALSE(Key(VK_B, false, 9010));
    EXPECT_EQ(events.size(), 251u);
    // ... but the held key still belongs to the recording: its repeats are swallowed and its release
    // recorded, so the list never ends with a press whose release went to the other applications.
    EXPECT_TRUE(Key(VK_A, true, 9020));
    EXPECT_TRUE(Key(VK_A, false, 9040));
    EXPECT_EQ(events.back(), (ExEvent{4, VK_A, 0, 4030, "A", "Up"}));
    EXPECT_FALSE(Key(VK_A, true, 9060));
    EXPECT_EQ(events.size(), 252u);
    const std::vector<Entry> entries = StopAndTakeEntries();
    ASSERT_EQ(entries.size(), 503u);
    EXPECT_EQ(std::vector<Entry>(entries.end() - 3, entries.end()),
              (std::vector<Entry>{KeyDown(VK_A), Delay(4030), KeyUp(VK_A)}));
}

TEST_F(ExRecorder, PastFiveHundredEntriesAHeldKeysKeypadTwinIsNotTaken)
{
    // Full with the navigation block's Delete (extended) held. Keypad . with NumLock off comes as
    // Delete without the extended flag: another key, so neither taken nor swallowed, and it leaves
    // the held Delete's release to the recording.
    const uint32_t time = PressAndReleaseA(250); // 499 entries, A up last
    EXPECT_TRUE(Key(VK_DELETE, true, time, true));
    EXPECT_FALSE(Key(VK_DELETE, true, time + 100));
    EXPECT_FALSE(Key(VK_DELETE, false, time + 120));
    EXPECT_TRUE(Key(VK_DELETE, false, time + 200, true));
    EXPECT_EQ(events.back(), (ExEvent{76, VK_DELETE, 0, 200, "DEL", "Up"}));
    const std::vector<Entry> entries = StopAndTakeEntries();
    ASSERT_EQ(entries.size(), 503u);
    EXPECT_EQ(std::vector<Entry>(entries.end() - 3, entries.end()),
              (std::vector<Entry>{Entry{1, 1, VK_DELETE, 1}, Delay(200), Entry{1, 0, VK_DELETE, 1}}));
}

TEST_F(ExRecorder, StopHandsOverTheListThenEmptiesItAndLetsKeysThrough)
{
    Key(VK_A, true, 100);
    Key(VK_A, false, 300);
    EXPECT_EQ(StopAndTakeEntries(), (std::vector<Entry>{KeyDown(VK_A), Delay(200), KeyUp(VK_A)}));
    EXPECT_FALSE(SimHook_KeyboardHooked());
    EXPECT_FALSE(Key(VK_B, true, 400));

    // A new recording starts afresh: no delay before its first key, an empty list.
    events.clear();
    hook->RecordKeyboardMacroKeyEx();
    Key(VK_B, true, 5000);
    EXPECT_EQ(events, (std::vector<ExEvent>{{5, VK_B, 1, 0, "B", "Down"}}));
    EXPECT_EQ(StopAndTakeEntries(), (std::vector<Entry>{KeyDown(VK_B)}));
}

// Posts a key and returns once the library's thread is inside the component's callback and waits
// there for the main thread (this one, not processing events): from then on the key is on its way.
int PostAndWaitInCallback(const TuiHook& hook, uint32_t vk, uint32_t time)
{
    const int sequence = SimHook_PostKeyboard(0, KY_WM_KEYDOWN, KeyEvent(vk, true, time));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (hook.CallbacksWaiting() == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    EXPECT_EQ(SimHook_CallbacksRunning(), 1);
    EXPECT_EQ(hook.CallbacksWaiting(), 1);
    return sequence;
}

TEST_F(ExRecorder, AKeyStillOnItsWayWhenTheRecordingRestartsIsPassedOn)
{
    const int sequence = PostAndWaitInCallback(*hook, VK_A, 100);
    hook->StopRecordKeyboardMacroKeyEx();
    hook->RecordKeyboardMacroKeyEx();
    EXPECT_FALSE(Deliver(sequence));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Key(VK_B, true, 200));
    EXPECT_EQ(events, (std::vector<ExEvent>{{5, VK_B, 1, 0, "B", "Down"}}));
}

TEST_F(ExRecorder, DestroyLetsACallbackWaitingForTheMainThreadGo)
{
    const int sequence = PostAndWaitInCallback(*hook, VK_A, 100);
    hook.reset();
    EXPECT_FALSE(Deliver(sequence));
    EXPECT_TRUE(events.empty());
}

TEST_F(ExRecorder, StartingTheCombinationRecorderEndsItWithoutTheStopEvent)
{
    Key(VK_A, true, 100);
    hook->OnRecordKeyboardComboKey = [](int, int, int, int, int, const QString&) {};
    hook->RecordKeyboardComboKey();
    Key(VK_B, true, 200);
    EXPECT_TRUE(stopped.empty());
    EXPECT_EQ(events.size(), 1u);
}

// ---- The basic key-macro recorder ----

TEST_F(InputHook, TheBasicRecorderKeepsGapsStrictlyBetween10And2000Ms)
{
    const std::vector<std::pair<uint32_t, bool>> gaps{{10, false}, {11, true}, {1999, true}, {2000, false}};
    for (const auto& [gap, delayed] : gaps) {
        TuiHook hook;
        QStringList raised; // type, key or delay, texts
        hook.OnRecordKeyboardMacroKey = [&](int type, int key, int, int, double, const QString& text,
                                            const QString& state, const TMacroKeyList&) {
            raised << QStringLiteral("%1 %2 %3 %4").arg(type).arg(key).arg(text, state);
        };
        hook.RecordKeyboardMacroKey();
        EXPECT_TRUE(Key(VK_A, true, 1000));
        EXPECT_TRUE(Key(VK_A, false, 1000 + gap));
        QStringList expected{"1 65 A Down"};
        if (delayed)
            expected << QStringLiteral("0 %1 %1 ms").arg(gap);
        expected << "1 65 A Up";
        EXPECT_EQ(raised, expected) << "gap " << gap;
    }
}

// ---- The combination recorder ----

TEST_F(InputHook, CombinationRecordingTakesModifiersAndTwoKeysWithin100Ms)
{
    TuiHook hook;
    std::vector<std::tuple<int, int, int, QString>> raised; // key 1, key 2, modifier, text
    hook.OnRecordKeyboardComboKey = [&](int key1, int, int key2, int, int modifier, const QString& text) {
        raised.emplace_back(key1, key2, modifier, text);
    };
    hook.RecordKeyboardComboKey();
    EXPECT_FALSE(Key(VK_LCONTROL, true, 1000)); // modifiers pass
    EXPECT_TRUE(Key(VK_K, true, 2000));
    EXPECT_TRUE(Key(VK_L, true, 2050));
    EXPECT_TRUE(Key(VK_M, true, 2100)); // a third key starts a new combination
    EXPECT_FALSE(Key(VK_M, false, 2150)); // releases pass
    EXPECT_FALSE(Key(VK_LCONTROL, false, 2200));
    EXPECT_TRUE(Key(VK_K, true, 2250));
    EXPECT_TRUE(Key(VK_L, true, 2400)); // too late for key 2
    EXPECT_EQ(raised, (std::vector<std::tuple<int, int, int, QString>>{{VK_K, 0, 2, "Ctrl+K"},
                                                                       {VK_K, VK_L, 2, "Ctrl+K+L"},
                                                                       {VK_M, 0, 2, "Ctrl+M"},
                                                                       {VK_K, 0, 0, "K"},
                                                                       {VK_L, 0, 0, "L"}}));
    EXPECT_EQ(hook.ComboKeyInfo(), (TCOMBOKEY{VK_L, 0, 0, 0, 0}));
}

// ---- The single-key recorder and the keyboard filter ----

TEST_F(InputHook, SingleKeyRecordingLetsTheHandlerBlock)
{
    TuiHook hook;
    std::vector<QString> texts;
    hook.OnRecordKeyboardSingleKey = [&](int key, uint32_t, int, int, const QString& text, bool& blocked) {
        texts.push_back(text);
        blocked = key == static_cast<int>(VK_A);
    };
    hook.RecordKeyboardSingleKey();
    EXPECT_TRUE(Key(VK_A, true, 10));
    EXPECT_FALSE(Key(VK_B, false, 20));
    EXPECT_EQ(texts, (std::vector<QString>{"A", "B"}));
}

TEST_F(InputHook, TheKeyboardFilterTakesTheFirstMatchingEntryUpToTheEndMark)
{
    TuiHook hook;
    auto add = [&](int vk, int scan, int extended, int block) {
        hook.AddKeyboardHookObject(std::make_unique<TKeyBoardHookDetailObject>(
            TKeyBoardHookDetailObject{TKeyBoardHookDetail{vk, scan, extended, block}}));
    };
    add(VK_A, 0, 0, 1);
    add(0, 48, 0, 0);      // by scan code
    add(VK_LEFT, 0, 1, 1); // only the extended form
    add(-1, 0, 0, 0);      // end of the list
    add(VK_M, 0, 0, 1);
    std::vector<int> filtered;
    int allKeys = 0;
    hook.OnHookKeyboardKey = [&](int key, int, int, bool&, uint32_t) { filtered.push_back(key); };
    hook.OnHookKeyboardAllKey = [&](int, int, int, bool&, uint32_t) { ++allKeys; };
    hook.StartHookKeyboard();

    EXPECT_TRUE(Key(VK_A, true, 10));
    EXPECT_FALSE(Key(VK_B, true, 20, false, 48));
    EXPECT_FALSE(Key(VK_LEFT, true, 30));
    EXPECT_TRUE(Key(VK_LEFT, true, 40, true));
    EXPECT_FALSE(Key(VK_M, true, 50));
    EXPECT_FALSE(Deliver(SimHook_PostKeyboard(1, KY_WM_KEYDOWN, KeyEvent(VK_A, true, 60)))); // hook code 1
    EXPECT_EQ(filtered, (std::vector<int>{VK_A, VK_B, VK_LEFT}));
    EXPECT_EQ(allKeys, 5);
}

// ---- The mouse filter and recorder ----

TEST_F(InputHook, TheMouseFilterNamesButtonsAndAsksTheFirstMatchingEntry)
{
    TuiHook hook;
    TMouseHookDetail detail;
    detail.MouseButton = RCLICK;
    detail.MouseStateSet = MouseStateBit(LBUTTONDOWN) | MouseStateBit(RBUTTONDOWN) | MouseStateBit(MOUSEWHEEL);
    detail.ModifiedFunction = RCLICK;
    hook.AddMouseHookObject(std::make_unique<TMouseHookDetailObject>(TMouseHookDetailObject{detail}));
    std::vector<std::tuple<TMouseButtons, int, int>> all; // button, down, wheel delta
    std::vector<TMouseButtons> asked;
    std::vector<std::pair<int, int>> moves;
    hook.OnHookMouseAllButton = [&](TMouseButtons button, int down, int16_t delta, bool&) {
        all.emplace_back(button, down, delta);
    };
    hook.OnHookMouseButton = [&](TMouseButtons button, int, bool& blocked) {
        asked.push_back(button);
        blocked = true;
    };
    hook.OnHookMouseMove = [&](int x, int y, double) { moves.emplace_back(x, y); };
    hook.StartHookMouse();

    EXPECT_FALSE(Mouse(KY_WM_MOUSEMOVE, MouseEvent(5, 6, 10)));
    EXPECT_TRUE(Mouse(KY_WM_LBUTTONDOWN, MouseEvent(5, 6, 20)));   // LCLICK <= RCLICK, replaced
    EXPECT_FALSE(Mouse(KY_WM_RBUTTONDOWN, MouseEvent(5, 6, 30)));  // already its own function
    EXPECT_FALSE(Mouse(KY_WM_LBUTTONUP, MouseEvent(5, 6, 40)));    // kind not in the set
    EXPECT_FALSE(Mouse(KY_WM_MOUSEWHEEL, MouseEvent(5, 6, 50, 120))); // WHEELUP > RCLICK
    EXPECT_FALSE(Mouse(KY_WM_XBUTTONUP, MouseEvent(5, 6, 60, 2)));
    EXPECT_FALSE(Mouse(KY_WM_LBUTTONDOWN, MouseEvent(5, 6, 70, 0, KY_LLMHF_INJECTED)));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{5, 6}}));
    EXPECT_EQ(asked, (std::vector<TMouseButtons>{LCLICK}));
    EXPECT_EQ(all, (std::vector<std::tuple<TMouseButtons, int, int>>{{LCLICK, 1, 0},
                                                                     {RCLICK, 1, 0},
                                                                     {LCLICK, 0, 0},
                                                                     {WHEELUP, 1, 120},
                                                                     {XCLICK5, 0, 0}}));
}

TEST_F(InputHook, TheMouseRecorderAddsADelayForEveryEventAndSwallowsNothing)
{
    TuiHook hook;
    std::vector<std::tuple<int, TMouseButtons, int, int, QString>> raised; // type, button, state, x, text
    hook.OnRecordMouseMacroKey = [&](int type, TMouseButtons button, int state, uint16_t x, uint16_t, double,
                                     const QString& text, const QString&, const TMouseMacroKeyList&) {
        raised.emplace_back(type, button, state, x, text);
    };
    int stops = 0;
    int lastCount = 0;
    hook.OnStopRecordMouseMacroKey = [&](const TMouseMacroKeyList& list) {
        ++stops;
        lastCount = list.Count();
    };
    hook.RecordMouseMacro();
    EXPECT_FALSE(Mouse(KY_WM_MOUSEMOVE, MouseEvent(-1, 2, 1000)));      // x keeps its low 16 bits
    EXPECT_FALSE(Mouse(KY_WM_LBUTTONDOWN, MouseEvent(3, 2, 1100)));
    EXPECT_FALSE(Mouse(KY_WM_MOUSEWHEEL, MouseEvent(3, 2, 1200, 120))); // recorded as wheel down
    EXPECT_FALSE(Mouse(KY_WM_LBUTTONUP, MouseEvent(3, 2, 900)));        // earlier: dropped
    EXPECT_FALSE(Mouse(KY_WM_MOUSEMOVE, MouseEvent(4, 2, 950)));
    EXPECT_EQ(raised, (std::vector<std::tuple<int, TMouseButtons, int, int, QString>>{
                          {0, BUTTON_NONE, 0, 65535, "0"},
                          {0, BUTTON_NONE, 0, 3, "100"},
                          {1, LCLICK, 1, 3, "Mouse Click"},
                          {0, BUTTON_NONE, 0, 3, "100"},
                          {1, WHEELDOWN, 1, 3, "Wheel Down(Mouse)"},
                          {0, BUTTON_NONE, 0, 4, "50"}}));
    hook.StopRecordMouseMacro();
    hook.StopRecordMouseMacro(); // the list stays filled
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(lastCount, 6);
}

} // namespace
