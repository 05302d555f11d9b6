#pragma once
// Starting another program: the file at `path` itself, with no shell, no splitting at blanks and no
// arguments, in this program's environment, in `workingFolder` (this program's current folder when empty). Nothing waits for it; it is reaped
// when it ends, so no zombie stays behind.

#include <string>

namespace platform {

// 0 when the process was created, else the system's error number.
int launchProgram(const std::string& path, const std::string& workingFolder = {});

} // namespace platform
