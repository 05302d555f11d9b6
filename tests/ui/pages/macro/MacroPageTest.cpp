// The macro page in a main window, on a real macro library in a private data folder, recording through
// the simulated hook library: recording, the macro commands, step editing, and how the main window's
// return button and the keyboard's removal end a recording.
#include "KeypadKeys.h"
#include "MacroSteps.h"
#include "SimulatedHookLibrary.h"
#include "app/MainWindowFixture.h"
#include "app/frmMain.h"
#include "app/uLanguageController.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiButton.h"
#include "hook/uiHook.h"
#include "hookLibrary.h"
#include "messageEndpoint.h"
#include "pages/macro/macro.h"
#include "pages/settings/setting.h"
#include "uFiles.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "windowMessages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <memory>
#include <vector>

namespace {

using testsupport::delay;
using testsupport::key;

// Virtual-key codes as the hook reports them, and the HID codes the recorded macro steps must
// carry for them.
constexpr uint32_t VK_A = 65, VK_B = 66, VK_LCONTROL = 162, VK_VOLUME_MUTE = 173;
constexpr int HID_A = 4, HID_B = 5, HID_LCTRL = 224, HID_LEFT = 80;

// One key as the hook library reports it.
struct HookKey {
    // Timestamps are in milliseconds; recorded delays are differences between them, e.g. A down at
    // 1000 and up at 1300 gives delay(300).
    uint32_t vk;
    bool down;
    uint32_t time;
    // In hookKeys this adds KY_LLKHF_EXTENDED to the flags; only the mute key below uses it.
    bool extended = false;
};

class MacroPageTest : public MainWindowFixture {
protected:
    // The simulated hook library is named before the window is created, so that the macro page
    // loads it; the DLLLoaded assertion checks this. The monitor endpoint receives the
    // profile-change posts counted by notifications(). The final call drains posts from startup,
    // so each test counts from zero.
    void SetUp() override
    {
        previousLibrary = platform::setHookLibraryName(KY_SIM_HOOK_LIBRARY);
        SimHook_Reset();
        monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
        ASSERT_TRUE(monitor);
        window = std::make_unique<TTavrondCFG>(simulatedBus());
        window->show();
        window->ONGOSETTING();
        window->ONGOMACRO();
        page = dynamic_cast<TFrameMacro*>(window->FrameSETTING1->MacroPage());
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->uiHook1->DLLLoaded());
        notifications();
    }

    void TearDown() override
    {
        // The window goes first, while the simulated library it loaded is still the named one;
        // only then are the previous name and a clean hook state restored.
        window.reset();
        platform::setHookLibraryName(previousLibrary);
        SimHook_Reset();
    }

    TMacroClass& library() { return *window->GetGL()->MacroClass(); }

    // A macro put into the library directly, and the page shown afresh.
    QString addMacro(const QString& name, const std::vector<TMACROITEM>& steps = {}, int delayType = 0)
    {
        TMACRO macro;
        // The id is the name in braces, so each test gives its macros different names to keep
        // their ids distinct.
        macro.id = QStringLiteral("{%1}").arg(name);
        macro.name = name;
        macro.items = steps;
        macro.itemsSize = int(steps.size());
        macro.delayType = delayType;
        EXPECT_TRUE(library().MacroNew(macro, QString()));
        // INIT re-reads the library so the page lists the new macro; later tests rely on it being
        // selected afterwards.
        page->INIT(window->FrameSETTING1);
        return macro.id;
    }

    QStringList macroNames()
    {
        QStringList names;
        for (const TMACRO& macro : library().macros().macroList)
            names << macro.name;
        return names;
    }

    std::vector<TMACROITEM> stepsOf(const QString& id) { return library().findMacro(id).items; }

    // The NotifyProfileChange(0) posts since the last call.
    int notifications()
    {
        // Reads posts until the endpoint is empty and counts only WM_PROFILE_CHANGED with wParam
        // 0. A call whose result is ignored therefore works as a reset.
        int count = 0;
        while (const auto posted = monitor->receive())
            if (posted->message == platform::WM_PROFILE_CHANGED && posted->wParam == 0)
                ++count;
        return count;
    }

