// The main window's chrome: minimising, full screen, hiding to the notification area and coming
// back, the sync progress bar, and the language switch with its fonts and captions.
#include "app/frmMain.h"

#include "app/frmFootter.h"
#include "app/frmHeader.h"
#include "dialogs/frmSettingBorder.h"
#include "dialogs/frmUserSetting.h"
#include "gl.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/mlSkin/MlSkinPopupMessage.h"
#include "controls/mlSkin/MlSkinProgressBar.h"
#include "app/uLangConsts.h"
#include "app/uLanguageController.h"
#include "controls/uiSwitchButton.h"
#include "pages/welcome/welcome.h"
#include "uGlobalKits.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

constexpr int kMostCloseHints = 5; // the hint shows in at most this many runs in all

// A width of the welcome menu in the source language and in the others.
struct MenuWidth {
    const char* control;
    int source;
    int other;
};

// The three menu entries first: their widths centre the menu.
const MenuWidth kMenuWidths[] = {
    {"PanMenuKeyboard", 112, 150}, {"panMenuMouse", 80, 110}, {"PanMenuLight", 120, 172},
    {"mnKeyboardText", 65, 105},   {"mnMouseText", 55, 95},   {"mnLightText", 65, 144},
};
constexpr int kMenuEntries = 3;
constexpr int kMenuSpacing = 160; // around and between the entries

void setLeftPadding(TMlSkinPanel* panel, int left)
{
    QMargins padding = panel->Padding();
    padding.setLeft(left);
    panel->setPadding(padding);
}

} // namespace

// Chrome -----------------------------------------------------------------------------------------

QRect TTavrondCFG::WorkArea() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : geometry();
}

void TTavrondCFG::ONMINAPP()
{
    showMinimized();
    ProcessMessages(3);
}

void TTavrondCFG::SaveGeometry()
{
    SavedLeft = x();
    SavedHeight = height();
    SavedTop = y();
    SavedWidth = width();
    SavedWindowState = windowState();
}

void TTavrondCFG::FullScreen()
{
    SaveGeometry();
    setGeometry(WorkArea());
    show();
    ProcessMessages();
    TimerToUpdateWindow.start();
}

void TTavrondCFG::NotFullScreen()
{
    setWindowState(SavedWindowState);
    setGeometry(SavedLeft, SavedTop, SavedWidth, SavedHeight);
    show();
}

void TTavrondCFG::ONFULLSCREEN()
{
    FFULLSCREEN = !FFULLSCREEN;
    if (FFULLSCREEN)
        FullScreen();
    else
        NotFullScreen();
    ProcessMessages(2);
    RelayoutWelcomeMenu();
    ProcessMessages();
    TimerToUpdateWindow.start();
}

void TTavrondCFG::TimerToUpdateWindowTimer()
{
    TimerToUpdateWindow.stop();
    if (FFULLSCREEN)
        setGeometry(WorkArea());
    else
        setGeometry(geometry());
    repaint();
    ProcessMessages(3);
}

