#pragma once
// The configurator's shared state: the profile store and the macro library it owns, the keyboard
// link it refers to, the user settings (TUserSettings), the notifications to the background program,
// the play-mode slot numbering and the profile packages. The main window's kit is initialised;
// short-lived kits only read and write settings and hold no store, library or link. Main thread only.

#include "gl.h"
#include "uDamagedFiles.h"
#include "uPlayModeSlots.h"
#include "uUserSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKyHID;
class TMacroClass;
class TProfileClass;

class TGlobalKits : public TUserSettings {
public:
    // Gives the main window's keyboard link to kits that were handed none.
    using TKyHIDProvider = std::function<TKyHID*()>;

    TGlobalKits();
    ~TGlobalKits(); // runs UnInit
    TGlobalKits(const TGlobalKits&) = delete;
    TGlobalKits& operator=(const TGlobalKits&) = delete;

    // Builds the profile store and the macro library and loads the current profile (the normal-mode
    // one recorded in [Tavrond], else "STORAGE-1.ky"). A damaged macro library or current profile does
    // not stop the start: it is logged and kept aside (see uDamagedFiles.h), and the kit goes on with
    // an empty library or the default profile. A damaged library or default profile is moved aside and
    // replaced by an empty one (the default profile with a new id and its name), and noted for the user.
    void Init();
    // The files Init moved aside, each handed out once; the main window tells the user.
    std::vector<TDamagedFileNotice> TakeDamagedFileNotices();
    // Frees the profile store, then the macro library, each when present.
    void UnInit();

    TProfileClass* ProfileClass() const { return FProfileClass.get(); }
    TMacroClass* MacroClass() const { return FMacroClass.get(); }

    // The keyboard link: a reference only, never freed by the kit. An absent link is ignored.
    void SetKyHID(TKyHID* link);
    // The stored link, or else the main window's (none when the main window set no provider).
    TKyHID* KyHid() const;
    static void SetMainWindowKyHIDProvider(TKyHIDProvider provider);

    // Posted to the background program's window (class and title); nothing happens when it is absent.
    void NotifyKeyMapChange();
    void NotifyProfileChange(int Param);
    void NotifyPlayorEntModeChange(int Param);

    static void SleepMs(QCoreApplication* app, int ms) { ::SleepMs(app, ms); }

    // Play-mode slot numbering of the loaded profile and the profiles its switch keys name.
    void updateAllPlayModeProfile();
    void getAllPlayModeRelativeProfileList(QStringList* profileIdlist) const;
    int getPlayModeComboIndex(int HIDCODE) const;
    void updateAllPlayModeComboIndex();
    void updateAllPlayModeMacroIndex();
    int getPlayModeMacroIndex(int HIDCODE, const QString& macroId) const;

    // Profile packages (".kypkg" in normal mode, ".playpkg" in play mode).
    bool ExportProfilesAndMacros(const QString& profilePath, int mode = 0) const;
    bool ImportProfilesAndMacros(const QString& profilePackagePath, int mode);

private:
    void loadMacroLibrary();
    void loadStartProfile();
    // The slot numbering of the loaded profile; none in a kit that was never initialised.
    std::optional<TPlayModeSlots> playModeSlots() const;

    std::unique_ptr<TProfileClass> FProfileClass;
    std::unique_ptr<TMacroClass> FMacroClass;
    TKyHID* FKYHID = nullptr;
    std::vector<TDamagedFileNotice> FDamagedFileNotices;
};
