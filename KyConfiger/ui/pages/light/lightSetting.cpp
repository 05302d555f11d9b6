// TFrameLightSetting: loading a zone, the edit handlers, and the one place that stores and sends.
#include "pages/light/lightSetting.h"

#include "controls/mlSkin/MlSkinImages.h"
#include "controls/uSkinLib.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "controls/uiSwitchButton.h"
#include "debugLog.h"
#include "pages/light/lightColorWheel.h"
#include "pages/light/lightEffects.h"
#include "pages/light/lightSlider.h"
#include "pages/light/lightSwatch.h"
#include "uGlobalKits.h"
#include "uProfile.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// What an effect chosen from the list or the switch turned on starts with, when the block had none.
constexpr int kFullBrightness = 255;
constexpr int kEffectSpeed = 200;
constexpr int kSwitchOnSpeed = 128;

// The colour's double-hexcone lightness, (max + min) / 2 of its channels, is the brightness within
// the rounding of those two channels.
bool liesAtBrightness(TColor color, int brightness)
{
    const TRGBParts c = ColorToRGBParts(color);
    const int sum = std::max({c.R, c.G, c.B}) + std::min({c.R, c.G, c.B});
    return std::abs(sum - 2 * brightness) <= 1;
}

} // namespace

// ---- the settings page's calls ----

void TFrameLightSetting::INIT(int LightModeType)
{
    // A colour change still in its quiet time belongs to the zone shown so far: it is stored and
    // sent before that zone goes. A pending undo snapshot of that zone is dropped.
    if (TimerChangeColor->isActive())
        TimerChangeColorTimer();
    StopTimers();
    FISMouseDown = false;

    FLightModeType = LightModeType;
    FLIGHTFUNC_INDEX = LightModeType;
    FKIT = FKitProvider();
    TProfileClass* store = FKIT ? FKIT->ProfileClass() : nullptr;
    FCurrentLightMode = store ? store->GetCurrentLightMode(FLightModeType) : TLIGHTMODE{};
    FillEffectList();
    ShowZone();
    if (FCOLORINITEDFLAG != kColorsInited) {
        INITPRESETCOLORS();
        INITSAVECOLORS();
        FCOLORINITEDFLAG = kColorsInited;
    }
    ShowBlock();
    UpdateColorPreview();
    if (!FOPStack)
        FOPStack = std::make_unique<std::vector<TLIGHTMODE>>();
    else
        FOPStack->clear();
    BtnUndo->setEnabled(false);
}

void TFrameLightSetting::UNINIT()
{
    // The main window releases the keyboard link before its pages: nothing may be sent from here on.
    StopTimers();
    FOPStack.reset();
}

void TFrameLightSetting::SetLightIndex(int Index)
{
    FKIT = FKitProvider();
    FLIGHTFUNC_INDEX = Index;
    FLightModeType = Index;
    const bool surface = Index == 0;
    ImageSURFACE->setVisible(surface);
    ImageBACKFACE->setVisible(!surface);
    KEYBOARDBACKLIGHT->setFilled(surface);
    RDSPEED->setVisible(surface);
    TBSPEED->setVisible(surface);
    BACKFACEBKLIGHT->setVisible(FLightModeType != 0);
    KEYBOARDBACKLIGHT->setVisible(FLightModeType == 0);
}

void TFrameLightSetting::SetReturnCallBackEvent(std::function<void(QObject* Sender)> handler)
{
    FOnReturn = std::move(handler);
}

// ---- showing a block ----

void TFrameLightSetting::FillEffectList()
{
    LIGHTMODEList->clear();
    LIGHTMODEList->addItems(LightEffectNames(FLIGHTFUNC_INDEX == 0 ? kSurfaceLight : kBackfaceLight));
}

