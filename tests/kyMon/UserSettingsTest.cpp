/*
 * Checks the background program's user settings inside a temporary data folder. getDataFolder must
 * return that folder's path and create the folder when it is missing. The current profile's id and
 * path are written to and read back from an INI file in that folder. Reads return 1 when they find
 * a value and 0 otherwise, and leave the output as it was when the file is absent. Reading the
 * path also returns 0 once the profile file it names is gone.
 */
#include "userSettings.h"
#include "wideTestText.h"

#include "IniFile.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class UserSettings : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    std::string ini = folder.path() + "tavron_user.ini";
};

} // namespace

TEST_F(UserSettings, DataFolderIsTheSharedOneEndingInASeparator)
{
    // Removing the folder first shows that getDataFolder creates the folder, not just names it.
    std::filesystem::remove_all(folder.path());
    FieldText data{};
    ASSERT_EQ(getDataFolder(data), 1);
    EXPECT_EQ(wideOf(data), wide(folder.path()));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
}

TEST_F(UserSettings, WithoutTheSettingsFileNothingIsReadOrCreated)
{
    FieldText id = wideText<260>("{OLD}");
    FieldText path{};
    EXPECT_EQ(readCurrentProfileId(wide(ini), id), 0);
    EXPECT_EQ(readCurrentProfilePath(wide(ini), path), 0);
    EXPECT_EQ(wideOf(id), u"{OLD}");
    // The write reports 1 yet creates no file, so settings only go into a file that already
    // exists.
    EXPECT_EQ(writeCurrentProfile(wide(ini), u"/x/p.ky", u"{P}"), 1);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(UserSettings, CurrentProfileIsWrittenAndReadBackKeepingOtherKeys)
{
    platform::IniFile settings(ini);
    // Another key is written first so that the last check shows writing the current profile leaves
    // it in place.
    ASSERT_TRUE(settings.writeString("Working_Mode", "PID_00005B12", "0"));
    // The non-ASCII name checks that the path survives the UTF-8 to wide conversion both ways.
    const std::string profile = folder.path() + "配置 1.ky";
    writeTextFile(profile, "{}");

    EXPECT_EQ(writeCurrentProfile(wide(ini), wide(profile), u"{ABC}"), 1);
    FieldText id{}, path{};
    EXPECT_EQ(readCurrentProfileId(wide(ini), id), 1);
    EXPECT_EQ(wideOf(id), u"{ABC}");
    EXPECT_EQ(readCurrentProfilePath(wide(ini), path), 1);
    EXPECT_EQ(wideOf(path), wide(profile));
    EXPECT_EQ(settings.readString("Working_Mode", "PID_00005B12"), "0");

    // A current profile whose file is gone is not reported.
    std::filesystem::remove(profile);
    EXPECT_EQ(readCurrentProfilePath(wide(ini), path), 0);
}
