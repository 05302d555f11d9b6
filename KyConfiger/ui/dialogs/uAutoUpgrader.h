#pragma once
// TAutoUpgrader: the configurator's update component. It reads an info file from the update host
// (JSON: "version", the version number; "url", the update pack; "signature", the detached Ed25519
// signature of the pack in hexadecimal; "message", optional), compares the version with the one of
// the program, and on request downloads the pack into a file and hands it to the installer
// (uUpdateInstaller.h), which verifies it, swaps it in for the program folder and tells where the
// new program is; the restart then runs it with "/afterupgrade".
// Only HTTPS is used; plain HTTP is accepted for the loopback host alone (a local test server).
// Replies arrive on the main thread; the events below are raised there.

#include "dialogs/uUpdateInstaller.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

class TAutoUpgrader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMostPackBytes = qint64(512) * 1024 * 1024;

    explicit TAutoUpgrader(QObject* parent = nullptr);

    // Version control by number: a pack is newer when its number is greater than both the program's
    // number and the one an install has put in the program folder (the program on disk).
    QString VersionNumber() const { return FVersionNumber; }
    void setVersionNumber(const QString& value) { FVersionNumber = value; }
    QString VersionDate() const { return FVersionDate; }
    void setVersionDate(const QString& value) { FVersionDate = value; }
    QUrl InfoFileURL() const { return FInfoFileURL; }
    void setInfoFileURL(const QUrl& value) { FInfoFileURL = value; }
    // The largest pack downloaded (kMostPackBytes unless set); a larger one breaks off.
    void setMostPackBytes(qint64 bytes) { FMostPackBytes = bytes; }
    TUpdateInstaller& Installer() { return FInstaller; }
    // Runs the given program with "/afterupgrade" once this process has ended, and ends this one;
    // tests replace it.
    void setRestarter(std::function<void(const QString& program)> restarter) { FRestarter = std::move(restarter); }

    // Reads the info file. JustCheck: raises CheckFinished with whether a newer version exists.
    // Otherwise a newer version is downloaded and installed, raising BeginUpgrade, then EndUpgrade
    // or UpgradeFailed. A check while another runs is ignored.
    void CheckUpdate(bool JustCheck);
    bool isBusy() const { return !FReply.isNull(); }

    // True for an https URL, or an http URL whose host is the loopback host.
    static bool isTrustedUrl(const QUrl& url);

signals:
    void CheckFinished(bool updateAvailable);
    void BeginUpgrade(QObject* Sender, const QString& UpgradeMsg, int UpgradeMethod, const QStringList& Files,
                      bool& CanUpgrade);
    void EndUpgrade(QObject* Sender, bool& RestartImediately);
    void HostUnreachable(QObject* Sender, const QString& URL, const QString& Hostname);
    void NoInfoFile(QObject* Sender);
    void NoUpdateAvailable(QObject* Sender);
    // Nothing was installed, for the reason given (never TUpdateOutcome::Installed).
    void UpgradeFailed(QObject* Sender, TUpdateOutcome Outcome);

private:
    struct PackInfo {
        QString version;
        QUrl url;
        QByteArray signature;
        QString message;
    };

    void onInfoFile(QNetworkReply* reply, bool justCheck);
    void downloadPack(const PackInfo& info);
    void onPack(QNetworkReply* reply, QFile* file, const PackInfo& info);
    bool readInfo(const QByteArray& content, PackInfo& info) const;
    bool isNewer(const QString& version) const;
    void reportUnreachable(const QUrl& url);
    void fail(TUpdateOutcome outcome);
    QNetworkReply* get(const QUrl& url, qint64 mostBytes);

    QNetworkAccessManager* FNetwork;
    QPointer<QNetworkReply> FReply;
    QString FVersionNumber;
    QString FVersionDate;
    QUrl FInfoFileURL;
    qint64 FMostPackBytes = kMostPackBytes;
    TUpdateInstaller FInstaller;
    std::function<void(const QString&)> FRestarter;
};
