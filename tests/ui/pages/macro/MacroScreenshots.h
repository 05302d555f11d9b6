#pragma once
// Renders the macro page to PNG files in both languages: empty, and with a recorded macro.

class QDir;
class TTavrondCFG;

bool SaveMacroPageShots(TTavrondCFG& window, const QDir& folder);
