#pragma once
// Starting another program: the file at `path` itself, with no shell, no splitting at blanks and no
// arguments, in this program's environment and current folder. Nothing waits for it; it is reaped
// when it ends, so no zombie stays behind.

#include <string>

namespace platform {

// 0 when the process was created, else the system's error number.
int launchProgram(const std::string& path);

} // namespace platform
