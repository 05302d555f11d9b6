#pragma once
// TAutoUpgrader: the configurator's update component. It reads an info file from the update host
// (JSON: "version", the version number; "url", the update pack; "sha256", the pack's checksum),
// compares the version with the program's own, and on request downloads the pack, verifies its
// checksum and keeps it in the data folder's "update" folder. It runs nothing it downloaded: there is
// no installer on this platform, so replacing the program files is left to the system's packaging.
// Only HTTPS is used; plain HTTP is accepted for the loopback host alone (a local test server).
// Replies arrive on the main thread; the events below are raised there.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class TAutoUpgrader : public QObject {
    Q_OBJECT
public:
    explicit TAutoUpgrader(QObject* parent = nullptr);

    // Version control by number: a pack is newer when its number is greater.
    QString VersionNumber() const { return FVersionNumber; }
    void setVersionNumber(const QString& value) { FVersionNumber = value; }
    QString VersionDate() const { return FVersionDate; }
    void setVersionDate(const QString& value) { FVersionDate = value; }
    QUrl InfoFileURL() const { return FInfoFileURL; }
    void setInfoFileURL(const QUrl& value) { FInfoFileURL = value; }
    // Where a verified pack is kept; the data folder's "update" folder unless set.
    QString DownloadFolder() const;
    void setDownloadFolder(const QString& value) { FDownloadFolder = value; }
    // Starts the configurator again after an update ("/afterupgrade") once this process has ended,
    // and ends this one; tests replace it.
    void setRestarter(std::function<void()> restarter) { FRestarter = std::move(restarter); }

    // Reads the info file. JustCheck: raises CheckFinished with whether a newer version exists.
    // Otherwise a newer version is downloaded and verified, raising BeginUpgrade and EndUpgrade.
    // A check while another runs is ignored.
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
    // The pack could not be downloaded, failed its checksum or could not be stored.
    void UpgradeFailed(QObject* Sender, const QString& Reason);

private:
    struct PackInfo {
        QString version;
        QUrl url;
        QByteArray sha256; // lower-case hexadecimal
        QString message;
    };

    void onInfoFile(QNetworkReply* reply, bool justCheck);
    void onPack(QNetworkReply* reply, const PackInfo& info);
    bool readInfo(const QByteArray& content, PackInfo& info) const;
    bool isNewer(const QString& version) const;
    void reportUnreachable(const QUrl& url);
    void finishPack(const QByteArray& pack, const PackInfo& info);
    QNetworkReply* get(const QUrl& url, qint64 mostBytes);

    QNetworkAccessManager* FNetwork;
    QPointer<QNetworkReply> FReply;
    QString FVersionNumber;
    QString FVersionDate;
    QUrl FInfoFileURL;
    QString FDownloadFolder;
    std::function<void()> FRestarter;
};
