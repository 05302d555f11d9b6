/*
 * Shows a frameless, always-on-top message window near the bottom-right corner of the primary
 * screen's work area, with a coloured title strip, wrapped text and an OK button. Each ShowMessage
 * replaces both texts, resizes, moves and shows the window, and restarts a 3-second single-shot
 * timer; the timer or OK closes it. Every colour or font setter rebuilds the whole style sheet
 * through restyle.
 */
#include "controls/mlSkin/MlSkinPopupMessage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFontPixelSize = 15;
constexpr int kAutoCloseMs = 3000;
constexpr int kWidth = 320;
constexpr int kHeight = 150;

QString cssColor(TColor value)
{
    return colorFromTColor(value).name();
}

} // namespace

TMlSkinPopupMessage::TMlSkinPopupMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FTitle(new QLabel(this)), FText(new QLabel(this)), FOk(new QPushButton(QStringLiteral("OK"), this))
{
    // The window appears without taking the focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The object names let the style sheet in restyle tell the title, the text and the button
    // apart.
    FTitle->setObjectName(QStringLiteral("popupTitle"));
    FText->setObjectName(QStringLiteral("popupText"));
    FOk->setObjectName(QStringLiteral("popupOk"));
    FText->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(FTitle);
    // Stretch 1 gives all spare height to the text, keeping the title at the top and OK at the
    // bottom.
    layout->addWidget(FText, 1);
    layout->addWidget(FOk, 0, Qt::AlignRight);
    FTitle->setContentsMargins(12, 6, 12, 6);
    FText->setContentsMargins(12, 6, 12, 6);
    FAutoClose.setSingleShot(true);
    FAutoClose.setInterval(kAutoCloseMs);
    connect(&FAutoClose, &QTimer::timeout, this, &QWidget::close);
    connect(FOk, &QPushButton::clicked, this, &QWidget::close);
    resize(kWidth, kHeight);
    restyle();
}

void TMlSkinPopupMessage::ShowMessage(const QString& title, const QString& text)
{
    FTitle->setText(title);
    FText->setText(text);
    // A longer text makes the window taller, never narrower or shorter than its usual size.
    resize(kWidth, std::max(kHeight, layout()->heightForWidth(kWidth)));
    // Without a primary screen the window keeps its last position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // 16 pixels in from the work area's right and bottom: with a 1920 by 1040 work area at the
        // origin, a 320 by 150 window goes to (1919 - 320 - 16, 1039 - 150 - 16) = (1583, 873).
        move(work.right() - width() - 16, work.bottom() - height() - 16);
    }
    show();
    // Starting a running timer restarts it, so a second message gets its full 3 seconds.
    FAutoClose.start();
}

QString TMlSkinPopupMessage::Title() const
{
    return FTitle->text();
}

QString TMlSkinPopupMessage::Text() const
{
    return FText->text();
}

void TMlSkinPopupMessage::setTitleColor(TColor value)
{
    FTitleColor = value;
    restyle();
}

void TMlSkinPopupMessage::setTitleFontColor(TColor value)
{
    FTitleFontColor = value;
    restyle();
}

void TMlSkinPopupMessage::setTextColor(TColor value)
{
    FTextColor = value;
    restyle();
}

void TMlSkinPopupMessage::setBackgroundColor(TColor value)
{
    FBackgroundColor = value;
    restyle();
}

void TMlSkinPopupMessage::setFontFamily(const QString& family)
{
    FFontFamily = family;
    restyle();
}

void TMlSkinPopupMessage::restyle()
{
    // An empty family adds no font-family rule, so the labels keep the font they inherit.
    const QString font = FFontFamily.isEmpty() ? QString() : QStringLiteral("font-family: \"%1\";").arg(FFontFamily);
    // Each arg call fills the lowest remaining placeholders: background, then pixel size, then %3
    // to %6 from the last call. %4 and %5 appear twice, so the OK button takes the title's
    // colours.
    setStyleSheet(QStringLiteral("TMlSkinPopupMessage { background: %1; }"
                                 "QLabel { font-size: %2px; %3 }"
                                 "QLabel#popupTitle { background: %4; color: %5; }"
                                 "QLabel#popupText { color: %6; }"
                                 "QPushButton { color: %5; background: %4; border: none; padding: 4px 18px;"
                                 " margin-right: 12px; }")
                      .arg(cssColor(FBackgroundColor))
                      .arg(kFontPixelSize)
                      .arg(font, cssColor(FTitleColor), cssColor(FTitleFontColor), cssColor(FTextColor)));
    // Without WA_StyledBackground, a plain QWidget subclass does not paint the background that the
    // style sheet sets.
    setAttribute(Qt::WA_StyledBackground);
}
