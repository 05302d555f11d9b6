#include "uProfilePackages.h"

#include "debugLog.h"
#include "gl.h"
#include "uDamagedFiles.h"
#include "uFiles.h"
#include "uJson.h"
#include "uMacro.h"
#include "uProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// A library macro as a package carries it: every field, with its step count taken from its steps.
TMACRO packagedMacro(const TMACRO& macro)
{
    TMACRO copy = macro;
    copy.itemsSize = static_cast<int32_t>(copy.items.size());
    return copy;
}

QString profileTargetFolder(int mode)
{
    if (mode == kWorkModePlay)
        return getDataFolder() + kPlayModeFolderName + "/";
    return getDataFolder();
}

// The files written, as paths.
QStringList writePackageProfiles(const TPROFILESET& profiles, int mode)
{
    QStringList written;
    if (mode == kWorkModePlay)
        QDir().mkpath(getDataFolder() + kPlayModeFolderName);
    for (const TPROFILE& profile : profiles) {
        if (profile.name.isEmpty())
            continue;
        const QString folder = profileTargetFolder(mode);
        if (!IsSafeSharedFileName(folder, profile.name, kProfileFileExtension)) {
            platform::debugLog("package profile skipped: name \"%s\" is not a plain file name of a readable path",
                               qPrintable(profile.name));
            continue;
        }
        const QString path = folder + profile.name + kProfileFileExtension;
        if (WriteProfileFile(path, profile)) // a failed write is ignored
            written << path;
    }
    return written;
}

// The store's loaded profile is read again when the import replaced its file, so the store never
// writes its old copy back over the imported one.
void reloadReplacedProfile(TProfileClass& store, const QStringList& written)
{
    if (!store.isProfileLoaded())
        return;
    const QFileInfo loaded(store.getActiveProfilePath());
    const bool replaced =
        std::any_of(written.begin(), written.end(), [&](const QString& path) { return QFileInfo(path) == loaded; });
    if (replaced)
        store.loadProfile(loaded.filePath()); // just written from a parsed record
}

// The library as it is on disk now. A file that cannot be read is kept aside, so the merged library
// can take its name without destroying it; none when it could not be moved.
std::optional<TMACROS> currentLibraryOnDisk()
{
    TMacroClass fresh;
    if (fresh.isLoaded())
        return fresh.macros();
    const QString path = TMacroClass::getDefaultmacroPath();
    const QString aside = MoveDamagedFileAside(path);
    if (aside.isEmpty())
        return std::nullopt;
    platform::debugLog("package import: macro library %s unreadable, kept as %s", qPrintable(path),
                       qPrintable(aside));
    return TMACROS{};
}

// Package macros replace library macros of the same id. A package macro without an id (a package made
// by hand or by an older version) gets a new one first: an empty id would match the previous one, and
// all but the last such macro would be lost.
bool mergePackageMacros(TMACROSET macros)
{
    GiveMissingMacroIds(macros);
    std::optional<TMACROS> onDisk = currentLibraryOnDisk();
    if (!onDisk)
        return false;
    TMACROS& library = *onDisk;
    for (const TMACRO& macro : macros) {
        auto same = std::find_if(library.macroList.begin(), library.macroList.end(),
                                 [&](const TMACRO& entry) { return entry.id == macro.id; });
        if (same != library.macroList.end())
            *same = packagedMacro(macro);
        else
            library.macroList.push_back(packagedMacro(macro));
    }
    library.macroCount = static_cast<int32_t>(library.macroList.size());
    return WriteFileReplacing(TMacroClass::getDefaultmacroPath(), uJson::Serialize(library));
}

} // namespace

bool ExportProfilesAndMacros(const TProfileClass& store, const TMacroClass& library, const QString& profilePath)
{
    TPROFILE_AND_MACROSET package;
    for (const QString& path : store.profileList()) {
        TProfileClass reader;
        try {
            reader.loadProfile(path);
        } catch (const EJsonError& error) {
            platform::debugLog("package export: profile %s not read: %s", qPrintable(path), error.what());
        }
        package.PROFILESET.push_back(reader.profile());
    }
    for (const TMACRO& macro : library.macros().macroList)
        package.MACROSET.push_back(packagedMacro(macro));
    return WriteFileReplacing(profilePath, uJson::Serialize(package));
}

bool ImportProfilesAndMacros(TProfileClass& store, TMacroClass& library, const QString& profilePackagePath, int mode)
{
    QByteArray text;
    if (!FileExists(profilePackagePath) || !ReadWholeFile(profilePackagePath, text))
        return false;
    QStringList written;
    if (!text.isEmpty()) {
        const TPROFILE_AND_MACROSET package = uJson::DeserializePackage(text); // throws before any write
        written = writePackageProfiles(package.PROFILESET, mode);
        if (!mergePackageMacros(package.MACROSET))
            platform::debugLog("package import: macro library not written");
    }
    if (mode == kWorkModeNormal)
        store.LoadProfileList();
    else
        store.ProfileLoadPlayModeProfileList();
    library.loadMacros();
    reloadReplacedProfile(store, written);
    return true;
}
