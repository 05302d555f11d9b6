/*
 * The configurator's frameless main window. It assembles the title bar, a body showing either the
 * welcome page or the settings page, a popup message, a language controller, three timers and a
 * tray icon with its menu. It then creates the keyboard link and the shared kits. FCurrentState
 * and FFrames say which page is shown, and FCURRENT_SETTING says which settings tab is current (0
 * custom, 1 lighting, 2 macro), so choosing the current tab again does nothing. The link's device
 * callback drives the pages: an empty device set sends the window back to the welcome page, while
 * a non-empty one pushes the working mode to the kits, the profile list and the device. The first
 * such window is recorded module-wide for MainForm, MainFormGlobalKits and the kits' link
 * provider, and ReleaseCoreObjects clears that record.
 */
#include "app/frmMain.h"

#include "debugLog.h"
#include "app/frmFootter.h"
#include "app/frmHeader.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinImages.h"
#include "controls/mlSkin/MlSkinPopupMessage.h"
#include "pages/settings/setting.h"
#include "pages/settings/settingMenu.h"
#include "uGlobalKits.h"
#include "uProfile.h"
#include "app/uLanguageController.h"
#include "app/uMessageWindow.h"
#include "uiKeyCode.h"
#include "controls/uiButton.h"
#include "controls/uiSwitchButton.h"
#include "pages/welcome/welcome.h"
#include "windowMessages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWindowStateChangeEvent>

// The order matters: the bind steps connect to widgets and actions that CreateComponents and
// CreateTray make, and FormCreate comes last because it shows a page with the frames already
// built.
TTavrondCFG::TTavrondCFG(THidControllerFactory makeController, TKyHidTimings timings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FPrivateFonts(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("TTavrondCFG"));
    setWindowTitle(QString::fromLatin1(kCaption));
    // An application-wide filter is what lets eventFilter see the QEvent::Quit that sets FEnding.
    QCoreApplication::instance()->installEventFilter(this);
    CreateComponents();
    CreateTray();
    BindChrome();
    BindPages();
    FormCreate(std::move(makeController), timings);
}

TTavrondCFG::~TTavrondCFG()
{
    ReleaseCoreObjects();
}

void TTavrondCFG::CreateComponents()
{
    resize(kClientWidth, kClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colorFromTColor(0x323232));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(16);
    setFont(font);

    KYTOP = new TMlSkinPanel(this);
    KYTOP->setObjectName(QStringLiteral("KYTOP"));
    KYTOP->setAlpha(0);
    KYTOP->setBorderAlpha(0);
    FrameHeader1 = new TFrameHeader(KYTOP);

    IMGBODYBACK = new TMlSkinPanel(this);
    IMGBODYBACK->setObjectName(QStringLiteral("IMGBODYBACK"));
    IMGBODYBACK->setAlpha(0);
    IMGBODYBACK->setBorderAlpha(0);
    IMGBODYBACK->setBackgroundImage(QStringLiteral("main_back"));
    IMGBODYBACK->setBackgroundFillType(TFillType::ftStretch);

    KYBODY = new TMlSkinPanel(this);
    KYBODY->setObjectName(QStringLiteral("KYBODY"));
    KYBODY->setAlpha(0);
    KYBODY->setBorderAlpha(0);
    FrameWelcome1 = new TFrameWelcome(KYBODY);
    FrameSETTING1 = new TFrameSETTING(KYBODY);
    FrameSETTING1->hide();
    // The footer belongs to the settings page; the main window keeps only a pointer to it.
    FrameFootter1 = FrameSETTING1->FrameFootter1;

    DKLanguageController1 = new TLanguageController(this);
    DKLanguageController1->setObjectName(QStringLiteral("DKLanguageController1"));

    MlSkinPopupMessage1 = new TMlSkinPopupMessage(this);
    MlSkinPopupMessage1->setObjectName(QStringLiteral("MlSkinPopupMessage1"));
    MlSkinPopupMessage1->setTitleColor(19697);
    MlSkinPopupMessage1->setTitleFontColor(0xFFFFFF);
    MlSkinPopupMessage1->setTextColor(11184810);
    MlSkinPopupMessage1->setBackgroundColor(1644825);
    MlSkinPopupMessage1->setFontFamily(QStringLiteral("阿里巴巴普惠体"));

    // The timers are only configured here: FormCreate starts the language timer and showEvent
    // starts the window-update timer.
    TimerToUpdateWindow.setObjectName(QStringLiteral("TimerToUpdateWindow"));
    TimerToUpdateWindow.setInterval(100);
    TimerToUpDateLanguage.setObjectName(QStringLiteral("TimerToUpDateLanguage"));
    TimerToUpDateLanguage.setInterval(200);
    TimerHideSettingProgress.setObjectName(QStringLiteral("TimerHideSettingProgress"));
    TimerHideSettingProgress.setInterval(500);
}

