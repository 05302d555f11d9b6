#pragma once
// The skin pack's progress bar: a base picture across the whole bar and the current picture over
// the part done, or plain Color when the current picture is missing.

#include "controls/uiColor.h"

#include <QWidget>

class TMlSkinProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TMlSkinProgressBar(QWidget* parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void setRange(int min, int max);
    int Position() const { return FPosition; }
    void setPosition(int value);
    void setColor(TColor value) { FColor = value; }
    void setPictures(const QString& current, const QString& base);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    TColor FColor = 0;
    QString FCurrentPicture;
    QString FBasePicture;
};
