/*
 * Picks the shared data folder from environment variables, creates it and returns it with a
 * trailing slash, or an empty string when no location is known or usable.
 */
#include "dataFolder.h"

#include "environment.h"

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::string chooseFolder()
{
    // An empty KY_DATA_DIR counts as unset.
    if (std::string overridden = environmentValue("KY_DATA_DIR"); !overridden.empty())
        return overridden;
    std::string base = environmentValue("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = environmentValue("HOME");
        if (home.empty())
            return {};
        base = home + "/.local/share";
    }
    // Example: HOME=/home/u without XDG_DATA_HOME gives "/home/u/.local/share/" followed by the
    // product folder name.
    return base + "/" + kProductFolderName;
}

} // namespace

std::string dataFolder()
{
    std::string folder = chooseFolder();
    if (folder.empty())
        return {};
    std::error_code ec;
    // Errors here are ignored; the is_directory check below decides.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    // The slash lets callers append a file name directly; a folder already ending in '/' gains
    // none.
    if (folder.back() != '/')
        folder.push_back('/');
    return folder;
}

} // namespace platform