void TTavrondCFG::CreateTray()
{
    KYTRAYMENU = new QMenu(this);
    KYTRAYMENU->setObjectName(QStringLiteral("KYTRAYMENU"));
    AboutTavrondZize1 = KYTRAYMENU->addAction(QStringLiteral("关于"));
    AboutTavrondZize1->setObjectName(QStringLiteral("AboutTavrondZize1"));
    RestoreG1 = KYTRAYMENU->addAction(QStringLiteral("恢复设置界面"));
    RestoreG1->setObjectName(QStringLiteral("RestoreG1"));
    Exit1 = KYTRAYMENU->addAction(QStringLiteral("退出软件"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setIcon(QIcon(QPixmap::fromImage(TMlSkinImages::instance().image(QStringLiteral("ky_icon")))));
    TrayIcon1->setToolTip(QString::fromLatin1(kCaption));
    TrayIcon1->setContextMenu(KYTRAYMENU);
    setWindowIcon(TrayIcon1->icon());
}

void TTavrondCFG::BindChrome()
{
    // The title bar's double click and the full-screen button share one handler, and the close
    // button goes to ONCLOSEAPP2TRAY; the application itself ends through the tray menu's Exit1.
    connect(FrameHeader1, &TFrameHeader::KYHEADERPANELDblClick, this, &TTavrondCFG::ONFULLSCREEN);
    connect(FrameHeader1->KYMIN, &TMlSkinColorButton::Click, this, &TTavrondCFG::ONMINAPP);
    connect(FrameHeader1->KYFULLSCREEN, &TMlSkinColorButton::Click, this, &TTavrondCFG::ONFULLSCREEN);
    connect(FrameHeader1->KYCLOSE, &TMlSkinColorButton::Click, this, &TTavrondCFG::ONCLOSEAPP2TRAY);
    connect(FrameHeader1->uiLanguageSwitch, &TuiSwitchButton::OnChange, this, &TTavrondCFG::ONLANGUAECHANGED);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Many tray hosts on Linux send only the single click.
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            ONRESTOREAPP();
    });
    connect(FrameHeader1->KYSETTINGS, &TMlSkinColorButton::Click, this, &TTavrondCFG::ONSETTINGS);
    connect(AboutTavrondZize1, &QAction::triggered, this, &TTavrondCFG::ONABOUT);
    connect(RestoreG1, &QAction::triggered, this, &TTavrondCFG::ONRESTOREAPP);
    connect(Exit1, &QAction::triggered, this, &TTavrondCFG::ONTRAYMENUCLOSEAPP);
    connect(DKLanguageController1, &TLanguageController::LanguageChanged, this,
            &TTavrondCFG::DKLanguageController1LanguageChanged);
    connect(&TimerToUpdateWindow, &QTimer::timeout, this, &TTavrondCFG::TimerToUpdateWindowTimer);
    connect(&TimerToUpDateLanguage, &QTimer::timeout, this, &TTavrondCFG::TimerToUpDateLanguageTimer);
    connect(&TimerHideSettingProgress, &QTimer::timeout, this, &TTavrondCFG::TimerHideSettingProgressTimer);
}

