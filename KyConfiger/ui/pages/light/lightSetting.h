#pragma once
// TFrameLightSetting: the lighting editor of one light zone. The effect, on/off state, brightness,
// speed and colour of the zone's block are edited here; every edit is stored in the current profile
// and sent to the keyboard at once or after a short quiet time, and a small undo history keeps
// earlier blocks. "Save" only sends once more and ends the history.
//
// Colour model: the colour the user picked (wheel, preset, saved colour, undo) is kept as the base
// colour; the brightness bar lightens or darkens that base colour into the picked colour that is
// shown, stored and sent, so every brightness of one base colour keeps its hue. A stored block whose
// colour is already lightened or darkened gives back its base by its H and S bytes.

#include "pages/light/lightColors.h"
#include "pages/light/lightLink.h"
#include "pages/settings/settingSubPages.h"

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QTimer;
class TLightColorWheel;
class TLightShape;
class TLightSlider;
class TLightSwatch;
class TMlSkinPanel;
class TuiButton;
class TuiPanel;
class TuiSwitchButton;

class TFrameLightSetting : public TLightEditorSubPage {
    Q_OBJECT
public:
    static constexpr int kColorsInited = 999;
    static constexpr TColor kEmptySlotColor = 0x313131;
    static constexpr int kChangeColorInterval = 300;
    static constexpr int kPushUndoStackInterval = 1000;
    static constexpr int kSwatchSize = 18;
    static constexpr const char* kBackfaceStripPicture = "backlight_1_580";

    // `kit`, `link` and `colorDialog` default to the main window's kit, its keyboard link and the
    // system colour dialog.
    explicit TFrameLightSetting(QWidget* parent = nullptr, TKitProvider kit = {},
                                std::unique_ptr<TLightLink> link = {}, TColorDialog colorDialog = {});
    ~TFrameLightSetting() override;

    // Components.
    TuiPanel* PANTXTSurfaceLight;
    TuiPanel* PANTXTBackfaceLight;
    TuiButton* BTNGOBACK;
    TLightShape* KEYBOARDBACKLIGHT;
    TMlSkinPanel* ImageSURFACE;
    TMlSkinPanel* BACKFACEBKLIGHT;
    TMlSkinPanel* ImageBACKFACE;
    TuiPanel* LBLLIGHTMODE;
    TuiSwitchButton* LIGHTMODESWITCH;
    QComboBox* LIGHTMODEList;
    TuiPanel* RDBRIGHT;
    TLightSlider* TBBRIGHT;
    TuiPanel* RDSPEED;
    TLightSlider* TBSPEED;
    TMlSkinPanel* PANCOLORWHEEL;
    TLightColorWheel* ImageColorPanel;
    TuiPanel* LBLCOLORMARK; // the "#" in front of the colour text
    QLineEdit* edtColor;
    TMlSkinPanel* ColorButton;
    TuiPanel* LBLPRESETCOLORS;
    TMlSkinPanel* PanPRESETCOLORS;
    TuiPanel* LBLSAVEDCOLORS;
    TMlSkinPanel* PANSAVEDCOLORS;
    TMlSkinPanel* PANSAVEDCOLORS2;
    TuiButton* BtnUndo;
    TuiButton* BTNSAVE;
    QTimer* TimerChangeColor;
    QTimer* TimerToPushUndoStack;

    // The settings page's calls.
    void INIT(int LightModeType) override;
    void UNINIT() override;
    void SetLightIndex(int Index) override;
    void SetReturnCallBackEvent(std::function<void(QObject* Sender)> handler) override;

