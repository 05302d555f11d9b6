#pragma once
// Rules for names that become file names, and the one folder listing both programs share.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when `name` can be used as a single file name inside a folder: not empty, no '/' or '\\',
// no drive colon, no "..", no control characters, and not ".".
bool isSafeFileName(std::string_view name);

// Order of listed files: ASCII letters compared without case, ties broken byte-wise.
bool fileNameLess(std::string_view a, std::string_view b);

// Regular files of `folder` whose names end with `extension` (ASCII case-insensitive, e.g. ".ky"),
// as full paths (folder + '/' unless it ends with one + name), sorted with fileNameLess.
// A missing or unreadable folder gives an empty list.
std::vector<std::string> listFilesWithExtension(const std::string& folder, std::string_view extension);

} // namespace platform
