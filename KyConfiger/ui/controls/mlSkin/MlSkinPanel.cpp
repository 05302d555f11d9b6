/*
 * Paints the panel in three layers (fill, background image, border) through the virtual Paint that
 * subclasses extend. It calls the hook AlignControls after a resize or a change of padding, and
 * FontChanged after a change of font or font colour.
 */
#include "controls/mlSkin/MlSkinPanel.h"

#include "controls/mlSkin/MlSkinImages.h"

#include <QEvent>
#include <QPainter>

TMlSkinPanel::TMlSkinPanel(QWidget* parent) : QWidget(parent) {}

void TMlSkinPanel::setAlpha(int value)
{
    FAlpha = value;
    update();
}

void TMlSkinPanel::setBorderAlpha(int value)
{
    FBorderAlpha = value;
    update();
}

void TMlSkinPanel::setColor(TColor value)
{
    FColor = value;
    update();
}

void TMlSkinPanel::setBackgroundImage(const QString& id)
{
    // Setting the same id again is skipped, sparing a repaint.
    if (id == FBackgroundImage)
        return;
    FBackgroundImage = id;
    update();
}

void TMlSkinPanel::setBackgroundFillType(TFillType value)
{
    FBackgroundFillType = value;
    update();
}

void TMlSkinPanel::setPadding(const QMargins& value)
{
    FPadding = value;
    AlignControls();
    update();
}

void TMlSkinPanel::setCaptionVisible(bool value)
{
    FCaptionVisible = value;
    update();
}

void TMlSkinPanel::setSkinFont(const SkinFont& value)
{
    // Compared before setFont because an equal face sends no font change event; FontChanged then
    // runs here, and for a new face it runs from changeEvent, so once either way.
    const bool sameFace = value.face == font();
    FFontColor = value.Color;
    setFont(value.face);
    if (sameFace) // else the font change event reports it
        FontChanged();
    update();
}

void TMlSkinPanel::setFontColor(TColor value)
{
    FFontColor = value;
    FontChanged();
    update();
}

void TMlSkinPanel::Paint(QPainter& painter)
{
    if (FAlpha > 0) {
        QColor fill = colorFromTColor(FColor);
        fill.setAlpha(qBound(0, FAlpha, 255));
        painter.fillRect(rect(), fill);
    }
    const QImage background = TMlSkinImages::instance().image(FBackgroundImage);
    if (!background.isNull()) {
        // ftStretch scales the image to the whole panel; any other fill type draws it once at its
        // own size from the top-left corner.
        if (FBackgroundFillType == TFillType::ftStretch)
            painter.drawImage(rect(), background);
        else
            painter.drawImage(QPoint(0, 0), background);
    }
    // The border needs both alphas: a panel with Alpha 0 has no border, even with BorderAlpha 255.
    if (FBorderAlpha > 0 && FAlpha > 0) {
        QColor border = colorFromTColor(clTextGrey);
        border.setAlpha(qBound(0, FBorderAlpha, 255));
        painter.setPen(border);
        // One pixel smaller so the outline stays inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TMlSkinPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Paint(painter);
}

void TMlSkinPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Runs after the base handler, so subclasses place their children against the new size.
    AlignControls();
}

void TMlSkinPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FontChanged();
}
