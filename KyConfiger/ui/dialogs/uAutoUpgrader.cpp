/*
 * Checks a JSON info file for a newer numeric version and, when asked, downloads, verifies and
 * installs the pack through FInstaller, reporting each step as a signal. CheckUpdate sends the
 * info-file request. onInfoFile sorts the answer into unreachable, no info, no update, a
 * check-only yes, or an upgrade. downloadPack streams the pack into the file the installer opens,
 * and onPack checks that the pack is whole, installs it and offers a restart. FReply holds the
 * request in flight between get and its finished handler.
 */
#include "dialogs/uAutoUpgrader.h"

#include "debugLog.h"
#include "dialogs/uPackSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <algorithm>

namespace {

constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kMostInfoFileBytes = 64 * 1024;
constexpr qint64 kPackReadBufferBytes = 1024 * 1024; // what the download holds in memory at most
constexpr int kUpgradeMethodDownload = 1;            // the pack is downloaded, not run

// Starts `program` with "/afterupgrade" once this process has ended (a second instance started
// earlier would find this one still running and end), then ends this one. The shell gets the
// process id and the program path as arguments, never inside its script.
void restartAfterUpgrade(const QString& program)
{
    // The "sh" argument fills $0, so the process id becomes $1 and the program path $2; kill -0
    // polls every 0.2 seconds until that process is gone.
    const QString script = QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec \"$2\" /afterupgrade");
    QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"),
                                                        QString::number(QCoreApplication::applicationPid()), program});
    // quit ends the event loop so this process exits and the waiting shell can start the program.
    QCoreApplication::quit();
}

quint64 versionNumber(const QString& version)
{
    // A version that is not all digits gives 0, so an empty or malformed installed version never
    // wins in isNewer.
    return version.toULongLong();
}

} // namespace

TAutoUpgrader::TAutoUpgrader(QObject* parent)
    : QObject(parent), FNetwork(new QNetworkAccessManager(this)), FRestarter(restartAfterUpgrade)
{
}

bool TAutoUpgrader::isTrustedUrl(const QUrl& url)
{
    // A URL passes only if it has a host and uses https, or uses http with localhost or a loopback
    // address; every other scheme returns false.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
        && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

QNetworkReply* TAutoUpgrader::get(const QUrl& url, qint64 mostBytes)
{
    QNetworkRequest request(url);
    // The request is aborted when no data moves for 30 seconds.
    request.setTransferTimeout(kTransferTimeoutMs);
    // Redirects are followed, except one from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = FNetwork->get(request);
    // A download past its limit is cut off and ends with an error.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, mostBytes](qint64 received, qint64 total) {
        // Qt reports total as −1 when the size is unknown, so only the received count can trigger
        // the abort then; a declared size over the limit aborts before the body arrives.
        if (received > mostBytes || total > mostBytes)
            reply->abort();
    });
    FReply = reply;
    return reply;
}

void TAutoUpgrader::CheckUpdate(bool JustCheck)
{
    // A call made while a request is in flight is dropped without any signal.
    if (isBusy())
        return;
    if (!isTrustedUrl(FInfoFileURL)) {
        platform::debugLog("TAutoUpgrader: refusing an info file that is not on HTTPS");
        // The refusal is reported as unreachable, together with CheckFinished(false), so the
        // caller handles it as a host that cannot be reached.
        reportUnreachable(FInfoFileURL);
        return;
    }
    QNetworkReply* reply = get(FInfoFileURL, kMostInfoFileBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, JustCheck] { onInfoFile(reply, JustCheck); });
}

void TAutoUpgrader::reportUnreachable(const QUrl& url)
{
    emit HostUnreachable(this, url.toString(), url.host());
    emit CheckFinished(false);
}

void TAutoUpgrader::fail(TUpdateOutcome outcome)
{
    emit UpgradeFailed(this, outcome);
}