    void hookKeys(const std::vector<HookKey>& keys)
    {
        for (const HookKey& k : keys) {
            KyKeyboardHookEvent event{};
            event.vkCode = k.vk;
            event.flags = (k.down ? 0u : KY_LLKHF_UP) | (k.extended ? KY_LLKHF_EXTENDED : 0u);
            event.time = k.time;
            // Each key must return 1, meaning the recording hook took it. The in-line message
            // shows on failure.
            EXPECT_EQ(SimHook_CallKeyboardNow(0, k.down ? KY_WM_KEYDOWN : KY_WM_KEYUP, event), 1) << "swallowed";
        }
    }

    void record(const std::vector<HookKey>& keys)
    {
        // RecState 1 means recording. Stopping afterwards stores the steps into the selected
        // macro.
        page->MARECORDMouseDown();
        ASSERT_EQ(page->RecState(), 1);
        hookKeys(keys);
        page->MACROSTOPRECMouseDown();
    }

    void setDelayType(QRadioButton* choice)
    {
        // A click goes through the button's signals, so the page stores the delay type as a user's
        // click would.
        choice->click();
    }

    std::string previousLibrary;
    std::unique_ptr<platform::MessageEndpoint> monitor;
    std::unique_ptr<TTavrondCFG> window;
    TFrameMacro* page = nullptr;
};

// A press and release 300 ms apart, so each delay type yields a different step list.
const std::vector<HookKey> kPressA300msRelease = {{VK_A, true, 1000}, {VK_A, false, 1300}};

} // namespace

TEST_F(MacroPageTest, RecordedDelaysFollowTheDelayType)
{
    const QString id = addMacro(QStringLiteral("M"));
    struct Case {
        QRadioButton* choice;
        std::vector<TMACROITEM> steps;
    } cases[] = {
        {page->CKRECORDDELAY, {key(HID_A, 1), delay(300), key(HID_A, 0)}},
        {page->CKDefaultDelay, {key(HID_A, 1), delay(50), key(HID_A, 0)}},
        {page->CKNODELAY, {key(HID_A, 1), key(HID_A, 0)}},
    };
    // Each case records into the same macro, so every recording replaces the previous steps.
    // Record delay keeps the 300 ms, default delay gives 50, no delay drops it, and each stop
    // posts exactly one notification.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice->objectName().toStdString());
        setDelayType(c.choice);
        // Drains the notification from changing the delay type, so only the recording's own post
        // is counted.
        notifications();
        record(kPressA300msRelease);
        EXPECT_EQ(stepsOf(id), c.steps);
        EXPECT_EQ(page->RecMacroItems(), c.steps);
        EXPECT_EQ(page->RECLIST->count(), int(c.steps.size()));
        EXPECT_EQ(notifications(), 1);
    }
}

TEST_F(MacroPageTest, RecordingDisablesTheAreasAndStoppingGivesThemBack)
{
    const QString id = addMacro(QStringLiteral("M"), {key(HID_B, 1), key(HID_B, 0)});
    // mousePress rather than a click, since the button acts on the press; the hook must be
    // installed at once.
    QTest::mousePress(page->MARECORD->innerButton(), Qt::LeftButton); // acts on the press
    EXPECT_TRUE(SimHook_KeyboardHooked());
    for (QWidget* area : {page->PANMACROLIST, page->PANMACRODELAY, page->PANMACRONAME, page->PANMACROOP,
                          page->PANMACROITEMLIST, page->PANDELAY})
        EXPECT_FALSE(area->isEnabled()) << area->objectName().toStdString();
    EXPECT_TRUE(page->MACROSTOPREC->isVisible());
    EXPECT_FALSE(page->MARECORD->isVisible());
    EXPECT_EQ(page->RECLIST->count(), 0);

    // A held key: one press, auto-repeats that add nothing, one release; the first key has no delay.
    setDelayType(page->CKRECORDDELAY); // disabled while recording: no effect
    // The repeats at 530 and 560 add no steps. The release two seconds later still gets no delay
    // step, because the record-delay choice was refused while recording.
    hookKeys({{VK_A, true, 500}, {VK_A, true, 530}, {VK_A, true, 560}, {VK_A, false, 2500}});
    // The step list fills live during the recording, before stop is pressed.
    EXPECT_EQ(page->RECLIST->count(), 2);
    QTest::mousePress(page->MACROSTOPREC->innerButton(), Qt::LeftButton);
    EXPECT_FALSE(SimHook_KeyboardHooked());
    EXPECT_EQ(stepsOf(id), (std::vector<TMACROITEM>{key(HID_A, 1), key(HID_A, 0)}));
    EXPECT_EQ(page->RecState(), 0);
    EXPECT_TRUE(page->PANMACROLIST->isEnabled());
    EXPECT_TRUE(page->MARECORD->isVisible());
    EXPECT_FALSE(page->MACROSTOPREC->isVisible());
}

