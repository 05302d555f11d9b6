#pragma once
// The data folder as the background program sees it, the names of the shared files in it, and the
// two [Tavrond] keys of the user settings file that say which profile is current.

#include "wideText.h"

#include <string_view>

inline constexpr const char16_t* kUserSettingsFile = u"tavron_user.ini";
inline constexpr const char16_t* kDefaultProfileFile = u"STORAGE-1.ky";
inline constexpr const char16_t* kMacroLibraryFile = u"Macros.ma";

// Writes the data folder (ending in a separator, created when missing) into `folder`: 1 on success;
// 0, with `folder` untouched, when it cannot be determined or does not fit the field.
int getDataFolder(FieldText& folder);

// [Tavrond] currentProfileId of the settings file: 1 when the file exists and the value is not empty.
int readCurrentProfileId(std::u16string_view iniPath, FieldText& profileId);
// [Tavrond] currentProfilePath: 1 when the value is not empty and a file exists at that path.
int readCurrentProfilePath(std::u16string_view iniPath, FieldText& profilePath);
// Writes currentProfilePath and currentProfileId when the settings file exists; never creates it.
// Always returns 1.
int writeCurrentProfile(std::u16string_view iniPath, std::u16string_view profilePath,
                        std::u16string_view profileId);
