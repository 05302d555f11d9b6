/*
 * Maps the bar's position linearly onto the thumb's centre, which moves across the widget width
 * minus one thumb so that the thumb never overhangs the ends. setRange and setPosition clamp the
 * position and repaint without raising anything. Presses and drags go through MoveTo, which turns
 * x into a position with PositionAt and raises Changed only when that position differs. Painting
 * takes the fill length from ThumbCentre, so the fill ends under the thumb.
 */
#include "pages/light/lightSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTrackHeight = 4;
} // namespace

TLightSlider::TLightSlider(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kThumbSize);
}

void TLightSlider::setRange(int min, int max)
{
    FMin = min;
    // A max below min collapses the range to the single value min.
    FMax = std::max(min, max);
    FPosition = std::clamp(FPosition, FMin, FMax);
    update();
}

void TLightSlider::setPosition(int value)
{
    FPosition = std::clamp(value, FMin, FMax);
    update();
}

void TLightSlider::setTrackColor(TColor value)
{
    FTrackColor = value;
    update();
}

void TLightSlider::setFillColor(TColor value)
{
    FFillColor = value;
    update();
}

int TLightSlider::ThumbCentre() const
{
    const int span = width() - kThumbSize;
    if (FMax == FMin || span <= 0)
        return kThumbSize / 2;
    // For example, width 346 gives a span of 330; in the range 1..255, position 128 gives a centre
    // of 8 + round(127 × 330 / 254) = 8 + 165 = 173.
    return kThumbSize / 2 + int(std::lround(double(FPosition - FMin) * span / (FMax - FMin)));
}

int TLightSlider::PositionAt(int x) const
{
    const int span = width() - kThumbSize;
    if (span <= 0)
        return FMin;
    // The inverse of ThumbCentre: x = 173 gives (173 - 8) / 330 = 0.5, which maps to 1 + round(0.5
    // × 254) = 128. Pointer positions past either end clamp to min or max.
    const double share = std::clamp(double(x - kThumbSize / 2) / span, 0.0, 1.0);
    return FMin + int(std::lround(share * (FMax - FMin)));
}

void TLightSlider::MoveTo(int x)
{
    const int position = PositionAt(x);
    // A drag that stays on the same position raises nothing.
    if (position == FPosition)
        return;
    FPosition = position;
    update();
    emit Changed(this);
}

void TLightSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int top = (height() - kTrackHeight) / 2;
    const int centre = ThumbCentre();
    painter.setBrush(colorFromTColor(FTrackColor));
    painter.drawRoundedRect(QRectF(kThumbSize / 2, top, width() - kThumbSize, kTrackHeight), 2, 2);
    painter.setBrush(colorFromTColor(FFillColor));
    painter.drawRoundedRect(QRectF(kThumbSize / 2, top, centre - kThumbSize / 2, kTrackHeight), 2, 2);
    painter.setBrush(colorFromTColor(clWhite));
    painter.drawEllipse(QPointF(centre, height() / 2.0), kThumbSize / 2.0 - 1, kThumbSize / 2.0 - 1);
}

void TLightSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Dragging starts only on a left press; without it, mouse moves are ignored.
    FDragging = true;
    MoveTo(event->position().toPoint().x());
}

void TLightSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragging)
        MoveTo(event->position().toPoint().x());
}

void TLightSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FDragging = false;
}
