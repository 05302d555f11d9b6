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
#include "dialogs/UpdatePacks.h"
#include "UnprivilegedFileAccess.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The path the dialog requests from its update host. Tests count requests to it to see how often
// the info file was fetched.
constexpr const char* kInfoPath = "/software/tavrondgear/version.info";
// The update button's caption at rest, which each test expects back once the button has been
// restored.
const QString kCheckCaption = QStringLiteral("检查更新");

// A local HTTP server answering GET requests from a table of paths; any other path is 404.
class HttpStub : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // The truncated-download row announces the full pack size while sending only half of the
        // body.
        qint64 announcedLength = -1; // the Content-Length sent; the body's size unless set
    };

    HttpStub()
    {
        // With no port given, listen picks a free loopback port, which host() reads back.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // The loop takes every pending connection, and each socket is answered from its own
            // readyRead.
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    void set(const QString& path, Answer answer) { answers[path] = std::move(answer); }
    // Counts how many requests asked for the path, across all connections.
    int requests(const QString& path) const { return served.count(path); }

private:
    void answer(QTcpSocket* socket)
    {
        request += socket->readAll();
        // Reads are collected until the blank line that ends the headers. Only then is the request
        // answered.
        if (!request.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated token of the request line, for example /x from
        // "GET /x HTTP/1.1".
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        // The buffer is shared by all sockets and cleared after each complete request.
        request.clear();
        served.append(path);
        const auto found = answers.find(path);
        // Any path not set with set() gets 404 with the body "not found".
        const Answer reply = found != answers.end() ? found->second : Answer{404, "not found"};
        socket->write(QStringLiteral("HTTP/1.1 %1 X\r\nContent-Length: %2\r\nConnection: close\r\n\r\n")
                          .arg(reply.status)
                          .arg(reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size())
                          .toLatin1());
        socket->write(reply.body);
        // The reply says Connection: close, and the socket is closed after the body, so the client
        // sees the end of the response.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    std::map<QString, Answer> answers;
    QStringList served;
    QByteArray request;
};

QByteArray infoFile(const QString& version, const QString& url, const QByteArray& signature)
{
    // The signature bytes go into the JSON as hex text, so even the five-byte "short" signature
    // becomes ten hex digits.
    return QStringLiteral(R"({"version": "%1", "url": "%2", "signature": "%3"})")
        .arg(version, url, QString::fromLatin1(signature.toHex()))
        .toUtf8();
}

// Runs `step` once the next modal dialog of type T is up.
template <class T>
void whenModal(std::function<void(T*)> step)
{
    // The timer has no parent. It polls every 5 ms because the code that opens the dialog blocks
    // in its modal loop, and the step has to run from inside that loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // deleteLater is called before the step runs, so the timer is removed on the next pass
            // of the event loop after its first match.
            poll->deleteLater();
            step(dialog);
        }
    });
    poll->start(5);
}

class DialogsTest : public ::testing::Test {
protected:
    // Each test holds its own TempDataFolder for the lifetime of the fixture.
    testsupport::TempDataFolder data;
};

