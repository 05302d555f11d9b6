/*
 * Builds the window's own title bar and lets it drag the window. A background panel fills the
 * header and holds the logo, the language switch and a group of four round buttons. resizeEvent
 * stretches the panel and keeps the switch and the group at their design distance from the right
 * edge. The header filters the panel's mouse events. A left press inside the panel first asks the
 * window system to move the window; only if that fails does it record an offset, which the
 * following mouse moves use until a release. A double click ends any such drag and emits
 * KYHEADERPANELDblClick.
 */
#include "app/frmHeader.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiPanel.h"
#include "controls/uiSwitchButton.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr int kButtonSize = 52;
constexpr TColor kButtonColor = 11184810; // the same grey in every state

TMlSkinColorButton* makeRoundButton(QWidget* group, const char* name, const char* picture, int index)
{
    auto* button = new TMlSkinColorButton(group);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons sit side by side in the group by index: index 3 is at x = 156, and four of them fill
    // the group's 4 * 52 = 208 pixels.
    button->setGeometry(index * kButtonSize, 0, kButtonSize, kButtonSize);
    button->setPicture(QString::fromLatin1(picture));
    button->setNormalColor(kButtonColor);
    button->setHotColor(kButtonColor);
    button->setPressedColor(kButtonColor);
    button->setBorderColor(kButtonColor);
    button->setRoundFrame(true);
    button->setRoundSize(24);
    // With the same grey in every state, alpha alone decides whether the ring shows, and it starts
    // invisible.
    button->setAlpha(0);
    button->setCursor(Qt::PointingHandCursor);
    // The grey shows as a ring under the pointer only.
    QObject::connect(button, &TMlSkinColorButton::MouseEnter, button, [button] { button->setAlpha(60); });
    QObject::connect(button, &TMlSkinColorButton::MouseLeave, button, [button] { button->setAlpha(0); });
    return button;
}

// Keeps `control` at the same distance from the right edge as in the design.
void anchorRight(QWidget* control, int designLeft, int width)
{
    // Example: with width 1600 and designLeft 1085, x = 1600 - (1380 - 1085) = 1305; the vertical
    // place is kept.
    control->move(width - (TFrameHeader::kDesignWidth - designLeft), control->y());
}

} // namespace

TFrameHeader::TFrameHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameHeader1"));
    resize(kDesignWidth, kHeight);

    KYHEADERPANEL = new TuiPanel(this);
    KYHEADERPANEL->setObjectName(QStringLiteral("KYHEADERPANEL"));
    KYHEADERPANEL->setBackgroundImage(QStringLiteral("header_back2"));
    // The filter goes on the panel rather than the header because the panel covers the whole
    // header and receives its mouse events.
    KYHEADERPANEL->installEventFilter(this);

    KYLOGO = new TMlSkinPanel(KYHEADERPANEL);
    KYLOGO->setObjectName(QStringLiteral("KYLOGO"));
    KYLOGO->setAlpha(0);
    KYLOGO->setBorderAlpha(0);
    KYLOGO->setBackgroundImage(QStringLiteral("logo"));
    KYLOGO->setBackgroundFillType(TFillType::ftStretch);
    KYLOGO->setGeometry(80, 34, 174, 44);

    uiLanguageSwitch = new TuiSwitchButton(KYHEADERPANEL);
    uiLanguageSwitch->setObjectName(QStringLiteral("uiLanguageSwitch"));
    uiLanguageSwitch->setGeometry(1032, 46, 47, 26);
    uiLanguageSwitch->setNormalText(QStringLiteral("EN"));
    uiLanguageSwitch->setActiveText(QStringLiteral("中"));
    uiLanguageSwitch->setNormalImage(QStringLiteral("OFF"));
    uiLanguageSwitch->setActiveImage(QStringLiteral("on"));
    uiLanguageSwitch->setNormalColor(0xAAAAAA);
    uiLanguageSwitch->setActiveColor(0xFFFFFF);
    uiLanguageSwitch->setCursor(Qt::PointingHandCursor);
    uiLanguageSwitch->Loaded();
    uiLanguageSwitch->setChecked(false);

    KYBUTTONGROUP = new QWidget(KYHEADERPANEL);
    KYBUTTONGROUP->setObjectName(QStringLiteral("KYBUTTONGROUP"));
    KYBUTTONGROUP->setGeometry(1085, 34, 4 * kButtonSize, kButtonSize);
    KYSETTINGS = makeRoundButton(KYBUTTONGROUP, "KYSETTINGS", "setting_52x52", 0);
    KYMIN = makeRoundButton(KYBUTTONGROUP, "KYMIN", "min_52x52", 1);
    KYFULLSCREEN = makeRoundButton(KYBUTTONGROUP, "KYFULLSCREEN", "fullscreen_52x52", 2);
    KYCLOSE = makeRoundButton(KYBUTTONGROUP, "KYCLOSE", "close_52x52", 3);
}

void TFrameHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    KYHEADERPANEL->setGeometry(rect());
    anchorRight(uiLanguageSwitch, 1032, width());
    anchorRight(KYBUTTONGROUP, 1085, width());
}

bool TFrameHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != KYHEADERPANEL)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            KYHEADERPANELMouseDown(mouse->position().toPoint());
        // Returning false lets the panel handle the press as well.
        return false;
    }
    case QEvent::MouseMove:
        if (FDragging) {
            // Keeps the pointer at the same place in the window: with offset (100, 40) and the
            // pointer at (500, 300) on screen, the window moves to (400, 260).
            window()->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - FDragOffset);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        FDragging = false;
        return false;
    // A double click arrives after a press that may have begun a manual drag, so the drag is ended
    // before the signal, and the event is consumed.
    case QEvent::MouseButtonDblClick:
        FDragging = false;
        emit KYHEADERPANELDblClick();
        return true;
    default:
        return false;
    }
}

void TFrameHeader::KYHEADERPANELMouseDown(const QPoint& position)
{
    if (!KYHEADERPANEL->rect().contains(position))
        return;
    // The window system moves the window with the pointer; without one, move it by hand.
    QWindow* handle = window()->windowHandle();
    // When the window system takes the move, FDragging stays false, and the filter's move and
    // release handling has nothing to do.
    if (handle && handle->startSystemMove())
        return;
    FDragging = true;
    // The press point is converted from panel to window coordinates, which is what the move
    // handler subtracts from the global pointer position.
    FDragOffset = KYHEADERPANEL->mapTo(window(), position);
}
