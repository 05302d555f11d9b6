#pragma once
// TFrameSETTING: the main window's settings page: the side menu on the left, the footer with the
// progress bar at the bottom, and one of three sub-pages in the body (key mapping, lighting with
// its start page or editor, macros). It also owns the key hint window.

#include "pages/settings/settingSubPages.h"

#include <QWidget>

#include <array>

class TFormKeyMapHint;
class TFrameFootter;
class TFrameSETTINGMENU;
class TMlSkinPanel;

class TFrameSETTING : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeftWidth = 328;
    static constexpr int kLeftMargin = 88;
    // The key hint's offset from the point of the key it is shown for.
    static constexpr int kHintOffsetX = 322;
    static constexpr int kHintOffsetY = -5;

    explicit TFrameSETTING(QWidget* parent = nullptr, TSettingSubPageFactory subPages = DefaultSettingSubPages());

    TMlSkinPanel* PANBODY;
    TMlSkinPanel* PANFOOTER;
    TFrameFootter* FrameFootter1;
    TMlSkinPanel* PANLEFT;
    TFrameSETTINGMENU* FrameSETTINGMENU1;
    TMlSkinPanel* PANCLIENT;

    void INIT(QWidget* AOwner);
    void UNINIT();
    void NAVITO(int index);
    int GetLightIndex() const;
    void SetLightIndex(int index);
    void ONLightSettingSelecttionChanged(QObject* Sender);
    void OnLightSettingReturn(QObject* Sender);
    void SHOWKEYMAPHINT(int HIDCODE, const QString& Content, int X, int Y, int cWidth, int cHeight, bool SHOWHIDE);

    // The sub-page shown: -1 none, 0 key mapping, 1 lighting, 2 macros.
    int CurrentIndex() const { return FCURRENTINDEX; }
    // The frame standing for a sub-page; none before its first visit.
    QWidget* SubPage(int index) const { return FFRAMES.at(index); }
    TSettingSubPage* KeymapPage() const { return FFRAMEKEYMAP; }
    TLightStartSubPage* LightPage() const { return FLIGHTFRAME; }
    TLightEditorSubPage* LightSettingPage() const { return FLIGHTSETTINGFrame; }
    TMacroSubPage* MacroPage() const { return FFrameMacro; }
    TFormKeyMapHint* KeyMapHint() const { return FRMKEYMAPHINT; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BindFirstVisit(int index);
    void ShowLightStartPage();
    void ShowLightEditor(int lightIndex);
    void HideOtherSubPages(int index);

    TSettingSubPageFactory FSubPages;
    TLightStartSubPage* FLIGHTFRAME = nullptr;
    TLightEditorSubPage* FLIGHTSETTINGFrame = nullptr;
    TSettingSubPage* FFRAMEKEYMAP = nullptr;
    TMacroSubPage* FFrameMacro = nullptr;
    TFormKeyMapHint* FRMKEYMAPHINT = nullptr;
    std::array<QWidget*, 3> FFRAMES{};
    int FCURRENTINDEX = -1;
    int FCurrentShowId = 0;
};
