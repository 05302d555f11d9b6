// The welcome page, the settings page with its side menu and key hint, and the main window's
// navigation between them.
#include "app/MainWindowFixture.h"
#include "pages/keymap/keymapUnit.h"
#include "SimulatedKeyboard.h"
#include "app/frmMain.h"
#include "app/uLanguageController.h"
#include "pages/settings/keyMapHint.h"
#include "pages/light/light.h"
#include "pages/light/lightSetting.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/pictureFilePanel.h"
#include "pages/settings/setting.h"
#include "pages/settings/settingMenu.h"
#include "pages/settings/settingPlaceholders.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "gl.h"
#include "pages/welcome/welcome.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests that drive the welcome page directly with device lists and battery replies, then build
// main windows on the fixture's simulated bus to check navigation between welcome and settings,
// the settings sub-pages, the side menu's hover and markers, and the key hint. WelcomePageTest
// gives each test a fresh page pointed at a temporary picture folder, while PagesTest windows read
// devices from bus-attached simulated keyboards. Colours are compared with the two constants here.
// Order matters in several tests: a device list must be set before the arrows are used, and a bus
// test waits for the device set before acting on it.
constexpr TColor kGrey = 11184810;
constexpr TColor kOrange = 19697;

// Builds one device-list entry from a sub-product id, a wireless flag and a status, where the
// tests treat status 1 as ready; the high-DPI path defaults to a file that SetUp creates, and the
// empty path passed in one test exercises the fallback to the plain picture.
TKyActiveDeviceInfo entry(int subPid, int isWireless, int status, const char* hiDpi = "assets/welcome/trq42lx_hidpi_x2.png")
{
    TKyActiveDeviceInfo info;
    info.SubPID = subPid;
    info.IsWireless = isWireless;
    info.Status = status;
    info.pic = QStringLiteral("trq42lx");
    info.picPath = QStringLiteral("assets/welcome/trq42lx.png");
    info.HiDPIPicPath = QString::fromLatin1(hiDpi);
    return info;
}

// A folder holding the device pictures as empty stand-ins, so the page's choice of file shows.
class WelcomePageTest : public ::testing::Test {
protected:
    // Writes three small 4x4 images under assets/welcome in the temporary folder; a failed save
    // stops the test before the page sees the folder, so no picture check runs against a file that
    // was never made.
    void SetUp() override
    {
        QDir(pictures.path()).mkpath(QStringLiteral("assets/welcome"));
        for (const char* name : {"keyboard_1.png", "trq42lx.png", "trq42lx_hidpi_x2.png"})
            ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(pictures.filePath(QStringLiteral("assets/welcome/") +
                                                                                   QString::fromLatin1(name))));
        // The page resolves its pictures against this folder, so the paths it reports stay
        // relative while the chosen file still depends on what exists here.
        page.setPictureFolder(pictures.path());
    }

    // Declared before page so the page is destroyed first and the folder, removed by QTemporaryDir
    // on destruction, outlives it.
    QTemporaryDir pictures;
    TFrameWelcome page;
};

TEST_F(WelcomePageTest, OneReadyWiredKeyboard)
{
    // One ready wired entry shows the connected panel, picks the high-DPI picture because its file
    // exists, marks the wired icon active with the wired battery image, and hides both arrows
    // since there is nothing to step to.
    page.SETDEVICESTATUS({entry(0x5B12, 0, 1)});
    EXPECT_FALSE(page.PANCONNECTED->isHidden());
    EXPECT_TRUE(page.PANNOTCONNECT->isHidden());
    EXPECT_EQ(page.WELCOMEBACK->PicturePath(), "assets/welcome/trq42lx_hidpi_x2.png");
    EXPECT_TRUE(page.WELCOMEBACK->hasPicture());
    EXPECT_EQ(page.deviceWired->BackgroundImage(), "device_wired_a");
    EXPECT_EQ(page.deviceWireless->BackgroundImage(), "device_24g");
    EXPECT_EQ(page.KYBATTY->BackgroundImage(), "batty_wired");
    EXPECT_TRUE(page.BTNCLT->isHidden());
    EXPECT_TRUE(page.BTNCRT->isHidden());
}

