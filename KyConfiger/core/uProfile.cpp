/*
 * Keeps one profile in memory and ties it to its file on disk, keeps the list of profile files of
 * the data folder or of play mode, and finds, deletes, renames, imports and exports profiles.
 * Loading sets the profile, the current id, name and path and the active path, and marks the store
 * as loaded. Once loaded, saves go to the active path; before that, a save only creates a default
 * profile file where none exists. Look-ups by id load each listed file into a separate reader
 * store, so they leave this store's profile as it is. The current profile's id and path are read
 * from and written to an INI file, under keys chosen by work mode.
 */
#include "uProfile.h"

#include "IniFile.h"
#include "debugLog.h"
#include "fileNames.h"
#include "gl.h"
#include "uDamagedFiles.h"
#include "uFiles.h"
#include "uGuid.h"
#include "uJson.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace {

// The INI key names under which one work mode keeps the current profile's id and its path.
struct ProfileKeys {
    const char* id;
    const char* path;
};

ProfileKeys keysOfWorkMode(int workMode)
{
    // Play mode has its own pair of keys; every other work mode, normal included, shares the other
    // pair.
    if (workMode == kWorkModePlay)
        return {"currentPlayModeProfileId", "currentPlayModeProfilePath"};
    return {"currentProfileId", "currentProfilePath"};
}

platform::IniFile iniFileAt(const QString& path)
{
    // The path is handed over in the local file-system encoding.
    return platform::IniFile(QFile::encodeName(path).toStdString());
}

QString fromIni(const std::string& value)
{
    return QString::fromStdString(value);
}

TPROFILE newEmptyProfile(const QString& name)
{
    // Every field other than a fresh GUID id and the given name keeps its default.
    TPROFILE profile;
    profile.id = NewGuidText();
    profile.name = name;
    return profile;
}

// Why the background program could not open the file at `path` (raw bytes of the file system); null
// when it can. Its path fields hold UTF-16 decoded from UTF-8, at most kMaxSharedPathUnits of it.
const char* unopenableByBackgroundProgram(const std::string& path)
{
    if (!QByteArrayView(path).isValidUtf8())
        return "its name is not valid UTF-8";
    if (!platform::fitsSharedPath(path))
        return "its path is longer than the background program reads";
    return nullptr;
}

// The path for a log line: each byte outside ASCII as \xNN when the path is not UTF-8.
std::string loggablePath(const std::string& path)
{
    if (QByteArrayView(path).isValidUtf8())
        return path;
    // Example: byte 0xE9 becomes the four characters \xE9; ASCII bytes, a backslash included, pass
    // through unchanged.
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            text += c;
        else
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    return text;
}

} // namespace

void NormalizeLoadedProfile(TPROFILE& profile)
{
    // The active mode goes back to 0 whatever the file held, and each stored count is taken from
    // the vectors actually read, so no count claims more entries than exist.
    profile.activeMode = 0;
    for (TSETTINGMODE& mode : profile.modes) {
        mode.keyMapCount = static_cast<int32_t>(mode.keymaps.size());
        mode.macroCount = static_cast<int32_t>(mode.macros.size());
        for (TMACRO& macro : mode.macros)
            macro.itemsSize = static_cast<int32_t>(macro.items.size());
    }
}

bool WriteProfileFile(const QString& path, const TPROFILE& profile)
{
    return WriteFileReplacing(path, uJson::Serialize(profile));
}

TProfileClass::~TProfileClass()
{
    ClearModes();
}

void TProfileClass::ClearModes()
{
    // Each mode is reset to a default-constructed one, which drops its keymaps and macros.
    for (TSETTINGMODE& mode : FProfile.modes)
        mode = TSETTINGMODE{};
}

QString TProfileClass::getDefaultProfilePath() const
{
    return getDataFolder() + kDefaultProfileFileName;
}

