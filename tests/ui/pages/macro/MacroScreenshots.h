#pragma once
// Renders the macro page to PNG files in both languages: empty, and with a recorded macro.

#include <QString>

#include <functional>

class QWidget;
class TTavrondCFG;

// Saves a picture of the widget under the file name; false when it could not be written.
using TSaveShot = std::function<bool(QWidget& widget, const QString& name)>;

bool SaveMacroPageShots(TTavrondCFG& window, const TSaveShot& save);