void TTavrondCFG::BindPages()
{
    connect(FrameWelcome1, &TFrameWelcome::BTNWELCOMEClick, this, &TTavrondCFG::ONGOSETTING);
    TFrameSETTINGMENU* menu = FrameSETTING1->FrameSETTINGMENU1;
    connect(menu->BTNGOCUSTOM, &TuiButton::OnClick, this, &TTavrondCFG::ONGOCUSTOM);
    connect(menu->BTNGOLIGHT, &TuiButton::OnClick, this, &TTavrondCFG::ONGOLIGHT);
    connect(menu->BTNGOMACRO, &TuiButton::OnClick, this, &TTavrondCFG::ONGOMACRO);
    connect(menu->BTNGORETURN, &TuiButton::OnClick, this, &TTavrondCFG::ONRETURNTOWELCOME);
}

void TTavrondCFG::FormCreate(THidControllerFactory makeController, TKyHidTimings timings)
{
    FCurrentState = isWelcome;
    CreateCoreObjects(std::move(makeController), timings);
    SaveGeometry();
    // FFrames is filled here, though SetCurrentState also fills a missing entry itself.
    FFrames[isWelcome] = FrameWelcome1;
    FFrames[isSetting] = FrameSETTING1;
    FCURRENT_SETTING = 0;
    SetCurrentState(isWelcome);
    TrayIcon1->show();
    TimerToUpDateLanguage.start();
    // The message window is made after the pages exist, so WM_SHOW_ME and profile-index messages
    // reaching HandleWindowMessage find a window and pages to act on.
    FMessageWindow = new TMessageWindow(platform::kConfiguratorWindowClass, kCaption, this);
    connect(FMessageWindow, &TMessageWindow::Message, this, &TTavrondCFG::HandleWindowMessage);
    // Handles the events queued while the window was being built, before the constructor returns.
    ProcessMessages();
}

namespace {

// The configurator's main window, while one exists.
TTavrondCFG* gMainForm = nullptr;

} // namespace

TGlobalKits* MainFormGlobalKits()
{
    return gMainForm ? gMainForm->GetGL() : nullptr;
}

TTavrondCFG* MainForm()
{
    return gMainForm;
}

void TTavrondCFG::CreateCoreObjects(THidControllerFactory makeController, TKyHidTimings timings)
{
    // Only the first window registers itself, so a later one does not replace it. The provider
    // reads gMainForm at each call and so returns null once the record is cleared.
    if (!gMainForm) {
        gMainForm = this;
        TGlobalKits::SetMainWindowKyHIDProvider([] { return gMainForm ? gMainForm->GetKyHID() : nullptr; });
    }
    FGlobalKits = std::make_unique<TGlobalKits>();
    FGlobalKits->Init();
    FKyHID = new TKyHID(this, std::move(makeController), timings); // its device detection starts by itself
    // Both callbacks capture this, which is why ReleaseCoreObjects deletes the link before the
    // pages and kits that the callbacks use.
    FKyHID->setDeviceStatusCallBack([this](TKyActiveDeviceInfoSet set) { OnDeviceStatus(std::move(set)); });
    FKyHID->SetBattyDataCallback([this](int status, int value) { OnBatteryData(status, value); });
    FGlobalKits->SetKyHID(FKyHID);
    FCURRENT_SETTING = -1;
}

void TTavrondCFG::ReleaseCoreObjects()
{
    platform::debugLog("TTavrondCFG.FormDestroy");
    // FKyHID is null from here on, so code that reads the member while the link shuts down does
    // not see the object being deleted.
    TKyHID* link = FKyHID;
    FKyHID = nullptr;
    delete link; // its timers and device controller stop first
    // Pages and kits are torn down only after the link, since its device and battery callbacks
    // call into both.
    FrameSETTING1->UNINIT();
    FrameWelcome1->UNINIT();
    FGlobalKits.reset();
    // The key tables are freed with the window; a later look-up would build them again.
    ClearKeyTables();
    FPrivateFonts.RemoveAll();
    // Only the registered window clears the provider and the module record.
    if (gMainForm == this) {
        TGlobalKits::SetMainWindowKyHIDProvider({});
        gMainForm = nullptr;
    }
}

void TTavrondCFG::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window shown while minimized starts the 100 ms window-update timer.
    if (windowState() & Qt::WindowMinimized)
        TimerToUpdateWindow.start();
    platform::debugLog("TTavrondCFG.FormShow");
}

