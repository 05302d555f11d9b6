/*
 * Checks names that become files, measures UTF-8 text in UTF-16 units so paths can be tested
 * against the shared limit, and lists a folder's files in a fixed order. listFilesWithExtension
 * filters with endsWithIgnoringCase and sorts with fileNameLess before it adds the folder prefix,
 * so the order depends on the bare names alone.
 */
#include "fileNames.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

} // namespace

bool isSafeFileName(std::string_view name)
{
    // The ".." test rejects any name holding two dots in a row, such as "a..b", and not only the
    // parent-folder name.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
    });
}

size_t utf16Length(std::string_view utf8)
{
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the length: below 0x80 one byte, 0xC0 and up two, 0xE0 and up three,
        // 0xF0 and up four. A stray continuation byte (0x80 to 0xBF) counts as one unit. The bytes
        // inside a sequence are not checked.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const bool whole = i + length <= utf8.size();
        units += (whole && length == 4) ? 2 : 1; // beyond the first plane: a surrogate pair
        // A sequence cut off by the end moves on one byte, so each remaining byte counts as one
        // unit; "\xE2\x82" gives 2.
        i += whole ? length : 1;
    }
    return units;
}

bool fitsSharedPath(std::string_view utf8Path)
{
    return utf16Length(utf8Path) <= kMaxSharedPathUnits;
}

bool isSafeSharedFileName(std::string_view folder, std::string_view name, std::string_view extension)
{
    return isSafeFileName(name) && utf16Length(folder) + utf16Length(name) + utf16Length(extension) <= kMaxSharedPathUnits;
}

bool fileNameLess(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(asciiLower(a[i]));
        const auto y = static_cast<unsigned char>(asciiLower(b[i]));
        if (x != y)
            return x < y;
    }
    // Names that are equal without case up to the shorter length put the shorter one first, so
    // "ab" comes before "ABC". Equal lengths fall back to byte order, so "A" comes before "a"
    // (0x41 < 0x61).
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::vector<std::string> listFilesWithExtension(const std::string& folder, std::string_view extension)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop through ec and throws nothing; a
    // folder that cannot be opened gives an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (endsWithIgnoringCase(name, extension))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), fileNameLess);

    const std::string prefix = (folder.empty() || folder.back() == '/') ? folder : folder + "/";
    for (std::string& name : names)
        name = prefix + name;
    return names;
}

} // namespace platform