void TAutoUpgrader::onInfoFile(QNetworkReply* reply, bool justCheck)
{
    // deleteLater is used because the reply's finished signal is still being delivered.
    reply->deleteLater();
    FReply.clear();
    // A reply with an HTTP status came from the host: whatever went wrong, the host was reached.
    const bool hostAnswered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // For example, a 404 carries a status, skips this branch and becomes NoInfoFile; a refused
    // connection or a timeout has no status and is reported as unreachable.
    if (reply->error() != QNetworkReply::NoError && !hostAnswered) {
        reportUnreachable(reply->url());
        return;
    }
    PackInfo info;
    if (reply->error() != QNetworkReply::NoError || !readInfo(reply->readAll(), info)) {
        emit NoInfoFile(this);
        emit CheckFinished(false);
        return;
    }
    if (!isNewer(info.version)) {
        emit NoUpdateAvailable(this);
        emit CheckFinished(false);
        return;
    }
    // A check-only request stops here; the caller then starts a second request with false to
    // install.
    if (justCheck) {
        emit CheckFinished(true);
        return;
    }
    bool canUpgrade = true;
    // A handler may set canUpgrade to false to stop before anything is downloaded; no further
    // signal is emitted then.
    emit BeginUpgrade(this, info.message, kUpgradeMethodDownload, {info.url.fileName()}, canUpgrade);
    if (!canUpgrade)
        return;
    // The obstacle is checked again here because a caller may call CheckUpdate(false) directly.
    const TUpdateOutcome obstacle = FInstaller.Obstacle();
    if (obstacle != TUpdateOutcome::Installed) {
        fail(obstacle);
        return;
    }
    downloadPack(info);
}

bool TAutoUpgrader::readInfo(const QByteArray& content, PackInfo& info) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    info.version = root.value(QStringLiteral("version")).toString();
    info.url = QUrl(root.value(QStringLiteral("url")).toString());
    info.signature = BytesOfHex(root.value(QStringLiteral("signature")).toString(), kPackSignatureBytes);
    info.message = root.value(QStringLiteral("message")).toString();
    bool numeric = false;
    // Only whether the version is all digits matters here; the parsed number is discarded.
    info.version.toULongLong(&numeric);
    // A pack that cannot be fetched safely or verified is no update at all.
    return numeric && isTrustedUrl(info.url) && !info.signature.isEmpty();
}

bool TAutoUpgrader::isNewer(const QString& version) const
{
    // Newer means above both the built-in version and the version the installer reports: with 100
    // built in and 120 installed, 115 is not newer and 121 is.
    const quint64 onDisk = std::max(versionNumber(FVersionNumber), versionNumber(FInstaller.InstalledVersion()));
    return versionNumber(version) > onDisk;
}

// The pack goes to a file as it arrives; memory holds at most the reply's read buffer.
void TAutoUpgrader::downloadPack(const PackInfo& info)
{
    QFile* file = FInstaller.BeginDownload();
    // Without a file from BeginDownload, the upgrade fails before any network request is made.
    if (!file) {
        fail(TUpdateOutcome::DownloadFailed);
        return;
    }
    QNetworkReply* reply = get(info.url, FMostPackBytes);
    // Capping the read buffer makes Qt stop reading from the socket once 1 MiB is waiting, so the
    // pack streams to disk.
    reply->setReadBufferSize(kPackReadBufferBytes);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, file, most = FMostPackBytes] {
        const QByteArray chunk = reply->readAll();
        // A chunk that would pass the limit, or a write that comes up short, aborts the reply; the
        // reply then ends with an error, which onPack treats as not whole.
        if (file->pos() + chunk.size() > most || file->write(chunk) != chunk.size())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file, info] { onPack(reply, file, info); });
}

void TAutoUpgrader::onPack(QNetworkReply* reply, QFile* file, const PackInfo& info)
{
    reply->deleteLater();
    FReply.clear();
    // Bytes still buffered when finished arrives are written here.
    const QByteArray rest = reply->readAll();
    if (file->write(rest) != rest.size())
        platform::debugLog("TAutoUpgrader: the pack cannot be stored");
    // A reply that ends before the length it announced was cut off.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // For example, a length of 5000 announced against 4096 bytes in the file means the transfer
    // was cut off; without a length header, only the two error states count.
    const bool whole = reply->error() == QNetworkReply::NoError && file->error() == QFileDevice::NoError
                       && (!announced.isValid() || announced.toLongLong() == file->pos());
    if (!whole) {
        platform::debugLog("TAutoUpgrader: the pack download failed: %s", qPrintable(reply->errorString()));
        // The installer's Abandon is called on the partial download before the failure is
        // reported.
        FInstaller.Abandon();
        fail(TUpdateOutcome::DownloadFailed);
        return;
    }
    const TUpdateOutcome outcome = FInstaller.Install(info.signature, info.version);
    // Any outcome other than Installed is passed on through UpgradeFailed, and EndUpgrade is not
    // emitted.
    if (outcome != TUpdateOutcome::Installed) {
        fail(outcome);
        return;
    }
    bool restart = false;
    emit EndUpgrade(this, restart);
    // restart stays false unless an EndUpgrade handler sets it; a null FRestarter skips the
    // restart.
    if (restart && FRestarter)
        FRestarter(FInstaller.ProgramPath());
}
