#pragma once
// The lighting editor's colour wheel (ImageColorPanel): a square picture of a colour wheel (hue
// round the circle, saturation from the centre out, full value) with transparent corners. A pick
// reads what the screen shows at a point of the picture: the wheel's pixel over the backdrop, so a
// corner gives the backdrop's colour.

#include "controls/uiColor.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The wheel picture, `size` pixels square.
QImage ColorWheelImage(int size);

class TLightColorWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 200;

    explicit TLightColorWheel(QWidget* parent = nullptr);

    // The colour the picture lies on (its parent panel's).
    void setBackdrop(TColor value) { FBackdrop = value; }
    TColor Backdrop() const { return FBackdrop; }

    // The colour shown at a point of the picture; nothing outside it.
    std::optional<TColor> PixelAt(const QPoint& point) const;

signals:
    void MouseDown(const QPoint& point);
    void MouseMove(const QPoint& point);
    void MouseUp(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage FPicture;
    TColor FBackdrop = 0;
};
