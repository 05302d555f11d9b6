/*
 * Paints a state-coloured button and tracks the pointer: enter and leave set FHot, a left press
 * sets FPressed, and a left release inside the button clicks it. Each setter only stores and
 * repaints. A button with a non-zero group index goes down on click, and setDown(true) lifts every
 * other down button of that index under the same top-level window, so at most one stays down.
 */
#include "controls/mlSkin/MlSkinColorButton.h"

#include "controls/mlSkin/MlSkinImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TMlSkinColorButton::TMlSkinColorButton(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

void TMlSkinColorButton::setText(const QString& value)
{
    FText = value;
    update();
}

void TMlSkinColorButton::setPicture(const QString& id)
{
    FPicture = id;
    update();
}

void TMlSkinColorButton::setSkinFont(const SkinFont& value)
{
    FFont = value;
    update();
}

void TMlSkinColorButton::setHotFont(const SkinFont& value)
{
    FHotFont = value;
    update();
}

void TMlSkinColorButton::setNormalColor(TColor value)
{
    FNormalColor = value;
    update();
}

void TMlSkinColorButton::setHotColor(TColor value)
{
    FHotColor = value;
    update();
}

void TMlSkinColorButton::setPressedColor(TColor value)
{
    FPressedColor = value;
    update();
}

void TMlSkinColorButton::setBorderColor(TColor value)
{
    FBorderColor = value;
    update();
}

void TMlSkinColorButton::setBorderSides(const TSides& value)
{
    FBorderSides = value;
    update();
}

void TMlSkinColorButton::setRoundSize(int value)
{
    FRoundSize = value;
    update();
}

void TMlSkinColorButton::setRoundFrame(bool value)
{
    FRoundFrame = value;
    update();
}

void TMlSkinColorButton::setAlpha(int value)
{
    FAlpha = value;
    update();
}

void TMlSkinColorButton::setDown(bool value)
{
    FDown = value;
    // Only going down releases the group; setDown(false) leaves the other buttons as they are.
    if (FDown)
        releaseGroup();
    update();
}

void TMlSkinColorButton::releaseGroup()
{
    if (FGroupIndex == 0)
        return;
    // The search covers all descendants of window(), so buttons in different containers of one
    // window share a group. The others are changed directly rather than through setDown, so no
    // chain of releases starts.
    for (auto* other : window()->findChildren<TMlSkinColorButton*>()) {
        if (other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            other->FDown = false;
            other->update();
        }
    }
}

TColor TMlSkinColorButton::currentFaceColor() const
{
    // Pressed or down wins over hot: a down button under the pointer still shows PressedColor.
    if (FPressed || FDown)
        return FPressedColor;
    return FHot ? FHotColor : FNormalColor;
}

SkinFont TMlSkinColorButton::currentTextFont() const
{
    return (FHot || FPressed || FDown) ? FHotFont : FFont;
}

void TMlSkinColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, keeping it sharp
    // and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    if (FRoundFrame)
        shape.addRoundedRect(frame, FRoundSize, FRoundSize);
    else
        shape.addRect(frame);

    // Alpha 0 draws no face; values above 255 are clamped, so 300 paints fully opaque.
    if (FAlpha > 0) {
        QColor face = colorFromTColor(currentFaceColor());
        face.setAlpha(qBound(0, FAlpha, 255));
        painter.fillPath(shape, face);
    }

    painter.setPen(QPen(colorFromTColor(FBorderColor), 1));
    // A rounded frame always draws its whole outline; BorderSides apply only to the square frame.
    if (FRoundFrame) {
        painter.drawPath(shape);
    } else {
        if (FBorderSides.left)
            painter.drawLine(frame.topLeft(), frame.bottomLeft());
        if (FBorderSides.top)
            painter.drawLine(frame.topLeft(), frame.topRight());
        if (FBorderSides.right)
            painter.drawLine(frame.topRight(), frame.bottomRight());
        if (FBorderSides.bottom)
            painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    }

    // An empty or unknown picture id gives a null image, and nothing is drawn.
    const QImage picture = TMlSkinImages::instance().image(FPicture);
    if (!picture.isNull()) {
        QRect place(QPoint(0, 0), picture.size());
        place.moveCenter(rect().center());
        painter.drawImage(place, picture);
    }

    const SkinFont text = currentTextFont();
    painter.setFont(text.face);
    painter.setPen(colorFromTColor(text.Color));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
}

void TMlSkinColorButton::enterEvent(QEnterEvent* event)
{
    FHot = true;
    QWidget::enterEvent(event);
    emit MouseEnter();
    update();
}

void TMlSkinColorButton::leaveEvent(QEvent* event)
{
    FHot = false;
    QWidget::leaveEvent(event);
    emit MouseLeave();
    update();
}

void TMlSkinColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    emit MouseDown();
    update();
}

void TMlSkinColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no left press on this button before it, such as one that began elsewhere, is
    // ignored.
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    emit MouseUp();
    update();
    // A release outside the button still emits MouseUp but no Click. Down is set before Click, so
    // Click handlers already see the new Down.
    if (rect().contains(event->position().toPoint())) {
        if (FGroupIndex != 0)
            setDown(true);
        emit Click();
    }
}