void TFrameLightSetting::ShowZone()
{
    const bool surface = FLIGHTFUNC_INDEX == 0;
    KEYBOARDBACKLIGHT->setVisible(surface);
    PANTXTSurfaceLight->setVisible(surface);
    BACKFACEBKLIGHT->setVisible(!surface);
    PANTXTBackfaceLight->setVisible(!surface);
}

// Puts the block's switch state, effect, speed, colour and brightness on the controls; none of them
// raises its change handler.
void TFrameLightSetting::ShowBlock()
{
    const TLIGHTMODE& block = FCurrentLightMode;
    LIGHTMODESWITCH->setChecked(block.LightUp == 1);
    LIGHTMODEList->setCurrentIndex(block.mode >= 0 && block.mode < LIGHTMODEList->count() ? block.mode : -1);
    if (block.speed >= 0 && block.speed <= TBSPEED->Max())
        TBSPEED->setPosition(block.speed);
    TakeBaseFromBlock(block);
    ShowPickedColor(true);
    FPICKEDCOLOR_HSV = RGBToHSV(FPICKEDCOLOR);
    // The bar shows the stored brightness (within its range), and that is what the next write sends.
    TBBRIGHT->setPosition(block.brightness);
    TakeBrightnessFromBar();
}

void TFrameLightSetting::SetPickedColor(TColor color)
{
    FPICKEDCOLOR = color;
    const TCOLOR_HSV base = RGBToHSV(color);
    FBASE_H = base.H;
    FBASE_S = base.S;
}

// A brightness move sets the colour's lightness to the bar and keeps the base's hue and saturation,
// so the block's H and S (the stored colour's double-hexcone hue and saturation) are the base's to a
// byte, while the channels no longer tell the base: 240,0,1 at brightness 200 is stored as
// 255,145,145, whose hexcone saturation is 0.43 instead of 1. So a colour that lies at the block's
// brightness takes its base from H and S; any other colour was stored as it was taken (wheel,
// preset, saved colour) and is its own base.
void TFrameLightSetting::TakeBaseFromBlock(const TLIGHTMODE& block)
{
    SetPickedColor(RGBPartsToColor(block.R, block.G, block.B));
    if (!liesAtBrightness(FPICKEDCOLOR, block.brightness))
        return;
    FBASE_H = float(block.H & 0xFF) / 255.0f;
    FBASE_S = float(block.S & 0xFF) / 255.0f;
}

void TFrameLightSetting::ShowPickedColor(bool swatchToo)
{
    edtColor->setText(ColorToHexRGB(FPICKEDCOLOR));
    if (swatchToo)
        ColorButton->setColor(FPICKEDCOLOR);
    KEYBOARDBACKLIGHT->setPenColor(FPICKEDCOLOR);
    KEYBOARDBACKLIGHT->setBrushColor(FPICKEDCOLOR);
}

void TFrameLightSetting::TakeBrightnessFromBar()
{
    FPICKEDCOLOR_HSV.V = float(TBBRIGHT->Position()) / 255.0f;
    FPICKEDCOLOR_HSV.L = FPICKEDCOLOR_HSV.V;
}

// The switch or the effect list lit a block that had no brightness: the bar goes to full, and the
// value it shows is the one sent.
void TFrameLightSetting::RaiseBrightnessBar()
{
    FCurrentLightMode.brightness = kFullBrightness;
    TBBRIGHT->setPosition(kFullBrightness);
    TakeBrightnessFromBar();
}

void TFrameLightSetting::UpdateColorPreview()
{
    KEYBOARDBACKLIGHT->setPenColor(FPICKEDCOLOR);
    KEYBOARDBACKLIGHT->setBrushColor(FPICKEDCOLOR);
    if (FLIGHTFUNC_INDEX != 1)
        return;
    TMlSkinImages& images = TMlSkinImages::instance();
    const QString strip = QString::fromLatin1(kBackfaceStripPicture);
    if (const std::optional<QImage> grey = images.greyscale(strip)) {
        images.setTinted(strip, tintImage(*grey, FPICKEDCOLOR));
        ImageBACKFACE->setBackgroundImage(strip);
        ImageBACKFACE->update();
    }
}

