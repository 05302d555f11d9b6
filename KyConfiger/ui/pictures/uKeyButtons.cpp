/*
 * Creates the transparent key buttons laid over the keyboard pictures and gives them border
 * feedback; a button's number lives only in its object name, which keyButtonNumber reads back.
 */
#include "pictures/uKeyButtons.h"

#include "controls/mlSkin/MlSkinColorButton.h"

namespace {

constexpr TSides kNoSides{false, false, false, false};
constexpr TSides kAllSides{true, true, true, true};

} // namespace

TMlSkinColorButton* createKeyButton(QWidget* parent, int number, const QRect& place, int alpha, TColor pressedColor)
{
    auto* key = new TMlSkinColorButton(parent);
    // The name is the only link back to the position: number 12 gives "K12", and keyButtonNumber
    // parses it again.
    key->setObjectName(QStringLiteral("K%1").arg(number));
    key->setGeometry(place);
    key->setAlpha(alpha);
    key->setPressedColor(pressedColor);
    key->setBorderColor(kKeyBorderPressed);
    key->setBorderSides(kNoSides);
    key->setRoundFrame(false);
    key->setCursor(Qt::PointingHandCursor);
    return key;
}

int keyButtonNumber(const QObject* object)
{
    if (qobject_cast<const TMlSkinColorButton*>(object) == nullptr)
        return -1;
    const QString name = object->objectName();
    if (name.size() < 2 || name.front() != QLatin1Char('K'))
        return -1;
    bool ok = false;
    const int number = name.mid(1).toInt(&ok);
    // A name like "K7x" fails the conversion and gives -1, and so does "K-3", whose number is
    // negative.
    return ok && number >= 0 ? number : -1;
}

void showKeyHover(TMlSkinColorButton* key)
{
    key->setBorderColor(kKeyBorderHover);
    key->setBorderSides(kAllSides);
}

void hideKeyHover(TMlSkinColorButton* key)
{
    // Only the sides are removed; the colour stays, and showKeyHover sets it again on the next
    // entry.
    key->setBorderSides(kNoSides);
}

void showKeyPressed(TMlSkinColorButton* key)
{
    key->setBorderColor(kKeyBorderPressed);
}

void showKeyReleased(TMlSkinColorButton* key)
{
    key->setBorderColor(kKeyBorderHover);
}