// The settings dialog against a local update host, with a program folder of its own to update and
// the test's signing key as the update key.
class UpdateCheckTest : public DialogsTest {
protected:
    UpdateCheckTest()
    {
        // Others get read and search rights on the temporary base folder, so the program folder
        // below it stays reachable when the check runs under UnprivilegedFileAccess.
        QFile::setPermissions(base.path(), QFile::permissions(base.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
        programFolder = QDir(base.path()).filePath(QStringLiteral("ky-app"));
        updatetest::fillFolder(programFolder, {{"ky", "old program"}, {"kymon", "old monitor"}});
        // A snapshot of the untouched program folder. Failed updates are compared against it.
        before = updatetest::snapshot(programFolder);
        // The test key's public half becomes the update key in the user settings. The no-key row
        // later blanks it.
        IniFileAt(getUserSettingsPath()).writeString("Update", "PublicKey", key.publicHex().toStdString());

        // Members are built in declaration order, so key and stub already exist here, and dialog
        // is destroyed before stub.
        dialog.setUpdateHost(stub.host());
        TAutoUpgrader& upgrader = *dialog.auAutoUpgrader1;
        upgrader.Installer().setProgramFolder(programFolder);
        upgrader.Installer().setProgramName(QStringLiteral("ky"));
        // The restarter only records which program would be started, so no process is launched.
        upgrader.setRestarter([this](const QString& program) { restarts.append(program); });
        dialog.setAskYesNo([this](const QString& text, const QString& title) {
            questions.append(title + QLatin1Char('|') + text);
            // Questions are answered from `answers` in order, and the answer is no once the list
            // is empty.
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        dialog.setTell([this](const QString& text, const QString& title) {
            told.append(title + QLatin1Char('|') + text);
            // The caption is read while the box is up. This shows what the button said at the
            // moment of telling.
            buttonWhileTold = dialog.BTNCHECKUPGRADE->Caption();
        });
    }

    QString caption() const { return dialog.BTNCHECKUPGRADE->Caption(); }

    // Serves a signed pack of the program folder of `version` and an info file offering it.
    QByteArray offer(const QString& version, const QByteArray& program = "new program")
    {
        const QByteArray pack = updatetest::makePack(updatetest::programEntries(version, program));
        // The info file points at the pack on the stub and carries the pack's signature made with
        // the test key.
        stub.set(kInfoPath, {200, infoFile(version, stub.host() + kPackPath, key.sign(pack))});
        stub.set(kPackPath, {200, pack});
        // The pack is returned, so a row can re-sign or truncate it.
        return pack;
    }

    static QString outcomeBox(TUpdateOutcome outcome)
    {
        // The same title|text form the tell hook records, so the two can be compared directly.
        return TUserSetting::OutcomeTitle(outcome) + QLatin1Char('|') + TUserSetting::OutcomeText(outcome);
    }

    // Clicks the update button and waits until the check has reported its outcome.
    void check()
    {
        // OnCheckUpdate only starts the check. qWaitFor runs the event loop for up to 10 s until
        // the upgrader is no longer busy, and a failed ASSERT only leaves this helper.
        dialog.OnCheckUpdate();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.auAutoUpgrader1->isBusy(); }, 10000));
    }

    static constexpr const char* kPackPath = "/ky-pack.tar.gz";
    QTemporaryDir base;
    QString programFolder;
    std::map<QString, QByteArray> before;
    updatetest::SigningKey key;
    HttpStub stub;
    TUserSetting dialog;
    QList<bool> answers;
    QStringList questions;
    QStringList told;
    QString buttonWhileTold;
    QStringList restarts;
};

} // namespace

// Settings dialog -------------------------------------------------------------------------------

TEST_F(DialogsTest, FreshInstallationTicksBothBoxesAndStoresBothFlags)
{
    TUserSetting dialog;
    // A fresh data folder means no ini values yet, so the constructor ticks both boxes and writes
    // 1 for both flags.
    EXPECT_EQ(dialog.size(), QSize(700, 380));
    EXPECT_TRUE(dialog.CHKBOOTRUN->isChecked());
    EXPECT_TRUE(dialog.CHKHIDE->isChecked());
    const platform::IniFile ini = IniFileAt(getUserSettingsPath());
    EXPECT_EQ(ini.readInt(kUserSettingSection, "Run_App_when_Windows_start", -1), 1);
    EXPECT_EQ(ini.readInt(kUserSettingSection, "Hide_App_when_Windows_start", -1), 1);
    // The version label shows VersionText() in the current language.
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
    // With the hide flag at 0, even a start with /runtray does not go to the tray.
    EXPECT_FALSE(StartsHiddenInTray({QStringLiteral("ky"), QStringLiteral("/runtray")}, TUserSettings()));
    TUserSetting again;
    EXPECT_FALSE(again.CHKHIDE->isChecked());
    EXPECT_FALSE(again.CHKBOOTRUN->isChecked());
}

