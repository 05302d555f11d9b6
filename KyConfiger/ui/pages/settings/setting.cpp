/*
 * Lays out the settings page as a body above a fixed-height footer, with a menu column on the left
 * and a client area on the right. Sub-pages for indexes 0 to 2 (key map, light, macro) are built
 * by the injected factory on their first visit and kept in FFRAMES. NAVITO hides the other slots,
 * initialises the chosen page, shows it and updates the menu. Slot 1 switches between the light
 * start frame and the light setting editor, depending on the light frame's current index. The page
 * also owns the floating key-map hint window.
 */
#include "pages/settings/setting.h"

#include "debugLog.h"
#include "app/frmFootter.h"
#include "pages/settings/keyMapHint.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "pages/settings/settingMenu.h"

#include <QCoreApplication>

namespace {

TMlSkinPanel* makeClearPanel(QWidget* parent, const char* name)
{
    // The panel gets zero fill and zero border alpha, so only its children show.
    auto* panel = new TMlSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlpha(0);
    panel->setBorderAlpha(0);
    return panel;
}

} // namespace

TFrameSETTING::TFrameSETTING(QWidget* parent, TSettingSubPageFactory subPages)
    : QWidget(parent), FSubPages(std::move(subPages))
{
    setObjectName(QStringLiteral("FrameSETTING1"));
    PANBODY = makeClearPanel(this, "PANBODY");
    PANFOOTER = makeClearPanel(this, "PANFOOTER");
    FrameFootter1 = new TFrameFootter(PANFOOTER);
    PANLEFT = makeClearPanel(PANBODY, "PANLEFT");
    FrameSETTINGMENU1 = new TFrameSETTINGMENU(PANLEFT);
    PANCLIENT = makeClearPanel(PANBODY, "PANCLIENT");
}

void TFrameSETTING::resizeEvent(QResizeEvent* event)
{
    // The footer takes TFrameFootter::kHeight at the bottom and the body takes the rest above it.
    QWidget::resizeEvent(event);
    const int footer = TFrameFootter::kHeight;
    PANBODY->setGeometry(0, 0, width(), height() - footer);
    PANFOOTER->setGeometry(0, height() - footer, width(), footer);
    FrameFootter1->setGeometry(PANFOOTER->rect());
    PANLEFT->setGeometry(0, 0, kLeftWidth, PANBODY->height());
    // The menu is right-aligned inside the left column of width kLeftWidth.
    FrameSETTINGMENU1->setGeometry(kLeftWidth - TFrameSETTINGMENU::kWidth, 0, TFrameSETTINGMENU::kWidth,
                                   PANLEFT->height());
    PANCLIENT->setGeometry(kLeftWidth, 0, PANBODY->width() - kLeftWidth, PANBODY->height());
    // Only sub-pages built so far are resized; pages not yet visited are null and skipped.
    for (QWidget* page : {static_cast<QWidget*>(FFRAMEKEYMAP), static_cast<QWidget*>(FLIGHTFRAME),
                          static_cast<QWidget*>(FLIGHTSETTINGFrame), static_cast<QWidget*>(FFrameMacro)})
        if (page)
            page->setGeometry(PANCLIENT->rect());
}

void TFrameSETTING::INIT(QWidget*)
{
    // The current index is reset before the page opens, so INIT always opens the key-map page.
    FCURRENTINDEX = -1;
    NAVITO(0);
    if (FRMKEYMAPHINT)
        FRMKEYMAPHINT->hide();
}

void TFrameSETTING::UNINIT()
{
    if (FFRAMEKEYMAP)
        FFRAMEKEYMAP->UNINIT();
    if (FFrameMacro)
        FFrameMacro->UNINIT();
    if (FLIGHTFRAME)
        FLIGHTFRAME->UNINIT();
    if (FLIGHTSETTINGFrame)
        FLIGHTSETTINGFrame->UNINIT();
}

void TFrameSETTING::BindFirstVisit(int index)
{
    auto place = [this](QWidget* page) {
        page->setGeometry(PANCLIENT->rect());
        return page;
    };
    switch (index) {
    case 0:
        FFRAMEKEYMAP = FSubPages.makeKeymap(PANCLIENT);
        FFRAMES[0] = place(FFRAMEKEYMAP);
        FFRAMEKEYMAP->show();
        break;
    // Case 1 leaves FFRAMES[1] empty; NAVITO fills it with whichever light frame it shows.
    case 1:
        FLIGHTFRAME = FSubPages.makeLight(PANCLIENT);
        place(FLIGHTFRAME)->show();
        // Setting -1 makes the first light visit open the start frame, because NAVITO checks for
        // -1.
        FLIGHTFRAME->SetLightIndex(-1);
        FLIGHTSETTINGFrame = FSubPages.makeLightSetting(PANCLIENT);
        place(FLIGHTSETTINGFrame)->hide();
        break;
    case 2:
        FFrameMacro = FSubPages.makeMacro(PANCLIENT);
        FFRAMES[2] = place(FFrameMacro);
        FFrameMacro->show();
        break;
    }
}

