// The main window: pages, hiding to the tray with its hint, full screen, the progress bar, the
// language switch, window messages and the exit.
#include "app/MainWindowFixture.h"
#include "atomicFile.h"
#include "TempDataFolder.h"
#include "SimulatedHidController.h"
#include "SimulatedKeyboard.h"
#include "TempRuntimeFolder.h"
#include "app/frmFootter.h"
#include "app/frmHeader.h"
#include "app/frmMain.h"
#include "pages/settings/setting.h"
#include "pages/welcome/welcome.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uiPanel.h"
#include "gl.h"
#include "messageEndpoint.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/mlSkin/MlSkinPopupMessage.h"
#include "controls/mlSkin/MlSkinProgressBar.h"
#include "kyReport.h"
#include "uGlobalKits.h"
#include "uUserSettings.h"
#include "app/uLangConsts.h"
#include "app/uLanguageController.h"
#include "controls/uiSwitchButton.h"
#include "windowMessages.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The application runs as the configurator's does: a closed last window does not quit it.
class MainWindowTest : public MainWindowFixture {
protected:
    // Tests here run QApplication::exec and then hide or close the window. With
    // quit-on-last-window-closed off, hiding to the tray does not end the loop, so only the
    // window's own ending path can make ExecBounded return 0.
    MainWindowTest() { QApplication::setQuitOnLastWindowClosed(false); }
    // Puts back the value captured in quitOnLastWindowClosed_, so suites that run later in the
    // same process see the setting unchanged.
    ~MainWindowTest() override { QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_); }

private:
    // A member initialiser runs before the constructor body, so this captures the setting before
    // the constructor turns it off.
    const bool quitOnLastWindowClosed_ = QApplication::quitOnLastWindowClosed();
};

// Each row: the stored count before hiding, whether the hint shows, the count afterwards.
struct HintRow {
    // Written with SetCloseHintCount before the window is built. GetCloseHintCount reads the
    // stored value back, and countAfter is what it must return after the first hide.
    int storedCount;
    bool shows;
    int countAfter;
};

class CloseHint : public MainWindowTest, public ::testing::WithParamInterface<HintRow> {};

// What the application's exec answers when the loop runs on past the bounded wait.
constexpr int kStillRunning = 1;

// Runs the application's event loop until something ends it, or at most 10 s (then kStillRunning).
int ExecBounded()
{
    // The timer lives in this stack frame and dies when exec returns, so a loop that ends early
    // leaves no pending exit for the next test.
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    // Exiting with kStillRunning lets the return value tell a loop the window ended (0) apart from
    // one cut off by the bound.
    QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
    stillRunning.start(10000);
    // exec returns the code given to the exit or quit that ended the loop, and quit gives 0.
    return QApplication::exec();
}

// The desktop's close request (Alt+F4, the taskbar's Close): the platform's close of the window.
void RequestCloseFromTheDesktop(QWidget& window)
{
    // A widget that has never been shown can lack a native window, so the handle is checked before
    // it is used.
    ASSERT_NE(window.windowHandle(), nullptr);
    // Closing the QWindow rather than calling QWidget::close sends the close through the window
    // handle, the way a desktop request arrives.
    window.windowHandle()->close();
}

