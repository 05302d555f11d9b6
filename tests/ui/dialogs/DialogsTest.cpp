// The settings dialog (tabs, start-up flags, update check against a local HTTP stub), the modal
// shade and the profile-name dialog, and how the main window opens them.
#include "SimulatedHidController.h"
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"
#include "app/frmHeader.h"
#include "app/frmMain.h"
#include "dialogs/frmProfileName.h"
#include "dialogs/frmSettingBorder.h"
#include "dialogs/frmUserSetting.h"
#include "gl.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "dialogs/uAutoUpgrader.h"
#include "app/uLanguageController.h"
#include "app/uStartup.h"
#include "uUserSettings.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

constexpr const char* kInfoPath = "/software/tavrondgear/version.info";
const QString kCheckCaption = QStringLiteral("检查更新");

// A local HTTP server answering GET requests from a table of paths; any other path is 404.
class HttpStub : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    HttpStub()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    void set(const QString& path, Answer answer) { answers[path] = std::move(answer); }
    int requests(const QString& path) const { return served.count(path); }

private:
    void answer(QTcpSocket* socket)
    {
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        request.clear();
        served.append(path);
        const auto found = answers.find(path);
        const Answer reply = found != answers.end() ? found->second : Answer{404, "not found"};
        socket->write(QStringLiteral("HTTP/1.1 %1 X\r\nContent-Length: %2\r\nConnection: close\r\n\r\n")
                          .arg(reply.status)
                          .arg(reply.body.size())
                          .toLatin1());
        socket->write(reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    std::map<QString, Answer> answers;
    QStringList served;
    QByteArray request;
};

QByteArray infoFile(const QString& version, const QString& url, const QByteArray& pack)
{
    const QByteArray sha = QCryptographicHash::hash(pack, QCryptographicHash::Sha256).toHex();
    return QStringLiteral(R"({"version": "%1", "url": "%2", "sha256": "%3"})")
        .arg(version, url, QString::fromLatin1(sha))
        .toUtf8();
}

// Runs `step` once the next modal dialog of type T is up.
template <class T>
void whenModal(std::function<void(T*)> step)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            step(dialog);
        }
    });
    poll->start(5);
}

class DialogsTest : public ::testing::Test {
protected:
    testsupport::TempDataFolder data;
};

class UpdateCheckTest : public DialogsTest {
protected:
    UpdateCheckTest()
    {
        dialog.setUpdateHost(stub.host());
        dialog.auAutoUpgrader1->setRestarter([this] { ++restarts; });
        dialog.setAskYesNo([this](const QString& text, const QString& title) {
            questions.append(title + QLatin1Char('|') + text);
            return answers.isEmpty() ? false : answers.takeFirst();
        });
    }

    QString caption() const { return dialog.BTNCHECKUPGRADE->Caption(); }

    // Clicks the update button and waits until the check has reported its outcome.
    void check()
    {
        dialog.OnCheckUpdate();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.auAutoUpgrader1->isBusy(); }, 10000));
    }

    HttpStub stub;
    TUserSetting dialog;
    QList<bool> answers;
    QStringList questions;
    int restarts = 0;
};

} // namespace

// Settings dialog -------------------------------------------------------------------------------

TEST_F(DialogsTest, FreshInstallationTicksBothBoxesAndStoresBothFlags)
{
    TUserSetting dialog;
    EXPECT_EQ(dialog.size(), QSize(700, 380));
    EXPECT_TRUE(dialog.CHKBOOTRUN->isChecked());
    EXPECT_TRUE(dialog.CHKHIDE->isChecked());
    const platform::IniFile ini = IniFileAt(getUserSettingsPath());
    EXPECT_EQ(ini.readInt(kUserSettingSection, "Run_App_when_Windows_start", -1), 1);
    EXPECT_EQ(ini.readInt(kUserSettingSection, "Hide_App_when_Windows_start", -1), 1);
    EXPECT_EQ(dialog.KYVERSION->Caption(), VersionText());
}

TEST_F(DialogsTest, UntickingABoxStoresZeroAndTheNextDialogShowsItUnticked)
{
    {
        TUserSetting dialog;
        dialog.CHKHIDE->click();
        dialog.CHKBOOTRUN->click();
    }
    const platform::IniFile ini = IniFileAt(getUserSettingsPath());
    EXPECT_EQ(ini.readInt(kUserSettingSection, "Hide_App_when_Windows_start", -1), 0);
    EXPECT_EQ(ini.readInt(kUserSettingSection, "Run_App_when_Windows_start", -1), 0);
    EXPECT_FALSE(StartsHiddenInTray({QStringLiteral("ky"), QStringLiteral("/runtray")}, TUserSettings()));
    TUserSetting again;
    EXPECT_FALSE(again.CHKHIDE->isChecked());
    EXPECT_FALSE(again.CHKBOOTRUN->isChecked());
}

