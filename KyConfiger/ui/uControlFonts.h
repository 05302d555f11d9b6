#pragma once
// Setting the interface font on a window and everything inside it.

class QString;
class QWidget;

// Sets the font family `name` on `control` and on every widget inside it, keeping each widget's
// size and style.
void SetControlsFontName(QWidget* control, const QString& name);
