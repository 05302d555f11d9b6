#pragma once
// The folder both programs share for profiles, the macro library and the user settings file.

#include <string>

namespace platform {

// Name of the product's folder below the per-user data location.
inline constexpr const char* kProductFolderName = "Tavrond Zize";

// $KY_DATA_DIR when set, else $XDG_DATA_HOME (or ~/.local/share) + "/Tavrond Zize".
// Always ends with '/', and the folder is created when missing. Empty when no location can be
// determined or the folder cannot be created.
std::string dataFolder();

} // namespace platform
