/*
 * Reads and writes single keys of the user settings file. Each method opens the file afresh at
 * FUserSettingIniPath and touches one key of one section. Working-mode keys are built from a
 * sub-product id by WorkingModeKey, and the current-profile keys are chosen by working mode.
 */
#include "uUserSettings.h"

#include "gl.h"
#include "uFiles.h"
#include "uProfile.h"

namespace {

const char* const kUpdateSection = "Update";

} // namespace

// The id is cast to unsigned before formatting, so a negative id keeps all 32 bits. For example,
// 0x1A2B gives "PID_00001A2B", and -1 gives "PID_FFFFFFFF".
QString WorkingModeKey(int PID)
{
    return QStringLiteral("PID_%1").arg(static_cast<uint32_t>(PID), 8, 16, QLatin1Char('0')).toUpper();
}

TUserSettings::TUserSettings() : FUserSettingIniPath(getUserSettingsPath()) {}

bool TUserSettings::isBootRun() const
{
    // A missing key reads as 1, so run-at-start is on until it has been written as 0.
    return IniFileAt(FUserSettingIniPath).readInt(kUserSettingSection, "Run_App_when_Windows_start", 1) == 1;
}

bool TUserSettings::setBootRun(bool isSet)
{
    return IniFileAt(FUserSettingIniPath).writeInt(kUserSettingSection, "Run_App_when_Windows_start", isSet ? 1 : 0);
}

bool TUserSettings::isHideToTrayIconWhenBoot() const
{
    return IniFileAt(FUserSettingIniPath).readInt(kUserSettingSection, "Hide_App_when_Windows_start", 1) == 1;
}

bool TUserSettings::setHideToTrayIconWhenBoot(bool isSet)
{
    return IniFileAt(FUserSettingIniPath).writeInt(kUserSettingSection, "Hide_App_when_Windows_start", isSet ? 1 : 0);
}

bool TUserSettings::SaveColors(int index, const QString& color)
{
    // The key is "Color" followed by the decimal index, so index 3 gives "Color3".
    return IniFileAt(FUserSettingIniPath)
        .writeString(kColorSettingSection, "Color" + std::to_string(index), color.toStdString());
}

void TUserSettings::readSavedColors(QStringList& Strings) const
{
    Strings.clear();
    // The list is cleared first, so it holds only this section's pairs. Each pair is joined as
    // "key=value".
    for (const auto& [key, value] : IniFileAt(FUserSettingIniPath).readSection(kColorSettingSection))
        Strings.append(QString::fromStdString(key + "=" + value));
}

void TUserSettings::GetWorkingMode(int PID, int& MODE) const
{
    // MODE is always assigned. A missing key gives normal mode.
    MODE = IniFileAt(FUserSettingIniPath)
               .readInt(kWorkingModeSection, WorkingModeKey(PID).toStdString(), kWorkModeNormal);
}

bool TUserSettings::SetWorkingMode(int PID, int MODE)
{
    return IniFileAt(FUserSettingIniPath).writeInt(kWorkingModeSection, WorkingModeKey(PID).toStdString(), MODE);
}

// Both outputs are always assigned from the file. The id is returned even when the path names no
// existing file, so the result only tells whether the path can be used.
bool TUserSettings::GetCurrentProfilePath(int workingMode, QString& currentProfileId,
                                          QString& currentProfilePath) const
{
    const platform::IniFile ini = IniFileAt(FUserSettingIniPath);
    // Every mode other than 0 reads the normal-mode keys.
    const bool play = workingMode == kWorkModePlay;
    currentProfileId = QString::fromStdString(
        ini.readString(kTavrondSection, play ? "currentPlayModeProfileId" : "currentProfileId"));
    currentProfilePath = QString::fromStdString(
        ini.readString(kTavrondSection, play ? "currentPlayModeProfilePath" : "currentProfilePath"));
    return FileExists(currentProfilePath);
}

QString TUserSettings::UpdatePublicKey() const
{
    return QString::fromStdString(IniFileAt(FUserSettingIniPath).readString(kUpdateSection, "PublicKey"));
}