TEST_F(WelcomePageTest, NoReadyEntryShowsTheNotConnectedPanel)
{
    // Each round first shows a ready keyboard and then applies the set, proving that both an empty
    // list and a list holding only a not-ready entry undo a connected state rather than just
    // leaving the initial one.
    for (const TKyActiveDeviceInfoSet& set : {TKyActiveDeviceInfoSet{}, TKyActiveDeviceInfoSet{entry(0x5B12, 1, 0)}}) {
        page.SETDEVICESTATUS({entry(0x5B12, 0, 1)});
        page.SETDEVICESTATUS(set);
        EXPECT_TRUE(page.PANCONNECTED->isHidden());
        EXPECT_FALSE(page.PANNOTCONNECT->isHidden());
        EXPECT_TRUE(page.KYBATTY->isHidden());
        EXPECT_EQ(page.WELCOMEBACK->PicturePath(), TFrameWelcome::kDefaultPicture);
    }
}

TEST_F(WelcomePageTest, ReadyReceiverAloneShowsFullBatteryUntilTheFirstReply)
{
    // A ready wireless entry alone makes the 2.4G icon the active one and shows the full battery
    // image before any battery reply arrives.
    page.SETDEVICESTATUS({entry(0x5B12, 1, 1)});
    EXPECT_EQ(page.deviceWireless->BackgroundImage(), "device_24g_a");
    EXPECT_EQ(page.deviceWired->BackgroundImage(), "device_wired");
    EXPECT_EQ(page.KYBATTY->BackgroundImage(), "batty100");
}

TEST_F(WelcomePageTest, WithoutItsHighDpiFileThePlainPictureIsShown)
{
    // The entry has no high-DPI path, so picPath is chosen; afterwards the entry names the
    // high-DPI file but it has been deleted, and the plain picture is still chosen, so the page
    // checks the file itself and not just the field.
    page.SETDEVICESTATUS({entry(0x5B13, 1, 1, "")});
    EXPECT_EQ(page.WELCOMEBACK->PicturePath(), "assets/welcome/trq42lx.png");
    QFile::remove(pictures.filePath(QStringLiteral("assets/welcome/trq42lx_hidpi_x2.png")));
    page.SETDEVICESTATUS({entry(0x5B12, 0, 1)});
    EXPECT_EQ(page.WELCOMEBACK->PicturePath(), "assets/welcome/trq42lx.png");
}

TEST_F(WelcomePageTest, ArrowsWrapAroundAndTheNextUpdateShowsTheFirstEntryAgain)
{
    // Three entries give wrap-around a trace: left from index 0 goes to 2, right from 2 goes to 0,
    // another right goes to 1.
    const TKyActiveDeviceInfoSet set = {entry(0x5B12, 0, 1), entry(0x5B13, 1, 0), entry(0x5B14, 1, 1)};
    page.SETDEVICESTATUS(set);
    EXPECT_FALSE(page.BTNCRT->isHidden());
    page.onChangeDevice(page.BTNCLT);
    EXPECT_EQ(page.ActiveDeviceIndex(), 2);
    EXPECT_EQ(page.ActivePID(), 0x5B14);
    page.onChangeDevice(page.BTNCRT);
    EXPECT_EQ(page.ActiveDeviceIndex(), 0);
    page.onChangeDevice(page.BTNCRT); // a not-ready entry is stepped to like the others
    EXPECT_EQ(page.ActivePID(), 0x5B13);
    // Applying the same list again resets the selection to index 0 rather than keeping index 1.
    page.SETDEVICESTATUS(set);
    EXPECT_EQ(page.ActiveDeviceIndex(), 0);
    EXPECT_EQ(page.ActivePID(), 0x5B12);
}

TEST_F(WelcomePageTest, BatteryLevels)
{
    const struct {
        int status;
        int value;
        const char* image;
    } rows[] = {{0, 88, "batty100"}, {0, 87, "batty75"}, {0, 63, "batty75"}, {0, 62, "batty50"}, {0, 38, "batty50"},
                {0, 37, "batty25"},  {0, 25, "batty25"}, {0, 24, "batty0"},  {1, 0, "batty_wired"}, {1, 100, "batty_wired"}};
    page.SETDEVICESTATUS({}); // the battery icon is hidden, and comes back with the reply
    for (const auto& row : rows) {
        page.SETDEVICEBATTYStatus(row.status, row.value);
        // Checked on every row, so each reply must show the icon again, not only the first.
        EXPECT_FALSE(page.KYBATTY->isHidden());
        EXPECT_EQ(page.KYBATTY->BackgroundImage(), row.image) << row.status << " " << row.value;
    }
}

TEST_F(WelcomePageTest, ClickOnTheEmailPanelCopiesTheAddress)
{
    // Cleared first so the expected text can only come from this click.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(page.KYEMAIL, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TFrameWelcome::kEmail);
}

