#pragma once
// TFrameLight: the lighting start page. The user chooses one of the keyboard's two light zones, the
// key surface (0) or the back face, the "tail light" (1), by clicking its picture; the settings page
// then opens the lighting editor for it.

#include "pages/light/lightLink.h"
#include "pages/settings/settingSubPages.h"

class TuiPanel;

class TFrameLight : public TLightStartSubPage {
    Q_OBJECT
public:
    static constexpr TColor kCaptionColor = 0xAAAAAA;
    static constexpr TColor kCaptionHotColor = 0x104DE3;

    explicit TFrameLight(QWidget* parent = nullptr, TKitProvider kit = {});

    // Components: the two zones, each a picture with its caption (Tag = the zone).
    TuiPanel* BSURFACE;
    TuiPanel* uiPanel2;

    void INIT(QWidget* AOwner) override;
    void UNINIT() override {}
    int GetCurrentLightIndex() const { return FLIGHTINDEX; }
    void SetCallBackEvent(std::function<void(QObject* Sender)> handler);

    // The settings page's view of the same.
    int GetLightIndex() const override { return FLIGHTINDEX; }
    void SetLightIndex(int index) override { FLIGHTINDEX = index; }
    void SetSelectionChangedCallBack(std::function<void(QObject* Sender)> callBack) override;

    // Handlers of the form.
    void ONGOLIGHTSETTING(TuiPanel* Sender);
    void BSURFACEMouseEnter(TuiPanel* Sender);
    void BSURFACEMouseLeave(TuiPanel* Sender);

    TGlobalKits* globalKit() const { return FglobalKit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TuiPanel* MakeZone(const char* name, const char* picture, int tag);
    void Retranslate();

    int FLIGHTINDEX = -1;
    std::function<void(QObject*)> FOnChangeLightIndex;
    TKitProvider FKitProvider;
    TGlobalKits* FglobalKit = nullptr;
};
