#pragma once
// The user settings file, with the profile-string semantics both programs rely on: every read goes
// to the file at that moment (nothing is cached, the other program may have written it), section and
// key names ignore case, and every write replaces the whole file atomically as "key=value" lines.

#include <string>
#include <utility>
#include <vector>

namespace platform {

class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    bool exists() const;

    // The value of a key, or `defaultValue` when the file or the key is missing.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue = {}) const;
    // A missing key gives `defaultValue`; a value that does not start with a number reads as 0.
    int readInt(const std::string& section, const std::string& key, int defaultValue) const;
    // Every key of a section with its value, in file order; empty when the file or section is missing.
    std::vector<std::pair<std::string, std::string>> readSection(const std::string& section) const;

    // Write one or several keys in a single replacement of the file, creating it when missing.
    bool writeString(const std::string& section, const std::string& key, const std::string& value);
    bool writeInt(const std::string& section, const std::string& key, int value);
    bool writeStrings(const std::string& section,
                      const std::vector<std::pair<std::string, std::string>>& keysAndValues);

private:
    std::string path_;
};

} // namespace platform
