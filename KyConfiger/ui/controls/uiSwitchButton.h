#pragma once
// TuiSwitchButton: a two-state switch showing one of two texts over one of two background
// images. A click on the text of the state shown flips it and raises OnChange; setting Checked
// from code never does. Forms set the properties first and then call Loaded().

#include "controls/mlSkin/MlSkinPanel.h"

class TMlSkinLabel;

class TuiSwitchButton : public TMlSkinPanel {
    Q_OBJECT
public:
    explicit TuiSwitchButton(QWidget* parent = nullptr);

    void Loaded();

    QString NormalText() const { return FNormalText; }
    void setNormalText(const QString& value);
    QString ActiveText() const { return FActiveText; }
    void setActiveText(const QString& value);
    TAlignment NormalTextAlignmentHorizontal() const { return FNormalTextAlignmentHorizontal; }
    void setNormalTextAlignmentHorizontal(TAlignment value);
    TAlignment ActiveTextAlignmentHorizontal() const { return FActiveTextAlignmentHorizontal; }
    void setActiveTextAlignmentHorizontal(TAlignment value);
    unsigned LabelWidth() const { return FLabelWidth; }
    void setLabelWidth(unsigned value);
    TColor NormalColor() const { return FNormalColor; }
    void setNormalColor(TColor value);
    TColor ActiveColor() const { return FActiveColor; }
    void setActiveColor(TColor value);
    QString NormalImage() const { return FNormalImage; }
    void setNormalImage(const QString& id) { FNormalImage = id; }
    QString ActiveImage() const { return FActiveImage; }
    void setActiveImage(const QString& id) { FActiveImage = id; }
    bool Checked() const { return FChecked; }
    void setChecked(bool value);

    TMlSkinLabel* normalLabel() const { return FNormalLabel; }
    TMlSkinLabel* activeLabel() const { return FActiveLabel; }

signals:
    void OnChange(TuiSwitchButton* Sender);

protected:
    void Paint(QPainter& painter) override;
    void AlignControls() override; // the resize handler
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyState();
    void Click(const QPoint& position);
    void sizeLabels();
    void placeLabels();

    TMlSkinLabel* FNormalLabel;
    TMlSkinLabel* FActiveLabel;
    QString FNormalText;
    QString FActiveText;
    TAlignment FNormalTextAlignmentHorizontal = taRightJustify;
    TAlignment FActiveTextAlignmentHorizontal = taLeftJustify;
    unsigned FLabelWidth = 0;
    TColor FNormalColor = 0;
    TColor FActiveColor = 0xFFFFFF;
    QString FNormalImage;
    QString FActiveImage;
    bool FChecked = false;
    bool FPressed = false;
};