void TTavrondCFG::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    KYTOP->setGeometry(0, 0, width(), TFrameHeader::kHeight);
    FrameHeader1->setGeometry(KYTOP->rect());
    // The title bar keeps its fixed 120-pixel height and the body takes the rest: at 1380 x 800
    // the body is (0, 120, 1380, 680), and both pages fill it.
    const QRect body(0, TFrameHeader::kHeight, width(), height() - TFrameHeader::kHeight);
    IMGBODYBACK->setGeometry(body);
    KYBODY->setGeometry(body);
    FrameWelcome1->setGeometry(KYBODY->rect());
    FrameSETTING1->setGeometry(KYBODY->rect());
}

void TTavrondCFG::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ONFONTCHANGE();
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // OnAppRestore runs only on the change from minimized to not minimized, not on other state
        // changes such as entering full screen.
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            OnAppRestore();
    }
}

void TTavrondCFG::ONFONTCHANGE()
{
    if (MlSkinPopupMessage1) // not yet while the window is being made
        MlSkinPopupMessage1->setFontFamily(font().family());
}

void TTavrondCFG::ProcessMessages(int times)
{
    // Each pass handles the events pending at that moment; more passes also catch events posted
    // while the previous pass ran.
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

// Pages ------------------------------------------------------------------------------------------

void TTavrondCFG::SetCurrentState(FSettingState state)
{
    FCurrentState = state;
    // Fills a missing FFrames entry so the table stays in step with the page shown.
    if (!FFrames[state])
        FFrames[state] = state == isWelcome ? static_cast<QWidget*>(FrameWelcome1) : FrameSETTING1;
    if (state == isWelcome) {
        FrameWelcome1->show();
        FrameSETTING1->hide();
        // Each switch initialises the page again with this window. Entering the settings page
        // always opens the custom tab, matching FCURRENT_SETTING 0.
        FrameWelcome1->INIT(this);
    } else {
        FrameSETTING1->show();
        FrameWelcome1->hide();
        FrameSETTING1->INIT(this);
        FrameSETTING1->FrameSETTINGMENU1->ONCUSTOM();
        FCURRENT_SETTING = 0;
    }
}

void TTavrondCFG::ONGOSETTING()
{
    // The welcome page's device choice is taken before the settings page is initialised.
    FrameWelcome1->onSELDEVICE();
    SetCurrentState(isSetting);
}

void TTavrondCFG::ONGOCUSTOM()
{
    // Choosing the tab already shown does nothing; otherwise the menu is updated before the page
    // is switched. ONGOLIGHT and ONGOMACRO work the same way for 1 and 2.
    if (FCURRENT_SETTING != 0) {
        FCURRENT_SETTING = 0;
        FrameSETTING1->FrameSETTINGMENU1->GOCUSTOM();
        FrameSETTING1->NAVITO(0);
    }
}

void TTavrondCFG::ONGOLIGHT()
{
    if (FCURRENT_SETTING != 1) {
        FCURRENT_SETTING = 1;
        FrameSETTING1->FrameSETTINGMENU1->GOLIGHT();
        FrameSETTING1->NAVITO(1);
    }
}

void TTavrondCFG::ONGOMACRO()
{
    if (FCURRENT_SETTING != 2) {
        FCURRENT_SETTING = 2;
        FrameSETTING1->FrameSETTINGMENU1->GOMACRO();
        FrameSETTING1->NAVITO(2);
    }
}

void TTavrondCFG::ONRETURNTOWELCOME()
{
    const bool settingsShown = FrameSETTING1->isVisible();
    // Going back from the lighting editor takes two steps. On tab 1 with light index 3, the first
    // click resets the index to -1 and re-initialises the lighting page. The next click, with the
    // index at -1, returns to the welcome page.
    if (settingsShown && FrameSETTING1->CurrentIndex() == 1 && FrameSETTING1->GetLightIndex() != -1) {
        // The lighting editor goes back to the lighting start page first.
        FrameSETTING1->SetLightIndex(-1);
        FrameSETTING1->LightPage()->INIT(FrameSETTING1);
        return;
    }
    // A recording on the macro tab is stopped before the page it belongs to is hidden.
    StopMacroRecording();
    SetCurrentState(isWelcome);
}

void TTavrondCFG::StopMacroRecording()
{
    // Stops a recording only when the settings page is shown on the macro tab (index 2).
    if (!FrameSETTING1->isHidden() && FrameSETTING1->CurrentIndex() == 2)
        FrameSETTING1->MacroPage()->StopRecord();
}

// The keyboard link's callbacks -------------------------------------------------------------------

void TTavrondCFG::OnDeviceStatus(TKyActiveDeviceInfoSet kyActiveDeviceInfoSet)
{
    // An empty set sends a shown settings page back to the welcome page; with the welcome page
    // already shown, only the device list changes.
    if (kyActiveDeviceInfoSet.empty()) {
        if (!FrameSETTING1->isHidden()) {
            StopMacroRecording(); // the recording ends with the page it was made on
            SetCurrentState(isWelcome);
        }
    } else {
        // The callback repeats whether or not the set changed, and so do the mode message and command.
        int mode = 1;
        // mode starts at 1 and is used as is if GetWorkingMode leaves it unchanged. The same mode
        // then goes to the kits' notification, the profile list and the device.
        FGlobalKits->GetWorkingMode(FKyHID->GetWorkingPID(), mode);
        FGlobalKits->NotifyPlayorEntModeChange(mode);
        FGlobalKits->ProfileClass()->LoadProfileListByWorkMode(mode);
        FKyHID->SetMode(mode);
        platform::debugLog("!!!!!!!!!!!!!!!!!!!!!DEVICESTATUS_CALLBACK");
    }
    // The set is stored and handed to the welcome page in both cases, empty or not.
    FDeviceSet = std::move(kyActiveDeviceInfoSet);
    FrameWelcome1->SETDEVICESTATUS(FDeviceSet);
}

void TTavrondCFG::OnBatteryData(int battyStatus, int battyValue)
{
    // Battery data goes to the welcome page and, through BatteryData, to any other connected
    // receiver.
    FrameWelcome1->SETDEVICEBATTYStatus(battyStatus, battyValue);
    emit BatteryData(battyStatus, battyValue);
}

// Exit and messages ------------------------------------------------------------------------------

void TTavrondCFG::ONTRAYMENUCLOSEAPP()
{
    ONEXITAPP();
}

void TTavrondCFG::ONEXITAPP()
{
    // The monitor window is asked by its class to close before this application quits.
    platform::postMessage(platform::kMonitorWindowClass, "", platform::WM_CLOSE, 0, 0);
    QCoreApplication::quit();
}

void TTavrondCFG::EndConfigurator()
{
    // FEnding is set before the exit so that the close requests that follow are taken as part of
    // the end.
    FEnding = true;
    platform::debugLog("TTavrondCFG: closed without a notification area; the background program keeps running");
    QCoreApplication::exit(0); // as a termination request: the release runs when the event loop has ended
}

bool TTavrondCFG::eventFilter(QObject* watched, QEvent* event)
{
    // Exit, an upgrade's restart and the platform's own end quit the application, which first asks
    // every window to close: the close requests that follow belong to that end.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
        FEnding = true;
    // The filter only observes: it hands every event on to the base class and consumes nothing
    // itself.
    return QWidget::eventFilter(watched, event);
}

void TTavrondCFG::HandleWindowMessage(const platform::PostedMessage& message)
{
    // Other posted messages are ignored.
    if (message.message == platform::WM_SHOW_ME)
        ONWM_SHOW_ME();
    else if (message.message == platform::WM_DEVICE_PROFILE_INDEX_CHANGED)
        ON_WM_DEVICE_PROFILE_INDEX_CHANGED(message.wParam);
}

void TTavrondCFG::ONWM_SHOW_ME()
{
    // A hidden window is restored through the tray's restore path; a shown one is only raised and
    // activated.
    if (isHidden()) {
        ONRESTOREAPP();
        return;
    }
    raise();
    activateWindow();
}

void TTavrondCFG::ON_WM_DEVICE_PROFILE_INDEX_CHANGED(quint64 wParam)
{
    // wParam is passed on unchanged as the signal's argument.
    emit DeviceProfileIndexChanged(wParam);
}
