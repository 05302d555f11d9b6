/*
 * Builds and owns the configurator's profile store and macro library, and loads the start profile
 * while keeping damaged files aside. It also forwards notifications, slot numbering and package
 * work to helpers. Init must run before the store-dependent calls do anything; until then they
 * return -1, false or nothing. Damaged files found during Init collect in FDamagedFileNotices
 * until TakeDamagedFileNotices hands them out. The keyboard link falls back to a provider shared
 * by every kit.
 */
#include "uGlobalKits.h"

#include "debugLog.h"
#include "messageEndpoint.h"
#include "uDamagedFiles.h"
#include "uFiles.h"
#include "uJson.h"
#include "uMacro.h"
#include "uPlayModeSlots.h"
#include "uProfile.h"
#include "uProfilePackages.h"
#include "windowMessages.h"

#include <utility>

namespace {

TGlobalKits::TKyHIDProvider& mainWindowKyHIDProvider()
{
    // One provider serves all kits and is created on first use; SetMainWindowKyHIDProvider
    // replaces it.
    static TGlobalKits::TKyHIDProvider provider;
    return provider;
}

void notifyMonitor(uint32_t message, int wParam)
{
    // The int is sign-extended through int64_t, so -1 arrives as all bits set rather than
    // 0xFFFFFFFF.
    platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, message,
                          static_cast<uint64_t>(static_cast<int64_t>(wParam)), 0);
}

// Loads a profile; a file that is not a profile document is logged and copied aside. False when not
// loaded.
bool loadProfileKeepingDamage(TProfileClass& store, const QString& path)
{
    try {
        // Only EJsonError is caught here; any other exception from loading reaches Init's caller.
        return store.loadProfile(path, -1, false);
    } catch (const EJsonError& error) {
        const QString aside = CopyDamagedFileAside(path);
        platform::debugLog("profile %s is damaged (%s); kept as %s", qPrintable(path), error.what(),
                           aside.isEmpty() ? "nothing: the copy failed" : qPrintable(aside));
        return false;
    }
}

} // namespace

TGlobalKits::TGlobalKits() = default; // TUserSettings: the settings file of the data folder

TGlobalKits::~TGlobalKits()
{
    UnInit();
}

void TGlobalKits::Init()
{
    FProfileClass = std::make_unique<TProfileClass>();
    loadMacroLibrary();
    FProfileClass->LoadProfileList();
    // The user settings path is handed to the store before loadStartProfile, which reads the
    // current profile path from it.
    FUserSettingIniPath = getUserSettingsPath();
    FProfileClass->SetUserIniPath(FUserSettingIniPath);
    loadStartProfile();
}

void TGlobalKits::loadMacroLibrary()
{
    FMacroClass = std::make_unique<TMacroClass>();
    const QString path = TMacroClass::getDefaultmacroPath();
    // A library that loaded, or no file at all, needs nothing more.
    if (FMacroClass->isLoaded() || !FileExists(path))
        return;
    // The library could not be read. Keep the file under another name and start with an empty library;
    // when the file cannot be moved the library stays unloaded, so nothing ever overwrites it.
    const QString aside = MoveDamagedFileAside(path);
    if (aside.isEmpty()) {
        platform::debugLog("macro library %s is damaged and could not be kept aside; macros cannot be edited",
                           qPrintable(path));
        return;
    }
    platform::debugLog("macro library %s is damaged; kept as %s, starting with an empty library",
                       qPrintable(path), qPrintable(aside));
    FDamagedFileNotices.push_back({path, aside});
    // Loads again only after the file has been moved away.
    FMacroClass->loadMacros();
}

// A damaged current profile stays where it is (a copy is kept aside) and the default profile loads
// instead; a damaged default profile is moved aside to make room for a new one.
void TGlobalKits::loadStartProfile()
{
    const QString defaultPath = FProfileClass->getDefaultProfilePath();
    QString path;
    // A recorded current profile that is the default profile skips this branch, so a damaged
    // default is moved aside below instead of merely copied.
    if (FProfileClass->GetCurrentProfilePath(kWorkModeNormal, FUserSettingIniPath, path) && path != defaultPath) {
        if (loadProfileKeepingDamage(*FProfileClass, path))
            return;
        platform::debugLog("starting with the default profile %s", qPrintable(defaultPath));
    }
    QString aside;
    // loadDefaultProfile fills aside when it moved a damaged default away; the log line appears
    // only when loading failed and the file still exists.
    if (!FProfileClass->loadDefaultProfile(aside) && FileExists(defaultPath))
        platform::debugLog("no profile loaded: %s stays as it is", qPrintable(defaultPath));
    if (!aside.isEmpty())
        FDamagedFileNotices.push_back({defaultPath, aside});
}

