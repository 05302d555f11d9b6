// Swapping a prepared folder in for another, as the configurator's update does.
#include "folderSwap.h"

#include "TempDataFolder.h"
#include "UnprivilegedFileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& file)
{
    std::string text;
    std::getline(std::ifstream(file), text);
    return text;
}

// A folder holding one file "which" that names it.
void makeFolder(const fs::path& folder, const std::string& name)
{
    fs::create_directories(folder);
    std::ofstream(folder / "which") << name;
}

} // namespace

TEST(FolderSwap, TwoFoldersChangePlacesWithTheirContent)
{
    testsupport::TempDataFolder base;
    const fs::path program = base.path() + "program";
    const fs::path prepared = base.path() + ".program.update/new";
    makeFolder(program, "old");
    makeFolder(prepared, "new");

    ASSERT_TRUE(platform::exchangeFolders(prepared.string(), program.string()));
    EXPECT_EQ(contentOf(program / "which"), "new");
    EXPECT_EQ(contentOf(prepared / "which"), "old");
}

TEST(FolderSwap, AFailedSwapLeavesTheFolderWhereItWas)
{
    testsupport::TempDataFolder base;
    const fs::path program = base.path() + "program";
    makeFolder(program, "old");

    EXPECT_FALSE(platform::exchangeFolders((base.path() + "missing").c_str(), program.string()));
    EXPECT_EQ(contentOf(program / "which"), "old");
    EXPECT_FALSE(fs::exists(base.path() + "missing"));
}

// A folder is replaceable only when both it and the folder holding it can be written, also for a
// process that runs as root (its file access is checked as another user's here).
TEST(FolderSwap, AFolderIsReplaceableOnlyWhenItAndItsParentAreWritable)
{
    testsupport::TempDataFolder base;
    ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
    struct Row {
        const char* name;
        mode_t parent;
        mode_t folder;
        bool replaceable;
    };
    const Row rows[] = {
        {"both writable", 0777, 0777, true},
        {"read-only folder", 0777, 0555, false},
        {"read-only parent", 0555, 0777, false},
    };
    for (const Row& row : rows) {
        const fs::path parent = base.path() + row.name;
        const fs::path folder = parent / "program";
        fs::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), row.folder), 0);
        ASSERT_EQ(::chmod(parent.c_str(), row.parent), 0);
        {
            testsupport::UnprivilegedFileAccess nobody;
            EXPECT_EQ(platform::canReplaceFolder(folder.string()), row.replaceable) << row.name;
            EXPECT_EQ(platform::canReplaceFolder(folder.string() + "/"), row.replaceable) << row.name;
        }
        ::chmod(parent.c_str(), 0755); // so the folder can be removed
    }
    EXPECT_FALSE(platform::canReplaceFolder(base.path() + "missing/program"));
}