TEST_F(DialogsTest, EachTabShowsItsPanelAndStaysPressed)
{
    TUserSetting dialog;
    dialog.show();
    // The first tab starts down and shows its panel.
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
    // The .invalid top-level domain never resolves, so the check started below cannot reach a
    // server.
    dialog.setUpdateHost(QStringLiteral("https://update.invalid"));
    EXPECT_EQ(dialog.BTN1->Caption(), QStringLiteral("关于我们"));
    EXPECT_EQ(dialog.CHKHIDE->text(), QStringLiteral("启动时最小化到系统托盘"));
    EXPECT_EQ(dialog.KYVERSION->Caption(), VersionText(kLangIdEnglish));
    dialog.OnCheckUpdate();
    // The checking caption follows the chosen language and appears as soon as OnCheckUpdate
    // returns.
    EXPECT_EQ(dialog.BTNCHECKUPGRADE->Caption(), QStringLiteral("Checking update"));
    // The language is set back to the source language before the test ends.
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
    // 64 bytes of filler, long enough not to be rejected as a short signature. Rows that should
    // never reach the pack use it.
    const QByteArray anySignature(64, 's');
    // Every row is one way the check ends without offering anything. The first serves nothing, so
    // the info path answers 404, and the second sends 100 KiB of spaces.
    const std::vector<Row> rows = {
        {"no info file", [](HttpStub&) {}, QStringLiteral("已经是最新版本！")},
        {"oversized info file", [](HttpStub& s) { s.set(kInfoPath, {200, QByteArray(100 * 1024, ' ')}); },
         QStringLiteral("已经是最新版本！")},
        {"damaged info file", [](HttpStub& s) { s.set(kInfoPath, {200, "{ not json"}); }, QStringLiteral("已经是最新版本！")},
        {"same version", [&](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2109201600", pack, anySignature)}); },
         QStringLiteral("已经是最新版本！")},
        {"older version", [&](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2001010000", pack, anySignature)}); },
         QStringLiteral("已经是最新版本！")},
        {"no signature", [&](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2999010100", pack, "short")}); },
         QStringLiteral("已经是最新版本！")},
        {"pack not on HTTPS",
         [&](HttpStub& s) { s.set(kInfoPath, {200, infoFile("2999010100", "http://update.example/p.bin", anySignature)}); },
         QStringLiteral("已经是最新版本！")},
    };
    for (const Row& row : rows) {
        // Each row's set() replaces the info file of the row before on the same stub.
        row.serve(stub);
        check();
        EXPECT_EQ(caption(), row.shown) << row.name;
        EXPECT_FALSE(dialog.BTNCHECKUPGRADE->isEnabled()) << row.name;
        // A needless or failed check leaves the button disabled with the restore timer running at
        // 1000 ms.
        EXPECT_TRUE(dialog.TimerToRestoreUpgradeButtonState.isActive()) << row.name;
        EXPECT_EQ(dialog.TimerToRestoreUpgradeButtonState.interval(), 1000);
        // The timer's slot is called directly, so the test need not wait the second out.
        dialog.TimerToRestoreUpgradeButtonStateTimer();
        EXPECT_EQ(caption(), kCheckCaption) << row.name;
        EXPECT_TRUE(dialog.BTNCHECKUPGRADE->isEnabled()) << row.name;
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(told.isEmpty());
    // Each of the seven rows fetched the info file exactly once and never asked or told the user
    // anything.
    EXPECT_EQ(stub.requests(kInfoPath), int(rows.size()));
}

TEST_F(UpdateCheckTest, UnreachableHostShowsItsText)
{
    QTcpServer closed;
    // Listening and then closing yields a loopback port that nothing is listening on.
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
    // The plain-HTTP host is neither HTTPS nor loopback, so it gets the same caption without being
    // contacted.
    EXPECT_EQ(caption(), QStringLiteral("无法连接到更新服务"));
}

TEST_F(UpdateCheckTest, DecliningTheNewVersionRestoresTheButtonAtOnce)
{
    offer(QStringLiteral("2999010100"));
    answers = {false};
    check();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("有新版本|找到新版本，是否更新？"));
    EXPECT_EQ(caption(), kCheckCaption);
    EXPECT_TRUE(dialog.BTNCHECKUPGRADE->isEnabled());
    // After a no, the button is restored at once without the timer, and the pack is never fetched.
    EXPECT_EQ(stub.requests(kPackPath), 0);
}

// A good pack replaces the program folder; the restart runs the new program there, and the next
// check does not offer the installed version again.
TEST_F(UpdateCheckTest, AGoodPackIsInstalledAndTheRestartRunsTheNewProgram)
{
    offer(QStringLiteral("2999010100"));
    // The first yes accepts the update and the second accepts the restart.
    answers = {true, true};
    check();
    // check() returns once the upgrader is idle, but the restart question may come later, so the
    // test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return questions.size() == 2; }, 10000));
    EXPECT_EQ(questions[1], QStringLiteral("更新完成|要立即重启软件吗？"));
    EXPECT_EQ(caption(), QStringLiteral("更新完成"));
    // The restart is asked for the program named ky inside the updated folder.
    EXPECT_EQ(restarts, QStringList{QDir(programFolder).filePath(QStringLiteral("ky"))});
    QFile program(QDir(programFolder).filePath(QStringLiteral("ky")));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), "new program");
    EXPECT_TRUE(told.isEmpty());

    dialog.TimerToRestoreUpgradeButtonStateTimer();
    check();
    // The installed version is no longer newer than itself, so the second check offers nothing and
    // asks no third question.
    EXPECT_EQ(caption(), QStringLiteral("已经是最新版本！"));
    EXPECT_EQ(questions.size(), 2);
}

// Whatever goes wrong after the user said yes, the program folder stays as it was, no restart is
// offered, and a box tells what happened.
TEST_F(UpdateCheckTest, AFailedUpdateLeavesTheProgramWholeAndTellsWhy)
{
    struct Row {
        const char* name;
        std::function<void()> serve;
        TUpdateOutcome outcome;
    };
    const std::vector<Row> rows = {
        {"a bad signature",
         [&] {
             const QByteArray pack = offer(QStringLiteral("2999010100"));
             // The pack is re-signed with a freshly made key that does not match the stored public
             // key.
             stub.set(kInfoPath, {200, infoFile("2999010100", stub.host() + kPackPath, updatetest::SigningKey().sign(pack))});
         },
         TUpdateOutcome::BadSignature},
        {"a truncated download",
         [&] {
             const QByteArray pack = offer(QStringLiteral("2999010100"));
             // Half the pack is sent, while Content-Length announces the full size.
             stub.set(kPackPath, {200, pack.left(pack.size() / 2), pack.size()});
         },
         TUpdateOutcome::DownloadFailed},
        {"a download past the limit",
         [&] {
             offer(QStringLiteral("2999010100"));
             // A limit of 10 bytes is smaller than any pack.
             dialog.auAutoUpgrader1->setMostPackBytes(10);
         },
         TUpdateOutcome::DownloadFailed},
        {"a pack not found", [&] { offer(QStringLiteral("2999010100")); stub.set(kPackPath, {404, "gone"}); },
         TUpdateOutcome::DownloadFailed},
        {"no update key",
         [&] {
             offer(QStringLiteral("2999010100"));
             IniFileAt(getUserSettingsPath()).writeString("Update", "PublicKey", "");
         },
         TUpdateOutcome::NoPublicKey},
    };
    for (const Row& row : rows) {
        // The limit is reset first because the row before may have lowered it.
        dialog.auAutoUpgrader1->setMostPackBytes(TAutoUpgrader::kMostPackBytes);
        row.serve();
        told.clear();
        questions.clear();
        // Only the update question is answered yes, so a restart question would be answered no.
        answers = {true};
        check();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !told.isEmpty(); }, 10000)) << row.name;
        EXPECT_EQ(told, QStringList{outcomeBox(row.outcome)}) << row.name;
        // While the box is up, the button shows the outcome's title.
        EXPECT_EQ(buttonWhileTold, TUserSetting::OutcomeTitle(row.outcome)) << row.name;
        EXPECT_EQ(updatetest::snapshot(programFolder), before) << row.name;
        // The staging folder must not be left behind after a failure.
        EXPECT_FALSE(QFileInfo::exists(dialog.auAutoUpgrader1->Installer().StagingFolder())) << row.name;
        EXPECT_LE(questions.size(), 1) << row.name << ": no restart question";
        EXPECT_TRUE(restarts.isEmpty()) << row.name;
        EXPECT_EQ(caption(), kCheckCaption) << row.name;
        EXPECT_TRUE(dialog.BTNCHECKUPGRADE->isEnabled()) << row.name;
    }
}

