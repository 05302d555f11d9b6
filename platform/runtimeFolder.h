#pragma once
// The per-user folder for the two programs' lock files and message endpoints. Its contents live only
// as long as the session; nobody but the user may reach them.

#include <string>

namespace platform {

// $KY_RUNTIME_DIR when set (tests, portable use), else $XDG_RUNTIME_DIR + "/tavrond-zize", else
// "/tmp/tavrond-zize-<uid>". Created with mode 0700 when missing. Ends with '/'.
// Empty when the folder cannot be created, or when it is not a real folder owned by this user that
// only this user can enter (someone else could then plant or read our sockets).
std::string runtimeFolder();

} // namespace platform