TEST_F(DialogsTest, EachTabShowsItsPanelAndStaysPressed)
{
    TUserSetting dialog;
    dialog.show();
    EXPECT_TRUE(dialog.BTN1->Down());
    EXPECT_TRUE(dialog.Panel1->isVisible());
    const std::vector<std::pair<TuiButton*, TMlSkinPanel*>> tabs = {
        {dialog.BTN2, dialog.Panel2}, {dialog.BTN3, dialog.Panel3}, {dialog.BTN1, dialog.Panel1}};
    for (const auto& [tab, panel] : tabs) {
        QTest::mouseClick(tab->innerButton(), Qt::LeftButton);
        for (const auto& [other, otherPanel] : tabs) {
            EXPECT_EQ(otherPanel->isVisible(), otherPanel == panel) << tab->objectName().toStdString();
            EXPECT_EQ(other->Down(), other == tab) << tab->objectName().toStdString();
        }
    }
}

TEST_F(DialogsTest, OwnCaptionsStayInTheSourceLanguageWhileNamedTextsFollowIt)
{
    TLanguageController language;
    language.SetLanguage(kLangIdEnglish);
    TUserSetting dialog;
    dialog.setUpdateHost(QStringLiteral("https://update.invalid"));
    EXPECT_EQ(dialog.BTN1->Caption(), QStringLiteral("关于我们"));
    EXPECT_EQ(dialog.CHKHIDE->text(), QStringLiteral("启动时最小化到系统托盘"));
    EXPECT_EQ(dialog.KYVERSION->Caption(), VersionText(kLangIdEnglish));
    dialog.OnCheckUpdate();
    EXPECT_EQ(dialog.BTNCHECKUPGRADE->Caption(), QStringLiteral("Checking update"));
    language.SetLanguage(kLangIdSource);
}