// ---- storing and sending ----

void TFrameLightSetting::ApplyCurrentLightMode()
{
    const TCOLOR_HSL hsl = RGBToHSL(FPICKEDCOLOR);
    FPICKEDCOLOR_HSV.H = hsl.H;
    FPICKEDCOLOR_HSV.S = hsl.S;
    FPICKEDCOLOR_HSV.L = FPICKEDCOLOR_HSV.V;
    const TRGBParts parts = ColorToRGBParts(FPICKEDCOLOR);
    TLIGHTMODE& block = FCurrentLightMode;
    block.R = parts.R;
    block.G = parts.G;
    block.B = parts.B;
    block.H = FractionToByte(FPICKEDCOLOR_HSV.H);
    block.S = FractionToByte(FPICKEDCOLOR_HSV.S);
    block.V = FractionToByte(FPICKEDCOLOR_HSV.V);
    block.L = block.V;
    block.brightness = block.V;

    if (TProfileClass* store = FKIT ? FKIT->ProfileClass() : nullptr) {
        if (!store->SetCurrentLightMode(FLightModeType, block))
            platform::debugLog("SetCurrentLightMode(%d): the profile was not saved", FLightModeType);
    }
    FLink->ClearLightSyncEventWaiting();
    FLink->SetLight(FLightModeType, block);
}

void TFrameLightSetting::ApplyAfterQuietTime()
{
    TimerChangeColor->stop();
    TimerChangeColor->start();
}

void TFrameLightSetting::SnapshotAfterQuietTime()
{
    TimerToPushUndoStack->stop();
    TimerToPushUndoStack->start();
}

void TFrameLightSetting::StopTimers()
{
    TimerChangeColor->stop();
    TimerToPushUndoStack->stop();
}

void TFrameLightSetting::PushUndo()
{
    if (!FOPStack)
        FOPStack = std::make_unique<std::vector<TLIGHTMODE>>();
    FOPStack->push_back(FCurrentLightMode);
    BtnUndo->setEnabled(true);
}

void TFrameLightSetting::TimerChangeColorTimer()
{
    TimerChangeColor->stop();
    ApplyCurrentLightMode();
}

void TFrameLightSetting::TimerToPushUndoStackTimer()
{
    PushUndo();
    TimerToPushUndoStack->stop();
}

// ---- effect, switch and bars ----

void TFrameLightSetting::LIGHTMODEListChange()
{
    const int index = LIGHTMODEList->currentIndex();
    if (index < 0)
        return;
    FCurrentLightMode.mode = index;
    if (index != 0) {
        LIGHTMODESWITCH->setChecked(true);
        FCurrentLightMode.LightUp = 1;
        if (FCurrentLightMode.brightness <= 1)
            RaiseBrightnessBar();
        if (FCurrentLightMode.speed <= 1) {
            FCurrentLightMode.speed = kEffectSpeed;
            TBSPEED->setPosition(kEffectSpeed);
        }
    }
    ApplyCurrentLightMode();
    SnapshotAfterQuietTime();
}

void TFrameLightSetting::LIGHTMODESWITCHChange()
{
    const bool on = LIGHTMODESWITCH->Checked();
    FCurrentLightMode.LightUp = on ? 1 : 0;
    if (on) {
        if (FCurrentLightMode.speed <= 1) {
            FCurrentLightMode.speed = kSwitchOnSpeed;
            TBSPEED->setPosition(kSwitchOnSpeed);
        }
        if (FCurrentLightMode.brightness <= 1)
            RaiseBrightnessBar();
    }
    ApplyCurrentLightMode();
}

void TFrameLightSetting::TBSPEEDChanged()
{
    FCurrentLightMode.speed = TBSPEED->Position();
    ApplyCurrentLightMode();
    SnapshotAfterQuietTime();
}

