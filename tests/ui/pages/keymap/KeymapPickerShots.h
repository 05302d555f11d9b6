#pragma once
// Pictures of the all-keys pickers and the combination editor for scripts/screenshot.

#include <QString>

#include <functional>

class QWidget;

// Writes a widget's picture under a file name; false when it could not.
using TShotSaver = std::function<bool(QWidget& widget, const QString& fileName)>;

// Renders both pickers and the combination editor holding a combination, on the window background, as
// "<name>_<suffix>.png"; false when a picture could not be written. Needs the main window (the editor
// takes its global kit).
bool saveKeymapPickerShots(const TShotSaver& save, const QString& suffix);