TEST_F(MacroPageTest, RecordingWithoutAKeyLeavesTheMacroAsItWas)
{
    const QString id = addMacro(QStringLiteral("M"), {key(HID_B, 1), key(HID_B, 0)});
    QByteArray before;
    // The macro file is read before the keyless recording, so it can be compared byte for byte
    // afterwards.
    ASSERT_TRUE(ReadWholeFile(TMacroClass::getDefaultmacroPath(), before));
    notifications();
    record({});
    EXPECT_EQ(stepsOf(id), (std::vector<TMACROITEM>{key(HID_B, 1), key(HID_B, 0)}));
    EXPECT_EQ(page->RECLIST->count(), 2); // shown again
    QByteArray after;
    ASSERT_TRUE(ReadWholeFile(TMacroClass::getDefaultmacroPath(), after));
    // An empty recording neither rewrites the file nor posts a notification, and the old B steps
    // are shown again.
    EXPECT_EQ(after, before);
    EXPECT_EQ(notifications(), 0);
}

TEST_F(MacroPageTest, KeysWithoutAKeyboardCodeAreLeftOutAndTheirTimeKept)
{
    const QString id = addMacro(QStringLiteral("M"));
    setDelayType(page->CKRECORDDELAY);
    // Mute's code is a consumer usage that a macro would play as L ALT.
    record({{VK_VOLUME_MUTE, true, 900, true}, {VK_VOLUME_MUTE, false, 950, true}, {VK_A, true, 1000},
            {VK_VOLUME_MUTE, true, 1100, true},
            {VK_VOLUME_MUTE, false, 1150, true}, {VK_A, false, 1400}});
    EXPECT_EQ(stepsOf(id), (std::vector<TMACROITEM>{key(HID_A, 1), delay(400), key(HID_A, 0)}));
}

TEST_F(MacroPageTest, AStopWithKeysHeldReleasesThemLastPressedFirst)
{
    const QString id = addMacro(QStringLiteral("M"));
    setDelayType(page->CKRECORDDELAY);
    constexpr uint32_t VK_LSHIFT = 160;
    constexpr int HID_LSHIFT = 225;
    // Ctrl and Shift are still down at the stop. Their releases are appended with no delays,
    // Shift's before Ctrl's.
    record({{VK_LCONTROL, true, 100}, {VK_LSHIFT, true, 200}, {VK_A, true, 300}, {VK_A, false, 400}});
    const std::vector<TMACROITEM> expected{key(HID_LCTRL, 1), delay(100), key(HID_LSHIFT, 1), delay(100),
                                           key(HID_A, 1),     delay(100), key(HID_A, 0),      key(HID_LSHIFT, 0),
                                           key(HID_LCTRL, 0)};
    EXPECT_EQ(stepsOf(id), expected);
    EXPECT_EQ(page->RECLIST->count(), int(expected.size()));
}

