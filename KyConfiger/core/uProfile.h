#pragma once
// The configurator's profile store: one loaded profile, the profile files of the current working
// mode, and the user settings keys that say which profile is current. Main thread only.
//
// Reading a file that is not a valid profile document throws EJsonError (from uJson) to the caller;
// the store is then left exactly as it was.

#include "uConst.h"

#include <QString>
#include <QStringList>

inline constexpr const char* kDefaultProfileFileName = "STORAGE-1.ky";
inline constexpr const char* kPlayModeFolderName = "PlayMode";
inline constexpr const char* kProfileFileExtension = ".ky";
inline constexpr int kPlayModeProfileCount = 10;

// Working modes of a keyboard.
inline constexpr int kWorkModePlay = 0;
inline constexpr int kWorkModeNormal = 1;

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
    bool saveProfile(int saveType = 0);
    void WriteProfileTo(const QString& path);
    bool ExportProfile(const QString& profilePath);

    // Listing
    void LoadProfileList(const QString& strPath = QString());
    void ProfileLoadPlayModeProfileList();
    void LoadProfileListByWorkMode(int workmode);
    static QString PlayModeProfilePath(int slot);

    // Look-ups over the listed files
    TPROFILE_INFO findProfileInfo(const QString& profileId) const;
    QString GetProfilePathByProfileId(const QString& profileId) const;
    int getProfileIndex(const QString& profileId) const;
    static QString getProfileIdFromProfile(const QString& STRPATH);
    static bool VerifyProfile(const QString& strPath, QString& ProfileId);

    // Creating, deleting, renaming, restoring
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

private:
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
