#pragma once
// The configurator's process from its entry to its end.

#include <QStringList>

class TUserSettings;

// True when the window is to stay hidden at start: the first argument after the program is exactly
// "/runtray" and the user chose to hide the window when the system starts.
bool StartsHiddenInTray(const QStringList& arguments, const TUserSettings& settings);

// The path of the background program: "kymon" in the folder of this program.
QString BackgroundProgramPath();

// The program entry. A second instance posts WM_SHOW_ME to the first one's window and ends with 0.
int RunConfigurator(int argc, char** argv);