void TFrameLightSetting::TBBRIGHTChanged()
{
    FPICKEDCOLOR_HSV.L = float(TBBRIGHT->Position()) / 255.0f;
    ApplyBrightnessToColor();
    SnapshotAfterQuietTime();
}

// Lightens or darkens the base colour to the bar's lightness. The base colour's hexcone hue and
// saturation go into the double-hexcone conversion, so full brightness gives white and the middle
// of the bar about the pure hue; the base colour itself stays, so the hue survives white.
void TFrameLightSetting::ApplyBrightnessToColor()
{
    FPICKEDCOLOR_HSV.V = FPICKEDCOLOR_HSV.L;
    FPICKEDCOLOR = HSLToRGB(FBASE_H, FBASE_S, FPICKEDCOLOR_HSV.L);
    const TRGBParts parts = ColorToRGBParts(FPICKEDCOLOR);
    const TCOLOR_HSL hsl = RGBToHSL(FPICKEDCOLOR);
    FCurrentLightMode.R = parts.R;
    FCurrentLightMode.G = parts.G;
    FCurrentLightMode.B = parts.B;
    FCurrentLightMode.H = FractionToByte(hsl.H);
    FCurrentLightMode.S = FractionToByte(hsl.S);
    ShowPickedColor(false);
    const TCOLOR_HSV shown = RGBToHSV(FPICKEDCOLOR);
    FPICKEDCOLOR_HSV.H = shown.H;
    FPICKEDCOLOR_HSV.S = shown.S;
    FPICKEDCOLOR_HSV.L = FPICKEDCOLOR_HSV.V;
    UpdateColorPreview();
    ApplyAfterQuietTime();
}

// ---- colour wheel ----

void TFrameLightSetting::ImageColorPanelMouseDown(const QPoint& point)
{
    FISMouseDown = true;
    PickAt(point);
}

void TFrameLightSetting::ImageColorPanelMouseMove(const QPoint& point)
{
    if (FISMouseDown)
        PickAt(point);
}

void TFrameLightSetting::ImageColorPanelMouseUp(const QPoint&)
{
    FISMouseDown = false;
}

// A point outside the wheel's picture picks nothing.
void TFrameLightSetting::PickAt(const QPoint& point)
{
    const std::optional<TColor> color = ImageColorPanel->PixelAt(point);
    if (!color)
        return;
    FPICKEDCOLOR = *color;
    OnColorPicked();
}

void TFrameLightSetting::OnColorPicked()
{
    SetPickedColor(FPICKEDCOLOR);
    ShowTakenColor();
    ApplyAfterQuietTime();
    SnapshotAfterQuietTime();
}

// The picked colour as a newly taken colour: full hexcone values, the bar's brightness, and every
// place that shows it.
void TFrameLightSetting::ShowTakenColor()
{
    FPICKEDCOLOR_HSV = RGBToHSV(FPICKEDCOLOR);
    TakeBrightnessFromBar();
    ShowPickedColor(true);
    UpdateColorPreview();
}

// ---- buttons ----

void TFrameLightSetting::ONundo()
{
    if (!FOPStack || FOPStack->empty()) {
        BtnUndo->setEnabled(false);
        return;
    }
    FCurrentLightMode = FOPStack->back();
    FOPStack->pop_back();
    ShowBlock();
    UpdateColorPreview();
    ApplyCurrentLightMode();
}

void TFrameLightSetting::ONSAVE()
{
    // The write below carries every pending change; the history ends here.
    StopTimers();
    ApplyCurrentLightMode();
    if (FOPStack)
        FOPStack->clear();
    BtnUndo->setEnabled(false);
}

void TFrameLightSetting::ONGOLIGHTSELECT()
{
    if (FOnReturn)
        FOnReturn(this);
}

void TFrameLightSetting::ONcopycolortoclipboard()
{
    QGuiApplication::clipboard()->setText(edtColor->text());
}
