/*
 * Builds the settings dialog and runs its update check. The constructor lays out three tab buttons
 * over three body panels, wires the upgrader's signals, and then reads the two start-up flags from
 * the kit into their check boxes. A check takes two requests. The first only asks whether a newer
 * version exists; on yes, the dialog either reports an obstacle or asks the user, and a second
 * request then downloads and installs. Throughout, the update button is disabled and shows a
 * status; it comes back after a one-second timer or right after a message box closes.
 */
#include "dialogs/frmUserSetting.h"

#include "gl.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "dialogs/uAutoUpgrader.h"
#include "controls/uDialogParts.h"
#include "uGlobalKits.h"
#include "app/uLangConsts.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"

#include <QCheckBox>
#include <QMessageBox>

namespace {

constexpr int kTopHeight = 65;
constexpr int kTabWidth = 204;
constexpr int kTabHeight = 39;
constexpr TColor kTabColor = 1776411;
constexpr TColor kTabActiveColor = 1068515;
constexpr int kRestoreDelayMs = 1000;
constexpr TColor kNoteColor = 0xAAAAAA;

bool askYesNoBox(QWidget* parent, const QString& text, const QString& title)
{
    // Only the Yes button gives true; any other way of closing the box counts as No.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The named texts of each outcome that installs nothing: a new version that cannot be installed
// here, or an install that failed and left the program as it was.
struct OutcomeTexts {
    TUpdateOutcome outcome;
    const char* title;
    const char* text;
};

// textsOf searches these rows in order; Installed and any outcome not listed have no row. Title
// and text are names of language constants, looked up through LangConst when they are shown.
const OutcomeTexts kOutcomeTexts[] = {
    {TUpdateOutcome::ProgramFolderReadOnly, "TXT_UPGRADE_NEW_VERSION_FOUND", "TXT_UPGRADE_USE_PACKAGE_MANAGER"},
    {TUpdateOutcome::NoPublicKey, "TXT_UPGRADE_NEW_VERSION_FOUND", "TXT_UPGRADE_NO_KEY"},
    {TUpdateOutcome::DownloadFailed, "TXT_UPGRADE_FAILED", "TXT_UPGRADE_DOWNLOAD_FAILED"},
    {TUpdateOutcome::BadSignature, "TXT_UPGRADE_FAILED", "TXT_UPGRADE_BAD_SIGNATURE"},
    {TUpdateOutcome::BadPack, "TXT_UPGRADE_FAILED", "TXT_UPGRADE_BAD_PACK"},
    {TUpdateOutcome::SwapFailed, "TXT_UPGRADE_FAILED", "TXT_UPGRADE_INSTALL_FAILED"},
};

const OutcomeTexts* textsOf(TUpdateOutcome outcome)
{
    // The first row whose outcome matches is returned.
    for (const OutcomeTexts& row : kOutcomeTexts)
        if (row.outcome == outcome)
            return &row;
    // nullptr makes OutcomeTitle and OutcomeText return empty strings.
    return nullptr;
}

} // namespace

// The two lambdas are the default question and message boxes, parented to this dialog; setAskYesNo
// and setTell can replace them. The host starts as kUpdateHost.
TUserSetting::TUserSetting(QWidget* parent)
    : QDialog(parent), FUpdateHost(QString::fromLatin1(kUpdateHost)),
      FAskYesNo([this](const QString& text, const QString& title) { return askYesNoBox(this, text, title); }),
      FTell([this](const QString& text, const QString& title) { QMessageBox::information(this, title, text); })
{
    setObjectName(QStringLiteral("UserSetting"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    IMGBACK = makeSkinPicture(this, "IMGBACK", "user_setting_back", rect());
    CreateTabs();
    CreatePanels();
    CreateUpgrader();
    // FormCreate runs last because it fills CHKBOOTRUN, CHKHIDE and KYVERSION, which CreatePanels
    // makes.
    FormCreate();
}

// The destructor is defined here and not in the header because unique_ptr needs TGlobalKits
// complete to destroy it, and the header only declares it.
TUserSetting::~TUserSetting() = default; // FormDestroy: the kit goes with the dialog

TuiButton* TUserSetting::makeTab(const char* name, const QString& caption, int tag, int left)
{
    auto* tab = new TuiButton(IMGBACK);
    tab->setObjectName(QString::fromLatin1(name));
    // Tabs are centred vertically in the 65-pixel top strip: y = (65 − 39) / 2 = 13.
    tab->setGeometry(left, (kTopHeight - kTabHeight) / 2, kTabWidth, kTabHeight);
    // OnSwitchTab reads this tag to pick the panel to show.
    tab->setTag(tag);
    tab->setCaption(caption);
    tab->setAlignmentHorizontal(taCenter);
    tab->setSkinFont({pixelFont(16), clWhite});
    tab->setFontHot({pixelFont(16), clWhite});
    tab->setBNormalColor(kTabColor);
    tab->setBHotColor(kTabActiveColor);
    tab->setBPressedColor(kTabActiveColor);
    tab->setBRoundFrame(true);
    tab->setBGroupIndex(1);
    tab->setCursor(Qt::PointingHandCursor);
    tab->Loaded();
    connect(tab, &TuiButton::OnClick, this, &TUserSetting::OnSwitchTab);
    return tab;
}

void TUserSetting::CreateTabs()
{
    // Each tab starts one tab width after the previous one, so x = 20, 224 and 428.
    BTN1 = makeTab("BTN1", QStringLiteral("关于我们"), 0, 20);
    BTN2 = makeTab("BTN2", QStringLiteral("版本升级"), 1, 20 + kTabWidth);
    BTN3 = makeTab("BTN3", QStringLiteral("开机启动"), 2, 20 + 2 * kTabWidth);
    // BTN1 starts pressed because Panel1 is the panel CreatePanels leaves visible.
    BTN1->setDown(true);

    KYCLOSE = new TMlSkinColorButton(IMGBACK);
    KYCLOSE->setObjectName(QStringLiteral("KYCLOSE"));
    // The close button sits 20 pixels from the right edge, centred in the strip: x = 700 − 44 =
    // 656, y = (65 − 24) / 2 = 20.
    KYCLOSE->setGeometry(kClientWidth - 44, (kTopHeight - 24) / 2, 24, 24);
    KYCLOSE->setPicture(QStringLiteral("user_setting_close"));
    KYCLOSE->setAlpha(0);
    KYCLOSE->setBorderSides(TSides{false, false, false, false});
    KYCLOSE->setCursor(Qt::PointingHandCursor);
    connect(KYCLOSE, &TMlSkinColorButton::Click, this, &TUserSetting::KYCLOSEClick);
}

void TUserSetting::CreatePanels()
{
    // The body is everything below the top strip: 700 by 315 at y = 65.
    const QRect body(0, kTopHeight, kClientWidth, kClientHeight - kTopHeight);
    Panel1 = makeSkinPicture(IMGBACK, "Panel1", "about_us", body);
    Panel2 = makeSkinPicture(IMGBACK, "Panel2", "", body);
    Panel3 = makeSkinPicture(IMGBACK, "Panel3", "", body);
    CreateUpdatePanel();
    CreateBootPanel();
    // Hiding the other two leaves Panel1 shown, which matches the pressed BTN1.
    Panel2->hide();
    Panel3->hide();
}

void TUserSetting::CreateUpdatePanel()
{
    makeSkinPicture(Panel2, "IMGABOUTLOGO", "about_logo", QRect(250, 40, 200, 70));

    KYVERSION = new TuiPanel(Panel2);
    KYVERSION->setObjectName(QStringLiteral("KYVERSION"));
    KYVERSION->setGeometry(150, 130, 400, 30);
    KYVERSION->setAlignmentHorizontal(taCenter);
    KYVERSION->setAlignmentVertical(taVerticalCenter);
    KYVERSION->setSkinFont({pixelFont(16), clTextGrey});

    BTNCHECKUPGRADE = new TuiButton(Panel2);
    BTNCHECKUPGRADE->setObjectName(QStringLiteral("BTNCHECKUPGRADE"));
    BTNCHECKUPGRADE->setGeometry(250, 190, 200, 40);
    BTNCHECKUPGRADE->setCaption(QStringLiteral("检查更新"));
    BTNCHECKUPGRADE->setAlignmentHorizontal(taCenter);
    BTNCHECKUPGRADE->setSkinFont({pixelFont(16), clWhite});
    BTNCHECKUPGRADE->setFontHot({pixelFont(16), clWhite});
    BTNCHECKUPGRADE->setBNormalColor(kTabActiveColor);
    BTNCHECKUPGRADE->setBHotColor(clAccent);
    BTNCHECKUPGRADE->setBPressedColor(kTabActiveColor);
    BTNCHECKUPGRADE->setBRoundFrame(true);
    BTNCHECKUPGRADE->setCursor(Qt::PointingHandCursor);
    BTNCHECKUPGRADE->Loaded();
    connect(BTNCHECKUPGRADE, &TuiButton::OnClick, this, &TUserSetting::OnCheckUpdate);
}

QCheckBox* TUserSetting::makeCheckBox(const char* name, const QString& caption, int top)
{
    auto* box = new QCheckBox(caption, Panel3);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(140, top, 420, 30);
    box->setFont(pixelFont(16));
    box->setStyleSheet(QStringLiteral("QCheckBox { color: white; } QCheckBox::indicator { width: 18px; height: 18px; }"));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

void TUserSetting::CreateBootPanel()
{
    CHKBOOTRUN = makeCheckBox("CHKBOOTRUN", QStringLiteral("开机启动"), 60);
    auto* note = new TuiPanel(Panel3);
    note->setObjectName(QStringLiteral("LBLBOOTRUNNOTE"));
    note->setGeometry(166, 92, 400, 24);
    note->setCaption(QStringLiteral("Ps:禁用可能会影响设备的功能"));
    note->setAlignmentVertical(taVerticalCenter);
    note->setSkinFont({pixelFont(13), kNoteColor});
    CHKHIDE = makeCheckBox("CHKHIDE", QStringLiteral("启动时最小化到系统托盘"), 150);
    // QCheckBox emits clicked only on user clicks, not on setChecked, so FormCreate calls the
    // handlers itself.
    connect(CHKBOOTRUN, &QCheckBox::clicked, this, &TUserSetting::CHKBOOTRUNClick);
    connect(CHKHIDE, &QCheckBox::clicked, this, &TUserSetting::CHKHIDEClick);
}

void TUserSetting::CreateUpgrader()
{
    auAutoUpgrader1 = new TAutoUpgrader(this);
    auAutoUpgrader1->setObjectName(QStringLiteral("auAutoUpgrader1"));
    auAutoUpgrader1->setVersionNumber(QString::fromLatin1(kVersionNumber));
    auAutoUpgrader1->setVersionDate(QString::fromLatin1(kVersionDate));
    connect(auAutoUpgrader1, &TAutoUpgrader::CheckFinished, this, &TUserSetting::onCheckFinished);
    connect(auAutoUpgrader1, &TAutoUpgrader::BeginUpgrade, this, &TUserSetting::auAutoUpgrader1BeginUpgrade);
    connect(auAutoUpgrader1, &TAutoUpgrader::EndUpgrade, this, &TUserSetting::auAutoUpgrader1EndUpgrade);
    connect(auAutoUpgrader1, &TAutoUpgrader::HostUnreachable, this, &TUserSetting::auAutoUpgrader1HostUnreachable);
    connect(auAutoUpgrader1, &TAutoUpgrader::NoInfoFile, this, &TUserSetting::auAutoUpgrader1NoInfoFile);
    connect(auAutoUpgrader1, &TAutoUpgrader::NoUpdateAvailable, this, &TUserSetting::auAutoUpgrader1NoUpdateAvailable);
    connect(auAutoUpgrader1, &TAutoUpgrader::UpgradeFailed, this, &TUserSetting::auAutoUpgrader1UpgradeFailed);

    TimerToRestoreUpgradeButtonState.setObjectName(QStringLiteral("TimerToRestoreUpgradeButtonState"));
    // The timer repeats by default; its handler stops it after the first timeout, so each start
    // gives one delay of one second.
    TimerToRestoreUpgradeButtonState.setInterval(kRestoreDelayMs);
    connect(&TimerToRestoreUpgradeButtonState, &QTimer::timeout, this,
            &TUserSetting::TimerToRestoreUpgradeButtonStateTimer);
}

void TUserSetting::FormCreate()
{
    // FKIT owns the kit, so the kit lives exactly as long as the dialog.
    FKIT = std::make_unique<TGlobalKits>();
    // Ticking a box counts as its click: the value read is written back, so a fresh installation
    // gets both flags in its settings file.
    if (FKIT->isBootRun()) {
        CHKBOOTRUN->setChecked(true);
        CHKBOOTRUNClick();
    }
    if (FKIT->isHideToTrayIconWhenBoot()) {
        CHKHIDE->setChecked(true);
        CHKHIDEClick();
    }
    KYVERSION->setCaption(VersionText());
}

void TUserSetting::OnSwitchTab(TuiButton* Sender)
{
    // All panels are hidden and all tabs raised before the chosen pair is shown, so only one tab
    // stays down.
    for (TMlSkinPanel* panel : {Panel1, Panel2, Panel3})
        panel->hide();
    for (TuiButton* tab : {BTN1, BTN2, BTN3})
        tab->setDown(false);
    // Tag 0 shows Panel1, tag 1 shows Panel2, and any other tag shows Panel3.
    TMlSkinPanel* shown = Sender->Tag() == 0 ? Panel1 : Sender->Tag() == 1 ? Panel2 : Panel3;
    shown->show();
    Sender->setDown(true);
}

void TUserSetting::CHKBOOTRUNClick()
{
    // The kit receives the box's state after the click has already toggled it.
    FKIT->setBootRun(CHKBOOTRUN->isChecked());
}

void TUserSetting::CHKHIDEClick()
{
    FKIT->setHideToTrayIconWhenBoot(CHKHIDE->isChecked());
}

void TUserSetting::KYCLOSEClick()
{
    close();
}

// Update check -----------------------------------------------------------------------------------

void TUserSetting::ShowUpgradeStatus(const QString& text)
{
    // Only the first status call stores the caption, so a chain of statuses still restores the
    // original. For example, after "checking" and then "no update", RestoreUpgradeButton puts back
    // the first caption, not the checking text.
    if (!FOldTextKept) {
        FOLDTEXT = BTNCHECKUPGRADE->Caption();
        FOldTextKept = true;
    }
    BTNCHECKUPGRADE->setCaption(text);
    BTNCHECKUPGRADE->setEnabled(false);
}

void TUserSetting::RestoreUpgradeButton()
{
    // FOldTextKept is never cleared, so FOLDTEXT stays the caption read the first time.
    BTNCHECKUPGRADE->setEnabled(true);
    BTNCHECKUPGRADE->setCaption(FOLDTEXT);
}

void TUserSetting::OnCheckUpdate()
{
    // The URL is rebuilt on each check, so a host set through setUpdateHost after construction is
    // used.
    auAutoUpgrader1->setInfoFileURL(QUrl(FUpdateHost + QString::fromLatin1(kInfoFilePath)));
    ShowUpgradeStatus(LangConst("TXT_CHECKING_UPGRADE"));
    // true asks only whether a newer version exists; the answer comes back through onCheckFinished
    // or one of the no-update signals.
    auAutoUpgrader1->CheckUpdate(true);
}

// The answer of the first, checking-only request. A "no" was already reported by an event. A new
// version that cannot be installed here is told instead of offered.
void TUserSetting::onCheckFinished(bool updateAvailable)
{
    // When isBusy is true, the status stays as it is and nothing is asked.
    if (!updateAvailable || auAutoUpgrader1->isBusy())
        return;
    // The obstacle is checked before asking, so the user is never offered an install that Obstacle
    // already rules out.
    const TUpdateOutcome obstacle = auAutoUpgrader1->Installer().Obstacle();
    // Yes starts the second request with false, which downloads and installs; No puts the button
    // back at once.
    if (obstacle != TUpdateOutcome::Installed)
        TellOutcome(obstacle);
    else if (FAskYesNo(LangConst("TXT_UPGRADE_TO_NEW_VERSION"), LangConst("TXT_UPGRADE_NEW_VERSION_FOUND")))
        auAutoUpgrader1->CheckUpdate(false);
    else
        RestoreUpgradeButton();
}

void TUserSetting::showStatusBriefly(const char* constant)
{
    ShowUpgradeStatus(LangConst(constant));
    // The status stays on the button for the timer's one second before RestoreUpgradeButton runs.
    TimerToRestoreUpgradeButtonState.start();
}

void TUserSetting::auAutoUpgrader1BeginUpgrade(QObject*, const QString&, int, const QStringList&, bool&)
{
    // CanUpgrade is left true, so the upgrader goes on to the download and the button keeps this
    // status.
    ShowUpgradeStatus(LangConst("TXT_BEGIN_UPGRADE"));
}

void TUserSetting::auAutoUpgrader1EndUpgrade(QObject*, bool& RestartImediately)
{
    ShowUpgradeStatus(LangConst("TXT_COMPLETE_UPGRADE"));
    // The answer is written into RestartImediately, which the upgrader reads after this handler
    // returns to decide whether to restart. The button stays disabled.
    RestartImediately = FAskYesNo(LangConst("TXT_RESTART_APP_IMEDIATELY"), LangConst("TXT_COMPLETE_UPGRADE"));
}

void TUserSetting::auAutoUpgrader1HostUnreachable(QObject*, const QString&, const QString&)
{
    showStatusBriefly("TXT_HOST_UNREACHABLE");
}

void TUserSetting::auAutoUpgrader1NoInfoFile(QObject*)
{
    // A missing or unreadable info file is shown to the user the same way as no update.
    showStatusBriefly("TXT_NO_UPDATE_AVAILABLE");
}

void TUserSetting::auAutoUpgrader1NoUpdateAvailable(QObject*)
{
    showStatusBriefly("TXT_NO_UPDATE_AVAILABLE");
}

void TUserSetting::auAutoUpgrader1UpgradeFailed(QObject*, TUpdateOutcome Outcome)
{
    // This covers obstacles found in the second request as well as every install failure reported
    // after the download.
    TellOutcome(Outcome);
}

QString TUserSetting::OutcomeTitle(TUpdateOutcome outcome)
{
    const OutcomeTexts* texts = textsOf(outcome);
    // An outcome without a row, such as Installed, gives an empty title; OutcomeText behaves the
    // same way.
    return texts ? LangConst(texts->title) : QString();
}

QString TUserSetting::OutcomeText(TUpdateOutcome outcome)
{
    const OutcomeTexts* texts = textsOf(outcome);
    return texts ? LangConst(texts->text) : QString();
}

// The button shows the title while the box tells the whole reason; then it comes back.
void TUserSetting::TellOutcome(TUpdateOutcome outcome)
{
    ShowUpgradeStatus(OutcomeTitle(outcome));
    // FTell returns only once the box is closed, so the button is restored after the user has read
    // the message.
    FTell(OutcomeText(outcome), OutcomeTitle(outcome));
    RestoreUpgradeButton();
}

void TUserSetting::TimerToRestoreUpgradeButtonStateTimer()
{
    // Stopping here makes the repeating timer fire once per start.
    TimerToRestoreUpgradeButtonState.stop();
    RestoreUpgradeButton();
}