// The parameter is what the injected tray check reports: true when a notification area exists.
class DesktopClose : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_F(MainWindowTest, StartsOnTheWelcomePageWithItsComponentsNamed)
{
    // No keyboard is attached to the bus, so the window stays on the welcome page with setting 0.
    TTavrondCFG window(simulatedBus());
    EXPECT_EQ(window.size(), QSize(1380, 863));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavrond Zize"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.CurrentState(), isWelcome);
    EXPECT_EQ(window.CurrentSetting(), 0);
    // findChild looks up each object name, so these checks fix the names of the components.
    // Renaming any of them fails here, and the missing name is printed.
    for (const char* name : {"KYTOP", "KYBODY", "FrameHeader1", "KYHEADERPANEL", "KYLOGO", "uiLanguageSwitch",
                             "KYSETTINGS", "KYMIN", "KYFULLSCREEN", "KYCLOSE", "FrameWelcome1", "FrameSETTING1",
                             "FrameFootter1", "pbsync", "KYTRAYMENU", "MlSkinPopupMessage1"})
        EXPECT_NE(window.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    // The language timer already runs after construction. Later tests call
    // TimerToUpDateLanguageTimer directly instead of waiting out its 200 ms.
    EXPECT_TRUE(window.TimerToUpDateLanguage.isActive());
    EXPECT_EQ(window.TimerToUpDateLanguage.interval(), 200);
    // The sync bar starts hidden and appears only through updateSettingProgress.
    EXPECT_TRUE(window.FrameFootter1->pbsync->isHidden());
}

TEST_F(MainWindowTest, OwnsTheGlobalKitThatEveryPageReaches)
{
    {
        // The inner block ends the window's life before the null check below.
        TTavrondCFG window(simulatedBus());
        ASSERT_NE(window.GetGL(), nullptr);
        // Pages reach the kit through MainFormGlobalKits, which returns the live window's kit
        // without needing a pointer to the window.
        EXPECT_EQ(MainFormGlobalKits(), window.GetGL());
        EXPECT_NE(window.GetGL()->ProfileClass(), nullptr);
        EXPECT_NE(window.GetGL()->MacroClass(), nullptr);
    }
    // Once the window is destroyed the accessor reads null, so nothing may use the kit after that.
    EXPECT_EQ(MainFormGlobalKits(), nullptr);
}

TEST_F(MainWindowTest, EachDeviceStatusWithAKeyboardPostsAndSendsTheStoredMode)
{
    // The test opens the background program's endpoint itself, so every message the window posts
    // to it can be read here.
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_NE(monitor, nullptr);
    // Working mode 0 is stored under 0x5B12 before the window starts, so the window has a stored
    // mode to post and to send.
    TUserSettings().SetWorkingMode(0x5B12, 0);
    auto keyboard = std::make_shared<testsupport::SimulatedKeyboard>(testsupport::SimulatedKeyboard::Kind::Wired);
    // The keyboard is attached before the window exists, so the first scan finds it. fastTimings
    // sets the detect, arrival and remove waits to 1.
    bus.attach(testsupport::SimulatedKeyboard::wiredCollection(65), keyboard);

    TTavrondCFG window(simulatedBus(), fastTimings());
    // Waits up to 10 s for the set to fill before reading the monitor endpoint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.DeviceSet().empty(); }, 10000));
    const std::optional<platform::PostedMessage> posted = monitor->receive();
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->message, platform::WM_WORKING_MODE_CHANGED);
    EXPECT_EQ(posted->wParam, 0u);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks through every report the keyboard received for one whose second byte is
            // APP_SET_MODE. size > 2 keeps index 1 in range and requires data after the command.
            for (const auto& report : keyboard->writes())
                if (report.size() > 2 && report[1] == APP_SET_MODE)
                    return true;
            return false;
        },
        10000));

    // The same set again: the message comes again.
    window.OnDeviceStatus(window.DeviceSet());
    // An unchanged set posts again, so OnDeviceStatus posts on every call with a keyboard, not
    // only when the set changes.
    const std::optional<platform::PostedMessage> again = monitor->receive();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->message, platform::WM_WORKING_MODE_CHANGED);
}

TEST_F(MainWindowTest, AnEmptyDeviceSetBringsBackTheWelcomePage)
{
    TTavrondCFG window(simulatedBus());
    // The window is shown because the isVisible checks need it: an unshown window reports every
    // child as invisible.
    window.show();
    // An empty set is tried both from the welcome page and from the settings page, and both times
    // the state ends as isWelcome.
    window.OnDeviceStatus({});
    EXPECT_EQ(window.CurrentState(), isWelcome);
    window.ONGOSETTING();
    window.OnDeviceStatus({});
    EXPECT_EQ(window.CurrentState(), isWelcome);
    EXPECT_TRUE(window.FrameWelcome1->isVisible());
}