TEST_F(WelcomePageTest, HoverColoursTheWelcomeButton)
{
    // Hovering the go-to-settings control turns the welcome button orange and leaving turns it
    // grey again.
    page.BTNGOSETTING1MouseEnter();
    EXPECT_EQ(page.BTNWELCOME->FontColor(), kOrange);
    page.BTNGOSETTING1MouseLeave();
    EXPECT_EQ(page.BTNWELCOME->FontColor(), kGrey);
}

// The main window with a simulated bus, its pages and the side menu.
class PagesTest : public MainWindowFixture {};

// The stored language is applied after the start has shown the welcome page: the version captions
// follow it, and every later switch, without a new visit of the page.
TEST_F(PagesTest, WelcomeVersionCaptionsFollowEachLanguageApplied)
{
    // English is stored before the window exists, and the timer slot is called directly so the
    // stored language is applied without waiting for the timer.
    SetLangID(kLangIdEnglish);
    TTavrondCFG window(simulatedBus());
    // Pending events are processed before each comparison, because the captions only follow once
    // the widgets have handled their LanguageChange.
    const auto expectVersionIn = [&window](int language) {
        QCoreApplication::processEvents(); // the widgets' LanguageChange
        EXPECT_EQ(window.FrameWelcome1->kyVersion->Caption().toStdString(), VersionText(language).toStdString());
        EXPECT_EQ(window.FrameWelcome1->kyVersion2->Caption().toStdString(), VersionText(language).toStdString());
    };
    window.TimerToUpDateLanguageTimer();
    expectVersionIn(kLangIdEnglish);
    // Switching back and forth, English twice, checks that every switch rewrites both captions.
    for (const int language : {kLangIdSource, kLangIdEnglish, kLangIdSource}) {
        window.DKLanguageController1->SetLanguage(language);
        expectVersionIn(language);
    }
}

TEST_F(PagesTest, WelcomeButtonSelectsTheShownReceiverKeyboard)
{
    // A receiver that reports two sub-product ids; the wireless timings are set to 1 so its
    // keyboards are queried with almost no delay.
    auto receiver = std::make_shared<testsupport::SimulatedKeyboard>(testsupport::SimulatedKeyboard::Kind::Receiver);
    receiver->setSubProductIds({0x5B12, 0x5B13});
    bus.attach(testsupport::SimulatedKeyboard::receiverCollection(65), receiver);
    TKyHidTimings timings = fastTimings();
    timings.wirelessFirst = 1;
    timings.wirelessRepeat = 1;
    TTavrondCFG window(simulatedBus(), timings);
    window.show();
    // Waits up to 10 s until both keyboards are listed and the second is ready, then hands that
    // set to the welcome page so one right step lands on index 1 and makes 0x5B13 the working id.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.DeviceSet().size() == 2 && window.DeviceSet()[1].Status == 1; }, 10000));
    window.FrameWelcome1->SETDEVICESTATUS(window.DeviceSet());
    window.FrameWelcome1->onChangeDevice(window.FrameWelcome1->BTNCRT);
    EXPECT_EQ(window.GetKyHID()->GetWorkingPID(), 0x5B13);

    // The state changes at once, but the selection reaches the receiver later over the bus, hence
    // the wait for selectedPid.
    emit window.FrameWelcome1->BTNWELCOMEClick();
    EXPECT_EQ(window.CurrentState(), isSetting);
    EXPECT_TRUE(QTest::qWaitFor([&] { return receiver->state().selectedPid == 0x5B13; }, 10000));
}

TEST_F(PagesTest, WelcomeButtonWithOnlyAWiredKeyboardJustOpensTheSettingsPage)
{
    auto keyboard = std::make_shared<testsupport::SimulatedKeyboard>(testsupport::SimulatedKeyboard::Kind::Wired);
    bus.attach(testsupport::SimulatedKeyboard::wiredCollection(65), keyboard);
    TTavrondCFG window(simulatedBus(), fastTimings());
    window.show();
    // Waits for the welcome page's own list to be filled from the bus before asking whether a
    // wired keyboard is connected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.FrameWelcome1->DeviceSet().empty(); }, 10000));
    EXPECT_TRUE(window.FrameWelcome1->WiredConnected());
    window.ONGOSETTING();
    EXPECT_EQ(window.CurrentState(), isSetting);
    // A short wait lets any writes triggered by the page change reach the keyboard before its
    // writes are scanned.
    QTest::qWait(20);
    for (const auto& report : keyboard->writes())
        EXPECT_FALSE(report.size() > 1 && report[1] == 13) << "APP_SEL_PID sent to the wired keyboard";
}

