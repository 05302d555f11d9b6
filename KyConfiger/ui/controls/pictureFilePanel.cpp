/*
 * Loads a picture file when it is set and paints it over the panel's own background, stretched to
 * the whole rect with smooth scaling; an empty path clears it.
 */
#include "controls/pictureFilePanel.h"

#include <QPainter>

TPictureFilePanel::TPictureFilePanel(QWidget* parent) : TMlSkinPanel(parent) {}

void TPictureFilePanel::setPicture(const QString& path, const QString& fullPath)
{
    FPicturePath = path;
    FPicture = path.isEmpty() ? QPixmap() : QPixmap(fullPath);
    update();
}

void TPictureFilePanel::Paint(QPainter& painter)
{
    TMlSkinPanel::Paint(painter);
    if (!FPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), FPicture);
    }
}
