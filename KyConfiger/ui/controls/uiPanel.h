#pragma once
// TuiPanel: a transparent panel that draws one line of caption in the chosen alignment inside its
// padding, and can widen itself to fit a new caption.

#include "controls/mlSkin/MlSkinPanel.h"

class TMlSkinLabel;

class TuiPanel : public TMlSkinPanel {
    Q_OBJECT
public:
    explicit TuiPanel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void setCaption(const QString& value);
    TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
    void setAlignmentHorizontal(TAlignment value);
    TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
    void setAlignmentVertical(TVerticalAlignment value);
    bool IsAutoSize() const { return FIsAutoSize; }
    void setIsAutoSize(bool value) { FIsAutoSize = value; }

    // The hidden label that mirrors caption, size, alignment and font.
    TMlSkinLabel* innerLabel() const { return FLabel; }

    // The text flags the caption is drawn with (alignment, one line, reading order applied).
    Qt::Alignment captionFlags() const;

protected:
    void Paint(QPainter& painter) override;
    void AlignControls() override;

private:
    TMlSkinLabel* FLabel;
    QString FCaption;
    TAlignment FAlignmentHorizontal = taLeftJustify;
    TVerticalAlignment FAlignmentVertical = taAlignTop;
    bool FIsAutoSize = false;
};
