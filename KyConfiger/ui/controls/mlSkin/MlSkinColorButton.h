#pragma once
// The skin pack's colour button: a face in one of three state colours (normal, hot under the
// pointer, pressed) drawn at Alpha (0 = no face, only border and text), a border on chosen sides,
// optionally a rounded frame, and its text in Font at rest or in HotFont under the pointer. It
// reports pointer enter and leave, mouse down and up, and clicks, and keeps a down state; buttons
// of one non-zero group index in one window stay down one at a time.

#include "controls/mlSkin/MlSkinTypes.h"

#include <QWidget>

class TMlSkinColorButton : public QWidget {
    Q_OBJECT
public:
    explicit TMlSkinColorButton(QWidget* parent = nullptr);

    QString Text() const { return FText; }
    void setText(const QString& value);

    SkinFont Font() const { return FFont; }
    void setSkinFont(const SkinFont& value);
    SkinFont HotFont() const { return FHotFont; }
    void setHotFont(const SkinFont& value);

    TColor NormalColor() const { return FNormalColor; }
    void setNormalColor(TColor value);
    TColor HotColor() const { return FHotColor; }
    void setHotColor(TColor value);
    TColor PressedColor() const { return FPressedColor; }
    void setPressedColor(TColor value);
    TColor BorderColor() const { return FBorderColor; }
    void setBorderColor(TColor value);
    TSides BorderSides() const { return FBorderSides; }
    void setBorderSides(const TSides& value);

    int RoundSize() const { return FRoundSize; }
    void setRoundSize(int value);
    bool RoundFrame() const { return FRoundFrame; }
    void setRoundFrame(bool value);
    int Alpha() const { return FAlpha; }
    void setAlpha(int value);

    // A skin image drawn centred over the face, under the text.
    QString Picture() const { return FPicture; }
    void setPicture(const QString& id);

    int GroupIndex() const { return FGroupIndex; }
    void setGroupIndex(int value) { FGroupIndex = value; }
    bool Down() const { return FDown; }
    void setDown(bool value);

    bool isHot() const { return FHot; }
    bool isPressed() const { return FPressed; }

    // The colours the button paints with in its present state.
    TColor currentFaceColor() const;
    SkinFont currentTextFont() const;

signals:
    void MouseEnter();
    void MouseLeave();
    void MouseDown();
    void MouseUp();
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void releaseGroup();

    QString FText;
    QString FPicture;
    SkinFont FFont;
    SkinFont FHotFont;
    TColor FNormalColor = 0x969696;
    TColor FHotColor = 0x1F337A;
    TColor FPressedColor = 0x124EE3;
    TColor FBorderColor = 0x969696;
    TSides FBorderSides;
    int FRoundSize = 3;
    bool FRoundFrame = false;
    int FAlpha = 255;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FHot = false;
    bool FPressed = false;
};