bool TProfileClass::loadProfile(const QString& profilePath, int, bool)
{
    QByteArray text;
    // A missing or unreadable file leaves the store unchanged and reports false; the int and bool
    // parameters are not used.
    if (!FileExists(profilePath) || !ReadWholeFile(profilePath, text))
        return false;

    if (!text.isEmpty()) {
        TPROFILE loaded = uJson::DeserializeProfile(text); // throws before anything changes
        NormalizeLoadedProfile(loaded);
        FProfile = std::move(loaded);
        FCurrentProfileName = FProfile.name;
        FCurrentProfileId = FProfile.id;
    } else {
        // A zero-length file is an empty profile of that name; nothing of the previous one carries over,
        // so the next save cannot write its keys or id into this file.
        const QFileInfo info(profilePath);
        // The profile name drops the last extension ("a.b.ky" gives "a.b"), while the current name
        // keeps the full file name.
        FProfile = newEmptyProfile(info.completeBaseName());
        FCurrentProfileName = info.fileName();
        FCurrentProfileId = FProfile.id;
    }
    FActiveProfilePath = profilePath;
    FCurrentProfilePath = profilePath;
    FIsLoad = true;
    return true;
}

bool TProfileClass::saveProfile(int)
{
    // The int parameter is not used.
    if (FIsLoad)
        return WriteProfileFile(FActiveProfilePath, FProfile);
    return saveAsDefaultProfile();
}

// With nothing loaded the profile becomes the default profile, but only where no file stands: a file
// the store could not read is never replaced unseen. Written, it is the loaded profile, with an id and
// the default name when it had none.
bool TProfileClass::saveAsDefaultProfile()
{
    const QString path = getDefaultProfilePath();
    // QFileInfo::exists follows links, so a link whose target is missing reports false; the
    // symlink test stops a write that would go through such a link.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        platform::debugLog("profile not saved: nothing is loaded and %s was not read", qPrintable(path));
        return false;
    }
    if (FProfile.id.isEmpty())
        FProfile.id = NewGuidText();
    if (FProfile.name.isEmpty())
        FProfile.name = QFileInfo(path).completeBaseName();
    if (!WriteProfileFile(path, FProfile))
        return false;
    FActiveProfilePath = path;
    FCurrentProfilePath = path;
    FCurrentProfileId = FProfile.id;
    FCurrentProfileName = FProfile.name;
    FIsLoad = true;
    return true;
}

bool TProfileClass::loadDefaultProfile(QString& aside)
{
    // On return, aside holds the path the damaged file was moved to, or stays empty. A missing
    // default file only yields false here; nothing is created for it.
    aside.clear();
    const QString path = getDefaultProfilePath();
    try {
        return loadProfile(path);
    } catch (const EJsonError& error) {
        aside = MoveDamagedFileAside(path);
        if (aside.isEmpty()) {
            platform::debugLog("default profile %s is damaged (%s) and could not be kept aside", qPrintable(path),
                               error.what());
            return false;
        }
        platform::debugLog("default profile %s is damaged (%s); kept as %s, starting a new one", qPrintable(path),
                           error.what(), qPrintable(aside));
    }
    // The damaged file has been moved away, so an empty profile is written at the same path and
    // then loaded.
    createProfile(path);
    return loadProfile(path);
}

void TProfileClass::forgetProfile()
{
    // With the loaded flag cleared, the next saveProfile goes through saveAsDefaultProfile.
    FProfile = TPROFILE{};
    FIsLoad = false;
    FCurrentProfileId.clear();
    FCurrentProfileName.clear();
    FCurrentProfilePath.clear();
    FActiveProfilePath.clear();
}

void TProfileClass::WriteProfileTo(const QString& path)
{
    // Whether the write succeeded is not reported.
    WriteProfileFile(path, FProfile);
}

bool TProfileClass::ExportProfile(const QString& profilePath)
{
    return WriteProfileFile(profilePath, FProfile);
}

