/*
 * Draws one line of caption in its font colour, aligned by the horizontal and vertical settings
 * combined.
 */
#include "controls/mlSkin/MlSkinLabel.h"

#include <QPainter>
#include <QStyle>

TMlSkinLabel::TMlSkinLabel(QWidget* parent) : QWidget(parent) {}

void TMlSkinLabel::setCaption(const QString& value)
{
    FCaption = value;
    update();
}

void TMlSkinLabel::setAlignment(TAlignment value)
{
    FAlignment = value;
    update();
}

void TMlSkinLabel::setLayout(TVerticalAlignment value)
{
    FLayout = value;
    update();
}

void TMlSkinLabel::setFontColor(TColor value)
{
    FFontColor = value;
    update();
}

void TMlSkinLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(colorFromTColor(FFontColor));
    // In a right-to-left layout, a left or right alignment without Qt::AlignAbsolute is mirrored.
    const Qt::Alignment flags = QStyle::visualAlignment(layoutDirection(), textAlignment(FAlignment, FLayout));
    painter.drawText(rect(), int(flags | Qt::TextSingleLine), FCaption);
}
