#pragma once
// Key buttons: the transparent skin colour buttons named "K<number>" that the keyboard pictures and the
// all-keys pickers lay over the keys of their images, and their border feedback under the pointer
// (dark red around the key under it, red while the mouse button is down, no border once it leaves).

#include "controls/uiColor.h"

#include <QRect>

class QObject;
class QWidget;
class TMlSkinColorButton;

// A key button "K<number>" at `place`, face drawn at `alpha` (the legend is part of the image), hand
// cursor, square corners and no border until the pointer arrives.
TMlSkinColorButton* createKeyButton(QWidget* parent, int number, const QRect& place, int alpha, TColor pressedColor);

// The number of a key button, the decimal digits of its name after the "K"; -1 for any other object.
int keyButtonNumber(const QObject* object);

// Border feedback.
void showKeyHover(TMlSkinColorButton* key);   // pointer entered: dark red on all four sides
void hideKeyHover(TMlSkinColorButton* key);   // pointer left: no sides
void showKeyPressed(TMlSkinColorButton* key); // mouse button down: red
void showKeyReleased(TMlSkinColorButton* key); // mouse button up: dark red again

inline constexpr TColor kKeyBorderHover = 0x000080;   // RGB (128, 0, 0)
inline constexpr TColor kKeyBorderPressed = 0x0000FF; // RGB (255, 0, 0)