void TProfileClass::LoadProfileList(const QString& strPath)
{
    // An empty argument means the data folder; when that is empty too, the working folder "." is
    // listed.
    const QString folder = strPath.isEmpty() ? getDataFolder() : strPath;
    FProfileList.clear();
    const auto paths = platform::listFilesWithExtension(
        folder.isEmpty() ? std::string(".") : QFile::encodeName(folder).toStdString(), kProfileFileExtension);
    for (const std::string& path : paths) {
        // Chosen, such a file would be handed to the background program as a path it cannot open, and
        // the keyboard would run another profile than the one shown.
        if (const char* reason = unopenableByBackgroundProgram(path)) {
            platform::debugLog("profile %s left out of the list: %s", loggablePath(path).c_str(), reason);
            continue;
        }
        const QString listed = QFile::decodeName(QByteArray::fromStdString(path));
        // With no data folder the names stand relative to the working folder, as written.
        FProfileList.append(folder.isEmpty() ? QFileInfo(listed).fileName() : listed);
    }
}

QString TProfileClass::PlayModeProfilePath(int slot)
{
    // Example: slot 3 gives the data folder, kPlayModeFolderName, then "/Play-3" and the profile
    // extension.
    return getDataFolder() + kPlayModeFolderName + "/Play-" + QString::number(slot) + kProfileFileExtension;
}

void TProfileClass::ProfileLoadPlayModeProfileList()
{
    FProfileList.clear();
    QDir().mkpath(getDataFolder() + kPlayModeFolderName);
    // The list always holds kPlayModeProfileCount paths in slot order, even when a missing file
    // could not be written.
    for (int slot = 1; slot <= kPlayModeProfileCount; ++slot) {
        const QString path = PlayModeProfilePath(slot);
        if (!QFileInfo::exists(path))
            WriteProfileFile(path, newEmptyProfile("Play-" + QString::number(slot))); // failure ignored
        FProfileList.append(path);
    }
}

void TProfileClass::LoadProfileListByWorkMode(int workmode)
{
    if (workmode == kWorkModePlay)
        ProfileLoadPlayModeProfileList();
    else
        LoadProfileList(getDataFolder());
}

TPROFILE_INFO TProfileClass::findProfileInfo(const QString& profileId, TDamagedProfiles damaged) const
{
    for (const QString& path : FProfileList) {
        TProfileClass reader;
        // Each listed file is read into a fresh reader until the id matches exactly; `damaged`
        // decides whether a damaged file throws or is skipped.
        if (!reader.loadListedProfile(path, damaged) || reader.FProfile.id != profileId)
            continue;
        TPROFILE_INFO info;
        info.fullPath = path;
        info.name = reader.FProfile.name;
        info.id = reader.FProfile.id;
        // The counts come from mode 0 only.
        info.keyMapCount = reader.FProfile.modes[0].keyMapCount;
        info.macroCount = reader.FProfile.modes[0].macroCount;
        return info;
    }
    // No match gives an info whose fullPath is empty, which GetProfilePathByProfileId passes on as
    // an empty path.
    return {};
}

bool TProfileClass::loadListedProfile(const QString& path, TDamagedProfiles damaged)
{
    if (damaged == TDamagedProfiles::Throw)
        return loadProfile(path);
    try {
        return loadProfile(path);
    } catch (const EJsonError& error) {
        platform::debugLog("profile %s skipped: %s", qPrintable(path), error.what());
        return false;
    }
}

QString TProfileClass::GetProfilePathByProfileId(const QString& profileId, TDamagedProfiles damaged) const
{
    return findProfileInfo(profileId, damaged).fullPath;
}

int TProfileClass::getProfileIndex(const QString& profileId) const
{
    for (int i = 0; i < FProfileList.size(); ++i) {
        TProfileClass reader;
        // The plain load is used, so a damaged listed file throws EJsonError out of this search.
        if (reader.loadProfile(FProfileList[i]) && reader.FProfile.id == profileId)
            return i;
    }
    return -1;
}

QString TProfileClass::getProfileIdFromProfile(const QString& STRPATH)
{
    TProfileClass reader;
    // An unreadable file gives an empty id; a damaged one throws.
    return reader.loadProfile(STRPATH) ? reader.FProfile.id : QString();
}

