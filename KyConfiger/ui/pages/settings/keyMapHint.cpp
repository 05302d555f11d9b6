/*
 * Builds the key-map hint window, a frameless tool window of fixed size that neither activates nor
 * accepts input. It holds a transparent panel with a stretched background image and a white text
 * label. SetContent sizes the label to its text, and CentreContent positions it from that size, so
 * SetContent must come first.
 */
#include "pages/settings/keyMapHint.h"

#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/mlSkin/MlSkinPanel.h"

#include <QFontMetrics>

TFormKeyMapHint::TFormKeyMapHint(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FRMKEYMAPHINT"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setEnabled(false); // input goes to the window under it
    // The window cannot be resized, so the background and the centring constants stay valid.
    setFixedSize(kClientWidth, kClientHeight);

    BACK = new TMlSkinPanel(this);
    BACK->setObjectName(QStringLiteral("BACK"));
    BACK->setAlpha(0);
    BACK->setBorderAlpha(0);
    BACK->setBackgroundImage(QStringLiteral("keymap_func_back"));
    BACK->setBackgroundFillType(TFillType::ftStretch);
    // The background panel covers the whole window and is stretched to fill it.
    BACK->setGeometry(rect());

    LBLCONTENT = new TMlSkinLabel(BACK);
    LBLCONTENT->setObjectName(QStringLiteral("LBLCONTENT"));
    QFont font(QStringLiteral("Futura LT Pro Book"));
    font.setPixelSize(16);
    LBLCONTENT->setFont(font);
    LBLCONTENT->setFontColor(0xFFFFFF);
}

void TFormKeyMapHint::SetContent(const QString& Content)
{
    LBLCONTENT->setCaption(Content);
    const QFontMetrics metrics(LBLCONTENT->font());
    // The label takes exactly the advance width and line height of the text and does not wrap.
    LBLCONTENT->resize(metrics.horizontalAdvance(Content), metrics.height());
}

void TFormKeyMapHint::CentreContent()
{
    // For example, a label 81 by 20 px lands at x (141-81)/2 = 30 and y (60-20)/2 = 20.
    LBLCONTENT->move((kContentWidth - LBLCONTENT->width()) / 2, (kContentHeight - LBLCONTENT->height()) / 2);
}
