/*
 * Swaps two folders by name. It first tries the atomic renameat2 exchange and falls back to three
 * plain renames only when that call is unsupported (EINVAL or ENOSYS); any other error fails at
 * once. canReplaceFolder checks write and search rights on the folder and on its parent, using the
 * effective ids.
 */
#include "folderSwap.h"

#include "debugLog.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

std::string parentOf(const std::string& folder)
{
    std::string path = folder;
    // Trailing slashes are dropped, but "/" keeps its slash and its parent is "/"; a bare name has
    // the parent ".".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writable(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Three renames through a name beside `a`; each step undone when a later one fails.
bool exchangeByRenames(const std::string& a, const std::string& b)
{
    const std::string aside = a + ".swap";
    if (::rename(a.c_str(), aside.c_str()) != 0)
        return false;
    if (::rename(b.c_str(), a.c_str()) != 0) {
        ::rename(aside.c_str(), a.c_str());
        return false;
    }
    if (::rename(aside.c_str(), b.c_str()) != 0) {
        ::rename(a.c_str(), b.c_str());
        ::rename(aside.c_str(), a.c_str());
        return false;
    }
    return true;
}

} // namespace

bool canReplaceFolder(const std::string& folder)
{
    return writable(folder) && writable(parentOf(folder));
}

bool exchangeFolders(const std::string& a, const std::string& b)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    // Saved at once, before the log call can change errno.
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) {
        debugLog("exchangeFolders: renameat2 failed (%d)", error);
        return false;
    }
    if (exchangeByRenames(a, b))
        return true;
    debugLog("exchangeFolders: renaming failed (%d)", errno);
    return false;
}

} // namespace platform