TEST_F(MainWindowTest, PagesSwitchBetweenWelcomeAndSettings)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    // ONGOSETTING works here without a connected keyboard.
    window.ONGOSETTING();
    EXPECT_EQ(window.CurrentState(), isSetting);
    EXPECT_TRUE(window.FrameSETTING1->isVisible());
    EXPECT_FALSE(window.FrameWelcome1->isVisible());
    window.ONRETURNTOWELCOME();
    EXPECT_EQ(window.CurrentState(), isWelcome);
    EXPECT_TRUE(window.FrameWelcome1->isVisible());
    EXPECT_FALSE(window.FrameSETTING1->isVisible());
}

TEST_P(CloseHint, ShowsOnTheFirstHideOfARunWhileTheCountIsBelowFive)
{
    // Each row stores its count before the window is built.
    const HintRow row = GetParam();
    SetCloseHintCount(row.storedCount);
    TTavrondCFG window(simulatedBus());
    // The tray check is injected, so the outcome does not depend on whether the desktop has a
    // notification area.
    window.setTrayAvailable([] { return true; });
    window.show();
    // The hint shows and adds one to the count for stored counts 0 to 4. At 5 or more it neither
    // shows nor changes the count. For example, 4 shows and stores 5, while 9 shows nothing and
    // stays 9.
    window.ONCLOSEAPP2TRAY();
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.MlSkinPopupMessage1->isVisible(), row.shows);
    EXPECT_EQ(GetCloseHintCount(), row.countAfter);
    if (row.shows) {
        EXPECT_EQ(window.MlSkinPopupMessage1->Title(), QStringLiteral("Tavrond Zize"));
        EXPECT_EQ(window.MlSkinPopupMessage1->Text(), LangConst("TXT_APP_STILL_RUNNING"));
        // The hint closes itself after 3000 ms.
        EXPECT_EQ(window.MlSkinPopupMessage1->AutoCloseMs(), 3000);
    }

    // A second hide in the same run never shows it again.
    window.MlSkinPopupMessage1->close();
    // After the restore, a second hide shows nothing, and the count stays at countAfter even when
    // it is still below five.
    window.ONRESTOREAPP();
    EXPECT_TRUE(window.isVisible());
    window.ONCLOSEAPP2TRAY();
    EXPECT_FALSE(window.MlSkinPopupMessage1->isVisible());
    EXPECT_EQ(GetCloseHintCount(), row.countAfter);
}

// The rows straddle the limit: 4 is the last stored count that shows the hint and 5 the first that
// does not.
INSTANTIATE_TEST_SUITE_P(Counts, CloseHint,
                         ::testing::Values(HintRow{0, true, 1}, HintRow{1, true, 2}, HintRow{3, true, 4},
                                           HintRow{4, true, 5}, HintRow{5, false, 5}, HintRow{9, false, 9}));

// Without a notification area nothing else could end the configurator: the close button ends its
// event loop, as a termination request does, and leaves the background program running.
TEST_F(MainWindowTest, WithoutANotificationAreaTheCloseButtonEndsTheConfiguratorAndGivesNoHint)
{
    // The monitor endpoint catches any close request the window might post to the background
    // program; none is expected.
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_NE(monitor, nullptr);
    TTavrondCFG window(simulatedBus());
    window.setTrayAvailable([] { return false; });
    window.show();
    // The click is queued with a zero-delay timer so that it happens inside the loop ExecBounded
    // starts, because QCoreApplication::exit has no effect before exec runs.
    QTimer::singleShot(0, &window, [&window] { QTest::mouseClick(window.FrameHeader1->KYCLOSE, Qt::LeftButton); });
    // A return of 0 means the window ended the loop itself; the 10 s bound would give
    // kStillRunning.
    EXPECT_EQ(ExecBounded(), 0);
    EXPECT_FALSE(window.MlSkinPopupMessage1->isVisible());
    // No hint was shown, the shown flag was not set and the stored count stays 0.
    EXPECT_FALSE(window.CloseHintShowed());
    EXPECT_EQ(GetCloseHintCount(), 0);
    EXPECT_FALSE(monitor->receive().has_value());
}

