/*
 * Reads and writes the current profile's id and path under the [Tavrond] section of an INI
 * settings file, turning the UTF-16 names and values into UTF-8 for the INI reader and back. The
 * readers give 1 only when a value was found and, for the path, a regular file exists at it; the
 * writer gives 1 in every case. getDataFolder puts the data folder into a fixed UTF-16 field.
 */
#include "userSettings.h"

#include "IniFile.h"
#include "dataFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

inline constexpr const char* kTavrondSection = "Tavrond";
inline constexpr const char* kCurrentProfileIdKey = "currentProfileId";
inline constexpr const char* kCurrentProfilePathKey = "currentProfilePath";

// Reads a [Tavrond] key into `value` (empty when the key is missing); false when there is no file.
bool readTavrondKey(std::u16string_view iniPath, const char* key, FieldText& value, size_t maxLength)
{
    std::string file;
    // A settings path that cannot be written as UTF-8 counts as no file, and `value` is left as it
    // was.
    if (!encodeUtf8(iniPath, file))
        return false;
    const platform::IniFile ini(file);
    if (!ini.exists())
        return false;
    // The value read is stored with `maxLength` as its bound.
    assignUtf8(value, ini.readString(kTavrondSection, key), maxLength);
    return true;
}

bool isFile(const std::string& path)
{
    std::error_code ec;
    // The error_code form returns false on a missing path or an access error instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

int getDataFolder(FieldText& folder)
{
    const std::string found = platform::dataFolder();
    std::u16string wide;
    // Invalid UTF-8 gives 0 as well; a folder longer than the field is refused rather than cut,
    // since a cut path names a different folder.
    if (found.empty() || !decodeUtf8(found, wide) || wide.size() > kMaxPathLength)
        return 0;
    assignText(folder, wide, kMaxPathLength);
    return 1;
}

int readCurrentProfileId(std::u16string_view iniPath, FieldText& profileId)
{
    return (readTavrondKey(iniPath, kCurrentProfileIdKey, profileId, kMaxIdLength) && !textOf(profileId).empty())
               ? 1
               : 0;
}

int readCurrentProfilePath(std::u16string_view iniPath, FieldText& profilePath)
{
    // The file check runs only for a non-empty value, because && stops at the first false test.
    return (readTavrondKey(iniPath, kCurrentProfilePathKey, profilePath, kMaxPathLength) &&
            !textOf(profilePath).empty() && isFile(utf8Of(profilePath)))
               ? 1
               : 0;
}

int writeCurrentProfile(std::u16string_view iniPath, std::u16string_view profilePath,
                        std::u16string_view profileId)
{
    std::string file, pathUtf8, idUtf8;
    // When any of the three texts fails to encode, nothing is written and the result is still 1.
    if (!encodeUtf8(iniPath, file) || !encodeUtf8(profilePath, pathUtf8) || !encodeUtf8(profileId, idUtf8))
        return 1;
    platform::IniFile ini(file);
    // Both keys are handed over in one call.
    if (ini.exists())
        ini.writeStrings(kTavrondSection, {{kCurrentProfilePathKey, pathUtf8}, {kCurrentProfileIdKey, idUtf8}});
    return 1;
}
