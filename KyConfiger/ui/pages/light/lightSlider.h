#pragma once
// TLightSlider: the lighting editor's bars (brightness and speed): a thin track filled up to the
// position, with a round thumb that the user drags or clicks to. Only the user's moves raise
// Changed; a position set from code never does.

#include "controls/uiColor.h"

#include <QWidget>

class TLightSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbSize = 16;

    explicit TLightSlider(QWidget* parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void setRange(int min, int max);
    int Position() const { return FPosition; }
    // Clamped to the range; raises nothing.
    void setPosition(int value);

    void setTrackColor(TColor value);
    void setFillColor(TColor value);

signals:
    void Changed(TLightSlider* Sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The position under the pointer's x; the track runs between the thumb's two extreme centres.
    int PositionAt(int x) const;
    int ThumbCentre() const;
    void MoveTo(int x);

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FDragging = false;
    TColor FTrackColor = 0x191919;
    TColor FFillColor = clAccent;
};
