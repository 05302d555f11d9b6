#pragma once
// The user settings file "tavron_user.ini" as the configurator's kits read and write it. Every value
// is read from the file at the moment it is asked for (the background program writes [Tavrond] too);
// a missing file or key reads as the key's default, and every write replaces the file atomically.

#include <QString>
#include <QStringList>

inline constexpr const char* kColorSettingSection = "Color Setting";
inline constexpr const char* kWorkingModeSection = "Working_Mode";

class TUserSettings {
public:
    // The settings file of the data folder.
    TUserSettings();
    explicit TUserSettings(const QString& iniPath) : FUserSettingIniPath(iniPath) {}

    QString UserSettingIniPath() const { return FUserSettingIniPath; }

    // [User Setting] boot flags, default 1; true only for the value 1.
    bool isBootRun() const;
    bool setBootRun(bool isSet);
    bool isHideToTrayIconWhenBoot() const;
    bool setHideToTrayIconWhenBoot(bool isSet);

    // [Color Setting] "Color" + index = RRGGBB; readSavedColors lists every name=value line.
    bool SaveColors(int index, const QString& color);
    void readSavedColors(QStringList& Strings) const;

    // [Working_Mode] per sub-product id: 0 play mode, 1 normal mode (the default).
    void GetWorkingMode(int PID, int& MODE) const;
    bool SetWorkingMode(int PID, int MODE);

    // [Tavrond] current profile of a working mode (0: the play-mode keys, else the normal ones).
    // True when a file exists at the path read.
    bool GetCurrentProfilePath(int workingMode, QString& currentProfileId, QString& currentProfilePath) const;

    // [Update] PublicKey: the key update packs must be signed with, as 64 hexadecimal digits; empty
    // when not set (then no update is installed).
    QString UpdatePublicKey() const;

protected:
    QString FUserSettingIniPath;
};

// The working-mode key of a sub-product id: "PID_" and 8 upper-case hexadecimal digits.
QString WorkingModeKey(int PID);