std::vector<TDamagedFileNotice> TGlobalKits::TakeDamagedFileNotices()
{
    // Leaves the list empty, so a second call returns nothing until Init runs again.
    return std::exchange(FDamagedFileNotices, {});
}

void TGlobalKits::UnInit()
{
    // Releases each pointer before freeing it, so the member is already null; a later call, such
    // as the destructor's, does nothing.
    if (FProfileClass)
        std::unique_ptr<TProfileClass>(FProfileClass.release()).reset();
    if (FMacroClass)
        std::unique_ptr<TMacroClass>(FMacroClass.release()).reset();
}

void TGlobalKits::SetKyHID(TKyHID* link)
{
    // A null link never clears a stored one.
    if (link)
        FKYHID = link;
}

TKyHID* TGlobalKits::KyHid() const
{
    if (FKYHID)
        return FKYHID;
    const TKyHIDProvider& provider = mainWindowKyHIDProvider();
    return provider ? provider() : nullptr;
}

void TGlobalKits::SetMainWindowKyHIDProvider(TKyHIDProvider provider)
{
    mainWindowKyHIDProvider() = std::move(provider);
}

void TGlobalKits::NotifyKeyMapChange()
{
    notifyMonitor(platform::WM_KEYMAP_CHANGED, 0);
}

void TGlobalKits::NotifyProfileChange(int Param)
{
    notifyMonitor(platform::WM_PROFILE_CHANGED, Param);
}

void TGlobalKits::NotifyPlayorEntModeChange(int Param)
{
    notifyMonitor(platform::WM_WORKING_MODE_CHANGED, Param);
}

std::optional<TPlayModeSlots> TGlobalKits::playModeSlots() const
{
    if (!FProfileClass)
        return std::nullopt;
    // Builds a fresh numbering object over the store and the library, which may be null, on every
    // call.
    return std::optional<TPlayModeSlots>(std::in_place, *FProfileClass, FMacroClass.get());
}

void TGlobalKits::updateAllPlayModeProfile()
{
    if (auto slotNumbers = playModeSlots())
        slotNumbers->updateAllPlayModeProfile();
}

void TGlobalKits::getAllPlayModeRelativeProfileList(QStringList* profileIdlist) const
{
    if (auto slotNumbers = playModeSlots())
        slotNumbers->getAllPlayModeRelativeProfileList(profileIdlist);
}

int TGlobalKits::getPlayModeComboIndex(int HIDCODE) const
{
    auto slotNumbers = playModeSlots();
    return slotNumbers ? slotNumbers->getPlayModeComboIndex(HIDCODE) : -1;
}

void TGlobalKits::updateAllPlayModeComboIndex()
{
    if (auto slotNumbers = playModeSlots())
        slotNumbers->updateAllPlayModeComboIndex();
}

void TGlobalKits::updateAllPlayModeMacroIndex()
{
    if (auto slotNumbers = playModeSlots())
        slotNumbers->updateAllPlayModeMacroIndex();
}

int TGlobalKits::getPlayModeMacroIndex(int HIDCODE, const QString& macroId) const
{
    auto slotNumbers = playModeSlots();
    return slotNumbers ? slotNumbers->getPlayModeMacroIndex(HIDCODE, macroId) : -1;
}

bool TGlobalKits::ExportProfilesAndMacros(const QString& profilePath, int) const
{
    // The mode argument is ignored; the call returns false when either the store or the library is
    // absent.
    return FProfileClass && FMacroClass && ::ExportProfilesAndMacros(*FProfileClass, *FMacroClass, profilePath);
}

bool TGlobalKits::ImportProfilesAndMacros(const QString& profilePackagePath, int mode)
{
    return FProfileClass && FMacroClass
           && ::ImportProfilesAndMacros(*FProfileClass, *FMacroClass, profilePackagePath, mode);
}