// A close request from the desktop takes the close button's path: to the notification area with its
// hint where there is one, the end of the configurator where there is none; the background program
// is left running either way.
TEST_P(DesktopClose, TakesTheCloseButtonsPath)
{
    // true means a notification area is reported, false that none is.
    const bool trayAvailable = GetParam();
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_NE(monitor, nullptr);
    TTavrondCFG window(simulatedBus());
    window.setTrayAvailable([trayAvailable] { return trayAvailable; });
    window.show();
    // The close runs inside the loop. The nested zero-delay timer is queued behind the close's
    // handling, so it ends the loop with kStillRunning only when the close did not already end it.
    QTimer::singleShot(0, &window, [&window] {
        RequestCloseFromTheDesktop(window);
        QTimer::singleShot(0, [] { QCoreApplication::exit(kStillRunning); }); // unless it ended
    });
    // With a tray, only the nested timer ends the loop (kStillRunning); without one, the window's
    // ending returns 0 first.
    EXPECT_EQ(ExecBounded(), trayAvailable ? kStillRunning : 0);
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.Ending(), !trayAvailable);
    EXPECT_EQ(window.MlSkinPopupMessage1->isVisible(), trayAvailable);
    // Hiding to the tray shows the hint and raises the count to 1. Ending the configurator leaves
    // the count at 0.
    EXPECT_EQ(GetCloseHintCount(), trayAvailable ? 1 : 0);
    EXPECT_FALSE(monitor->receive().has_value());
    if (trayAvailable) { // and it comes back from there
        // A successful restore shows that the window was hidden to the tray, not ended.
        window.ONRESTOREAPP();
        EXPECT_TRUE(window.isVisible());
    }
}

// The name generator gives the two instances the suffixes There and Missing instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(NotificationArea, DesktopClose, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "There" : "Missing"; });

// Exit quits the application, which first asks every window to close: the shown window lets itself
// go at once, without the close button's path and its hint.
TEST_F(MainWindowTest, ExitWithTheWindowShownEndsTheConfiguratorWithoutTheHint)
{
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_NE(monitor, nullptr);
    TTavrondCFG window(simulatedBus());
    window.setTrayAvailable([] { return true; });
    window.show();
    // Triggered from inside the running loop, so the quit that Exit starts can end it.
    QTimer::singleShot(0, &window, [&window] { window.Exit1->trigger(); });
    // 0 shows the application quit, rather than being cut off by the bound.
    EXPECT_EQ(ExecBounded(), 0);
    EXPECT_FALSE(window.MlSkinPopupMessage1->isVisible());
    EXPECT_EQ(GetCloseHintCount(), 0);
    // Unlike the other ways of ending, Exit posts WM_CLOSE to the background program.
    const std::optional<platform::PostedMessage> posted = monitor->receive();
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->message, platform::WM_CLOSE);
}

TEST_F(MainWindowTest, ASingleOrADoubleClickOnTheTrayIconRestoresTheWindow)
{
    TTavrondCFG window(simulatedBus());
    window.setTrayAvailable([] { return true; });
    window.show();
    // The window is hidden before each reason. Trigger (single click) and DoubleClick must each
    // both show it and clear any minimised state.
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        window.ONCLOSEAPP2TRAY();
        ASSERT_TRUE(window.isHidden());
        // The activated signal is emitted directly, because a real tray icon cannot be clicked
        // from the test.
        emit window.TrayIcon1->activated(reason);
        EXPECT_TRUE(window.isVisible()) << reason;
        EXPECT_FALSE(window.windowState() & Qt::WindowMinimized) << reason;
    }
    window.ONCLOSEAPP2TRAY();
    // Context is the reason that opens the menu, so the window must stay hidden.
    emit window.TrayIcon1->activated(QSystemTrayIcon::Context); // the menu, not a restore
    EXPECT_TRUE(window.isHidden());
}