TEST_F(PagesTest, EnteringTheSettingsPageAlwaysStartsOnKeyMapping)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    TFrameSETTING* settings = window.FrameSETTING1;
    TFrameSETTINGMENU* menu = settings->FrameSETTINGMENU1;
    window.ONGOSETTING();
    // Moving to macros puts both the page stack and the menu at index 2; a second call while
    // already there changes nothing.
    window.ONGOMACRO();
    EXPECT_EQ(settings->CurrentIndex(), 2);
    EXPECT_EQ(menu->CurrentIndex(), 2);
    EXPECT_TRUE(settings->MacroPage()->isVisible());
    EXPECT_FALSE(settings->KeymapPage()->isVisible());
    window.ONGOMACRO(); // already there: nothing again
    EXPECT_EQ(settings->CurrentIndex(), 2);

    window.ONRETURNTOWELCOME(); // the macro page's recording on the way out: tests/ui/pages/macro
    EXPECT_EQ(window.CurrentState(), isWelcome);
    // After returning to welcome, entering again resets page, window and menu to index 0, with the
    // menu's down buttons and active markers following.
    window.ONGOSETTING();
    EXPECT_EQ(settings->CurrentIndex(), 0);
    EXPECT_EQ(window.CurrentSetting(), 0);
    EXPECT_EQ(menu->CurrentIndex(), 0);
    EXPECT_TRUE(menu->BTNGOCUSTOM->Down());
    EXPECT_FALSE(menu->BTNGOMACRO->Down());
    EXPECT_EQ(menu->CUSTOMACTIVE->Color(), kOrange);
    EXPECT_EQ(menu->MACROACTIVE->Color(), kGrey);
    EXPECT_TRUE(settings->KeymapPage()->isVisible());
    EXPECT_FALSE(settings->MacroPage()->isVisible());
    auto* keymap = qobject_cast<TFrameKeymap*>(settings->KeymapPage());
    ASSERT_NE(keymap, nullptr);
    EXPECT_EQ(keymap->CurrentKeyMap().hidcode, 41); // entered anew: back on Escape
}

TEST_F(PagesTest, LightingEditorSurvivesLeavingAndTheReturnButtonGoesBackToItsStartPageFirst)
{
    TTavrondCFG window(simulatedBus());
    window.show();
    TFrameSETTING* settings = window.FrameSETTING1;
    window.ONGOSETTING();
    // An index of -1 means the lighting start page is the one to show; here it has never been
    // visited.
    EXPECT_EQ(settings->GetLightIndex(), -1); // never visited
    window.ONGOLIGHT();
    auto* start = qobject_cast<TFrameLight*>(settings->LightPage());
    auto* editor = qobject_cast<TFrameLightSetting*>(settings->LightSettingPage());
    ASSERT_TRUE(start && editor);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(editor->isVisible());

    // Choosing uiPanel2 opens the editor with mode type 1 and function index 1.
    start->ONGOLIGHTSETTING(start->uiPanel2);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(editor->LightModeType(), 1);
    EXPECT_EQ(editor->LightFuncIndex(), 1);

    // Leaving for key mapping and coming back shows the editor again with its mode kept.
    window.ONGOCUSTOM();
    EXPECT_FALSE(editor->isVisible());
    window.ONGOLIGHT();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->LightModeType(), 1);

    // The first return only goes back from the editor to the lighting start page and resets the
    // index to -1, keeping isSetting; only the second return reaches the welcome page.
    window.ONRETURNTOWELCOME();
    EXPECT_EQ(window.CurrentState(), isSetting);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(settings->GetLightIndex(), -1);
    window.ONRETURNTOWELCOME();
    EXPECT_EQ(window.CurrentState(), isWelcome);
}

