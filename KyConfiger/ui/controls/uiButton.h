#pragma once
// TuiButton: a button that draws itself either as an outline (border and text in the state colour)
// or as a filled rounded shape, in three state colours: at rest, under the pointer and pressed.
// Forms set the properties first and then call Loaded(), as a form loader does; only then does the
// button follow the pointer and raise OnClick.

#include "controls/mlSkin/MlSkinPanel.h"

class TMlSkinColorButton;

class TuiButton : public TMlSkinPanel {
    Q_OBJECT
public:
    explicit TuiButton(QWidget* parent = nullptr);

    void Loaded();

    QString Caption() const { return FCaption; }
    void setCaption(const QString& value);
    TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
    void setAlignmentHorizontal(TAlignment value) { FAlignmentHorizontal = value; }
    TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
    void setAlignmentVertical(TVerticalAlignment value) { FAlignmentVertical = value; }
    bool IsAutoSize() const { return FIsAutoSize; }
    void setIsAutoSize(bool value) { FIsAutoSize = value; }

    bool BRoundFrame() const { return FBRoundFrame; }
    void setBRoundFrame(bool value);
    int BRoundFrameSize() const { return FBRoundFrameSize; }
    void setBRoundFrameSize(int value);
    TColor BNormalColor() const { return FBNormalColor; }
    void setBNormalColor(TColor value);
    TColor BHotColor() const { return FBHotColor; }
    void setBHotColor(TColor value);
    TColor BPressedColor() const { return FBPressedColor; }
    void setBPressedColor(TColor value);
    int BBorderAlpha() const { return FBBorderAlpha; }
    void setBBorderAlpha(int value) { FBBorderAlpha = value; }
    TSides BBorderSides() const { return FBBorderSides; }
    void setBBorderSides(const TSides& value);
    int BGroupIndex() const { return FBGroupIndex; }
    void setBGroupIndex(int value);
    bool Down() const;
    void setDown(bool value);
    SkinFont FontHot() const { return FFontHot; }
    void setFontHot(const SkinFont& value);

    // The inner button that draws the face and the caption.
    TMlSkinColorButton* innerButton() const { return FButton; }

signals:
    void OnClick(TuiButton* Sender);

protected:
    void FontChanged() override; // keeps the inner button's fonts in step with Font
    void AlignControls() override;

private:
    void onPointerEnter();
    void onPointerLeave();
    void onMouseDown();
    void onMouseUp();
    void setInnerHotFontColor(TColor color);
    void setInnerFontColor(TColor color);

    TMlSkinColorButton* FButton;
    QString FCaption;
    TAlignment FAlignmentHorizontal = taLeftJustify;
    TVerticalAlignment FAlignmentVertical = taAlignTop;
    bool FIsAutoSize = false;
    bool FBRoundFrame = false;
    int FBRoundFrameSize = 3;
    TColor FBNormalColor = 0x969696;
    TColor FBHotColor = 0x1F337A;
    TColor FBPressedColor = 0x124EE3;
    int FBBorderAlpha = 255;
    TSides FBBorderSides;
    int FBGroupIndex = 0;
    SkinFont FFontHot;
    TColor FOldFontColor = 0;
    TColor FOldHotFontColor = 0;
    bool FLoaded = false;
};

