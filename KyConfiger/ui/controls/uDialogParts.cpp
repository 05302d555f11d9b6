/*
 * Helpers for building dialogs: a pixel-sized default font, a transparent panel showing only a
 * stretched skin picture, and centring a window over its owner.
 */
#include "controls/uDialogParts.h"

#include "controls/mlSkin/MlSkinPanel.h"

QFont pixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

TMlSkinPanel* makeSkinPicture(QWidget* parent, const char* name, const char* picture, const QRect& geometry)
{
    auto* panel = new TMlSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlpha(0);
    panel->setBorderAlpha(0);
    panel->setBackgroundImage(QString::fromLatin1(picture));
    panel->setBackgroundFillType(TFillType::ftStretch);
    panel->setGeometry(geometry);
    return panel;
}

void centreOn(QWidget* dialog, const QWidget* owner)
{
    // Adds half the size difference to the owner's top-left in screen coordinates: an owner at
    // (100,100) sized 400×300 and a dialog of 200×100 give (200,200).
    const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
    dialog->move(origin.x() + (owner->width() - dialog->width()) / 2,
                 origin.y() + (owner->height() - dialog->height()) / 2);
}