TEST_F(PagesTest, EditorReturnCallbackShowsTheStartPage)
{
    // Stand-ins for the lighting pages count the settings page's calls.
    TSettingSubPageFactory subPages = DefaultSettingSubPages();
    // The factory is changed to build placeholder lighting pages, which is why the static_casts
    // below are valid.
    subPages.makeLight = [](QWidget* parent) -> TLightStartSubPage* { return new TPlaceholderLightStart(parent); };
    subPages.makeLightSetting = [](QWidget* parent) -> TLightEditorSubPage* {
        return new TPlaceholderLightEditor(parent);
    };
    TFrameSETTING settings(nullptr, subPages);
    settings.INIT(nullptr);
    // INIT must come before NAVITO(1) shows the lighting slot.
    settings.NAVITO(1);
    auto* start = static_cast<TPlaceholderLightStart*>(settings.LightPage());
    auto* editor = static_cast<TPlaceholderLightEditor*>(settings.LightSettingPage());
    start->SelectLight(0);
    EXPECT_EQ(editor->LightType(), 0);
    const int initsBefore = start->InitCount();
    // Going back through the editor must run the settings page's callback: index -1, slot 1 holds
    // the start page again, start shown and editor hidden, and the start page initialised exactly
    // once more.
    editor->GoBack();
    EXPECT_EQ(settings.GetLightIndex(), -1);
    EXPECT_EQ(settings.SubPage(1), start);
    EXPECT_FALSE(start->isHidden());
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(start->InitCount(), initsBefore + 1);
    // UNINIT reaches each of the two lighting pages exactly once.
    settings.UNINIT();
    EXPECT_EQ(start->UninitCount(), 1);
    EXPECT_EQ(editor->UninitCount(), 1);
}

TEST_F(PagesTest, MenuHoverHighlightsOnlyWhileThePointerIsOnAnEntry)
{
    TFrameSETTINGMENU menu;
    // Lighting is selected, so entering and leaving its entry keeps it orange with the active
    // icon, whereas the unselected macro entry returns to grey and its plain icon on leave.
    menu.GOLIGHT();
    menu.BTNGOCUSTOMMouseEnter(menu.BTNGOLIGHT);
    menu.BTNGOCUSTOMMouseLeave(menu.BTNGOLIGHT);
    EXPECT_EQ(menu.TXTGOLIGHT->FontColor(), kOrange);
    EXPECT_EQ(menu.IMGGOLIGHT->BackgroundImage(), "menu_light_1_30");

    menu.BTNGOCUSTOMMouseEnter(menu.BTNGOMACRO);
    EXPECT_EQ(menu.TXTGOMACRO->FontColor(), kOrange);
    EXPECT_EQ(menu.IMGGOMACRO->BackgroundImage(), "menu_macro_1_30");
    menu.BTNGOCUSTOMMouseLeave(menu.BTNGOMACRO);
    EXPECT_EQ(menu.TXTGOMACRO->FontColor(), kGrey);
    EXPECT_EQ(menu.IMGGOMACRO->BackgroundImage(), "menu_macro_30");

    // Through the real pointer events of the entry button.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(menu.BTNGOCUSTOM->innerButton(), &enter);
    EXPECT_EQ(menu.TXTGOCUSTOM->FontColor(), kOrange);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(menu.BTNGOCUSTOM->innerButton(), &leave);
    EXPECT_EQ(menu.TXTGOCUSTOM->FontColor(), kGrey);

    // State 7 leaves all three active markers grey.
    menu.ONSTATE(7);
    for (TMlSkinPanel* marker : {menu.CUSTOMACTIVE, menu.LIGHTACTIVE, menu.MACROACTIVE})
        EXPECT_EQ(marker->Color(), kGrey);
}

TEST_F(PagesTest, KeyHintPlacementAndHideOnlyForTheShownKey)
{
    TFrameSETTING settings;
    settings.resize(1380, 743);
    settings.show();
    // The hint for key 0x04 is placed relative to the global position of the point 100,200: 322 to
    // the right and 5 up.
    settings.SHOWKEYMAPHINT(0x04, QStringLiteral("Mouse Left Click"), 100, 200, 40, 40, true);
    TFormKeyMapHint* hint = settings.KeyMapHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    const QPoint point = settings.mapToGlobal(QPoint(100, 200));
    EXPECT_EQ(hint->pos(), QPoint(point.x() + 322, point.y() - 5));
    EXPECT_EQ(hint->LBLCONTENT->Caption(), "Mouse Left Click");

    // With a 100x20 label, centring puts it at 20,20.
    hint->LBLCONTENT->resize(100, 20);
    hint->CentreContent();
    EXPECT_EQ(hint->LBLCONTENT->pos(), QPoint(20, 20));

    // A hide request for another key leaves the hint shown; only the key that is shown hides it.
    settings.SHOWKEYMAPHINT(0x05, QString(), 0, 0, 0, 0, false);
    EXPECT_TRUE(hint->isVisible());
    settings.SHOWKEYMAPHINT(0x04, QString(), 0, 0, 0, 0, false);
    EXPECT_FALSE(hint->isVisible());

    // Shown again, the hint is hidden by INIT.
    settings.SHOWKEYMAPHINT(0x04, QStringLiteral("A"), 10, 10, 0, 0, true);
    settings.INIT(nullptr);
    EXPECT_FALSE(hint->isVisible());
}

} // namespace
