/*
 * Maps the skin's alignment enums to Qt text flags, combining one horizontal and one vertical
 * flag, and carries a font's size across in whichever unit the source font was sized.
 */
#include "MlSkinTypes.h"

Qt::Alignment textAlignment(TAlignment horizontal, TVerticalAlignment vertical)
{
    Qt::Alignment flags;
    switch (horizontal) {
    case taLeftJustify: flags |= Qt::AlignLeft; break;
    case taRightJustify: flags |= Qt::AlignRight; break;
    case taCenter: flags |= Qt::AlignHCenter; break;
    }
    switch (vertical) {
    case taAlignTop: flags |= Qt::AlignTop; break;
    case taAlignBottom: flags |= Qt::AlignBottom; break;
    case taVerticalCenter: flags |= Qt::AlignVCenter; break;
    }
    return flags;
}

void copyFontSize(QFont& to, const QFont& from)
{
    if (from.pixelSize() > 0)
        to.setPixelSize(from.pixelSize());
    else
        to.setPointSizeF(from.pointSizeF());
}
