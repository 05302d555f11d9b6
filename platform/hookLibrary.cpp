/*
 * Keeps one process-wide record of the hook library behind a mutex: its name, its dlopen handle, a
 * count of users and the four exports resolved from it. The first loadHookLibrary opens the
 * library and binds all four exports. Later loads only add a user, and unloadHookLibrary closes
 * the library when the last user leaves. hookLibraryLoaded and hookEntryPoints read the same
 * record under the same lock, so a reader sees either all four functions or none.
 */
#include "hookLibrary.h"

#include "debugLog.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

// Invariant kept by load and unload: handle is non-null exactly when users is at least 1 and all
// four entry points are bound.
struct LoadedLibrary {
    std::mutex mutex;
    std::string name = kHookLibraryName;
    void* handle = nullptr;
    int users = 0;
    HookEntryPoints entryPoints;
};

LoadedLibrary& library()
{
    // A function-local static is built on first use, and C++ makes that construction thread-safe,
    // so the mutex exists before any caller locks it.
    static LoadedLibrary loaded;
    return loaded;
}

std::filesystem::path executableFolder()
{
    std::error_code error;
    // On failure the empty path makes openLibrary skip the executable's folder and use only the
    // loader's search.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

// A bare name is looked for next to the executable first, as the system's own search order does for
// a program's libraries, then wherever the dynamic loader looks.
void* openLibrary(const std::string& name)
{
    if (name.find('/') == std::string::npos) {
        const std::filesystem::path folder = executableFolder();
        std::error_code error;
        if (!folder.empty() && std::filesystem::exists(folder / name, error)) {
            // RTLD_NOW resolves every symbol at open, so a library with unresolved symbols fails
            // here rather than during a hook call. RTLD_LOCAL keeps its symbols out of later
            // lookups. If the file exists but will not open, the failure is logged and the
            // loader's search is tried next.
            if (void* handle = dlopen((folder / name).c_str(), RTLD_NOW | RTLD_LOCAL))
                return handle;
            debugLog("hook library %s: %s", (folder / name).c_str(), dlerror());
        }
    }
    // A name containing '/' skips the folder search and is opened as given.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        debugLog("hook library %s: %s", name.c_str(), dlerror());
    return handle;
}

template <class Function>
bool bind(void* handle, const char* exportName, Function& target)
{
    target = reinterpret_cast<Function>(dlsym(handle, exportName));
    if (!target)
        debugLog("hook library lacks %s", exportName);
    return target != nullptr;
}

bool bindAll(void* handle, HookEntryPoints& entryPoints)
{
    // Every export is looked up (and a missing one logged), not only up to the first missing one.
    const bool enableKeyboard = bind(handle, KY_HOOK_ENABLE_KEYBOARD, entryPoints.EnableKeyboardHook);
    const bool disableKeyboard = bind(handle, KY_HOOK_DISABLE_KEYBOARD, entryPoints.DisableKeyboardHook);
    const bool enableMouse = bind(handle, KY_HOOK_ENABLE_MOUSE, entryPoints.EnableMouseHook);
    const bool disableMouse = bind(handle, KY_HOOK_DISABLE_MOUSE, entryPoints.DisableMouseHook);
    return enableKeyboard && disableKeyboard && enableMouse && disableMouse;
}

} // namespace

HookLibraryLoad loadHookLibrary()
{
    LoadedLibrary& loaded = library();
    std::lock_guard lock(loaded.mutex);
    // While the library is loaded, a changed name has no effect; it applies only after the last
    // unload.
    if (loaded.handle) {
        ++loaded.users;
        return HookLibraryLoad::Loaded;
    }
    void* handle = openLibrary(loaded.name);
    if (!handle)
        return HookLibraryLoad::LibraryMissing;
    HookEntryPoints entryPoints;
    if (!bindAll(handle, entryPoints)) {
        // The half-bound library is closed again, and the shared record stays unloaded.
        dlclose(handle);
        return HookLibraryLoad::ExportMissing;
    }
    loaded.handle = handle;
    // Entry points are stored only after all four bind, so readers never see a partial set.
    loaded.entryPoints = entryPoints;
    loaded.users = 1;
    return HookLibraryLoad::Loaded;
}

void unloadHookLibrary()
{
    LoadedLibrary& loaded = library();
    std::lock_guard lock(loaded.mutex);
    // Example: two loads give users 2. The first unload drops it to 1 and returns; the second
    // drops it to 0 and closes. An unload with nothing loaded does nothing.
    if (!loaded.handle || --loaded.users > 0)
        return;
    dlclose(loaded.handle);
    loaded.handle = nullptr;
    loaded.users = 0;
    loaded.entryPoints = HookEntryPoints();
}

bool hookLibraryLoaded()
{
    LoadedLibrary& loaded = library();
    std::lock_guard lock(loaded.mutex);
    return loaded.handle != nullptr;
}

HookEntryPoints hookEntryPoints()
{
    LoadedLibrary& loaded = library();
    std::lock_guard lock(loaded.mutex);
    // A copy: the pointers stay usable only while the caller still holds its own load.
    return loaded.entryPoints;
}

std::string setHookLibraryName(std::string nameOrPath)
{
    LoadedLibrary& loaded = library();
    std::lock_guard lock(loaded.mutex);
    // After the swap the parameter holds the old name, which is what gets returned.
    std::swap(loaded.name, nameOrPath);
    return nameOrPath;
}

} // namespace platform