void TFrameSETTING::HideOtherSubPages(int index)
{
    for (int other = 0; other < int(FFRAMES.size()); ++other)
        if (other != index && FFRAMES[other])
            FFRAMES[other]->hide();
}

void TFrameSETTING::NAVITO(int index)
{
    if (index < 0 || index >= int(FFRAMES.size()))
        return;
    if (!FFRAMES[index])
        BindFirstVisit(index);
    HideOtherSubPages(index);
    switch (index) {
    case 0:
        FFRAMEKEYMAP->INIT(this);
        break;
    case 1:
        // An index of -1 means no light is chosen, so the start frame shows. Otherwise the editor
        // opens, with 0 for index 0 and 1 for any other index.
        if (FLIGHTFRAME->GetLightIndex() == -1) {
            FFRAMES[1] = FLIGHTFRAME;
            FLIGHTSETTINGFrame->hide();
            FLIGHTFRAME->INIT(this);
        } else {
            FFRAMES[1] = FLIGHTSETTINGFrame;
            FLIGHTSETTINGFrame->INIT(FLIGHTFRAME->GetLightIndex() == 0 ? 0 : 1);
            FLIGHTSETTINGFrame->show();
            FLIGHTFRAME->hide();
        }
        // The callback is registered on every visit to the light page.
        FLIGHTFRAME->SetSelectionChangedCallBack([this](QObject* Sender) { ONLightSettingSelecttionChanged(Sender); });
        break;
    case 2:
        FFrameMacro->INIT(this);
        break;
    }
    FFRAMES[index]->show();
    FrameSETTINGMENU1->ONSTATE(index);
    FCURRENTINDEX = index;
}

int TFrameSETTING::GetLightIndex() const
{
    return FLIGHTFRAME ? FLIGHTFRAME->GetLightIndex() : -1;
}

// The argument is ignored: the light frame is reset to -1 and shown again, without the INIT that
// ShowLightStartPage runs.
void TFrameSETTING::SetLightIndex(int)
{
    if (!FLIGHTFRAME)
        return;
    FLIGHTFRAME->SetLightIndex(-1);
    FLIGHTSETTINGFrame->hide();
    FFRAMES[1] = FLIGHTFRAME;
    FLIGHTFRAME->show();
}

void TFrameSETTING::ShowLightStartPage()
{
    FFRAMES[1] = FLIGHTFRAME;
    FLIGHTSETTINGFrame->hide();
    FLIGHTFRAME->show();
    FLIGHTFRAME->INIT(this);
}

void TFrameSETTING::ShowLightEditor(int lightIndex)
{
    FFRAMES[1] = FLIGHTSETTINGFrame;
    FLIGHTFRAME->hide();
    FLIGHTSETTINGFrame->INIT(lightIndex);
    FLIGHTSETTINGFrame->SetLightIndex(lightIndex);
    FLIGHTSETTINGFrame->SetReturnCallBackEvent([this](QObject* Sender) { OnLightSettingReturn(Sender); });
    FLIGHTSETTINGFrame->show();
}

void TFrameSETTING::ONLightSettingSelecttionChanged(QObject*)
{
    const int index = FLIGHTFRAME->GetLightIndex();
    // Only indexes -1, 0 and 1 are acted on; any other value changes nothing.
    if (index == -1)
        ShowLightStartPage();
    else if (index == 0 || index == 1)
        ShowLightEditor(index);
}

void TFrameSETTING::OnLightSettingReturn(QObject*)
{
    // The index is cleared first, so a later NAVITO(1) also opens the start frame.
    FLIGHTFRAME->SetLightIndex(-1);
    ShowLightStartPage();
}

void TFrameSETTING::SHOWKEYMAPHINT(int HIDCODE, const QString& Content, int X, int Y, int, int, bool SHOWHIDE)
{
    // The hint window is created on first use, with this page as its owner.
    if (!FRMKEYMAPHINT)
        FRMKEYMAPHINT = new TFormKeyMapHint(this);
    if (SHOWHIDE) {
        FRMKEYMAPHINT->SetContent(Content);
        // The code is remembered so that a hide request only closes the hint of the key it shows.
        // If key B's show arrives before key A's hide, A's hide is ignored.
        FCurrentShowId = HIDCODE;
        // X and Y are in this page's coordinates and are mapped to screen coordinates, then
        // shifted by the hint offsets.
        const QPoint point = mapToGlobal(QPoint(X, Y));
        FRMKEYMAPHINT->move(point.x() + kHintOffsetX, point.y() + kHintOffsetY);
        FRMKEYMAPHINT->show();
        FRMKEYMAPHINT->SetContent(Content);
        FRMKEYMAPHINT->CentreContent();
        platform::debugLog("%d", FRMKEYMAPHINT->LBLCONTENT->width());
        FRMKEYMAPHINT->LBLCONTENT->update();
        // Pending events, including the queued repaints, are processed before returning.
        QCoreApplication::processEvents();
        FRMKEYMAPHINT->update();
    } else if (HIDCODE == FCurrentShowId) {
        if (FRMKEYMAPHINT->isVisible())
            FRMKEYMAPHINT->hide();
        QCoreApplication::processEvents();
    }
}
