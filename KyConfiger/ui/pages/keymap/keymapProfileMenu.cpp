// The key-mapping page's profile menu: new, rename, delete, import, export, restore to default, sync.
#include "pages/keymap/keymapUnit.h"

#include "app/uLangConsts.h"
#include "debugLog.h"
#include "pages/keymap/keymapPlayModeWriter.h"
#include "pages/keymap/keymapProfileList.h"
#include "uFiles.h"
#include "uGlobalKits.h"
#include "uProfile.h"

#include <QAction>
#include <QFileInfo>

QString TFrameKeymap::PackageFilter() const
{
    // Any mode other than normal, play mode included, gets the play package filter, and
    // PackageSuffix decides the same way, so the filter and the default extension always agree.
    return FWorkingMode == kWorkModeNormal ? QStringLiteral("Tavrond Profile package (*.kypkg)")
                                           : QStringLiteral("Tavrond Play Profile package (*.playpkg)");
}

QString TFrameKeymap::PackageSuffix() const
{
    return FWorkingMode == kWorkModeNormal ? QStringLiteral("kypkg") : QStringLiteral("playpkg");
}

void TFrameKeymap::profileMenuNewClick()
{
    // A negative SelectedSlot means no profile row is chosen. The suggested name is the current
    // row text plus _copy, so a row showing Game offers Game_copy.
    if (SelectedSlot() < 0)
        return;
    FServices.askProfileName(this, profileMenuNew->text(), LangConst("TXT_OK"),
                             kyprofileLIST->currentText() + QStringLiteral("_copy"),
                             [this](const QString& name) { CreateProfileNamed(name); });
}

void TFrameKeymap::profileMenuRenameClick()
{
    if (SelectedSlot() < 0)
        return;
    FServices.askProfileName(this, profileMenuRename->text(), LangConst("TXT_OK"), kyprofileLIST->currentText(),
                             [this](const QString& name) { RenameProfileTo(name); });
}

// A name that is not a plain file name, or that an existing profile already has, creates nothing:
// the store would replace that profile's file with an empty one.
void TFrameKeymap::CreateProfileNamed(const QString& name)
{
    if (name.isEmpty() || !FKIT || !IsSafeFileName(name))
        return;
    // The new file goes into the data folder under the typed name plus the profile extension. For
    // example, Work becomes the data folder, then Work, then kProfileFileExtension.
    const QString path = getDataFolder() + name + kProfileFileExtension;
    if (QFileInfo::exists(path))
        return;
    if (!FKIT->ProfileClass()->createProfile(path))
        return;
    // The list is refreshed first so the new profile has a row, then the current key is reloaded,
    // and only then is the profile written to the keyboard for the current mode.
    RefreshProfileList();
    RefreshCurrentKey();
    WriteCurrentProfileOfMode();
    FKIT->NotifyProfileChange(1);
}

void TFrameKeymap::RenameProfileTo(const QString& name)
{
    if (name.isEmpty() || !FKIT)
        return;
    // When the store refuses the rename, the list, the keyboard and the listeners are left as they
    // were.
    if (!FKIT->ProfileClass()->ChangeProfileName(name))
        return;
    RefreshProfileList();
    WriteCurrentProfileOfMode();
    FKIT->NotifyProfileChange(1);
}

void TFrameKeymap::profileMenuDeleteClick()
{
    const int slot = SelectedSlot();
    if (slot < 0 || !FKIT)
        return;
    TProfileClass& store = *FKIT->ProfileClass();
    // QStringList::value returns an empty string for a slot past the end of the list, so a stale
    // slot deletes nothing.
    const QString path = store.profileList().value(slot);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // A failed delete is only logged, and the refreshes below still run, so the page shows
    // whatever the store now holds.
    try {
        store.DeleteProfile(path);
    } catch (const std::exception& error) {
        platform::debugLog("DeleteProfile: %s", error.what());
    }
    RefreshProfileList();
    RefreshCurrentKey();
    WriteCurrentProfileOfMode();
    FKIT->NotifyProfileChange(1);
    FKIT->NotifyKeyMapChange();
}

void TFrameKeymap::profileMenuImportClick()
{
    if (!FKIT)
        return;
    const QString file =
        FServices.openFile(this, LangConst("TEXT_TYPE_A_PACKAGE_NAME"), getDataFolder(), PackageFilter(), PackageSuffix());
    if (file.isEmpty())
        return;
    try {
        FKIT->ImportProfilesAndMacros(file, FWorkingMode);
        RefreshProfileList();
        RefreshCurrentKey(); // the import may have replaced the loaded profile
        // Only normal mode announces a key-map change after import; in play mode the refreshed
        // list and key are all that follow.
        if (FWorkingMode == kWorkModeNormal)
            FKIT->NotifyKeyMapChange();
    } catch (const std::exception& error) {
        platform::debugLog("ImportProfilesAndMacros: %s", error.what());
    }
}

void TFrameKeymap::profileMenuExportClick()
{
    if (!FKIT)
        return;
    const QString file =
        FServices.saveFile(this, LangConst("TEXT_TYPE_A_PACKAGE_NAME"), getDataFolder(), PackageFilter(), PackageSuffix());
    if (file.isEmpty())
        return;
    try {
        FKIT->ExportProfilesAndMacros(file, FWorkingMode);
    } catch (const std::exception& error) {
        platform::debugLog("ExportProfilesAndMacros: %s", error.what());
    }
}

void TFrameKeymap::profileMenuRestoretodefaultClick()
{
    if (!FKIT)
        return;
    FKIT->ProfileClass()->RestoreToDefaultProfile();
    RefreshProfileList();
    RefreshCurrentKey();
    // In normal mode the listeners are notified. In play mode the writer queues a restore of the
    // selected on-board slot, and it does so only when a row is selected.
    if (FWorkingMode == kWorkModeNormal)
        FKIT->NotifyKeyMapChange();
    else if (SelectedSlot() >= 0)
        Writer().RestoreToDefault(SelectedSlot());
}

void TFrameKeymap::profileMenuSyncClick()
{
    SyncProfileToDevice();
}
