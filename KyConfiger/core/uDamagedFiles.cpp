#include "uDamagedFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMaxAsideNames = 100;

QString freeAsideName(const QString& path)
{
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const QString aside = path + ".damaged" + (n == 1 ? QString() : "-" + QString::number(n));
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return aside;
    }
    return {};
}

} // namespace

QString CopyDamagedFileAside(const QString& path)
{
    const QString aside = freeAsideName(path);
    return !aside.isEmpty() && QFile::copy(path, aside) ? aside : QString();
}

QString MoveDamagedFileAside(const QString& path)
{
    const QString aside = freeAsideName(path);
    return !aside.isEmpty() && QFile::rename(path, aside) ? aside : QString();
}