TEST_F(MainWindowTest, LeavingFullScreenRestoresTheSavedGeometry)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    // A geometry unlike the default 1380×863, so restoring it is distinguishable.
    window.setGeometry(40, 30, 1000, 700);
    const QRect before = window.geometry();

    window.ONFULLSCREEN();
    EXPECT_TRUE(window.isFullScreen());
    // Full screen takes the screen's available geometry and keeps the earlier geometry in
    // SavedGeometry.
    EXPECT_EQ(window.geometry(), window.screen()->availableGeometry());
    EXPECT_EQ(window.SavedGeometry(), before);
    // One run of the window timer's handler must not move a full-screen window off the available
    // geometry.
    window.TimerToUpdateWindowTimer();
    EXPECT_EQ(window.geometry(), window.screen()->availableGeometry());

    window.FrameHeader1->KYHEADERPANELDblClick(); // the title bar's double click toggles it too
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.geometry(), before);
    // The buttons anchored right follow the width.
    EXPECT_EQ(window.FrameHeader1->KYBUTTONGROUP->geometry().right(), 1000 - (1380 - 1085 - 4 * 52) - 1);
}

TEST_F(MainWindowTest, DraggingStartsOnlyOnTheTitleBarPanel)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    window.move(10, 20);
    TFrameHeader* header = window.FrameHeader1;

    // A press on a title-bar button or on the language switch is theirs.
    for (QWidget* control : {static_cast<QWidget*>(header->KYMIN), static_cast<QWidget*>(header->uiLanguageSwitch)}) {
        // Each press lands at (5,5), inside the control.
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(5, 5));
        // The control takes the press, so no manual drag starts.
        EXPECT_FALSE(header->isManualDrag());
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(-50, -50)); // off the control: no click
    }

    // Without a window manager the system move is refused and the title bar moves the window itself.
    QTest::mousePress(header->KYHEADERPANEL, Qt::LeftButton, {}, QPoint(500, 60));
    ASSERT_TRUE(header->isManualDrag());
    // The pointer moves from the press point (500,60) to (530,75), which is 30 right and 15 down.
    // The window at (10,20) must therefore reach (40,35).
    const QPointF target = header->KYHEADERPANEL->mapToGlobal(QPointF(530, 75));
    // The event is built by hand so that it carries LeftButton as held, as a real drag does.
    QMouseEvent move(QEvent::MouseMove, QPointF(530, 75), target, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(header->KYHEADERPANEL, &move);
    EXPECT_EQ(window.pos(), QPoint(40, 35));
    QTest::mouseRelease(header->KYHEADERPANEL, Qt::LeftButton, {}, QPoint(530, 75));
    // The release ends the manual drag.
    EXPECT_FALSE(header->isManualDrag());
}

TEST_F(MainWindowTest, ProgressOfOneHundredHidesTheBarAfterFiveHundredMilliseconds)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    window.ONGOSETTING();
    TMlSkinProgressBar* bar = window.FrameFootter1->pbsync;

    // Below 100 the bar shows the position and no hide timer starts.
    window.updateSettingProgress(40);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_FALSE(window.TimerHideSettingProgress.isActive());

    // At 100 the bar stays visible and the 500 ms hide timer starts. The next line calls its
    // handler instead of waiting.
    window.updateSettingProgress(100);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(window.TimerHideSettingProgress.isActive());
    EXPECT_EQ(window.TimerHideSettingProgress.interval(), 500);
    window.TimerHideSettingProgressTimer(); // what the timer does when it fires
    EXPECT_FALSE(window.TimerHideSettingProgress.isActive());
    EXPECT_FALSE(bar->isVisible());

    // HideSettingProgress hides the bar at once at any position, without the timer.
    window.updateSettingProgress(10);
    window.HideSettingProgress();
    EXPECT_FALSE(bar->isVisible());
}

// Files the start found damaged and moved aside are told once, in the stored language, with where they went.
TEST_F(MainWindowTest, DamagedFilesMovedAsideAtStartAreToldOnce)
{
    // The language is stored before the window is built; the test expects 2057 to yield the
    // English message text.
    SetLangID(2057);
    // The data folder gets a file that is not a profile. The start moves it aside with the
    // ".damaged" suffix that the expected text names.
    ASSERT_TRUE(platform::writeFileAtomically(data.path() + "STORAGE-1.ky", "not a profile"));
    TTavrondCFG window(simulatedBus());
    window.show();
    // The notice appears when the language timer's handler runs, called here directly.
    window.TimerToUpDateLanguageTimer();
    ASSERT_TRUE(window.MlSkinPopupMessage1->isVisible());
    EXPECT_EQ(window.MlSkinPopupMessage1->Title(), QStringLiteral("Tavrond Zize"));
    EXPECT_EQ(window.MlSkinPopupMessage1->Text(),
              QStringLiteral("Damaged files were moved to:\n") + QString::fromStdString(data.path()) +
                  QStringLiteral("STORAGE-1.ky.damaged"));

    window.MlSkinPopupMessage1->close();
    // A second run of the handler shows nothing, so each window tells it once.
    window.TimerToUpDateLanguageTimer();
    EXPECT_FALSE(window.MlSkinPopupMessage1->isVisible());

    // The first start renamed the file, so a new window finds nothing to move.
    TTavrondCFG next(simulatedBus()); // nothing damaged any more: nothing to tell
    next.TimerToUpDateLanguageTimer();
    EXPECT_FALSE(next.MlSkinPopupMessage1->isVisible());
}

