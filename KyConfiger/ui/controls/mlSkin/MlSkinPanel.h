#pragma once
// The skin pack's panel: the base of the own controls. It fills itself with Color at Alpha
// (0 = fully transparent), draws a background image of the skin image module, and keeps the
// Padding, Margins, font colour and Tag that forms and handlers use.

#include "controls/mlSkin/MlSkinTypes.h"

#include <QMargins>
#include <QWidget>

class QPainter;

class TMlSkinPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMlSkinPanel(QWidget* parent = nullptr);

    int Alpha() const { return FAlpha; }
    void setAlpha(int value);
    int BorderAlpha() const { return FBorderAlpha; }
    void setBorderAlpha(int value);
    TColor Color() const { return FColor; }
    void setColor(TColor value);

    QString BackgroundImage() const { return FBackgroundImage; }
    void setBackgroundImage(const QString& id);
    TFillType BackgroundFillType() const { return FBackgroundFillType; }
    void setBackgroundFillType(TFillType value);

    QMargins Padding() const { return FPadding; }
    void setPadding(const QMargins& value);
    // Kept for the forms' layout; the panel itself does not use them.
    QMargins Margins() const { return FMargins; }
    void setMargins(const QMargins& value) { FMargins = value; }

    bool CaptionVisible() const { return FCaptionVisible; }
    void setCaptionVisible(bool value);

    // Font with its colour (the widget's font plus FontColor).
    SkinFont Font() const { return {font(), FFontColor}; }
    void setSkinFont(const SkinFont& value);
    TColor FontColor() const { return FFontColor; }
    void setFontColor(TColor value);

    int Tag() const { return FTag; }
    void setTag(int value) { FTag = value; }

protected:
    // Paints the panel: fill, background image and border. Subclasses paint over it.
    virtual void Paint(QPainter& painter);
    // Places the children after a resize or a change of Padding.
    virtual void AlignControls() {}
    // Called when the font or its colour changed.
    virtual void FontChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int FAlpha = 255;
    int FBorderAlpha = 255;
    TColor FColor = 0x323232;
    QString FBackgroundImage;
    TFillType FBackgroundFillType = TFillType::ftNone;
    QMargins FPadding;
    QMargins FMargins;
    bool FCaptionVisible = true;
    TColor FFontColor = 0;
    int FTag = 0;
};
