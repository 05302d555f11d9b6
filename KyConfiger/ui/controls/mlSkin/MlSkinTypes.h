#pragma once
// Small value types of the skin pack that the own controls are built on.

#include "controls/uiColor.h"

#include <QFont>
#include <Qt>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

// How a panel lays out its background image.
enum class TFillType { ftNone, ftStretch };

// Which sides of a button carry a border line.
struct TSides {
    bool left = true;
    bool top = true;
    bool right = true;
    bool bottom = true;
    bool operator==(const TSides&) const = default;
};

// A font with its colour, as the forms' fonts are: Qt keeps colours out of QFont.
struct SkinFont {
    QFont face;
    TColor Color = 0;
};

// Text flags for one line of text in the given alignment (the left-to-right form; the painter's
// layout direction mirrors left and right where needed).
Qt::Alignment textAlignment(TAlignment horizontal, TVerticalAlignment vertical);

// Copies the size of `from` to `to`, in pixels when `from` is sized in pixels.
void copyFontSize(QFont& to, const QFont& from);
