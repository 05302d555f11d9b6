#pragma once
// The lighting pages of a main window rendered to PNG files (ky_screenshot).

#include <QString>

#include <functional>

class TTavrondCFG;

// Shows the lighting start page and the editor of both zones and has `save` write the window under
// "light_start_<suffix>.png", "light_surface_<suffix>.png" and "light_tail_<suffix>.png"; leaves the
// lighting start page shown.
bool saveLightShots(TTavrondCFG& window, const std::function<bool(const QString& name)>& save,
                    const QString& suffix);
