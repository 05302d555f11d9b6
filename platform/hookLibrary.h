#pragma once
// The input hook library (hookApi.h), loaded by name at run time once per process and shared by every
// user in the process: each successful loadHookLibrary is paired with one unloadHookLibrary, and the
// library is freed when its last user unloads it, so one user's unload never pulls the entry points
// from under another.

#include "hookApi.h"

#include <string>

namespace platform {

// The name looked up: in the folder of the executable first, then on the loader's path.
inline constexpr const char* kHookLibraryName = "libuiHook.so";

enum class HookLibraryLoad {
    Loaded,         // loaded now or before; the caller is one more user
    LibraryMissing, // the library could not be loaded
    ExportMissing,  // it lacks one of the four functions, so it was unloaded again
};

struct HookEntryPoints {
    KyEnableKeyboardHookFn EnableKeyboardHook = nullptr;
    KyDisableHookFn DisableKeyboardHook = nullptr;
    KyEnableMouseHookFn EnableMouseHook = nullptr;
    KyDisableHookFn DisableMouseHook = nullptr;
};

HookLibraryLoad loadHookLibrary();
// Ends one user's use; the last one frees the library and forgets the entry points. Does nothing
// when the library is not loaded.
void unloadHookLibrary();

bool hookLibraryLoaded();
// The four functions; all null while the library is not loaded. Valid until the caller unloads.
HookEntryPoints hookEntryPoints();

// Replaces the name or path loaded by the next load that finds the library unloaded (a path with a
// '/' is loaded as it is); returns the previous one. For tests and portable set-ups.
std::string setHookLibraryName(std::string nameOrPath);

} // namespace platform
