#pragma once
// TTavrondCFG: the configurator's main window. A borderless window with its own title bar, the
// page area (welcome page or settings page), the notification-area icon with its menu, full screen,
// hiding to the notification area with a one-time hint, the sync progress bar and the language
// switch. It receives the window messages posted to the class "TTavrondCFG".

#include "kyHid.h"
#include "messageEndpoint.h"
#include "app/uPrivateFonts.h"

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class TGlobalKits;
class QMenu;
class QSystemTrayIcon;
class TFrameFootter;
class TFrameSETTING;
class TFrameWelcome;
class TFrameHeader;
class TLanguageController;
class TMessageWindow;
class TMlSkinPanel;
class TMlSkinPopupMessage;

enum FSettingState { isWelcome = 0, isSetting = 1 };

// The global kit of the application's main window; none while no main window exists. Every page
// reaches the kit through it.
TGlobalKits* MainFormGlobalKits();
class TTavrondCFG;
// The application's main window; none while no main window exists.
TTavrondCFG* MainForm();

class TTavrondCFG : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Tavrond Zize";
    static constexpr int kClientWidth = 1380;
    static constexpr int kClientHeight = 863;

    // `makeController` and `timings` go to the keyboard link (the system's HID controller and the
    // link's own intervals when left empty).
    explicit TTavrondCFG(THidControllerFactory makeController = {}, TKyHidTimings timings = {});
    ~TTavrondCFG() override;

    // Components, named as the window's parts.
    TMlSkinPanel* KYTOP = nullptr;
    TFrameHeader* FrameHeader1 = nullptr;
    TMlSkinPanel* KYBODY = nullptr;
    TFrameWelcome* FrameWelcome1 = nullptr;
    TFrameSETTING* FrameSETTING1 = nullptr;
    TFrameFootter* FrameFootter1 = nullptr; // the settings page's footer
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* KYTRAYMENU = nullptr;
    QAction* AboutTavrondZize1 = nullptr;
    QAction* RestoreG1 = nullptr;
    QAction* Exit1 = nullptr;
    TLanguageController* DKLanguageController1 = nullptr;
    TMlSkinPopupMessage* MlSkinPopupMessage1 = nullptr;
    QTimer TimerToUpdateWindow;
    QTimer TimerToUpDateLanguage;
    QTimer TimerHideSettingProgress;

    // The configuration core this window owns.
    TGlobalKits* GetGL() const { return FGlobalKits.get(); }
    TKyHID* GetKyHID() const { return FKyHID; }

    // The device set of the last device-status callback, for the welcome page.
    const TKyActiveDeviceInfoSet& DeviceSet() const { return FDeviceSet; }

    FSettingState CurrentState() const { return FCurrentState; }
    int CurrentSetting() const { return FCURRENT_SETTING; }
    bool CloseHintShowed() const { return FCloseHintShowed; }
    bool isFullScreen() const { return FFULLSCREEN; }
    QRect SavedGeometry() const { return QRect(SavedLeft, SavedTop, SavedWidth, SavedHeight); }
    const TPrivateFonts& PrivateFonts() const { return FPrivateFonts; }

    // Pages.
    void SetCurrentState(FSettingState state);
    void ONGOSETTING();
    void ONGOCUSTOM();
    void ONGOLIGHT();
    void ONGOMACRO();
    void ONRETURNTOWELCOME();
    // Stops a macro recording when the settings page shows the macro page (the return button, the
    // keyboard's removal).
    void StopMacroRecording();

    // The keyboard link's callbacks.
    void OnDeviceStatus(TKyActiveDeviceInfoSet kyActiveDeviceInfoSet);
    void OnBatteryData(int battyStatus, int battyValue);

    // Chrome. Whether a notification area exists to hide into (else the close button ends the
    // configurator): QSystemTrayIcon's answer at the moment of asking, unless set (tests).
    bool TrayAvailable() const;
    void setTrayAvailable(std::function<bool()> available) { FTrayAvailable = std::move(available); }
    void ONMINAPP();
    void ONFULLSCREEN();
    void ONCLOSEAPP2TRAY();
    void ONRESTOREAPP();
    void TimerToUpdateWindowTimer();
    void updateSettingProgress(int newPos);
    void HideSettingProgress();
    void TimerHideSettingProgressTimer();

    // Language.
    void TimerToUpDateLanguageTimer();
    void ONLANGUAECHANGED();
    void DKLanguageController1LanguageChanged();
    // Widths of the welcome page's menu entries for the language in force, and the padding that
    // centres them; controls the page does not have are skipped.
    void RelayoutWelcomeMenu();

    // The settings dialog: behind a shade from the title bar, directly from the notification-area menu.
    void ONSETTINGS();
    void ONABOUT();

    // Exit from the notification-area menu: closes the background program, then the configurator.
    void ONTRAYMENUCLOSEAPP();
    void ONEXITAPP();
    // Ends the configurator as the session's termination request does: the event loop ends and the
    // window's release runs (the keyboard link is freed, the settings stay as written); nothing is
    // posted, so the background program keeps remapping. The close button without a notification area.
    void EndConfigurator();
    // True once the configurator ends (EndConfigurator, or a quit of the application): a close
    // request then lets the window go instead of taking the close button's path.
    bool Ending() const { return FEnding; }

    // A window message posted to this window.
    void HandleWindowMessage(const platform::PostedMessage& message);
    void ONWM_SHOW_ME();
    void ON_WM_DEVICE_PROFILE_INDEX_CHANGED(quint64 wParam);

signals:
    // For the welcome page: the battery reply of the keyboard.
    void BatteryData(int battyStatus, int battyValue);
    // For the key-mapping page: the background program switched the profile by a key.
    void DeviceProfileIndexChanged(quint64 wParam);

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A close request from the desktop (Alt+F4, the taskbar's or the window manager's Close).
    void closeEvent(QCloseEvent* event) override;
    // Watches the application for its quit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(THidControllerFactory makeController, TKyHidTimings timings);
    void CreateCoreObjects(THidControllerFactory makeController, TKyHidTimings timings);
    void ReleaseCoreObjects();
    void CreateComponents();
    void CreateTray();
    void BindChrome();
    void BindPages();
    void SaveGeometry();
    void FullScreen();
    void NotFullScreen();
    void OnAppRestore();
    void ONFONTCHANGE();
    QRect WorkArea() const;
    static void ProcessMessages(int times = 1);

    std::unique_ptr<TGlobalKits> FGlobalKits;
    FSettingState FCurrentState = isWelcome;
    bool FCloseHintShowed = false;
    TKyHID* FKyHID = nullptr;
    bool FFULLSCREEN = false;
    int SavedLeft = 0;
    int SavedTop = 0;
    int SavedWidth = 0;
    int SavedHeight = 0;
    Qt::WindowStates SavedWindowState;
    std::array<QWidget*, 2> FFrames{};
    int FCURRENT_SETTING = -1;
    TPrivateFonts FPrivateFonts; // FEnglishFontUpdated, FChineseFontUpdated
    TMlSkinPanel* IMGBODYBACK = nullptr;
    TMessageWindow* FMessageWindow = nullptr;
    TKyActiveDeviceInfoSet FDeviceSet;
    std::function<bool()> FTrayAvailable;
    bool FEnding = false;
};
