#pragma once
// The configurator's profile store: one loaded profile, the profile files of the current working
// mode, and the user settings keys that say which profile is current. Main thread only.
//
// Reading a file that is not a valid profile document throws EJsonError (from uJson) to the caller;
// the store is then left exactly as it was.

#include "uConst.h"
#include "uMacroList.h"

#include <QString>
#include <QStringList>

inline constexpr const char* kDefaultProfileFileName = "STORAGE-1.ky";
inline constexpr const char* kPlayModeFolderName = "PlayMode";
inline constexpr const char* kProfileFileExtension = ".ky";
inline constexpr int kPlayModeProfileCount = 10;

// Working modes of a keyboard.
inline constexpr int kWorkModePlay = 0;
inline constexpr int kWorkModeNormal = 1;

// What a look-up over the listed files does with a file that is not a profile document.
enum class TDamagedProfiles { Throw, Skip };

class TProfileClass {
public:
    TProfileClass() = default;
    ~TProfileClass();
    TProfileClass(const TProfileClass&) = delete;
    TProfileClass& operator=(const TProfileClass&) = delete;

    // State
    bool isProfileLoaded() const { return FIsLoad; }
    void SETIsLoad() { FIsLoad = true; }
    void SetUserIniPath(const QString& iniPath) { FINIPath = iniPath; }
    QString getActiveProfilePath() const { return FActiveProfilePath; }
    QString getActiveProfileID() const { return FCurrentProfileId; }
    QString getActiveProfileNAME() const { return FCurrentProfileName; }
    QString getCurrentProfilePath() const { return FCurrentProfilePath; }
    QString getProfileId() const { return FIsLoad ? FProfile.id : QString(); }
    QString getDefaultProfilePath() const;
    const TPROFILE& profile() const { return FProfile; }
    TPROFILE& profile() { return FProfile; }
    const QStringList& profileList() const { return FProfileList; }

    // Loading and saving. The second and third arguments of loadProfile and saveType have no effect.
    bool loadProfile(const QString& profilePath, int activeMode = 0, bool saveCurrentProfileToIni = false);
    // With nothing loaded the profile goes to the default file, and only when no file stands there; it
    // is then the loaded profile.
    bool saveProfile(int saveType = 0);
    // Loads "STORAGE-1.ky". A file there that is not a profile document is moved aside (`aside` gets its
    // new path) and a new, empty default profile takes its place. False when there is no file (none is
    // made) or a damaged one could not be moved aside (it is left untouched).
    bool loadDefaultProfile(QString& aside);
    void WriteProfileTo(const QString& path);
    bool ExportProfile(const QString& profilePath);

    // Listing. A file whose path the background program could not open (not UTF-8, or longer than its
    // path fields) is left out with a log line.
    void LoadProfileList(const QString& strPath = QString());
    void ProfileLoadPlayModeProfileList();
    void LoadProfileListByWorkMode(int workmode);
    static QString PlayModeProfilePath(int slot);

    // Look-ups over the listed files
    TPROFILE_INFO findProfileInfo(const QString& profileId, TDamagedProfiles damaged = TDamagedProfiles::Throw) const;
    QString GetProfilePathByProfileId(const QString& profileId,
                                      TDamagedProfiles damaged = TDamagedProfiles::Throw) const;
    int getProfileIndex(const QString& profileId) const;
    static QString getProfileIdFromProfile(const QString& STRPATH);
    static bool VerifyProfile(const QString& strPath, QString& ProfileId);

    // Creating, deleting, renaming, restoring. Names are plain file names whose full path the background
    // program can read (IsSafeSharedFileName). After a delete the next listed profile that can be read
    // is loaded, else the default profile (made afresh when missing or damaged).
    bool createProfile(const QString& profilePath);
    int DeleteProfile(const QString& profilePath);
    bool ChangeProfileName(const QString& strNewName);
    bool RestoreToDefaultProfile();

    // Current profile in the user settings file
    bool GetCurrentProfilePath(int workingMode, const QString& iniSettingFullPath, QString& currentProfilePath) const;
    bool SetCurrentProfilePath(int workMode, const QString& currentProfileId, const QString& currentProfilePath);
    void GetCurrentProfile(const QString& iniSettingFullPath);

    // Profile-set export and import
    bool ExportProfiles(const QString& profilePath) const;
    bool ImportProfiles(const QString& profilePackagePath);
    bool ImportProfile(const QString& profilePath);

