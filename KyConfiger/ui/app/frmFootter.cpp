/*
 * Lays out the settings page's footer. A one-pixel line runs along the top, with the sync progress
 * bar over the same strip. The motto captions run left to right from the left margin, two contact
 * captions sit at the right edge, and a hidden battery picture sits to their left. The constructor
 * sizes each caption to its text once. resizeEvent moves only the line, the bar and the right-hand
 * pieces, so the motto keeps the places the constructor gave it.
 */
#include "app/frmFootter.h"

#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/mlSkin/MlSkinProgressBar.h"

#include <QFontMetrics>

namespace {

constexpr int kCaptionTop = 20;
constexpr int kCaptionHeight = 26;
constexpr int kMargin = 80;

TMlSkinLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, TColor color)
{
    auto* label = new TMlSkinLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Futura LT Pro Book"));
    font.setPixelSize(14);
    label->setFont(font);
    label->setCaption(text);
    label->setFontColor(color);
    label->setLayout(taVerticalCenter);
    // The width is the text's advance plus 2 pixels, so placement can chain captions by width; a
    // caption given new text afterwards keeps this width.
    label->resize(QFontMetrics(font).horizontalAdvance(text) + 2, kCaptionHeight);
    return label;
}

} // namespace

TFrameFootter::TFrameFootter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameFootter1"));
    resize(1380, kHeight);

    FOOTERLINE = new TMlSkinPanel(this);
    FOOTERLINE->setObjectName(QStringLiteral("FOOTERLINE"));
    FOOTERLINE->setColor(0x3C3C3C);
    FOOTERLINE->setBorderAlpha(0);

    pbsync = new TMlSkinProgressBar(this);
    pbsync->setObjectName(QStringLiteral("pbsync"));
    pbsync->setColor(19697);
    pbsync->setPictures(QStringLiteral("setting_progress_cur"), QStringLiteral("setting_progress_base"));
    pbsync->setRange(0, 100);
    pbsync->hide();

    const char* const motto[] = {"Original", ".", "Novelty", ".", "Ruvi", ".", "Creativity"};
    int left = kMargin;
    int index = 0;
    for (const char* word : motto) {
        const bool dot = word[0] == '.';
        TMlSkinLabel* caption = makeCaption(this, QStringLiteral("LBMOTTO%1").arg(++index), QString::fromLatin1(word),
                                            dot ? 0x004CF1 : 0xAAAAAA);
        caption->move(left, kCaptionTop);
        // Each caption starts 4 pixels after the previous one: if the first word is 55 pixels
        // wide, the dot after it starts at 80 + 55 + 4 = 139.
        left += caption->width() + 4;
        MottoCaptions.append(caption);
    }
    LBMAIL = makeCaption(this, QStringLiteral("LBMAIL"), QStringLiteral("service@tavrond.example"), 0xAAAAAA);
    LBWEB = makeCaption(this, QStringLiteral("LBWEB"), QStringLiteral("www.tavrond.example"), 0xAAAAAA);

    IMGBATTERY = new TMlSkinPanel(this);
    IMGBATTERY->setObjectName(QStringLiteral("IMGBATTERY"));
    IMGBATTERY->setAlpha(0);
    IMGBATTERY->setBorderAlpha(0);
    IMGBATTERY->setBackgroundImage(QStringLiteral("battery"));
    IMGBATTERY->resize(28, 14);
    IMGBATTERY->hide();
}

void TFrameFootter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FOOTERLINE->setGeometry(0, 0, width(), 1);
    pbsync->setGeometry(0, 0, width(), 1);
    // LBWEB is placed first because LBMAIL goes 24 pixels left of it and the battery 40 pixels
    // left of LBMAIL, so each move needs the one before it.
    LBWEB->move(width() - kMargin - LBWEB->width(), kCaptionTop);
    LBMAIL->move(LBWEB->x() - 24 - LBMAIL->width(), kCaptionTop);
    // Centres the 14-pixel picture on the caption row: 20 + (26 - 14) / 2 = 26.
    IMGBATTERY->move(LBMAIL->x() - 40, kCaptionTop + (kCaptionHeight - IMGBATTERY->height()) / 2);
}
