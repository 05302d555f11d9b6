#pragma once
// Rules for names that become file names, and the one folder listing both programs share.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when `name` can be used as a single file name inside a folder: not empty, no '/' or '\\',
// no drive colon, no "..", no control characters, and not ".".
bool isSafeFileName(std::string_view name);

// The longest full path, in UTF-16 code units, that the background program's path fields hold. A
// profile whose path is longer could be written by the configurator but never read back by the
// background program, so both programs refuse such paths.
inline constexpr size_t kMaxSharedPathUnits = 258;

// The number of UTF-16 code units of a UTF-8 text (a byte that starts no valid sequence counts one).
size_t utf16Length(std::string_view utf8);

// True when the full path `utf8Path` fits the background program's path fields.
bool fitsSharedPath(std::string_view utf8Path);

// isSafeFileName, and the file folder + name + extension has a path both programs can hold.
// `folder` ends with its separator, as the data folder does.
bool isSafeSharedFileName(std::string_view folder, std::string_view name, std::string_view extension);

// Order of listed files: ASCII letters compared without case, ties broken byte-wise.
bool fileNameLess(std::string_view a, std::string_view b);

// Regular files of `folder` whose names end with `extension` (ASCII case-insensitive, e.g. ".ky"),
// as full paths (folder + '/' unless it ends with one + name), sorted with fileNameLess.
// A missing or unreadable folder gives an empty list.
std::vector<std::string> listFilesWithExtension(const std::string& folder, std::string_view extension);

} // namespace platform