    // Handlers of the form.
    void LIGHTMODEListChange();
    void LIGHTMODESWITCHChange();
    void TBBRIGHTChanged();
    void TBSPEEDChanged();
    void ImageColorPanelMouseDown(const QPoint& point);
    void ImageColorPanelMouseMove(const QPoint& point);
    void ImageColorPanelMouseUp(const QPoint& point);
    void ONundo();
    void ONSAVE();
    void ONGOLIGHTSELECT();
    void TimerChangeColorTimer();
    void TimerToPushUndoStackTimer();
    void ONcopycolortoclipboard();
    void OnPresetColorClick(TLightSwatch* Sender);
    void OnSavedColorClick(TLightSwatch* Sender);
    void OnSavedColorDblClick(TLightSwatch* Sender);

    // State.
    int LightModeType() const { return FLightModeType; }
    int LightFuncIndex() const { return FLIGHTFUNC_INDEX; }
    const TLIGHTMODE& CurrentLightMode() const { return FCurrentLightMode; }
    TColor PickedColor() const { return FPICKEDCOLOR; }
    const TCOLOR_HSV& PickedColorHSV() const { return FPICKEDCOLOR_HSV; }
    bool IsMouseDown() const { return FISMouseDown; }
    size_t UndoDepth() const { return FOPStack ? FOPStack->size() : 0; }
    bool HasUndoStack() const { return FOPStack != nullptr; }
    int ColorsInitedFlag() const { return FCOLORINITEDFLAG; }
    const std::array<TLightSwatch*, 12>& PresetSwatches() const { return FPRESETCOLORPanels; }
    const std::array<TLightSwatch*, kSavedColorCount>& SavedSwatches() const { return FSAVEDCOLORPanels; }
    bool SavedSlotUsed(int index) const { return FSAVEDCOLORS.at(index).used != 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSavedSlot {
        quint8 used = 0;
        TColor color = kEmptySlotColor;
    };

    // The form (lightSettingForm.cpp).
    void CreateHeader();
    void CreatePreviews();
    void CreateEffectControls();
    void CreateColorControls();
    void CreateButtons();
    void CreateTimers();
    void BindHandlers();
    void Retranslate();

    // Swatches (lightSwatches.cpp).
    void INITPRESETCOLORS();
    void INITSAVECOLORS();
    void TakeSwatchColor(TColor color);
    bool DefineSavedColor(TLightSwatch* swatch);

    // Steps.
    void FillEffectList();
    void ShowZone();
    void ShowBlock();
    void ApplyCurrentLightMode();
    void ApplyBrightnessToColor();
    void OnColorPicked();
    void ShowTakenColor();
    void UpdateColorPreview();
    void ShowPickedColor(bool swatchToo);
    void SetPickedColor(TColor color);
    void TakeBaseFromBlock(const TLIGHTMODE& block);
    void TakeBrightnessFromBar();
    void RaiseBrightnessBar();
    void ApplyAfterQuietTime();
    void SnapshotAfterQuietTime();
    void PushUndo();
    void PickAt(const QPoint& point);
    void StopTimers();

    TKitProvider FKitProvider;
    std::unique_ptr<TLightLink> FLink;
    TColorDialog FColorDialog;

    int FLIGHTFUNC_INDEX = 0;
    TCOLOR_HSV FPICKEDCOLOR_HSV;
    TColor FPICKEDCOLOR = 0;
    // Hexcone hue and saturation of the base colour (fractions): what a brightness move keeps.
    float FBASE_H = 0;
    float FBASE_S = 0;
    bool FISMouseDown = false;
    std::function<void(QObject*)> FOnReturn;
    int FLightModeType = 0;
    TLIGHTMODE FCurrentLightMode;
    TGlobalKits* FKIT = nullptr;
    int FCOLORINITEDFLAG = 0;
    std::array<TColor, 12> FPRESETCOLORS{};
    std::array<TSavedSlot, kSavedColorCount> FSAVEDCOLORS{};
    std::array<TLightSwatch*, 12> FPRESETCOLORPanels{};
    std::array<TLightSwatch*, kSavedColorCount> FSAVEDCOLORPanels{};
    std::unique_ptr<std::vector<TLIGHTMODE>> FOPStack;
};