TEST_F(MainWindowTest, StoredLanguageIsAppliedAtStartAndTheSwitchChangesIt)
{
    SetLangID(2057);
    TTavrondCFG window(simulatedBus());
    window.show();
    window.TimerToUpDateLanguageTimer();
    TuiSwitchButton* toggle = window.FrameHeader1->uiLanguageSwitch;
    EXPECT_EQ(window.DKLanguageController1->LanguageId(), 2057);
    EXPECT_FALSE(toggle->Checked());
    EXPECT_EQ(window.Exit1->text(), QStringLiteral("Exit Tavrond Zize"));
    EXPECT_EQ(window.AboutTavrondZize1->text(), QStringLiteral("About Tavrond Zize"));
    EXPECT_EQ(window.RestoreG1->text(), QStringLiteral("Restore Tavrond Zize"));
    // LangConst answers in the language currently applied.
    EXPECT_EQ(LangConst("TXT_APP_STILL_RUNNING"), QStringLiteral("APP has closed to system tray\nYou can quit app here"));

    // A click on the shown "EN" switches to the source language and stores it.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(30, 13));
    EXPECT_TRUE(toggle->Checked());
    EXPECT_EQ(window.DKLanguageController1->LanguageId(), 2052);
    // GetLangID reads back 2052, so the switch stores the choice as well as applying it.
    EXPECT_EQ(GetLangID(), 2052);
    EXPECT_EQ(window.Exit1->text(), QStringLiteral("退出"));
    EXPECT_EQ(window.RestoreG1->text(), QStringLiteral("恢复设置界面"));
    EXPECT_EQ(LangConst("TXT_OK"), QStringLiteral("确定"));
}

TEST_F(MainWindowTest, EachLanguageSetsItsPrivateFontOnEveryControl)
{
    TTavrondCFG window(simulatedBus());
    // SetLanguage is called on the controller directly, and the window is never shown.
    window.DKLanguageController1->SetLanguage(2057);
    const TPrivateFonts& fonts = window.PrivateFonts();
    // When the font file is absent these asserts stop with a note, rather than comparing against a
    // fallback family.
    ASSERT_TRUE(fonts.English.updated) << "the English font package is not installed";
    const QString english = TPrivateFonts::FamilyOf(fonts.English);
    EXPECT_EQ(window.font().family(), english);
    EXPECT_EQ(window.FrameFootter1->LBWEB->font().family(), english);
    const int englishId = fonts.English.id;

    window.DKLanguageController1->SetLanguage(2052);
    ASSERT_TRUE(fonts.Chinese.updated) << "the CJK font package is not installed";
    EXPECT_EQ(window.FrameFootter1->LBWEB->font().family(), TPrivateFonts::FamilyOf(fonts.Chinese));
    // The English id is unchanged after the switch, so a font that is already loaded is not loaded
    // again.
    EXPECT_EQ(fonts.English.id, englishId); // loaded once only
}

