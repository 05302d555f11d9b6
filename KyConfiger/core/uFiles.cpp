/*
 * Thin wrappers that turn Qt paths and names into the platform layer's calls, or do plain Qt file
 * checks.
 */
#include "uFiles.h"

#include "atomicFile.h"
#include "fileNames.h"

#include <QFile>
#include <QFileInfo>

bool WriteFileReplacing(const QString& path, const QByteArray& content)
{
    // The path goes through QFile::encodeName, while the name checks below pass toStdString's
    // UTF-8.
    return platform::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                         std::string_view(content.constData(), static_cast<size_t>(content.size())));
}

bool ReadWholeFile(const QString& path, QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.readAll();
    // A failed open leaves content untouched; a read error returns false after content was already
    // assigned.
    return file.error() == QFileDevice::NoError;
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    // Directories exist but are not files, so they give false.
    return info.exists() && info.isFile();
}

bool IsSafeFileName(const QString& name)
{
    return platform::isSafeFileName(name.toStdString());
}

bool IsSafeSharedFileName(const QString& folder, const QString& name, const QString& extension)
{
    return platform::isSafeSharedFileName(folder.toStdString(), name.toStdString(), extension.toStdString());
}

bool FitsSharedPath(const QString& path)
{
    return platform::fitsSharedPath(path.toStdString());
}
