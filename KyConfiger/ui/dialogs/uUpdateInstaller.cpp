#include "dialogs/uUpdateInstaller.h"

#include "debugLog.h"
#include "dialogs/uPackSignature.h"
#include "dialogs/uPackUnpacker.h"
#include "folderSwap.h"
#include "uUserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kVersionFile = "version";
const char* const kPackFile = "pack";
const char* const kNewFolder = "new";
const char* const kPreviousFolder = "previous";
constexpr qint64 kMostVersionFileBytes = 64;

QString readVersionFile(const QString& folder)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(kVersionFile)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(kMostVersionFileBytes)).trimmed();
}

// Removes a folder with everything in it; a link in its place is removed, never followed.
bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

QByteArray updateKey()
{
    return BytesOfHex(TUserSettings().UpdatePublicKey(), kPackPublicKeyBytes);
}

} // namespace

TUpdateInstaller::TUpdateInstaller()
    : FProgramFolder(QCoreApplication::applicationDirPath()),
      FProgramName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
{
}

TUpdateInstaller::~TUpdateInstaller() = default;

QString TUpdateInstaller::ProgramPath() const
{
    return QDir(FProgramFolder).filePath(FProgramName);
}

QString TUpdateInstaller::StagingFolder() const
{
    const QFileInfo folder(QDir::cleanPath(FProgramFolder));
    return folder.dir().filePath(QLatin1Char('.') + folder.fileName() + QStringLiteral(".update"));
}

QString TUpdateInstaller::InstalledVersion() const
{
    return readVersionFile(FProgramFolder);
}

TUpdateOutcome TUpdateInstaller::Obstacle() const
{
    if (!platform::canReplaceFolder(QFile::encodeName(QDir::cleanPath(FProgramFolder)).toStdString()))
        return TUpdateOutcome::ProgramFolderReadOnly;
    if (updateKey().isEmpty())
        return TUpdateOutcome::NoPublicKey;
    return TUpdateOutcome::Installed;
}

bool TUpdateInstaller::ClearStaging() const
{
    if (removeTree(StagingFolder()))
        return true;
    platform::debugLog("TUpdateInstaller: cannot clear %s", qPrintable(StagingFolder()));
    return false;
}

QFile* TUpdateInstaller::BeginDownload()
{
    FDownload.reset();
    if (!ClearStaging() || !QDir().mkpath(StagingFolder()))
        return nullptr;
    FDownload = std::make_unique<QFile>(QDir(StagingFolder()).filePath(QString::fromLatin1(kPackFile)));
    if (!FDownload->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        FDownload.reset();
        ClearStaging();
        return nullptr;
    }
    return FDownload.get();
}

void TUpdateInstaller::Abandon()
{
    FDownload.reset();
    ClearStaging();
}

bool TUpdateInstaller::IsProgramFolder(const QString& folder, const QString& version) const
{
    const QFileInfo program(QDir(folder).filePath(FProgramName));
    if (!program.isFile() || program.isSymLink() || !program.isExecutable())
        return false;
    return readVersionFile(folder) == version;
}

TUpdateOutcome TUpdateInstaller::CheckAndUnpack(const QByteArray& signature, const QString& version) const
{
    const QDir staging(StagingFolder());
    const QString pack = staging.filePath(QString::fromLatin1(kPackFile));
    if (!VerifyPackSignature(pack, signature, updateKey()))
        return TUpdateOutcome::BadSignature;
    const QString unpacked = staging.filePath(QString::fromLatin1(kNewFolder));
    if (!staging.mkdir(QString::fromLatin1(kNewFolder)) || !UnpackPack(pack, unpacked))
        return TUpdateOutcome::BadPack;
    // A pack signed for another version (an older one offered again) or without this program is no
    // program folder of the version offered.
    if (!IsProgramFolder(unpacked, version))
        return TUpdateOutcome::BadPack;
    // The new folder takes the old one's permissions.
    if (!QFile::setPermissions(unpacked, QFileInfo(FProgramFolder).permissions()))
        return TUpdateOutcome::SwapFailed;
    return TUpdateOutcome::Installed;
}

TUpdateOutcome TUpdateInstaller::Install(const QByteArray& signature, const QString& version)
{
    const bool stored = FDownload && FDownload->flush() && FDownload->error() == QFileDevice::NoError;
    FDownload.reset();
    TUpdateOutcome outcome = stored ? CheckAndUnpack(signature, version) : TUpdateOutcome::DownloadFailed;
    QDir staging(StagingFolder());
    const QString unpacked = staging.filePath(QString::fromLatin1(kNewFolder));
    if (outcome == TUpdateOutcome::Installed
        && !platform::exchangeFolders(QFile::encodeName(unpacked).toStdString(),
                                      QFile::encodeName(QDir::cleanPath(FProgramFolder)).toStdString()))
        outcome = TUpdateOutcome::SwapFailed;
    if (outcome != TUpdateOutcome::Installed) {
        ClearStaging();
        return outcome;
    }
    // The old program now lies where the unpacked one was; this process still runs from it.
    staging.rename(QString::fromLatin1(kNewFolder), QString::fromLatin1(kPreviousFolder));
    QFile::remove(staging.filePath(QString::fromLatin1(kPackFile)));
    platform::debugLog("TUpdateInstaller: version %s installed in %s", qPrintable(version), qPrintable(FProgramFolder));
    return TUpdateOutcome::Installed;
}
