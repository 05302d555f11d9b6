#include "gl.h"

#include "dataFolder.h"

#include <QFile>

QString getDataFolder()
{
    return QFile::decodeName(QByteArray::fromStdString(platform::dataFolder()));
}
