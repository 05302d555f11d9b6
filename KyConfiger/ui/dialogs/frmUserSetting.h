#pragma once
// TUserSetting: the settings dialog, with three tabs: about, the update check and the start-up flags.
// An update is installed only where it can be (see uUpdateInstaller.h); every other outcome is told
// in a message box of its own.
// Its own captions stay in the source language whatever the interface language; the texts it takes
// from named constants follow the language. The start-up flags are only stored in the user settings
// file; nothing here registers the program to start with the session.

#include "dialogs/uUpdateInstaller.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class TAutoUpgrader;
class TGlobalKits;
class TMlSkinColorButton;
class TMlSkinPanel;
class TuiButton;
class TuiPanel;

class TUserSetting : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 700;
    static constexpr int kClientHeight = 380;
    static constexpr const char* kVersionNumber = "2109201600";
    static constexpr const char* kVersionDate = "09/22/2021";
    // The update host; the info file lies under kInfoFilePath on it.
    static constexpr const char* kUpdateHost = "https://www.tavrond.example";
    static constexpr const char* kInfoFilePath = "/software/tavrondgear/version.info";

    // Asks a Yes/No question (text, title); true for Yes.
    using TAskYesNo = std::function<bool(const QString& text, const QString& title)>;
    // Tells the user something (text, title) and waits until it is read.
    using TTell = std::function<void(const QString& text, const QString& title)>;

    explicit TUserSetting(QWidget* parent = nullptr);
    ~TUserSetting() override;

    TMlSkinPanel* IMGBACK = nullptr;
    TuiButton* BTN1 = nullptr;
    TuiButton* BTN2 = nullptr;
    TuiButton* BTN3 = nullptr;
    TMlSkinColorButton* KYCLOSE = nullptr;
    TMlSkinPanel* Panel1 = nullptr;
    TMlSkinPanel* Panel2 = nullptr;
    TMlSkinPanel* Panel3 = nullptr;
    TuiPanel* KYVERSION = nullptr;
    TuiButton* BTNCHECKUPGRADE = nullptr;
    QCheckBox* CHKBOOTRUN = nullptr;
    QCheckBox* CHKHIDE = nullptr;
    TAutoUpgrader* auAutoUpgrader1 = nullptr;
    QTimer TimerToRestoreUpgradeButtonState;

    // The update host the check asks (kUpdateHost unless set) and the question box; for tests.
    void setUpdateHost(const QString& host) { FUpdateHost = host; }
    void setAskYesNo(TAskYesNo ask) { FAskYesNo = std::move(ask); }
    void setTell(TTell tell) { FTell = std::move(tell); }

    // The title and the text that tell the user why nothing was installed (any outcome but
    // TUpdateOutcome::Installed), in the language in force.
    static QString OutcomeTitle(TUpdateOutcome outcome);
    static QString OutcomeText(TUpdateOutcome outcome);

    void OnSwitchTab(TuiButton* Sender);
    void CHKBOOTRUNClick();
    void CHKHIDEClick();
    void KYCLOSEClick();
    void OnCheckUpdate();
    void TimerToRestoreUpgradeButtonStateTimer();

private:
    void FormCreate();
    void CreateTabs();
    void CreatePanels();
    void CreateUpdatePanel();
    void CreateBootPanel();
    void CreateUpgrader();
    TuiButton* makeTab(const char* name, const QString& caption, int tag, int left);
    QCheckBox* makeCheckBox(const char* name, const QString& caption, int top);

    // The update button shows a status text and is disabled until restored.
    void ShowUpgradeStatus(const QString& text);
    void RestoreUpgradeButton();
    void onCheckFinished(bool updateAvailable);
    void auAutoUpgrader1BeginUpgrade(QObject* Sender, const QString& UpgradeMsg, int UpgradeMethod,
                                     const QStringList& Files, bool& CanUpgrade);
    void auAutoUpgrader1EndUpgrade(QObject* Sender, bool& RestartImediately);
    void auAutoUpgrader1HostUnreachable(QObject* Sender, const QString& URL, const QString& Hostname);
    void auAutoUpgrader1NoInfoFile(QObject* Sender);
    void auAutoUpgrader1NoUpdateAvailable(QObject* Sender);
    void auAutoUpgrader1UpgradeFailed(QObject* Sender, TUpdateOutcome Outcome);
    void TellOutcome(TUpdateOutcome outcome);
    void showStatusBriefly(const char* constant);

    std::unique_ptr<TGlobalKits> FKIT;
    QString FOLDTEXT;
    bool FOldTextKept = false;
    QString FUpdateHost;
    TAskYesNo FAskYesNo;
    TTell FTell;
};
