/*
 * Draws a bar from skin images: the setters keep Min no greater than Max and the position inside
 * the range, then ask for a repaint, and paintEvent lays the current picture over the base
 * picture.
 */
#include "controls/mlSkin/MlSkinProgressBar.h"

#include "controls/mlSkin/MlSkinImages.h"

#include <QPainter>

TMlSkinProgressBar::TMlSkinProgressBar(QWidget* parent) : QWidget(parent) {}

void TMlSkinProgressBar::setRange(int min, int max)
{
    FMin = min;
    FMax = qMax(min, max);
    update();
}

void TMlSkinProgressBar::setPosition(int value)
{
    FPosition = qBound(FMin, value, FMax);
    update();
}

void TMlSkinProgressBar::setPictures(const QString& current, const QString& base)
{
    FCurrentPicture = current;
    FBasePicture = base;
    update();
}

void TMlSkinProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage base = TMlSkinImages::instance().image(FBasePicture);
    if (!base.isNull())
        painter.drawImage(rect(), base);
    if (FMax == FMin)
        return;
    QRect done = rect();
    // The product is taken in 64 bits; a 200-pixel bar over 0..100 at position 25 fills 50 pixels.
    done.setWidth(int(qint64(width()) * (FPosition - FMin) / (FMax - FMin)));
    const QImage current = TMlSkinImages::instance().image(FCurrentPicture);
    if (!current.isNull())
        painter.drawImage(done, current);
    else
        painter.fillRect(done, colorFromTColor(FColor));
}