bool TProfileClass::VerifyProfile(const QString& strPath, QString& ProfileId)
{
    TProfileClass reader;
    if (!reader.loadProfile(strPath))
        return false;
    // An id already held by the caller is kept when the file has none; GetCurrentProfile relies on
    // this to keep the INI's id.
    if (!reader.FProfile.id.isEmpty())
        ProfileId = reader.FProfile.id;
    return true;
}

bool TProfileClass::createProfile(const QString& profilePath)
{
    const QString name = QFileInfo(profilePath).completeBaseName();
    // A refused name or path leaves the store unchanged and writes nothing.
    if (!IsSafeFileName(name) || !FitsSharedPath(profilePath))
        return false;
    // The store takes the new profile and its path even when the write below fails; the current
    // id, name and path are not updated.
    FProfile = newEmptyProfile(name);
    FActiveProfilePath = profilePath;
    FIsLoad = true;
    const bool written = WriteProfileFile(profilePath, FProfile);
    LoadProfileList(getDataFolder());
    return written;
}

int TProfileClass::DeleteProfile(const QString& profilePath)
{
    // Only a path exactly as listed can be deleted; anything else returns 0.
    const int index = FProfileList.indexOf(profilePath);
    if (index < 0)
        return 0;
    if (!QFile::remove(profilePath) && QFileInfo::exists(profilePath))
        return 0; // still there: report nothing deleted
    FProfileList.removeAt(index);

    // The deleted profile never stays in the store: the next listed profile that can be read takes its
    // place (a damaged one is passed over), else the default profile.
    const qsizetype remaining = FProfileList.size();
    for (qsizetype step = 0; step < remaining; ++step) {
        // The search starts at the deleted position and wraps. Example: deleting index 2 of three
        // leaves two, tried at index 0 and then 1.
        if (loadListedProfile(FProfileList[(index + step) % remaining], TDamagedProfiles::Skip))
            return static_cast<int>(remaining);
    }
    QString aside;
    if (!loadDefaultProfile(aside)) {
        // None there, or a damaged one that could not be kept aside (never replaced).
        const bool damagedInPlace = QFileInfo::exists(getDefaultProfilePath());
        forgetProfile();
        if (!damagedInPlace && createProfile(getDefaultProfilePath()))
            loadProfile(getDefaultProfilePath());
    }
    LoadProfileList(getDataFolder());
    // Returns 1 when no profile was left to try; otherwise the size of the reloaded list.
    return remaining == 0 ? 1 : static_cast<int>(FProfileList.size());
}

bool TProfileClass::ChangeProfileName(const QString& strNewName)
{
    // The folder part keeps its trailing '/', and is empty for a path with no '/'.
    const QString folder = FActiveProfilePath.left(FActiveProfilePath.lastIndexOf('/') + 1);
    if (!IsSafeSharedFileName(folder, strNewName, kProfileFileExtension))
        return false;
    const QString target = folder + strNewName + kProfileFileExtension;
    if (QFileInfo::exists(target))
        return false;
    // The file is only renamed, not rewritten, so the name stored inside it changes only at the
    // next save; the current path and name fields are not updated.
    if (!QFile::rename(FActiveProfilePath, target))
        return false;
    FProfile.name = strNewName;
    FActiveProfilePath = target;
    LoadProfileList(folder);
    return true;
}

bool TProfileClass::RestoreToDefaultProfile()
{
    if (!FIsLoad)
        return false;
    // Every mode loses its keymaps while its macros stay; nothing is done when no profile is
    // loaded.
    FProfile.activeMode = 0;
    for (TSETTINGMODE& mode : FProfile.modes) {
        mode.keyMapCount = 0;
        mode.keymaps.clear();
    }
    return saveProfile(0);
}

bool TProfileClass::GetCurrentProfilePath(int workingMode, const QString& iniSettingFullPath,
                                          QString& currentProfilePath) const
{
    const platform::IniFile ini = iniFileAt(iniSettingFullPath);
    if (!ini.exists())
        return false;
    const ProfileKeys keys = keysOfWorkMode(workingMode);
    // The path is handed back even when no file exists there, and the result is then false.
    currentProfilePath = fromIni(ini.readString(kTavrondSection, keys.path));
    return FileExists(currentProfilePath);
}