TEST_F(MainWindowTest, WelcomeMenuTakesTheWidthsOfTheLanguageAndStaysCentred)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    // The welcome page's menu.
    TMlSkinPanel* content = window.FrameWelcome1->MNCONTENT;
    TMlSkinPanel* hotImage = window.FrameWelcome1->panKeyboardHotImage123;
    QWidget* entries[3] = {window.FrameWelcome1->PanMenuKeyboard, window.FrameWelcome1->panMenuMouse,
                           window.FrameWelcome1->PanMenuLight};

    window.DKLanguageController1->SetLanguage(2057);
    EXPECT_EQ(entries[0]->width(), 150);
    EXPECT_EQ(entries[1]->width(), 110);
    EXPECT_EQ(entries[2]->width(), 172);
    EXPECT_EQ(hotImage->Padding().left(), 38);
    // The left padding is (width − sum of the entry widths − 160) / 2. Here 150 + 110 + 172 = 432,
    // so (1380 − 432 − 160) / 2 = 394.
    EXPECT_EQ(content->Padding().left(), (1380 - 432 - 160) / 2);

    window.DKLanguageController1->SetLanguage(2052);
    EXPECT_EQ(entries[0]->width(), 112);
    EXPECT_EQ(entries[1]->width(), 80);
    EXPECT_EQ(entries[2]->width(), 120);
    EXPECT_EQ(hotImage->Padding().left(), 0);
    // The entries now sum to 112 + 80 + 120 = 312, so (1380 − 312 − 160) / 2 = 454.
    EXPECT_EQ(content->Padding().left(), (1380 - 312 - 160) / 2);

    // After full screen the padding follows the new width.
    window.ONFULLSCREEN();
    // After full screen the padding is worked out again from the new width, with the same entry
    // widths.
    EXPECT_EQ(content->Padding().left(), (window.width() - 312 - 160) / 2);
}

TEST(TPrivateFonts, AMissingFileLoadsNothingAndStaysSilent)
{
    // English gets a path that does not exist and Chinese an empty list.
    TPrivateFonts fonts({QStringLiteral("/nonexistent/a.otf")}, {});
    fonts.Load(fonts.English);
    fonts.Load(fonts.Chinese);
    EXPECT_FALSE(fonts.English.updated);
    EXPECT_EQ(fonts.English.id, -1);
    // With nothing loaded, FamilyOf falls back to a fixed family name.
    EXPECT_EQ(TPrivateFonts::FamilyOf(fonts.English), QStringLiteral("Futura LT Pro Book"));
}

TEST_F(MainWindowTest, ShowMeBringsBackAHiddenWindow)
{
    TTavrondCFG window(simulatedBus());
    window.setTrayAvailable([] { return true; });
    window.show();
    window.ONCLOSEAPP2TRAY();
    ASSERT_TRUE(window.isHidden());
    // The message is posted by class with an empty title from the same process the window runs in.
    EXPECT_TRUE(platform::postMessage(platform::kConfiguratorWindowClass, "", platform::WM_SHOW_ME, 0, 0));
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // Delivery goes through the event loop, so events are processed before the check and qWaitFor
    // polls for up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 5000));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST_F(MainWindowTest, ProfileIndexMessageReachesThePageSignal)
{
    TTavrondCFG window(simulatedBus());
    quint64 received = 0;
    QObject::connect(&window, &TTavrondCFG::DeviceProfileIndexChanged, [&](quint64 wParam) { received = wParam; });
    // HandleWindowMessage is called directly with {message, wParam, lParam}, bypassing the
    // endpoint, and wParam 1 reaches the signal unchanged.
    window.HandleWindowMessage({platform::WM_DEVICE_PROFILE_INDEX_CHANGED, 1, 0});
    EXPECT_EQ(received, 1u);
}

TEST_F(MainWindowTest, ExitClosesTheBackgroundProgramAndOtherEndsPostNothing)
{
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_NE(monitor, nullptr);
    {
        // Destroying a window without Exit posts nothing.
        TTavrondCFG window(simulatedBus());
    }
    EXPECT_FALSE(monitor->receive().has_value());

    TTavrondCFG window(simulatedBus());
    // Neither show nor an event loop has run, yet the WM_CLOSE can be read right after trigger
    // returns.
    window.Exit1->trigger();
    const std::optional<platform::PostedMessage> posted = monitor->receive();
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->message, platform::WM_CLOSE);
    EXPECT_EQ(posted->wParam, 0u);
    // Both parameters are 0.
    EXPECT_EQ(posted->lParam, 0);
}