bool TTavrondCFG::TrayAvailable() const
{
    return FTrayAvailable ? FTrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

// Without a notification area a hidden window could not be reached again, and Exit lives only in
// the tray menu: the close button then ends the configurator, and there is no tray to hint at.
void TTavrondCFG::ONCLOSEAPP2TRAY()
{
    if (!TrayAvailable()) {
        EndConfigurator();
        return;
    }
    showMinimized();
    hide();
    setWindowState(windowState() | Qt::WindowMinimized);
    const int count = GetCloseHintCount();
    if (!FCloseHintShowed && count < kMostCloseHints) {
        MlSkinPopupMessage1->ShowMessage(QString::fromLatin1(kCaption), LangConst("TXT_APP_STILL_RUNNING"));
        SetCloseHintCount(count + 1);
        FCloseHintShowed = true;
    }
}

// The desktop's close request takes the close button's path. A close while the configurator ends
// lets the window go: an application's quit asks every window to close first and would be refused,
// and the end itself may close the window, which must not start that path again.
void TTavrondCFG::closeEvent(QCloseEvent* event)
{
    if (!FEnding)
        ONCLOSEAPP2TRAY(); // ends the configurator where there is no notification area
    if (FEnding)
        event->accept();
    else
        event->ignore(); // hidden to the notification area already
}

void TTavrondCFG::ONRESTOREAPP()
{
    if (isHidden()) {
        show();
        ProcessMessages();
        TimerToUpdateWindow.start();
    }
    if (FFULLSCREEN)
        TimerToUpdateWindow.start();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    ProcessMessages();
    raise();
    activateWindow();
    ProcessMessages();
}

void TTavrondCFG::OnAppRestore()
{
    TimerToUpdateWindow.start();
}

void TTavrondCFG::updateSettingProgress(int newPos)
{
    if (FrameFootter1->pbsync->isHidden())
        FrameFootter1->pbsync->show();
    FrameFootter1->pbsync->setPosition(newPos);
    if (newPos >= FrameFootter1->pbsync->Max())
        TimerHideSettingProgress.start();
}

void TTavrondCFG::HideSettingProgress()
{
    FrameFootter1->pbsync->hide();
    ProcessMessages();
    FrameFootter1->repaint();
}

void TTavrondCFG::TimerHideSettingProgressTimer()
{
    TimerHideSettingProgress.stop();
    HideSettingProgress();
}

// Language ---------------------------------------------------------------------------------------

void TTavrondCFG::TimerToUpDateLanguageTimer()
{
    TimerToUpDateLanguage.stop();
    DKLanguageController1->SetLanguage(GetLangID());
    FrameHeader1->uiLanguageSwitch->setChecked(DKLanguageController1->LanguageId() == kLangIdSource);
    // Files the start found damaged and moved aside: told once, in the language now in force.
    QStringList moved{LangConst("TXT_DAMAGED_FILES_MOVED")};
    for (const TDamagedFileNotice& notice : FGlobalKits->TakeDamagedFileNotices())
        moved.append(QDir::toNativeSeparators(notice.aside));
    if (moved.size() > 1)
        MlSkinPopupMessage1->ShowMessage(QString::fromLatin1(kCaption), moved.join('\n'));
}

void TTavrondCFG::ONLANGUAECHANGED()
{
    DKLanguageController1->SetLanguage(FrameHeader1->uiLanguageSwitch->Checked() ? kLangIdSource : kLangIdEnglish);
    SetLangID(DKLanguageController1->LanguageId());
}

void TTavrondCFG::DKLanguageController1LanguageChanged()
{
    FPrivateFonts.Load(FPrivateFonts.English);
    FPrivateFonts.Load(FPrivateFonts.Chinese);
    const TPrivateFonts::Font& font =
        DKLanguageController1->LanguageId() == kLangIdSource ? FPrivateFonts.Chinese : FPrivateFonts.English;
    if (font.updated)
        SetControlsFontName(this, TPrivateFonts::FamilyOf(font));
    AboutTavrondZize1->setText(LangConst("TRAY_ABOUT"));
    RestoreG1->setText(LangConst("TRAY_RESTORE"));
    Exit1->setText(LangConst("TRAY_EXIT"));
    RelayoutWelcomeMenu();
}

void TTavrondCFG::RelayoutWelcomeMenu()
{
    const bool source = DKLanguageController1->LanguageId() == kLangIdSource;
    int entriesWidth = 0;
    for (int i = 0; i < int(std::size(kMenuWidths)); ++i) {
        const MenuWidth& row = kMenuWidths[i];
        const int width = source ? row.source : row.other;
        if (i < kMenuEntries)
            entriesWidth += width;
        if (auto* control = FrameWelcome1->findChild<QWidget*>(QString::fromLatin1(row.control)))
            control->resize(width, control->height());
    }
    if (auto* hotImage = FrameWelcome1->findChild<TMlSkinPanel*>(QStringLiteral("panKeyboardHotImage123")))
        setLeftPadding(hotImage, source ? 0 : 38);
    if (auto* content = FrameWelcome1->findChild<TMlSkinPanel*>(QStringLiteral("MNCONTENT")))
        setLeftPadding(content, (width() - entriesWidth - kMenuSpacing) / 2);
}

// Dialogs ----------------------------------------------------------------------------------------

void TTavrondCFG::ONSETTINGS()
{
    TFormSettingBorder::OpenSetting(this, FFULLSCREEN);
}

void TTavrondCFG::ONABOUT()
{
    TUserSetting dialog;
    dialog.move(WorkArea().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    dialog.exec();
}