bool TProfileClass::SetCurrentProfilePath(int workMode, const QString& currentProfileId,
                                          const QString& currentProfilePath)
{
    platform::IniFile ini = iniFileAt(FINIPath);
    // Nothing is written without a known INI path or when that file does not exist.
    if (FINIPath.isEmpty() || !ini.exists())
        return false;
    const ProfileKeys keys = keysOfWorkMode(workMode);
    return ini.writeStrings(kTavrondSection, {{keys.id, currentProfileId.toStdString()},
                                              {keys.path, currentProfilePath.toStdString()}});
}

void TProfileClass::GetCurrentProfile(const QString& iniSettingFullPath)
{
    const platform::IniFile ini = iniFileAt(iniSettingFullPath);
    if (!ini.exists())
        return;
    // Only the normal-mode keys are read, whatever the current work mode is.
    const ProfileKeys keys = keysOfWorkMode(kWorkModeNormal);
    QString id = fromIni(ini.readString(kTavrondSection, keys.id));
    const QString path = fromIni(ini.readString(kTavrondSection, keys.path));

    // A stored path wins over the id. If that path cannot be verified, the id is not tried, and
    // the current fields stay as they were.
    if (!path.isEmpty()) {
        if (VerifyProfile(path, id)) {
            FCurrentProfilePath = path;
            FCurrentProfileId = id;
        }
    } else if (!id.isEmpty()) {
        // This search uses the default handling of damaged files.
        const TPROFILE_INFO info = findProfileInfo(id);
        if (!info.fullPath.isEmpty()) {
            FCurrentProfilePath = info.fullPath;
            FCurrentProfileId = id;
        }
    }
}

bool TProfileClass::ExportProfiles(const QString& profilePath) const
{
    TPROFILESET profiles;
    for (const QString& path : FProfileList) {
        TProfileClass reader; // a file that cannot be read contributes an empty (nameless) profile
        reader.loadProfile(path);
        profiles.push_back(reader.FProfile);
    }
    // The whole set is written as one file that replaces any file already at the path.
    return WriteFileReplacing(profilePath, uJson::Serialize(profiles));
}

bool TProfileClass::ImportProfiles(const QString& profilePackagePath)
{
    QByteArray text;
    if (!FileExists(profilePackagePath) || !ReadWholeFile(profilePackagePath, text))
        return false;
    if (!text.isEmpty()) {
        // A damaged package throws before any profile is written.
        const TPROFILESET profiles = uJson::DeserializeProfileSet(text);
        for (const TPROFILE& profile : profiles) {
            // Each profile with a usable name is written as name plus extension in the data
            // folder, replacing a file of that name; write failures are ignored, and true is
            // returned once the package was read.
            if (IsSafeSharedFileName(getDataFolder(), profile.name, kProfileFileExtension))
                WriteProfileFile(getDataFolder() + profile.name + kProfileFileExtension, profile);
        }
    }
    LoadProfileList(getDataFolder());
    return true;
}

bool TProfileClass::ImportProfile(const QString& profilePath)
{
    QByteArray text;
    // The active profile's own file cannot be imported into itself.
    if (!FileExists(profilePath) || profilePath == FActiveProfilePath || !ReadWholeFile(profilePath, text))
        return false;
    if (!text.isEmpty()) {
        TPROFILE imported = uJson::DeserializeProfile(text);
        NormalizeLoadedProfile(imported);
        // The imported keys and macros take over the current profile's name and id, so its
        // identity stays the same. An empty file changes nothing, and the current profile is
        // simply saved again.
        imported.name = FProfile.name;
        imported.id = FProfile.id;
        FProfile = std::move(imported);
    }
    // Saved before the store counts as loaded: with nothing loaded the import becomes the default
    // profile ("STORAGE-1.ky"), which the save then makes the loaded one.
    return saveProfile(0);
}
