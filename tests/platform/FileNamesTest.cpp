/*
 * Checks the file name rules: which single names are accepted, how a full path is measured in
 * UTF-16 units against a length limit, and which files a folder listing returns and in what order.
 */
#include "fileNames.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

TEST(FileNames, SafeNameCheck)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // Rejected are the empty name, both path separators, a drive-style colon, the single dot, any
    // name containing "..", and control characters such as tab, newline and DEL; non-ASCII letters
    // and spaces pass.
    const Case cases[] = {
        {"STORAGE-1", true},  {"游戏 配置", true},   {"a.b", true},     {"", false},
        {"a/b", false},       {"a\\b", false},      {"C:x", false},    {"..", false},
        {"a..b", false},      {".", false},         {"tab\there", false}, {"nl\n", false},
        {"del\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isSafeFileName(c.name), c.safe) << '"' << c.name << '"';
}

// Full paths are measured in the UTF-16 units of the background program's path fields.
TEST(FileNames, SharedNameCheckMeasuresTheFullPathInUtf16Units)
{
    EXPECT_EQ(platform::utf16Length("ab"), 2u);
    EXPECT_EQ(platform::utf16Length("名"), 1u);
    EXPECT_EQ(platform::utf16Length("\xF0\x9F\x98\x80"), 2u); // beyond the first plane: a surrogate pair
    EXPECT_EQ(platform::utf16Length("\xE5\x90"), 2u);         // a cut sequence: one unit a byte

    const std::string folder = "/data/";
    // Folder, name and the 3-byte extension total 258 units here, which is accepted; one more "n",
    // or a "名" that counts as one unit, makes 259 and is refused.
    const std::string fits(258 - folder.size() - 3, 'n');
    EXPECT_TRUE(platform::isSafeSharedFileName(folder, fits, ".ky"));
    EXPECT_FALSE(platform::isSafeSharedFileName(folder, fits + "n", ".ky"));
    EXPECT_FALSE(platform::isSafeSharedFileName(folder, "a/b", ".ky"));
    EXPECT_TRUE(platform::fitsSharedPath(folder + fits + ".ky"));
    EXPECT_FALSE(platform::fitsSharedPath(folder + fits + "名.ky"));
}

TEST(FileNames, ListsMatchingFilesCaseInsensitivelyInNameOrder)
{
    testsupport::TempDataFolder folder;
    // The list holds only regular files whose name ends in the extension, compared without case,
    // so "x.ky.bak", "notes.txt", ".ky-save-1" and the folder "dir.ky" stay out.
    for (const char* name : {"b.ky", "A.KY", "c.Ky", "a.ky", "notes.txt", "x.ky.bak", ".ky-save-1"})
        std::fclose(std::fopen((folder.path() + name).c_str(), "w"));
    std::filesystem::create_directory(folder.path() + "dir.ky");

    const auto listed = platform::listFilesWithExtension(folder.path(), ".ky");
    const std::string p = folder.path();
    // Names sort by their bytes, so "A.KY" comes before "a.ky"; a missing folder gives an empty
    // list rather than an error.
    EXPECT_EQ(listed, (std::vector<std::string>{p + "A.KY", p + "a.ky", p + "b.ky", p + "c.Ky"}));
    EXPECT_TRUE(platform::listFilesWithExtension(p + "missing", ".ky").empty());
}