TEST_F(MacroPageTest, TheEntryLimitNeverSplitsAPressFromItsRelease)
{
    const QString id = addMacro(QStringLiteral("M"));
    setDelayType(page->CKRECORDDELAY);
    // Keys are sent one by one here instead of through hookKeys, because past the limit the hook
    // returns 0 and the sum counts what was taken.
    page->MARECORDMouseDown();
    // 300 presses and releases of A. The hook's list passes its limit with a press: that key's
    // release is still taken, every later key passes untouched.
    int swallowed = 0;
    for (uint32_t pair = 0; pair < 300; ++pair) {
        for (const bool down : {true, false}) {
            KyKeyboardHookEvent event{};
            event.vkCode = VK_A;
            event.flags = down ? 0u : KY_LLKHF_UP;
            // Each release comes 40 ms after its press and the next press 60 ms later, giving the
            // delays expected below.
            event.time = 1000 + pair * 100 + (down ? 0 : 40);
            swallowed += SimHook_CallKeyboardNow(0, down ? KY_WM_KEYDOWN : KY_WM_KEYUP, event);
        }
    }
    page->MACROSTOPRECMouseDown();
    // After n taken events there are 2n-1 entries. The 251st event, the 126th press, makes 501;
    // its release is still taken, so 252 events are swallowed.
    constexpr int kPairsTaken = 126; // 1 entry, then a delay and a key per event: past 500 at the 251st
    EXPECT_EQ(swallowed, 2 * kPairsTaken);
    std::vector<TMACROITEM> expected{key(HID_A, 1), delay(40), key(HID_A, 0)};
    // Each pair after the first adds the 60 ms gap, the press, the 40 ms hold and the release.
    for (int pair = 1; pair < kPairsTaken; ++pair)
        expected.insert(expected.end(), {delay(60), key(HID_A, 1), delay(40), key(HID_A, 0)});
    EXPECT_EQ(stepsOf(id), expected);
}

TEST_F(MacroPageTest, ReturnButtonStopsARecordingAndKeepsItsSteps)
{
    const QString id = addMacro(QStringLiteral("M"));
    page->MARECORDMouseDown();
    hookKeys({{VK_LCONTROL, true, 10}, {VK_LCONTROL, false, 20}});
    // Drained after the keys, so the count below is the single post made when the return ends the
    // recording.
    notifications();
    // Returning to the welcome page during a recording unhooks, resets RecState and saves the Ctrl
    // press and release.
    window->ONRETURNTOWELCOME();
    EXPECT_EQ(window->CurrentState(), isWelcome);
    EXPECT_FALSE(SimHook_KeyboardHooked());
    EXPECT_EQ(page->RecState(), 0);
    // isVisibleTo(page) checks the record button within the page, since the page itself is hidden
    // after the return.
    EXPECT_TRUE(page->MARECORD->isVisibleTo(page));
    EXPECT_EQ(stepsOf(id), (std::vector<TMACROITEM>{key(HID_LCTRL, 1), key(HID_LCTRL, 0)}));
    EXPECT_EQ(notifications(), 1);
}

TEST_F(MacroPageTest, ReturnWithoutARecordingGivesANewMacroNoSteps)
{
    addMacro(QStringLiteral("Old"), {key(HID_B, 1), key(HID_B, 0)});
    page->EDMACRONAME->setText(QStringLiteral("New"));
    page->ONNEWMACRO(); // selected now, while the old macro's steps are still shown
    const QString created = page->EdingMacroId();
    ASSERT_EQ(page->SelectMacroId(), created);
    ASSERT_EQ(page->RECLIST->count(), 2);
    // The old macro's steps were still shown, yet none of them may be saved into the new macro.
    window->ONRETURNTOWELCOME();
    EXPECT_TRUE(stepsOf(created).empty());
}

TEST_F(MacroPageTest, KeyboardRemovalEndsTheRecordingOnThePage)
{
    const QString id = addMacro(QStringLiteral("M"));
    page->MARECORDMouseDown();
    hookKeys({{VK_B, true, 10}, {VK_B, false, 20}});
    // An empty device status sends the window to the welcome page and ends the recording, with its
    // keys saved to the macro.
    window->OnDeviceStatus({});
    EXPECT_EQ(window->CurrentState(), isWelcome);
    EXPECT_FALSE(SimHook_KeyboardHooked());
    EXPECT_EQ(page->RecState(), 0);
    EXPECT_TRUE(page->PANMACROLIST->isEnabled());
    EXPECT_EQ(stepsOf(id), (std::vector<TMACROITEM>{key(HID_B, 1), key(HID_B, 0)}));
}

