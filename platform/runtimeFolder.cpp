#include "runtimeFolder.h"

#include "environment.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string chooseFolder()
{
    if (std::string overridden = environmentValue("KY_RUNTIME_DIR"); !overridden.empty())
        return overridden;
    if (std::string runtime = environmentValue("XDG_RUNTIME_DIR"); !runtime.empty())
        return runtime + "/tavrond-zize";
    return "/tmp/tavrond-zize-" + std::to_string(::geteuid());
}

// A folder in a shared place such as /tmp may have been made by somebody else in advance.
bool isPrivateFolder(const std::string& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

std::string runtimeFolder()
{
    std::string folder = chooseFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolder(folder))
        return {};
    folder.push_back('/');
    return folder;
}

} // namespace platform
