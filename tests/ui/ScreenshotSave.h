#pragma once
// Writes one rendered widget of ky_screenshot to a PNG file and prints its path.

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

inline bool saveWidget(QWidget& widget, const QDir& folder, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