TEST_F(MacroPageTest, LeavingThroughTheSideMenuKeepsTheRecordingWithItsMacro)
{
    const QString first = addMacro(QStringLiteral("First"));
    const QString second = addMacro(QStringLiteral("Second"));
    // The second macro is chosen before recording. Although returning to the page reselects the
    // first, the steps must stay with the second.
    page->ONSELMACROITEM(1);
    ASSERT_EQ(page->SelectMacroId(), second);
    page->MARECORDMouseDown();
    hookKeys({{VK_A, true, 10}, {VK_A, false, 20}});
    window->ONGOCUSTOM();
    window->ONGOMACRO(); // selects the first macro again
    EXPECT_EQ(page->RecState(), 0);
    EXPECT_EQ(stepsOf(second), (std::vector<TMACROITEM>{key(HID_A, 1), key(HID_A, 0)}));
    EXPECT_TRUE(stepsOf(first).empty());
}

TEST_F(MacroPageTest, NewCopyRenameAndDeleteKeepTheListInStep)
{
    // No name: nothing made, the name box asks for one.
    page->EDMACRONAME->clear();
    // With an empty name nothing is created and focus moves to the name box.
    page->ONNEWMACRO();
    EXPECT_TRUE(macroNames().isEmpty());
    EXPECT_EQ(window->focusWidget(), page->EDMACRONAME);

    const QString a = addMacro(QStringLiteral("A"), {key(HID_A, 1), key(HID_A, 0)});
    EXPECT_EQ(page->SelectMacroId(), a);
    notifications();
    page->EDMACRONAME->setText(QStringLiteral("B"));
    page->ONNEWMACRO(); // takes the selected macro's row
    // The new macro is placed at the selected row 0, ahead of A, and becomes both the selected and
    // the edited macro.
    EXPECT_EQ(macroNames(), QStringList({"B", "A"}));
    EXPECT_EQ(page->SelectMacroId(), page->EdingMacroId());
    EXPECT_EQ(page->MALIST->currentRow(), 0);

    page->ONSELMACROITEM(1);
    // The copy is inserted at the selected row 1 under the name with " COPY" appended, with a new
    // id and the same steps.
    page->ONCOPYMACRO();
    EXPECT_EQ(macroNames(), QStringList({"B", "A COPY", "A"}));
    const TMACRO copy = library().macros().macroList[1];
    EXPECT_NE(copy.id, a);
    EXPECT_EQ(copy.items, stepsOf(a));
    EXPECT_EQ(page->SelectMacroId(), copy.id);
    EXPECT_EQ(page->MALIST->currentRow(), 1);

    page->EDMACRONAME->setText(QStringLiteral("Renamed"));
    page->ONRENAMEMACRO();
    EXPECT_EQ(macroNames(), QStringList({"B", "Renamed", "A"}));
    EXPECT_EQ(page->MALIST->item(1)->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(page->MALIST->currentRow(), 1);

    // Deleting row 1 selects row 0. The four posts counted next are for new, copy, rename and
    // delete.
    page->ONDELMACRO();
    EXPECT_EQ(macroNames(), QStringList({"B", "A"}));
    EXPECT_EQ(page->MALIST->currentRow(), 0); // the first macro is selected again
    EXPECT_EQ(notifications(), 4);

    // Two more deletes empty the library, and the step list must not keep the last macro's steps.
    for (int i = 0; i < 2; ++i)
        page->ONDELMACRO();
    EXPECT_TRUE(macroNames().isEmpty());
    EXPECT_EQ(page->RECLIST->count(), 0); // no steps of a macro that is gone
}

TEST_F(MacroPageTest, ImportGivesANewIdAndReadsNoMoreStepsThanTheFileHolds)
{
    // Delay type 2 is given so the import can be seen to carry it over.
    const QString a = addMacro(QStringLiteral("A"), {key(HID_A, 1), key(HID_A, 0)}, 2);
    QTemporaryDir files;
    const QString exported = files.filePath(QStringLiteral("a.macro"));
    // The save dialog is replaced by a lambda that checks its texts and returns a path in the
    // temporary folder.
    page->SetSaveFileDialog([&](QWidget*, const QString& title, const QString& filter, const QString& suffix) {
        EXPECT_EQ(title, QStringLiteral("Export Macro to file"));
        EXPECT_EQ(filter, QStringLiteral("Macro file (*.macro)"));
        EXPECT_EQ(suffix, QStringLiteral("macro"));
        return exported;
    });
    notifications();
    page->ONEXPORT();
    EXPECT_EQ(notifications(), 0);

    QString importFile;
    page->SetOpenFileDialog([&](QWidget*, const QString& title, const QString&, const QString&) {
        EXPECT_EQ(title, QStringLiteral("Import Macro from file"));
        return importFile;
    });
    // Re-importing the exported file clashes with A's id, so the import gets a new id. It lands at
    // row 0, becomes the edited macro, and posts one notification.
    importFile = exported; // its id is already in the library
    page->ONIMPORT();
    ASSERT_EQ(library().macros().macroList.size(), 2u);
    const TMACRO imported = library().macros().macroList[0];
    EXPECT_NE(imported.id, a);
    EXPECT_EQ(imported.id, page->EdingMacroId());
    EXPECT_EQ(imported.items, stepsOf(a));
    EXPECT_EQ(imported.delayType, 2);
    EXPECT_EQ(notifications(), 1);

    auto writeFile = [&](const char* name, const QByteArray& text) {
        importFile = files.filePath(QString::fromLatin1(name));
        QFile file(importFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // A step count beyond the file's steps.
    writeFile("long.macro", R"({"name": "Long", "id": "{X}", "itemsSize": 50,
        "items": [{"itemType": 0, "code": 4, "keyState": 1}, {"itemType": 0, "code": 4, "keyState": 0}]})");
    page->ONIMPORT();
    const TMACRO longOne = library().findMacro(page->EdingMacroId());
    EXPECT_EQ(longOne.name, QStringLiteral("Long"));
    EXPECT_EQ(longOne.itemsSize, 2);
    // Reselecting the row reloads the step list, so the page also sees 2 steps.
    page->ONSELMACROITEM(page->MALIST->currentRow());
    EXPECT_EQ(page->RECLIST->count(), 2);
    EXPECT_EQ(page->RecMacroItemSize(), 2);

    // Neither id nor steps, or no macro document at all: nothing added, nothing announced.
    notifications();
    // A file without id and steps, and one that is not JSON, both leave the count at 3 and post
    // nothing.
    for (const auto& [name, text] : {std::pair{"empty.macro", QByteArray(R"({"name": "Nothing"})")},
                                     std::pair{"damaged.macro", QByteArray("{ not json")}}) {
        writeFile(name, text);
        page->ONIMPORT();
    }
    EXPECT_EQ(library().macros().macroList.size(), 3u);
    EXPECT_EQ(notifications(), 0);
}

TEST_F(MacroPageTest, DelayTypeIsStoredWithTheMacro)
{
    const QString id = addMacro(QStringLiteral("M"));
    notifications();
    // The text is set before the choice, so choosing default delay stores 120 with the type; that
    // change posts once.
    page->eddefdelay->setText(QStringLiteral("120"));
    setDelayType(page->CKDefaultDelay);
    EXPECT_TRUE(page->eddefdelay->isEnabled());
    EXPECT_EQ(library().findMacro(id).delayType, 1);
    EXPECT_EQ(library().findMacro(id).defaultDelay, 120);
    EXPECT_EQ(notifications(), 1);

    page->eddefdelay->setText(QString());
    emit page->eddefdelay->textEdited(QString()); // no number: 50, stored without a notification
    EXPECT_EQ(page->DelayValue(), 50);
    EXPECT_EQ(library().findMacro(id).defaultDelay, 50);
    EXPECT_EQ(notifications(), 0);

    // Record delay disables the box and stores type 2.
    setDelayType(page->CKRECORDDELAY);
    EXPECT_FALSE(page->eddefdelay->isEnabled());
    EXPECT_EQ(library().findMacro(id).delayType, 2);
}

TEST_F(MacroPageTest, StepEditsAnnounceContentChangesOnly)
{
    const QString id = addMacro(QStringLiteral("M"), {key(HID_A, 1), delay(30), key(HID_A, 0), key(HID_B, 1), key(HID_B, 0)});
    notifications();

    // Step 1 is the 30 ms delay. Selecting it enables the delay box and disables the
    // keyboard-event choice.
    page->ONRECITEMSEL(1);
    EXPECT_TRUE(page->RECPROP->isVisibleTo(page));
    EXPECT_EQ(page->EDRECDELAY->text(), QStringLiteral("30"));
    EXPECT_TRUE(page->EDRECDELAY->isEnabled());
    EXPECT_FALSE(page->CKKBEVENT->isEnabled());
    // Pairs of typed text and the value stored, which is also written back to the box. 2000000 and
    // -5 both store 1000000 and "abc" stores 0. Each edit posts once, 4 in all.
    for (const auto& [typed, stored] : {std::pair{"80", 80}, std::pair{"2000000", 1000000}, std::pair{"-5", 1000000},
                                        std::pair{"abc", 0}}) {
        page->EDRECDELAY->setText(QString::fromLatin1(typed));
        page->ONRECDELAYCHANGE();
        EXPECT_EQ(stepsOf(id)[1].delayms, stored) << typed;
        EXPECT_EQ(page->EDRECDELAY->text(), QString::number(stored));
    }
    EXPECT_EQ(notifications(), 4);

    // A key step: its key from the key box, press and release together; Left arrow keeps its own code.
    page->ONRECITEMSEL(0);
    EXPECT_TRUE(page->CKKBEVENT->isChecked());
    EXPECT_EQ(page->EDRECKEYNAME->text(), QStringLiteral("A"));
    // Native scan codes are evdev codes plus 8. The change rewrites both A steps, the press at 0
    // and the release at 2.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, KEY_LEFT + 8, 0, 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, KEY_LEFT + 8, 0, 0);
    QCoreApplication::sendEvent(page->EDRECKEYNAME, &press);
    QCoreApplication::sendEvent(page->EDRECKEYNAME, &release);
    EXPECT_EQ(stepsOf(id)[0].code, HID_LEFT);
    EXPECT_EQ(stepsOf(id)[2].code, HID_LEFT);
    EXPECT_EQ(page->EDRECKEYNAME->text(), QStringLiteral("LEFT ARROW"));
    QKeyEvent mute(QEvent::KeyRelease, Qt::Key_VolumeMute, Qt::NoModifier, KEY_MUTE + 8, 0, 0);
    QCoreApplication::sendEvent(page->EDRECKEYNAME, &mute); // no key a macro can play: ignored
    EXPECT_EQ(stepsOf(id)[0].code, HID_LEFT);
    EXPECT_EQ(notifications(), 1);

    // The mouse list turns the pair into mouse steps of the chosen button.
    page->CKMSEVENT->click();
    EXPECT_TRUE(page->mamouselist->isVisibleTo(page));
    const QModelIndex right = page->mamouselist->model()->index(1, 0);
    emit page->mamouselist->clicked(right);
    EXPECT_EQ(stepsOf(id)[0].itemType, mitMouseButton);
    EXPECT_EQ(stepsOf(id)[0].mouseButton, mbRight);
    EXPECT_EQ(stepsOf(id)[2].mouseButton, mbRight);
    EXPECT_FALSE(page->CKKBEVENT->isEnabled());
    EXPECT_EQ(page->mamouselist->currentRow(), 1);
    EXPECT_EQ(notifications(), 1);

    // Moving, deleting and clearing are not announced. maup moves down, madown up.
    page->ONRECITEMSEL(2);
    emit page->maup->Click(); // release past the next press of B
    EXPECT_EQ(stepsOf(id)[3].itemType, mitMouseButton);
    EXPECT_EQ(page->SelectMacroItemIndex(), 3);
    // Moving back returns the mouse release to index 2 and the selection with it.
    emit page->madown->Click();
    EXPECT_EQ(stepsOf(id)[2].itemType, mitMouseButton);
    EXPECT_EQ(page->SelectMacroItemIndex(), 2);
    page->ONRECITEMSEL(3);
    emit page->maup->Click(); // a press is not moved past its own release
    EXPECT_EQ(stepsOf(id)[3], key(HID_B, 1));
    EXPECT_EQ(page->SelectMacroItemIndex(), 3);
    // Deleting the selected B press leaves 3 of the 5 steps.
    emit page->madelete->OnClick(page->madelete);
    EXPECT_EQ(stepsOf(id).size(), 3u); // B's press and release
    page->ONRECITEMSEL(0);
    // Clearing empties the macro and hides the property panel. The count of 0 shows that moves,
    // deletes and clears post nothing.
    page->ONRECCLEAR();
    EXPECT_TRUE(stepsOf(id).empty());
    EXPECT_FALSE(page->RECPROP->isVisibleTo(page));
    EXPECT_EQ(notifications(), 0);
}

TEST_F(MacroPageTest, TheKeyBoxTakesKeypadKeysAsKeypadKeysWithNumLockOnAndOff)
{
    const QString id = addMacro(QStringLiteral("M"), {key(HID_A, 1), key(HID_A, 0)});
    page->ONRECITEMSEL(0);
    // The codes of the press and its release after a key is released in the box, starting from A each
    // time so that an ignored key shows as A.
    const auto keyBoxCodesOf = [&](int qtKey, int evdev, Qt::KeyboardModifiers modifiers) {
        // The step is reset through the library, not the page, before each key is tried.
        library().MacroChangeMacroItemKeyName(id, 0, HID_A);
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, evdev + 8, 0, 0);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, evdev + 8, 0, 0);
        QCoreApplication::sendEvent(page->EDRECKEYNAME, &press);
        QCoreApplication::sendEvent(page->EDRECKEYNAME, &release);
        const std::vector<TMACROITEM> steps = stepsOf(id);
        return std::vector{steps.at(0).code, steps.at(1).code};
    };
    // Every keypad key, as its NumLock-on and its NumLock-off Qt key, each with the keypad
    // modifier, must give the same HID code on both the press and the release.
    for (const auto& c : testsupport::kKeypadKeys)
        for (const int qtKey : {c.numLockOn, c.numLockOff})
            EXPECT_EQ(keyBoxCodesOf(qtKey, c.evdev, Qt::KeypadModifier), (std::vector{c.hidCode, c.hidCode}))
                << "evdev " << c.evdev << " Qt key " << std::hex << qtKey;
    // Without the keypad modifier, Qt's Insert and Delete must keep the navigation codes instead
    // of taking the keypad 0 and dot codes.
    for (const auto& [evdev, qtKey, hidCode] : testsupport::kNavigationInsertDelete)
        EXPECT_EQ(keyBoxCodesOf(qtKey, evdev, Qt::NoModifier), (std::vector{hidCode, hidCode}))
            << "evdev " << evdev;
}

TEST_F(MacroPageTest, BothLanguagesCaptionThePage)
{
    // The first switch must give the English captions checked below, the second the Chinese record
    // caption.
    window->DKLanguageController1->SetLanguage(2057);
    QCoreApplication::processEvents(); // the language change is posted to the windows
    EXPECT_EQ(page->MARECORD->Caption(), QStringLiteral("Record"));
    EXPECT_EQ(page->MACROSTOPREC->Caption(), QStringLiteral("Stop Record"));
    EXPECT_EQ(page->CKRECORDDELAY->text(), QStringLiteral("Record delay"));
    EXPECT_EQ(page->mamouselist->item(4)->text(), QStringLiteral("Wheel down"));
    window->DKLanguageController1->SetLanguage(2052);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->MARECORD->Caption(), QStringLiteral("录制"));
}
