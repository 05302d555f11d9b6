#pragma once
// Whole-file replacement that a concurrent reader never sees half written.

#include <string>
#include <string_view>

namespace platform {

// Writes `content` to a temporary file in the target's folder, flushes it and renames it over `path`.
// On failure the old file (if any) is untouched, the temporary file is removed and false is returned.
bool writeFileAtomically(const std::string& path, std::string_view content);

// Reads a whole file in one go. Returns false when it cannot be opened or read; `content` is then left
// as it was.
bool readWholeFile(const std::string& path, std::string& content);

} // namespace platform
