#pragma once
// Module-level helpers of the configurator shared by every part of it.

#include <QString>

// The data folder both programs share, ending with '/', created when missing; empty when it cannot
// be determined (file names are then used relative to the working folder).
QString getDataFolder();
