/*
 * Builds the lighting start page: two picture panels side by side, centred again on every resize,
 * whose captions take the hot colour while the pointer is over them. A left click on a panel
 * records its tag as the chosen zone and calls the selection callback. The page watches both
 * panels through its own event filter, and sets their captions again on each language change. The
 * kit provider is called in INIT, not at construction.
 */
#include "pages/light/light.h"

#include "app/frmMain.h"
#include "controls/uiPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

constexpr int kZoneWidth = 420;
constexpr int kZoneHeight = 330;
constexpr int kZoneGap = 60;
constexpr int kCaptionPadding = 18;

QString lightText(const char* source)
{
    return QCoreApplication::translate("TFrameLight", source);
}

} // namespace

TFrameLight::TFrameLight(QWidget* parent, TKitProvider kit)
    : TLightStartSubPage(parent), FKitProvider(kit ? std::move(kit) : TKitProvider(MainFormGlobalKits))
{
    setObjectName(QStringLiteral("FrameLight1"));
    // The tags 0 and 1 become FLIGHTINDEX on a click; they match kSurfaceLight and kBackfaceLight.
    BSURFACE = MakeZone("BSURFACE", "light_surface", 0);
    uiPanel2 = MakeZone("uiPanel2", "light_tail", 1);
    Retranslate();
}

TuiPanel* TFrameLight::MakeZone(const char* name, const char* picture, int tag)
{
    auto* zone = new TuiPanel(this);
    zone->setObjectName(QString::fromLatin1(name));
    zone->setTag(tag);
    zone->setAlpha(0);
    zone->setBorderAlpha(0);
    zone->setBackgroundImage(QString::fromLatin1(picture));
    zone->setBackgroundFillType(TFillType::ftStretch);
    zone->setAlignmentHorizontal(taCenter);
    zone->setAlignmentVertical(taAlignBottom);
    zone->setPadding(QMargins(0, 0, 0, kCaptionPadding));
    zone->setFontColor(kCaptionColor);
    QFont font = zone->font();
    font.setPixelSize(22);
    zone->setFont(font);
    zone->setCursor(Qt::PointingHandCursor);
    zone->installEventFilter(this);
    return zone;
}

void TFrameLight::Retranslate()
{
    BSURFACE->setCaption(lightText(QT_TRANSLATE_NOOP("TFrameLight", "表面灯光")));
    uiPanel2->setCaption(lightText(QT_TRANSLATE_NOOP("TFrameLight", "尾灯")));
}

void TFrameLight::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TFrameLight::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pair spans 2 × 420 + 60 = 900 pixels; a 1000 × 500 page gives left 50 and top 85, and
    // the second zone starts at 50 + 420 + 60 = 530. A page narrower than 900 gives a negative
    // left.
    const int left = (width() - 2 * kZoneWidth - kZoneGap) / 2;
    const int top = (height() - kZoneHeight) / 2;
    BSURFACE->setGeometry(left, top, kZoneWidth, kZoneHeight);
    uiPanel2->setGeometry(left + kZoneWidth + kZoneGap, top, kZoneWidth, kZoneHeight);
}

void TFrameLight::INIT(QWidget*)
{
    FglobalKit = FKitProvider();
}

void TFrameLight::SetCallBackEvent(std::function<void(QObject* Sender)> handler)
{
    FOnChangeLightIndex = std::move(handler);
}

void TFrameLight::SetSelectionChangedCallBack(std::function<void(QObject* Sender)> callBack)
{
    SetCallBackEvent(std::move(callBack));
}

void TFrameLight::ONGOLIGHTSETTING(TuiPanel* Sender)
{
    // The index is set before the callback, so the handler can read it through GetLightIndex.
    FLIGHTINDEX = Sender->Tag();
    if (FOnChangeLightIndex)
        FOnChangeLightIndex(this);
}

void TFrameLight::BSURFACEMouseEnter(TuiPanel* Sender)
{
    Sender->setFontColor(kCaptionHotColor);
}

void TFrameLight::BSURFACEMouseLeave(TuiPanel* Sender)
{
    Sender->setFontColor(kCaptionColor);
}

bool TFrameLight::eventFilter(QObject* watched, QEvent* event)
{
    auto* zone = qobject_cast<TuiPanel*>(watched);
    // qobject_cast gives null for anything that is not a TuiPanel, so such objects also go
    // straight to the base filter.
    if (zone != BSURFACE && zone != uiPanel2)
        return TLightStartSubPage::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        BSURFACEMouseEnter(zone);
        break;
    case QEvent::Leave:
        BSURFACEMouseLeave(zone);
        break;
    case QEvent::MouseButtonRelease:
        // A release counts only for the left button inside the panel, so pressing on a zone and
        // dragging off it selects nothing.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            zone->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            ONGOLIGHTSETTING(zone);
        break;
    default:
        break;
    }
    // The event goes on to the base filter after the page has reacted, and its answer decides
    // whether the panel still gets it.
    return TLightStartSubPage::eventFilter(watched, event);
}