TEST_F(DialogsTest, CloseButtonClosesTheDialog)
{
    TUserSetting dialog;
    dialog.show();
    QTest::mouseClick(dialog.KYCLOSE, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

// Update check ----------------------------------------------------------------------------------

TEST_F(UpdateCheckTest, FailedOrNeedlessChecksShowTheirTextUntilTheTimerRestoresTheButton)
{
    struct Row {
        const char* name;
        std::function<void(HttpStub&)> serve;
        QString shown;
    };
    const QString pack = stub.host() + QStringLiteral("/pack.bin");
    const std::vector<Row> rows = {
        {"no info file", [](HttpStub&) {}, QStringLiteral("已经是最新版本！")},
        {"oversized info file", [](HttpStub& s) { s.set(kInfoPath, {200, QByteArray(100 * 1024, ' ')}); },
         QStringLiteral("已经是最新版本！")},
        {"damaged info file", [](HttpStub& s) { s.set(kInfoPath, {200, "{ not json"}); }, QStringLiteral("已经是最新版本！")},
        {"same version", [&](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2109201600", pack, "x")}); },
         QStringLiteral("已经是最新版本！")},
        {"older version", [&](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2001010000", pack, "x")}); },
         QStringLiteral("已经是最新版本！")},
        {"pack not on HTTPS",
         [](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2999010100", "http://update.example/p.bin", "x")}); },
         QStringLiteral("已经是最新版本！")},
    };
    for (const Row& row : rows) {
        row.serve(stub);
        check();
        EXPECT_EQ(caption(), row.shown) << row.name;
        EXPECT_FALSE(dialog.BTNCHECKUPGRADE->isEnabled()) << row.name;
        EXPECT_TRUE(dialog.TimerToRestoreUpgradeButtonState.isActive()) << row.name;
        EXPECT_EQ(dialog.TimerToRestoreUpgradeButtonState.interval(), 1000);
        dialog.TimerToRestoreUpgradeButtonStateTimer();
        EXPECT_EQ(caption(), kCheckCaption) << row.name;
        EXPECT_TRUE(dialog.BTNCHECKUPGRADE->isEnabled()) << row.name;
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(stub.requests(kInfoPath), int(rows.size()));
}

TEST_F(UpdateCheckTest, UnreachableHostShowsItsText)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    dialog.setUpdateHost(QStringLiteral("http://127.0.0.1:%1").arg(port));
    check();
    EXPECT_EQ(caption(), QStringLiteral("无法连接到更新服务"));
    EXPECT_TRUE(dialog.TimerToRestoreUpgradeButtonState.isActive());

    // A host that is neither HTTPS nor this machine is not asked at all.
    dialog.TimerToRestoreUpgradeButtonStateTimer();
    dialog.setUpdateHost(QStringLiteral("http://update.example"));
    check();
    EXPECT_EQ(caption(), QStringLiteral("无法连接到更新服务"));
}

TEST_F(UpdateCheckTest, DecliningTheNewVersionRestoresTheButtonAtOnce)
{
    stub.set(kInfoPath, {200, infoFile("2999010100", stub.host() + "/pack.bin", "pack")});
    answers = {false};
    check();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("有新版本|找到新版本，是否更新？"));
    EXPECT_EQ(caption(), kCheckCaption);
    EXPECT_TRUE(dialog.BTNCHECKUPGRADE->isEnabled());
    EXPECT_EQ(stub.requests("/pack.bin"), 0);
}

TEST_F(UpdateCheckTest, AcceptedUpdateStoresTheVerifiedPackAndAsksToRestart)
{
    const QByteArray pack = "the update pack";
    stub.set(kInfoPath, {200, infoFile("2999010100", stub.host() + "/ky-2999010100.pack", pack)});
    stub.set("/ky-2999010100.pack", {200, pack});
    for (const bool restart : {false, true}) {
        questions.clear();
        answers = {true, restart};
        check();
        ASSERT_TRUE(QTest::qWaitFor([this] { return questions.size() == 2; }, 10000));
        EXPECT_EQ(questions[1], QStringLiteral("更新完成|要立即重启软件吗？"));
        EXPECT_EQ(caption(), QStringLiteral("更新完成"));
        EXPECT_EQ(restarts, restart ? 1 : 0);
        QFile stored(dialog.auAutoUpgrader1->DownloadFolder() + QStringLiteral("/ky-2999010100.pack"));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), pack);
        dialog.TimerToRestoreUpgradeButtonStateTimer();
    }
}

TEST_F(UpdateCheckTest, PackThatFailsItsChecksumIsNotKept)
{
    stub.set(kInfoPath, {200, infoFile("2999010100", stub.host() + "/p.pack", "the real pack")});
    stub.set("/p.pack", {200, "a tampered pack"});
    answers = {true};
    check();
    ASSERT_TRUE(QTest::qWaitFor([this] { return stub.requests("/p.pack") == 1 && !dialog.auAutoUpgrader1->isBusy(); }, 10000));
    EXPECT_TRUE(QDir(dialog.auAutoUpgrader1->DownloadFolder()).isEmpty());
    EXPECT_EQ(questions.size(), 1); // no restart question
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(dialog.TimerToRestoreUpgradeButtonState.isActive());
    dialog.TimerToRestoreUpgradeButtonStateTimer();
    EXPECT_EQ(caption(), kCheckCaption);
}

TEST(AutoUpgrader, TrustsHttpsAndTheLoopbackHostOnly)
{
    const std::vector<std::pair<const char*, bool>> rows = {
        {"https://update.example/version.info", true}, {"http://127.0.0.1:8080/v", true},
        {"http://localhost/v", true},                  {"http://[::1]:99/v", true},
        {"http://update.example/version.info", false}, {"ftp://update.example/v", false},
        {"file:///etc/passwd", false},                 {"", false},
    };
    for (const auto& [url, trusted] : rows)
        EXPECT_EQ(TAutoUpgrader::isTrustedUrl(QUrl(QString::fromLatin1(url))), trusted) << url;
}

// Profile-name dialog ---------------------------------------------------------------------------

TEST_F(DialogsTest, ConfirmTakesOnlyANonEmptySafeNameAndCallsTheCallbackOnce)
{
    const std::vector<std::pair<QString, bool>> rows = {
        {QString(), false}, {QStringLiteral("../x"), false}, {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false}, {QStringLiteral(".."), false}, {QStringLiteral("我的配置_copy"), true},
    };
    for (const auto& [name, taken] : rows) {
        TFormProfileName dialog;
        QStringList confirmed;
        dialog.SetCallback(QStringLiteral("new"), QStringLiteral("OK"), name,
                           [&](const QString& value) { confirmed.append(value); });
        dialog.show();
        dialog.btnokClick();
        EXPECT_EQ(confirmed, taken ? QStringList{name} : QStringList{}) << name.toStdString();
        EXPECT_EQ(dialog.ProfileNameComfirmed(), taken);
        EXPECT_EQ(dialog.isVisible(), !taken);
        EXPECT_EQ(dialog.result(), taken ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(DialogsTest, ProfileNameShowsItsTextsAndCutsNamesAtFifteenCharacters)
{
    TFormProfileName dialog;
    dialog.SetCallback(QStringLiteral("Rename"), QStringLiteral("OK"), QStringLiteral("abc"), {});
    EXPECT_EQ(dialog.size(), QSize(430, 173));
    EXPECT_EQ(dialog.profilenameTitle->Caption(), QStringLiteral("Rename"));
    EXPECT_EQ(dialog.BTNCONFIRM->Caption(), QStringLiteral("OK"));
    dialog.EDPROFILENAME->clear();
    QTest::keyClicks(dialog.EDPROFILENAME, QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(dialog.EDPROFILENAME->text(), QStringLiteral("abcdefghijklmno"));
    dialog.show();
    dialog.btnokClick(); // no callback given: still confirmed and closed
    EXPECT_TRUE(dialog.ProfileNameComfirmed());
}

TEST_F(DialogsTest, CloseButtonLeavesWithoutCallingBack)
{
    TFormProfileName dialog;
    int calls = 0;
    dialog.SetCallback(QStringLiteral("new"), QStringLiteral("OK"), QStringLiteral("name"), [&](const QString&) { ++calls; });
    dialog.show();
    QTest::mouseClick(dialog.prfclose, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(dialog.ProfileNameComfirmed());
}

// Shade -----------------------------------------------------------------------------------------

TEST_F(DialogsTest, ShadeCoversItsOwnerOrTheWorkAreaInFullScreen)
{
    QWidget owner;
    owner.setGeometry(30, 40, 600, 400);
    TFormSettingBorder covering(&owner);
    covering.SetFullScreen(false);
    EXPECT_EQ(covering.geometry(), owner.geometry());
    TFormSettingBorder full(&owner);
    full.SetFullScreen(true);
    EXPECT_EQ(full.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST_F(DialogsTest, ConfirmedNameReachesTheCallbackWhileShadeAndDialogAreShown)
{
    QWidget owner;
    owner.resize(1380, 863);
    owner.show();
    QStringList confirmed;
    bool shownDuringCallback = false;
    whenModal<TFormProfileName>([](TFormProfileName* dialog) {
        EXPECT_EQ(dialog->EDPROFILENAME->text(), QStringLiteral("STORAGE-1_copy"));
        EXPECT_TRUE(qobject_cast<TFormSettingBorder*>(dialog->parentWidget()));
        dialog->EDPROFILENAME->setText(QStringLiteral("Work"));
        dialog->btnokClick();
    });
    TFormSettingBorder::OpenProfileName(&owner, false, QStringLiteral("new"), QStringLiteral("确定"),
                                        QStringLiteral("STORAGE-1_copy"), [&](const QString& name) {
                                            confirmed.append(name);
                                            auto* shade = owner.findChild<TFormSettingBorder*>();
                                            shownDuringCallback = shade && shade->isVisible();
                                        });
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("Work")});
    EXPECT_TRUE(shownDuringCallback);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogsTest, MainWindowOpensTheSettingsDialogBehindAShadeAndDirectlyFromTheTrayMenu)
{
    testsupport::TempRuntimeFolder runtime;
    testsupport::SimulatedHidBus bus;
    TTavrondCFG window([&] { return bus.makeController(); });
    window.show();

    QWidget* parentOfDialog = window.window(); // anything but a shade
    whenModal<TUserSetting>([&](TUserSetting* dialog) {
        parentOfDialog = dialog->parentWidget();
        dialog->KYCLOSEClick();
    });
    QTest::mouseClick(window.FrameHeader1->KYSETTINGS, Qt::LeftButton);
    EXPECT_NE(qobject_cast<TFormSettingBorder*>(parentOfDialog), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    whenModal<TUserSetting>([&](TUserSetting* dialog) {
        parentOfDialog = dialog->parentWidget();
        dialog->KYCLOSEClick();
    });
    window.AboutTavrondZize1->trigger();
    EXPECT_EQ(parentOfDialog, nullptr);
}

// Renders each dialog to a PNG in the folder KY_DIALOG_SHOTS names (for looking at them).
TEST_F(DialogsTest, RendersEachDialog)
{
    TUserSetting setting;
    TFormProfileName name;
    name.SetCallback(QStringLiteral("new"), QStringLiteral("确定"), QStringLiteral("STORAGE-1_copy"), {});
    QWidget owner;
    owner.resize(1380, 863);
    TFormSettingBorder shade(&owner);
    const QString folder = qEnvironmentVariable("KY_DIALOG_SHOTS");
    std::vector<std::pair<QString, QImage>> shots = {{"setting-about", setting.grab().toImage()}};
    setting.OnSwitchTab(setting.BTN2);
    shots.emplace_back("setting-update", setting.grab().toImage());
    setting.OnSwitchTab(setting.BTN3);
    shots.emplace_back("setting-boot", setting.grab().toImage());
    shots.emplace_back("profilename", name.grab().toImage());
    shots.emplace_back("shade", shade.grab().toImage());
    for (const auto& [shotName, image] : shots) {
        EXPECT_FALSE(image.isNull()) << shotName.toStdString();
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(shotName + QStringLiteral(".png")));
    }
}
