#include "atomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

bool writeAll(int fd, std::string_view content)
{
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Reads to the end. The size the file reports is taken as a first guess only (files of /proc and /sys
// report another size than they hold); one unit of room more lets a regular file end without a regrow.
bool readAll(int fd, std::string& bytes)
{
    struct stat st {};
    const size_t reported = (::fstat(fd, &st) == 0 && st.st_size > 0) ? static_cast<size_t>(st.st_size) : 0;
    bytes.resize(reported + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(std::max<size_t>(bytes.size() * 2, 4096));
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    bytes.resize(used);
    return true;
}

// Keeps the permissions of a file being replaced; new files get the usual 0644 less the umask.
mode_t modeForReplacement(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view content)
{
    if (path.empty())
        return false;
    // A short temporary name in the same folder, so the rename stays on one file system and long target
    // names still fit; it never ends with an extension that a folder listing looks for.
    const std::filesystem::path target(path);
    const std::string pattern = (target.parent_path() / ".ky-save-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    const std::string tempPath(name.data());

    bool ok = writeAll(fd, content);
    ok = ok && ::fchmod(fd, modeForReplacement(path)) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tempPath.c_str());
    return ok;
}

bool readWholeFile(const std::string& path, std::string& content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string bytes;
    const bool ok = readAll(fd, bytes);
    ::close(fd);
    if (ok)
        content = std::move(bytes);
    return ok;
}

} // namespace platform