    // Empties both entries of `modes`.
    void ClearModes();

    // ---- One key's assignment in the active mode (uProfileKeyMap.cpp) ----
    // A key is stored only when its assignment differs from the default (type 1 to itself); entries are
    // identified by `hidcode` alone, at most one per code; `KeyLocation` is carried, never compared.

    // Index of the entry with that code; -1 when none or no profile is loaded. Negative codes never match.
    int findKeyMapItem(uint32_t HidCode, int KeyLocation) const;
    // The stored entry, or the default assignment of the `hidcode` and `keyName` the caller left in keymap
    // (`KeyLocation` 0). Always true.
    bool getCurrentKeyMap(int HIDCODE, int KeyLocation, TKEYMAP& keymap) const;
    static TKEYMAP GetDefaultKeyMap(int HIDCODE);
    // Stores the assignment (a key back at its default loses its entry) and saves the profile; the result
    // is the save's. Without a loaded profile it goes to the default profile file. saveType has no effect.
    bool SaveCurrentKeyMap(const TKEYMAP& keyMap, int saveType = 0);

    // ---- Lighting: type 0 the key surface, any other type the back face (uProfileKeyMap.cpp) ----
    TLIGHTMODE GetCurrentLightMode(int lightmodeType) const;
    // Replaces the block and saves the profile; the result is the save's.
    bool SetCurrentLightMode(int lightmodeType, const TLIGHTMODE& lightMode);

    // ---- Macros held in the active mode of the loaded profile (uProfileMacros.cpp) ----
    // The rules of the macro library (uMacro.h), except: MacroNew only fills in the 50 ms of a fixed delay
    // given as 0 (other delay types stay as given); there is no change of steps into mouse steps; every
    // edit saves the profile file. Without a loaded profile nothing is found and no edit is made.
    TMACRO findMacro(const QString& macroId) const;
    TMACRO getMacro(const QString& macroId) const { return findMacro(macroId); }
    int findMacroIndex(const QString& macroId) const;
    int getMacroIndex(const QString& macroId) const { return findMacroIndex(macroId); }
    void SetMacroDelayType(const QString& macroId, int delayType, int defaultDelay);
    bool MacroNew(const TMACRO& newMacro, const QString& macroIdAfter);
    bool MacroSaveItems(const QString& macroId, const std::vector<TMACROITEM>& Items, int ItemSize);
    bool MacrosaveMacroTofile(const TMACRO& macro, const QString& FILENAME);
    TMACRO MacroloadMacroFromfile(const QString& FILENAME);
    bool MacroMoveDownMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroMoveUpMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroChangeMacroItemDelayValue(const QString& macroId, int macroItemIndex, uint32_t DelayVAlue);
    bool MacroChangeMacroItemKeyName(const QString& macroId, int macroItemIndex, int HidCode);
    bool MacroDeleteMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroChangeMacroName(const QString& macroId, const QString& macroName);
    bool MacroClearMacroItems(const QString& macroId);
    TMACROITEM MacroGetMacroItem(const QString& macroId, int macroItemIndex) const;
    bool MacroDelete(const QString& macroId);
    TMacroNameArray getCurrentMacroNameList() const;
    TMacroInfoArray getCurrentMacroInfoList() const; // name and id filled, other fields empty

private:
    bool saveAsDefaultProfile();
    bool loadListedProfile(const QString& path, TDamagedProfiles damaged);
    // Holds nothing afterwards: no profile, no paths, not loaded.
    void forgetProfile();
    TSETTINGMODE& activeSettingMode();
    const TSETTINGMODE& activeSettingMode() const;
    bool RemoveKeyMapEntry(int hidcode);
    TMacroList macroEditor();
    TMacroListView macroViewer() const;

    bool FIsLoad = false;
    TPROFILE FProfile;
    QStringList FProfileList;
    QString FCurrentProfileId;
    QString FCurrentProfileName;
    QString FCurrentProfilePath;
    QString FActiveProfilePath;
    QString FINIPath;
};

// Counts of a freshly read profile follow its lists, and `activeMode` is always 0.
void NormalizeLoadedProfile(TPROFILE& profile);

// Writes a profile document to a file, replacing it atomically.
bool WriteProfileFile(const QString& path, const TPROFILE& profile);
