#include "IniFile.h"

#include "atomicFile.h"

#include <SimpleIni.h>

// CSimpleIniA is SimpleIni's case-insensitive flavour (CSimpleIniCaseA would match names exactly).

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

// A section header without its "]" names the section up to the end of its line, as the Windows profile
// functions read it. SimpleIni would skip such a line and file the keys below it under a name that
// runs into the next line, so a key written to that section never read back and every write added a
// line: the header is closed here before SimpleIni sees it.
std::string closeOpenSectionHeaders(std::string_view content)
{
    std::string closed;
    closed.reserve(content.size() + 8);
    while (!content.empty()) {
        // SimpleIni ends a line at CR as well as at LF.
        const size_t end = std::min(content.find_first_of("\r\n"), content.size());
        const std::string_view line = content.substr(0, end);
        closed.append(line);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] == '[' && line.find(']') == std::string_view::npos)
            closed.push_back(']');
        const size_t breakEnd = std::min(content.find_first_not_of("\r\n", end), content.size());
        closed.append(content.substr(end, breakEnd - end));
        content.remove_prefix(breakEnd);
    }
    return closed;
}

// Loads the file when it is there; a missing file is an empty document.
bool loadDocument(const std::string& path, CSimpleIniA& ini)
{
    std::string content;
    if (!readWholeFile(path, content))
        return false;
    return ini.LoadData(closeOpenSectionHeaders(content)) >= 0;
}

int leadingInteger(const char* text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::exists() const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path_, ec);
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    CSimpleIniA ini;
    if (!loadDocument(path_, ini))
        return defaultValue;
    const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? std::string(value) : defaultValue;
}

int IniFile::readInt(const std::string& section, const std::string& key, int defaultValue) const
{
    CSimpleIniA ini;
    if (!loadDocument(path_, ini))
        return defaultValue;
    const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? leadingInteger(value) : defaultValue;
}

std::vector<std::pair<std::string, std::string>> IniFile::readSection(const std::string& section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    CSimpleIniA ini;
    if (!loadDocument(path_, ini))
        return entries;
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(section.c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const CSimpleIniA::Entry& key : keys)
        entries.emplace_back(key.pItem, ini.GetValue(section.c_str(), key.pItem, ""));
    return entries;
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    return writeStrings(section, {{key, value}});
}

bool IniFile::writeInt(const std::string& section, const std::string& key, int value)
{
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeStrings(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& keysAndValues)
{
    CSimpleIniA ini;
    ini.SetSpaces(false);
    if (exists() && !loadDocument(path_, ini))
        return false; // never replace a file we could not read with one that lacks its other keys
    for (const auto& [key, value] : keysAndValues) {
        if (ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
            return false;
    }
    std::string content;
    if (ini.Save(content, false) < 0)
        return false;
    return writeFileAtomically(path_, content);
}

} // namespace platform
