/*
 * A caption panel that paints its own text. Paint draws the panel and then the caption. A hidden,
 * disabled inner label is kept in step with the caption, alignment, size and font for code that
 * reads it through innerLabel.
 */
#include "controls/uiPanel.h"

#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/uiAutoSize.h"

#include <QPainter>
#include <QStyle>

TuiPanel::TuiPanel(QWidget* parent) : TMlSkinPanel(parent), FLabel(new TMlSkinLabel(this))
{
    resize(100, 26);
    setBorderAlpha(0);
    setAlpha(0);
    // The caption starts 3 pixels in from the left edge; the other sides have no padding.
    setPadding(QMargins(3, 0, 0, 0));
    FLabel->setObjectName(QStringLiteral("innerLabel"));
    FLabel->setGeometry(rect());
    FLabel->setAlignment(taCenter);
    FLabel->setLayout(taVerticalCenter);
    FLabel->setEnabled(false);
    FLabel->setCaption(FCaption);
    FLabel->hide();
    setBackgroundFillType(TFillType::ftStretch);
    setCaptionVisible(true);
}

void TuiPanel::AlignControls()
{
    FLabel->setCaption(FCaption);
    FLabel->setGeometry(rect());
    FLabel->setAlignment(FAlignmentHorizontal);
    FLabel->setLayout(FAlignmentVertical);
    FLabel->setFont(font());
    FLabel->setFontColor(FontColor());
}

void TuiPanel::setCaption(const QString& value)
{
    FCaption = value;
    FLabel->setCaption(value);
    if (FIsAutoSize)
        widenToFitCaption(*this, value);
    update();
}

void TuiPanel::setAlignmentHorizontal(TAlignment value)
{
    FAlignmentHorizontal = value;
    FLabel->setAlignment(value);
    update();
}

void TuiPanel::setAlignmentVertical(TVerticalAlignment value)
{
    FAlignmentVertical = value;
    FLabel->setLayout(value);
    update();
}

Qt::Alignment TuiPanel::captionFlags() const
{
    // In a right-to-left layout visualAlignment turns a left or right justification into its
    // mirror.
    return QStyle::visualAlignment(layoutDirection(), textAlignment(FAlignmentHorizontal, FAlignmentVertical));
}

void TuiPanel::Paint(QPainter& painter)
{
    TMlSkinPanel::Paint(painter);
    if (!CaptionVisible())
        return;
    painter.setFont(font());
    painter.setPen(colorFromTColor(FontColor()));
    // Drawn inside the padding as one line, with line breaks treated as spaces.
    painter.drawText(rect().marginsRemoved(Padding()), int(captionFlags() | Qt::TextSingleLine), FCaption);
}
