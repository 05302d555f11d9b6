#pragma once
// Replacing a whole folder by another one beside it, for the configurator's update: the new folder
// is prepared next to the old one and the two change places by renames, so the old folder stays
// whole until the moment of the swap and a failed swap leaves it where it was.

#include <string>

namespace platform {

// True when this process may swap `folder`: it may write into the folder and into the folder that
// holds it (a rename changes both). Checked with the process's effective rights, as the renames are.
bool canReplaceFolder(const std::string& folder);

// Makes `a` and `b`, two folders on one file system, change places. Atomic where the file system
// supports exchanging names; elsewhere three renames, undone when one fails. False (both folders in
// their old places) when they could not be swapped.
bool exchangeFolders(const std::string& a, const std::string& b);

} // namespace platform
