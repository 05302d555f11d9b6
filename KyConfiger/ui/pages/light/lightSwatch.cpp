#include "pages/light/lightSwatch.h"

#include <QMouseEvent>
#include <QPainter>

TLightSwatch::TLightSwatch(QWidget* parent) : TMlSkinPanel(parent)
{
    setBorderAlpha(0);
    setCursor(Qt::PointingHandCursor);
}

void TLightSwatch::mousePressEvent(QMouseEvent*)
{
    // A double click's second press comes as mouseDoubleClickEvent; a plain press starts afresh
    // (a dialog opened by a double click may have taken its release).
    FInDoubleClick = false;
}

void TLightSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release that ends a double click is no click of its own.
    const bool endsDoubleClick = FInDoubleClick;
    FInDoubleClick = false;
    if (!endsDoubleClick && rect().contains(event->position().toPoint()))
        emit Click(this);
}

void TLightSwatch::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FInDoubleClick = true;
    emit DblClick(this);
}

TLightShape::TLightShape(QWidget* parent) : QWidget(parent) {}

void TLightShape::setPenColor(TColor value)
{
    FPenColor = value;
    update();
}

void TLightShape::setBrushColor(TColor value)
{
    FBrushColor = value;
    update();
}

void TLightShape::setFilled(bool value)
{
    FFilled = value;
    update();
}

void TLightShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colorFromTColor(FPenColor), 2));
    painter.setBrush(FFilled ? QBrush(colorFromTColor(FBrushColor)) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}
