/*
 * Draws a colour wheel once into an image at construction and paints that image unchanged. Mouse
 * presses, moves and releases are passed on as signals carrying the point in widget coordinates.
 * PixelAt turns such a point into the colour seen there by blending the image pixel over the
 * backdrop colour, and the listener decides what a drag means.
 */
#include "pages/light/lightColorWheel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

QImage ColorWheelImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - radius;
            // Image y grows downward, so dy is flipped and the hue runs counter-clockwise from the
            // right: the pixel straight above the centre has hue 0.25.
            const double dy = radius - (y + 0.5);
            const double distance = std::hypot(dx, dy);
            // One pixel of soft rim; everything beyond it is transparent.
            const double cover = std::clamp(radius - distance, 0.0, 1.0);
            if (cover == 0.0) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            double hue = std::atan2(dy, dx) / (2 * std::numbers::pi);
            if (hue < 0)
                hue += 1;
            const QColor color = QColor::fromHsvF(float(hue), float(std::min(distance / radius, 1.0)), 1.0f);
            // Example: a pixel centre 0.3 inside the rim gets alpha lround(76.5) = 77.
            line[x] = qRgba(color.red(), color.green(), color.blue(), int(std::lround(cover * 255)));
        }
    }
    return image;
}

TLightColorWheel::TLightColorWheel(QWidget* parent) : QWidget(parent), FPicture(ColorWheelImage(kSize))
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::CrossCursor);
}

std::optional<TColor> TLightColorWheel::PixelAt(const QPoint& point) const
{
    if (!FPicture.rect().contains(point))
        return std::nullopt;
    const QRgb pixel = FPicture.pixel(point);
    const QColor back = colorFromTColor(FBackdrop);
    const int alpha = qAlpha(pixel);
    // Alpha blend with rounding: alpha 128, wheel channel 255, backdrop 0 gives (32640 + 127) /
    // 255 = 128.
    auto blend = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
    return tcolorFromColor(QColor(blend(qRed(pixel), back.red()), blend(qGreen(pixel), back.green()),
                                  blend(qBlue(pixel), back.blue())));
}

void TLightColorWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FPicture);
}

void TLightColorWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit MouseDown(event->position().toPoint());
}

void TLightColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are emitted with or without a button held; the listener tracks the press itself.
    emit MouseMove(event->position().toPoint());
}

void TLightColorWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit MouseUp(event->position().toPoint());
}
