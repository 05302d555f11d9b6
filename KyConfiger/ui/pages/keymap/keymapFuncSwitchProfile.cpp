/*
 * Profile-switch editor: the list shows the file name of each profile the store lists, while
 * FPROFILELIST keeps the full paths at the same indexes. Choosing an item reads the profile id
 * from that file and turns the edit copy into a switch key holding the id, the path and the list
 * index. REFRESHVIEW finds the selection again by path. Default is stored at once and handed back
 * to the host like a save.
 */
#include "pages/keymap/keymapFuncSwitchProfile.h"

#include "controls/mlSkin/MlSkinComboBox.h"
#include "debugLog.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "uGlobalKits.h"
#include "uJson.h"
#include "uProfile.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

TFramekeymapFuncSwitchProfile::TFramekeymapFuncSwitchProfile(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFramekeymapFuncSwitchProfile", 400, TNotifyRule::OutsidePlayMode)
{
    EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
    EDKEYNAME->hide();
    profilelist = MakeSkinList(PANFUNCKMLEFT, "profilelist");
    // The list sits in the left area below the caption, 240 by 30 pixels.
    profilelist->setGeometry(0, 115, 240, 30);
    // activated fires only on a choice by the user, not when the code sets the index.
    connect(profilelist, &QComboBox::activated, this, [this] { onSelProfile(); });
    Retranslate();
}

const char* TFramekeymapFuncSwitchProfile::TitleSource() const
{
    return "切换配置";
}

const char* TFramekeymapFuncSwitchProfile::PromptSource() const
{
    return "改为切换配置";
}

void TFramekeymapFuncSwitchProfile::BindToKey(int mode, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(mode, KEYMAP, std::move(callback));
}

void TFramekeymapFuncSwitchProfile::SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    // The list is filled after the key is bound and before REFRESHVIEW, which looks up the bound
    // path among the filled paths.
    FillProfileList();
    FMode = mode;
    REFRESHVIEW();
    SizeKeyNameByLength();
}

void TFramekeymapFuncSwitchProfile::FillProfileList()
{
    const QSignalBlocker detached(profilelist);
    profilelist->clear();
    FPROFILELIST.clear();
    // Without a global kit or profile store, the list and the paths stay empty.
    const TProfileClass* store = FGlobalKit ? FGlobalKit->ProfileClass() : nullptr;
    if (!store)
        return;
    for (const QString& path : store->profileList()) {
        // The item shows only the file name; the path goes to the same index in FPROFILELIST.
        profilelist->addItem(QFileInfo(path).fileName());
        FPROFILELIST.append(path);
    }
    profilelist->setCurrentIndex(-1);
}

void TFramekeymapFuncSwitchProfile::REFRESHVIEW()
{
    const QSignalBlocker detached(profilelist);
    // A path not in the list, or a key of another type, gives -1, so nothing is selected.
    profilelist->setCurrentIndex(FEditKEYMAP.keymapType == kmtSwitchProfile ? int(FPROFILELIST.indexOf(FEditKEYMAP.profilePath))
                                                                           : -1);
    RefreshUndoButton();
}

void TFramekeymapFuncSwitchProfile::onSelProfile()
{
    const int item = profilelist->currentIndex();
    // Guards against no selection and against an index that has no stored path.
    if (item < 0 || item >= FPROFILELIST.size())
        return;
    const QString path = FPROFILELIST.at(item);
    QString id;
    try {
        // Reading the file can throw EJsonError.
        id = TProfileClass::getProfileIdFromProfile(path);
    } catch (const EJsonError& error) {
        // A profile file that cannot be read is not offered as a switch target.
        platform::debugLog("TFramekeymapFuncSwitchProfile: %s is not a profile (%s)", qPrintable(path), error.what());
        // Puts the selection back to what the edit copy holds.
        REFRESHVIEW();
        return;
    }
    // Choosing the profile the key already switches to adds no undo entry; profiles are compared
    // by id, not by path.
    if (FEditKEYMAP.keymapType == kmtSwitchProfile && FEditKEYMAP.profileID == id) {
        REFRESHVIEW();
        return;
    }
    RecordUndo();
    // Starting from the default drops fields of whatever function the key had before.
    FEditKEYMAP = DefaultKeyMap();
    FEditKEYMAP.keymapType = kmtSwitchProfile;
    FEditKEYMAP.profileID = id;
    FEditKEYMAP.profilePath = path;
    // The list index is kept as the profile's index.
    FEditKEYMAP.profileIndex = item;
    REFRESHVIEW();
}

void TFramekeymapFuncSwitchProfile::onDEFAULT()
{
    FEditKEYMAP = DefaultKeyMap();
    ClearUndo();
    // The default goes to the host only when storing it succeeded.
    const bool stored = StoreEditKeyMap();
    REFRESHVIEW();
    // The page hears of the store as of a save, so in play mode it writes the default to the keyboard.
    if (stored)
        ReturnToHost(FEditKEYMAP, false);
}
