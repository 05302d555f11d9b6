#pragma once
// TLightSwatch: one colour swatch of the lighting editor (a preset or a saved colour): a small
// panel in its colour that reports clicks and double clicks. Its Tag is its index in its row.

#include "controls/mlSkin/MlSkinPanel.h"

class TLightSwatch : public TMlSkinPanel {
    Q_OBJECT
public:
    explicit TLightSwatch(QWidget* parent = nullptr);

signals:
    void Click(TLightSwatch* Sender);
    void DblClick(TLightSwatch* Sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool FInDoubleClick = false;
};

// TLightShape: the surface preview's frame: a rounded rectangle outlined with its pen colour and,
// while it has a fill, filled with its brush colour; the keyboard picture lies over it.
class TLightShape : public QWidget {
    Q_OBJECT
public:
    explicit TLightShape(QWidget* parent = nullptr);

    TColor PenColor() const { return FPenColor; }
    void setPenColor(TColor value);
    TColor BrushColor() const { return FBrushColor; }
    void setBrushColor(TColor value);
    bool Filled() const { return FFilled; }
    void setFilled(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FPenColor = 0;
    TColor FBrushColor = 0;
    bool FFilled = true;
};
