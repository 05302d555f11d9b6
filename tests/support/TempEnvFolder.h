#pragma once
// A fresh temporary folder that an environment variable points at for the fixture's lifetime; the
// variable is restored and the folder removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class TempEnvFolder {
public:
    TempEnvFolder(const char* variable, const char* namePattern) : variable_(variable)
    {
        if (const char* old = std::getenv(variable))
            previous_ = old;
        std::string pattern = (std::filesystem::temp_directory_path() / namePattern).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("cannot create a temporary folder");
        root_ = name.data();
        ::setenv(variable, root_.c_str(), 1);
    }
    ~TempEnvFolder()
    {
        if (previous_)
            ::setenv(variable_.c_str(), previous_->c_str(), 1);
        else
            ::unsetenv(variable_.c_str());
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempEnvFolder(const TempEnvFolder&) = delete;
    TempEnvFolder& operator=(const TempEnvFolder&) = delete;

    // The folder with a trailing '/', as the programs see it.
    std::string path() const { return root_ + "/"; }

private:
    std::string variable_;
    std::string root_;
    std::optional<std::string> previous_;
};

} // namespace testsupport
