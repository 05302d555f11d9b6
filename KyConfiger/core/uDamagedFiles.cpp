/*
 * Keeps unreadable files under numbered aside names beside them. freeAsideName picks the lowest
 * unused number from 1 to kMaxAsideNames. Copying first reuses an earlier aside with identical
 * bytes, while moving always takes a free name. Both return an empty path when nothing was kept.
 */
#include "uDamagedFiles.h"

#include "uFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMaxAsideNames = 100;

QString asideName(const QString& path, int n)
{
    // n 1 gives "x.ky.damaged", n 3 gives "x.ky.damaged-3".
    return path + ".damaged" + (n == 1 ? QString() : "-" + QString::number(n));
}

bool isTaken(const QString& aside)
{
    // A dangling symbolic link counts as taken, because exists follows links and would report that
    // name as free.
    return QFileInfo::exists(aside) || QFileInfo(aside).isSymLink();
}

QString freeAsideName(const QString& path)
{
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        if (!isTaken(asideName(path, n)))
            return asideName(path, n);
    }
    return {};
}

// An earlier copy with the same bytes, so a file that stays damaged is not copied again at every start.
QString existingCopy(const QString& path)
{
    QByteArray content;
    if (!ReadWholeFile(path, content))
        return {};
    // Scans only consecutive taken numbers from 1 and stops at the first free one.
    for (int n = 1; n <= kMaxAsideNames && isTaken(asideName(path, n)); ++n) {
        QByteArray earlier;
        if (ReadWholeFile(asideName(path, n), earlier) && earlier == content)
            return asideName(path, n);
    }
    return {};
}

} // namespace

QString CopyDamagedFileAside(const QString& path)
{
    if (const QString earlier = existingCopy(path); !earlier.isEmpty())
        return earlier;
    const QString aside = freeAsideName(path);
    return !aside.isEmpty() && QFile::copy(path, aside) ? aside : QString();
}

QString MoveDamagedFileAside(const QString& path)
{
    const QString aside = freeAsideName(path);
    return !aside.isEmpty() && QFile::rename(path, aside) ? aside : QString();
}
