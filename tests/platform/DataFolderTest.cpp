/*
 * Checks how platform::dataFolder picks its folder. KY_DATA_DIR comes first and is created.
 * Otherwise XDG_DATA_HOME is used with a product folder. A folder that cannot be made gives empty
 * text.
 */
#include "dataFolder.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(DataFolder, OverrideIsCreatedAndEndsWithSlash)
{
    testsupport::TempDataFolder root;
    const std::string nested = root.path() + "a/b";
    ::setenv("KY_DATA_DIR", nested.c_str(), 1);
    // The returned text gains a trailing slash that the variable lacks, and both nested levels get
    // created.
    EXPECT_EQ(platform::dataFolder(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST(DataFolder, FollowsXdgDataHomeWithTheProductFolder)
{
    testsupport::TempDataFolder root;
    ::unsetenv("KY_DATA_DIR");
    ::setenv("XDG_DATA_HOME", root.path().c_str(), 1);
    EXPECT_EQ(platform::dataFolder(), root.path() + "/Tavrond Zize/");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, UncreatableFolderGivesEmptyText)
{
    testsupport::TempDataFolder root;
    const std::string file = root.path() + "plain-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ::setenv("KY_DATA_DIR", (file + "/sub").c_str(), 1);
    EXPECT_EQ(platform::dataFolder(), "");
}
