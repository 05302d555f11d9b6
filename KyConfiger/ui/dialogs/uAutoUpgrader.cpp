#include "dialogs/uAutoUpgrader.h"

#include "debugLog.h"
#include "gl.h"
#include "uFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

namespace {

constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kMostInfoFileBytes = 64 * 1024;
constexpr qint64 kMostPackBytes = qint64(512) * 1024 * 1024;
constexpr int kUpgradeMethodDownload = 1; // the pack is downloaded, not run
const char* const kFallbackPackName = "update.pack";

// Starts this program again with "/afterupgrade" once this process has ended (a second instance
// started earlier would find this one still running and end), then ends this one. The shell gets the
// process id and the program path as arguments, never inside its script.
void restartAfterUpgrade()
{
    const QString script = QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec \"$2\" /afterupgrade");
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), script, QStringLiteral("sh"),
                             QString::number(QCoreApplication::applicationPid()), QCoreApplication::applicationFilePath()});
    QCoreApplication::quit();
}

bool isSha256Hex(const QByteArray& text)
{
    static const QByteArray digits = "0123456789abcdef";
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!digits.contains(c))
            return false;
    return true;
}

} // namespace

TAutoUpgrader::TAutoUpgrader(QObject* parent)
    : QObject(parent), FNetwork(new QNetworkAccessManager(this)), FRestarter(restartAfterUpgrade)
{
}

QString TAutoUpgrader::DownloadFolder() const
{
    return FDownloadFolder.isEmpty() ? getDataFolder() + QStringLiteral("update") : FDownloadFolder;
}

bool TAutoUpgrader::isTrustedUrl(const QUrl& url)
{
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
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = FNetwork->get(request);
    // A download past its limit is cut off and ends with an error.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, mostBytes](qint64 received, qint64) {
        if (received > mostBytes)
            reply->abort();
    });
    FReply = reply;
    return reply;
}

void TAutoUpgrader::CheckUpdate(bool JustCheck)
{
    if (isBusy())
        return;
    if (!isTrustedUrl(FInfoFileURL)) {
        platform::debugLog("TAutoUpgrader: refusing an info file that is not on HTTPS");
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

void TAutoUpgrader::onInfoFile(QNetworkReply* reply, bool justCheck)
{
    reply->deleteLater();
    FReply.clear();
    // A reply with an HTTP status came from the host: whatever went wrong, the host was reached.
    const bool hostAnswered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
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
    if (justCheck) {
        emit CheckFinished(true);
        return;
    }
    bool canUpgrade = true;
    emit BeginUpgrade(this, info.message, kUpgradeMethodDownload, {info.url.fileName()}, canUpgrade);
    if (!canUpgrade)
        return;
    QNetworkReply* pack = get(info.url, kMostPackBytes);
    connect(pack, &QNetworkReply::finished, this, [this, pack, info] { onPack(pack, info); });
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
    info.sha256 = root.value(QStringLiteral("sha256")).toString().toLatin1().toLower();
    info.message = root.value(QStringLiteral("message")).toString();
    bool numeric = false;
    info.version.toULongLong(&numeric);
    // A pack that cannot be fetched safely or checked is no update at all.
    return numeric && isTrustedUrl(info.url) && isSha256Hex(info.sha256);
}

bool TAutoUpgrader::isNewer(const QString& version) const
{
    return version.toULongLong() > FVersionNumber.toULongLong();
}

void TAutoUpgrader::onPack(QNetworkReply* reply, const PackInfo& info)
{
    reply->deleteLater();
    FReply.clear();
    if (reply->error() != QNetworkReply::NoError) {
        emit UpgradeFailed(this, reply->errorString());
        return;
    }
    const QByteArray pack = reply->readAll();
    if (QCryptographicHash::hash(pack, QCryptographicHash::Sha256).toHex() != info.sha256) {
        emit UpgradeFailed(this, QStringLiteral("The update pack does not match its checksum"));
        return;
    }
    finishPack(pack, info);
}

void TAutoUpgrader::finishPack(const QByteArray& pack, const PackInfo& info)
{
    const QString name = IsSafeFileName(info.url.fileName()) ? info.url.fileName() : QString::fromLatin1(kFallbackPackName);
    const QString folder = DownloadFolder();
    if (!QDir().mkpath(folder) || !WriteFileReplacing(QDir(folder).filePath(name), pack)) {
        emit UpgradeFailed(this, QStringLiteral("The update pack could not be stored"));
        return;
    }
    bool restart = false;
    emit EndUpgrade(this, restart);
    if (restart && FRestarter)
        FRestarter();
}