// A program folder the user cannot write (installed by a package manager): the dialog says that a
// new version exists, asks nothing and downloads nothing.
TEST_F(UpdateCheckTest, AReadOnlyProgramFolderOnlyHearsOfTheNewVersion)
{
    offer(QStringLiteral("2999010100"));
    // Owner and others may read and enter the folder, but nobody may write to it.
    ASSERT_TRUE(QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
    {
        testsupport::UnprivilegedFileAccess asUser;
        // The check runs inside the UnprivilegedFileAccess scope.
        check();
    }
    // The owner's write bit is given back after the scope ends.
    QFile::setPermissions(programFolder, QFile::permissions(programFolder) | QFileDevice::WriteOwner);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(told, QStringList{outcomeBox(TUpdateOutcome::ProgramFolderReadOnly)});
    EXPECT_TRUE(told.value(0).startsWith(QStringLiteral("有新版本|有新版本。")));
    // No question is asked and the pack is never fetched. Only the box about the new version
    // appears.
    EXPECT_EQ(stub.requests(kPackPath), 0);
    EXPECT_EQ(updatetest::snapshot(programFolder), before);
    EXPECT_EQ(caption(), kCheckCaption);
}

TEST_F(UpdateCheckTest, EachOutcomeHasItsOwnTextInBothLanguages)
{
    const TUpdateOutcome outcomes[] = {TUpdateOutcome::ProgramFolderReadOnly, TUpdateOutcome::NoPublicKey,
                                       TUpdateOutcome::DownloadFailed,        TUpdateOutcome::BadSignature,
                                       TUpdateOutcome::BadPack,               TUpdateOutcome::SwapFailed};
    TLanguageController language;
    for (const int langId : {kLangIdSource, kLangIdEnglish}) {
        language.SetLanguage(langId);
        QSet<QString> texts;
        for (const TUpdateOutcome outcome : outcomes) {
            EXPECT_FALSE(TUserSetting::OutcomeTitle(outcome).isEmpty());
            texts.insert(TUserSetting::OutcomeText(outcome));
        }
        // In each language the six outcomes must have six distinct, non-empty texts and non-empty
        // titles.
        EXPECT_EQ(texts.size(), int(std::size(outcomes))) << langId;
        EXPECT_FALSE(texts.contains(QString())) << langId;
    }
    // The loop ended with English, so this text is the English one. After the switch back, the
    // same outcome gives the source-language text.
    EXPECT_EQ(TUserSetting::OutcomeText(TUpdateOutcome::BadSignature),
              QStringLiteral("The update pack's signature is not valid; nothing was installed."));
    language.SetLanguage(kLangIdSource);
    EXPECT_EQ(TUserSetting::OutcomeText(TUpdateOutcome::BadSignature), QStringLiteral("更新包的签名无效，未安装任何内容。"));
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
    // The empty name, names with .. and names with a forward or back slash are rejected. A name of
    // other characters with an underscore is taken.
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
        // A taken name reaches the callback exactly once and unchanged. A rejected one never
        // reaches it.
        EXPECT_EQ(confirmed, taken ? QStringList{name} : QStringList{}) << name.toStdString();
        EXPECT_EQ(dialog.ProfileNameComfirmed(), taken);
        EXPECT_EQ(dialog.isVisible(), !taken);
        // A rejected name leaves the dialog visible, and its result stays Rejected.
        EXPECT_EQ(dialog.result(), taken ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(DialogsTest, ProfileNameShowsItsTextsAndCutsNamesAtFifteenCharacters)
{
    TFormProfileName dialog;
    dialog.SetCallback(QStringLiteral("Rename"), QStringLiteral("OK"), QStringLiteral("abc"), {});
    // The dialog has its own fixed design size.
    EXPECT_EQ(dialog.size(), QSize(430, 173));
    EXPECT_EQ(dialog.profilenameTitle->Caption(), QStringLiteral("Rename"));
    EXPECT_EQ(dialog.BTNCONFIRM->Caption(), QStringLiteral("OK"));
    dialog.EDPROFILENAME->clear();
    QTest::keyClicks(dialog.EDPROFILENAME, QStringLiteral("abcdefghijklmnopq"));
    // Typing 17 letters into the cleared field keeps only the first 15.
    EXPECT_EQ(dialog.EDPROFILENAME->text(), QStringLiteral("abcdefghijklmno"));
    dialog.show();
    dialog.btnokClick(); // no callback given: still confirmed and closed
    EXPECT_TRUE(dialog.ProfileNameComfirmed());
}

// A name longer than the limit, as "copy" makes it, is handed in whole and confirmed whole; typing
// never makes it longer, deleting and overwriting work, and undo can bring it back.
TEST_F(DialogsTest, ALongerPreFilledNameStaysWholeAndOnlyTypingIsLimited)
{
    // 19 characters, four over the typing limit of 15.
    const QString longName = QStringLiteral("STORAGE-1_copy_copy");
    TFormProfileName dialog;
    QStringList confirmed;
    dialog.SetCallback(QStringLiteral("Rename"), QStringLiteral("OK"), longName,
                       [&](const QString& value) { confirmed.append(value); });
    QLineEdit* field = dialog.EDPROFILENAME;
    EXPECT_EQ(field->text(), longName);

    QTest::keyClicks(field, QStringLiteral("x"));
    // The field is already over the limit, so the typed x is dropped.
    EXPECT_EQ(field->text(), longName) << "typing at the end of a long name";
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("STORAGE-1_copy_cop"));
    QTest::keyClicks(field, QStringLiteral("x"));
    // After deleting one character the field holds 18 characters, still over 15, so typing is
    // still dropped.
    EXPECT_EQ(field->text(), QStringLiteral("STORAGE-1_copy_cop")) << "typing after deleting";
    field->setSelection(0, 1);
    QTest::keyClicks(field, QStringLiteral("Z"));
    // Replacing one selected character keeps the length at 18, so the overwrite is allowed.
    EXPECT_EQ(field->text(), QStringLiteral("ZTORAGE-1_copy_cop")) << "overwriting a selection";
    field->undo();
    field->undo();
    // Two undo steps, one for the overwrite and one for the backspace, bring back the full
    // 19-character name.
    EXPECT_EQ(field->text(), longName);
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(field->text(), longName) << "typing after undo";

    dialog.show();
    dialog.btnokClick();
    // The callback gets the 19-character name whole.
    EXPECT_EQ(confirmed, QStringList{longName});
}

TEST_F(DialogsTest, CloseButtonLeavesWithoutCallingBack)
{
    TFormProfileName dialog;
    int calls = 0;
    dialog.SetCallback(QStringLiteral("new"), QStringLiteral("OK"), QStringLiteral("name"), [&](const QString&) { ++calls; });
    dialog.show();
    // prfclose closes the dialog without confirming, so the callback is not called.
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
    // When not in full screen, the shade takes its owner's geometry, here (30, 40, 600, 400).
    EXPECT_EQ(covering.geometry(), owner.geometry());
    TFormSettingBorder full(&owner);
    full.SetFullScreen(true);
    // In full screen the shade covers the primary screen's available geometry.
    EXPECT_EQ(full.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST_F(DialogsTest, ConfirmedNameReachesTheCallbackWhileShadeAndDialogAreShown)
{
    QWidget owner;
    owner.resize(1380, 863);
    owner.show();
    QStringList confirmed;
    bool shownDuringCallback = false;
    // The step is armed before OpenProfileName, which blocks until the dialog closes. It runs from
    // the modal loop.
    whenModal<TFormProfileName>([](TFormProfileName* dialog) {
        EXPECT_EQ(dialog->EDPROFILENAME->text(), QStringLiteral("STORAGE-1_copy"));
        EXPECT_TRUE(qobject_cast<TFormSettingBorder*>(dialog->parentWidget()));
        dialog->EDPROFILENAME->setText(QStringLiteral("Work"));
        dialog->btnokClick();
    });
    // false asks for a shade over the owner rather than a full-screen shade.
    TFormSettingBorder::OpenProfileName(&owner, false, QStringLiteral("new"), QStringLiteral("确定"),
                                        QStringLiteral("STORAGE-1_copy"), [&](const QString& name) {
                                            confirmed.append(name);
                                            auto* shade = owner.findChild<TFormSettingBorder*>();
                                            shownDuringCallback = shade && shade->isVisible();
                                        });
    // Once OpenProfileName returns, the callback has had the edited name, the shade was visible
    // during the callback, and no modal widget is left.
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("Work")});
    EXPECT_TRUE(shownDuringCallback);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogsTest, MainWindowOpensTheSettingsDialogBehindAShadeAndDirectlyFromTheTrayMenu)
{
    testsupport::TempRuntimeFolder runtime;
    testsupport::SimulatedHidBus bus;
    // The window gets a controller factory that builds controllers on the simulated HID bus.
    TTavrondCFG window([&] { return bus.makeController(); });
    window.show();

    // Starting from a non-null window means a dialog that never appears fails the shade check and
    // the null check further down.
    QWidget* parentOfDialog = window.window(); // anything but a shade
    whenModal<TUserSetting>([&](TUserSetting* dialog) {
        parentOfDialog = dialog->parentWidget();
        dialog->KYCLOSEClick();
    });
    // The header's settings button opens the dialog as a child of a shade.
    QTest::mouseClick(window.FrameHeader1->KYSETTINGS, Qt::LeftButton);
    EXPECT_NE(qobject_cast<TFormSettingBorder*>(parentOfDialog), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    whenModal<TUserSetting>([&](TUserSetting* dialog) {
        parentOfDialog = dialog->parentWidget();
        dialog->KYCLOSEClick();
    });
    window.AboutTavrondZize1->trigger();
    // The tray action opens the dialog with no parent widget.
    EXPECT_EQ(parentOfDialog, nullptr);
}

// Renders each dialog to a PNG in the folder KY_DIALOG_SHOTS names (for looking at them).
TEST_F(DialogsTest, RendersEachDialog)
{
    TUserSetting setting;
    TFormProfileName name;
    name.SetCallback(QStringLiteral("new"), QStringLiteral("确定"), QStringLiteral("STORAGE-1_copy_copy"), {});
    QWidget owner;
    owner.resize(1380, 863);
    TFormSettingBorder shade(&owner);
    // When the variable is empty, no files are written and only the non-null images are checked.
    const QString folder = qEnvironmentVariable("KY_DIALOG_SHOTS");
    std::vector<std::pair<QString, QImage>> shots = {{"setting-about", setting.grab().toImage()}};
    // OnSwitchTab switches the tab directly, so each grab shows one panel.
    setting.OnSwitchTab(setting.BTN2);
    shots.emplace_back("setting-update", setting.grab().toImage());
    setting.OnSwitchTab(setting.BTN3);
    shots.emplace_back("setting-boot", setting.grab().toImage());
    shots.emplace_back("profilename", name.grab().toImage());
    shots.emplace_back("shade", shade.grab().toImage());
    // The boxes that tell why an update installed nothing, in both languages.
    TLanguageController language;
    for (const auto& [langId, suffix] : {std::pair{kLangIdSource, "zh"}, std::pair{kLangIdEnglish, "en"}}) {
        language.SetLanguage(langId);
        for (const auto& [outcome, outcomeName] :
             {std::pair{TUpdateOutcome::ProgramFolderReadOnly, "read-only"}, std::pair{TUpdateOutcome::NoPublicKey, "no-key"},
              std::pair{TUpdateOutcome::DownloadFailed, "download"}, std::pair{TUpdateOutcome::BadSignature, "signature"},
              std::pair{TUpdateOutcome::BadPack, "pack"}, std::pair{TUpdateOutcome::SwapFailed, "swap"}}) {
            // Each box is shown, grabbed and hidden again, one at a time, in both languages.
            QMessageBox box(QMessageBox::Information, TUserSetting::OutcomeTitle(outcome), TUserSetting::OutcomeText(outcome));
            box.show();
            shots.emplace_back(QStringLiteral("update-%1-%2").arg(QLatin1String(outcomeName), QLatin1String(suffix)),
                               box.grab().toImage());
            box.hide();
        }
    }
    // The language is set back to the source language before the shots are checked.
    language.SetLanguage(kLangIdSource);
    for (const auto& [shotName, image] : shots) {
        EXPECT_FALSE(image.isNull()) << shotName.toStdString();
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(shotName + QStringLiteral(".png")));
    }
}
