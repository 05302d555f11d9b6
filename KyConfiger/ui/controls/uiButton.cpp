/*
 * Wraps an inner colour button in a transparent padded panel and drives it from outside. The
 * pointer and mouse handlers recolour its border, hot colour and text for each state. The
 * round-frame setting switches between an outline look, where the text follows the state colour,
 * and an opaque filled face, where the text keeps the colours saved in FOldFontColor and
 * FOldHotFontColor. Those colours are saved in Loaded, when the frame is turned off and when fonts
 * change, and given back when it is turned on.
 */
#include "controls/uiButton.h"

#include "debugLog.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiAutoSize.h"

TuiButton::TuiButton(QWidget* parent) : TMlSkinPanel(parent), FButton(new TMlSkinColorButton(this))
{
    // Starts in the outline look: transparent panel and face, all four border sides, and the
    // border in the normal colour.
    resize(100, 26);
    setCaptionVisible(false);
    setBorderAlpha(0);
    setAlpha(0);
    setMargins(QMargins(3, 3, 3, 3));
    setBackgroundFillType(TFillType::ftStretch);

    FButton->setObjectName(QStringLiteral("innerButton"));
    FButton->setText(FCaption);
    FButton->setNormalColor(0x969696);
    FButton->setHotColor(0x1F337A);
    FButton->setPressedColor(0x124EE3);
    FButton->setRoundSize(3);
    FButton->setRoundFrame(false);
    FButton->setAlpha(0);
    FButton->setBorderSides(TSides{});
    FButton->setBorderColor(FBNormalColor);
    FButton->show();
    AlignControls();
}

void TuiButton::AlignControls()
{
    // The inner button fills the panel minus its padding, so resizing and padding changes both
    // pass through here.
    FButton->setGeometry(rect().marginsRemoved(Padding()));
}

void TuiButton::Loaded()
{
    // The guard keeps a second Loaded from connecting the signals twice, which would run every
    // handler and OnClick twice.
    if (!FLoaded) {
        connect(FButton, &TMlSkinColorButton::MouseEnter, this, &TuiButton::onPointerEnter);
        connect(FButton, &TMlSkinColorButton::MouseLeave, this, &TuiButton::onPointerLeave);
        connect(FButton, &TMlSkinColorButton::MouseDown, this, &TuiButton::onMouseDown);
        connect(FButton, &TMlSkinColorButton::MouseUp, this, &TuiButton::onMouseUp);
        connect(FButton, &TMlSkinColorButton::Click, this, [this] { emit OnClick(this); });
        FLoaded = true;
    }
    FButton->setHotFont(FFontHot);
    FButton->setSkinFont(Font());
    // Saves the loaded font colours before the outline look overrides them, so a later round frame
    // can restore them.
    FOldFontColor = FButton->Font().Color;
    FOldHotFontColor = FButton->HotFont().Color;
    if (!FBRoundFrame) {
        setInnerFontColor(FBNormalColor);
        setInnerHotFontColor(FBHotColor);
    }
}

void TuiButton::setInnerFontColor(TColor color)
{
    SkinFont font = FButton->Font();
    font.Color = color;
    FButton->setSkinFont(font);
}

void TuiButton::setInnerHotFontColor(TColor color)
{
    SkinFont font = FButton->HotFont();
    font.Color = color;
    FButton->setHotFont(font);
}

void TuiButton::onPointerEnter()
{
    FButton->setBorderColor(FBHotColor);
    setInnerHotFontColor(FBRoundFrame ? FOldHotFontColor : FBHotColor);
    FButton->repaint();
}

void TuiButton::onPointerLeave()
{
    FButton->setBorderColor(FBNormalColor);
    setInnerFontColor(FBRoundFrame ? FOldFontColor : FBNormalColor);
    FButton->repaint();
}

void TuiButton::onMouseDown()
{
    FButton->setBorderColor(FBPressedColor);
    // While the button is held the pointer is over it, so the hot colour is swapped for the
    // pressed one; onMouseUp swaps it back.
    FButton->setHotColor(FBPressedColor);
    setInnerHotFontColor(FBRoundFrame ? FOldHotFontColor : FBPressedColor);
    FButton->repaint();
}

void TuiButton::onMouseUp()
{
    FButton->setBorderColor(FBHotColor);
    FButton->setHotColor(FBHotColor);
    setInnerHotFontColor(FBRoundFrame ? FOldHotFontColor : FBHotColor);
    FButton->repaint();
}

void TuiButton::setBNormalColor(TColor value)
{
    FBNormalColor = value;
    FButton->setNormalColor(value);
    setInnerFontColor(value);
    // At rest the border shows the normal colour, so a new one shows at once.
    if (!FButton->isHot() && !FButton->isPressed())
        FButton->setBorderColor(value);
}

void TuiButton::setBHotColor(TColor value)
{
    FBHotColor = value;
    FButton->setHotColor(value);
}

void TuiButton::setBPressedColor(TColor value)
{
    FBPressedColor = value;
    FButton->setPressedColor(value);
}

void TuiButton::setBBorderSides(const TSides& value)
{
    FBBorderSides = value;
    FButton->setBorderSides(value);
}

void TuiButton::setBGroupIndex(int value)
{
    FBGroupIndex = value;
    FButton->setGroupIndex(value);
}

bool TuiButton::Down() const
{
    return FButton->Down();
}

void TuiButton::setDown(bool value)
{
    FButton->setDown(value);
}

void TuiButton::setBRoundFrameSize(int value)
{
    FBRoundFrameSize = value;
    FButton->setRoundSize(value);
    if (value <= 0)
        FBRoundFrame = false; // the inner button keeps its frame setting
}

void TuiButton::setBRoundFrame(bool value)
{
    FBRoundFrame = value;
    if (value) {
        // A frame needs a positive corner size, so a size of 0 or less left by setBRoundFrameSize
        // becomes 3.
        if (FBRoundFrameSize <= 0)
            FBRoundFrameSize = 3;
        FButton->setRoundFrame(true);
        FButton->setRoundSize(FBRoundFrameSize);
        FButton->setAlpha(255);
        setInnerFontColor(FOldFontColor);
        setInnerHotFontColor(FOldHotFontColor);
    } else {
        FButton->setRoundFrame(false);
        FButton->setAlpha(0);
        // Saves the current text colours before switching to the outline look, so turning the
        // frame back on restores them.
        FOldFontColor = FButton->Font().Color;
        FOldHotFontColor = FButton->HotFont().Color;
    }
    FButton->repaint();
}

void TuiButton::setFontHot(const SkinFont& value)
{
    FFontHot = value;
    FButton->setHotFont(value);
    FOldHotFontColor = value.Color;
    platform::debugLog("SetFontHot");
}

void TuiButton::setCaption(const QString& value)
{
    FCaption = value;
    FButton->setText(value);
    if (FIsAutoSize)
        widenToFitCaption(*this, value);
}

void TuiButton::FontChanged()
{
    SkinFont inner = FButton->Font();
    inner.face.setFamily(font().family());
    // The normal font takes the panel's family and size; the hot font takes only the family and
    // keeps its own size.
    copyFontSize(inner.face, font());
    FButton->setSkinFont(inner);

    SkinFont hot = FButton->HotFont();
    hot.face.setFamily(font().family());
    FButton->setHotFont(hot);

    FOldFontColor = FontColor();
}
