#pragma once
// A private data folder for one test: KY_DATA_DIR points at a fresh temporary folder for the
// fixture's lifetime, and the folder is removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class TempDataFolder {
public:
    TempDataFolder()
    {
        if (const char* old = std::getenv("KY_DATA_DIR"))
            previous_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "ky-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("cannot create a temporary data folder");
        root_ = name.data();
        ::setenv("KY_DATA_DIR", root_.c_str(), 1);
    }
    ~TempDataFolder()
    {
        if (previous_)
            ::setenv("KY_DATA_DIR", previous_->c_str(), 1);
        else
            ::unsetenv("KY_DATA_DIR");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The folder with a trailing '/', as the programs see it.
    std::string path() const { return root_ + "/"; }

private:
    std::string root_;
    std::optional<std::string> previous_;
};

} // namespace testsupport
