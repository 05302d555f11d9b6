/*
 * Tests platform::writeFileAtomically and platform::readWholeFile in a temporary folder. A write
 * must either replace the whole content or leave the old file as it was, and it must leave nothing
 * beside the target. A read must return the whole file whatever size the file reports. A failed
 * read must leave the caller's string untouched.
 */
#include "atomicFile.h"

#include "FileSizeLimit.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::readWholeFile;
using platform::writeFileAtomically;

namespace {

// Counts the entries in a folder, so a test can see that no temporary file was left beside the
// target.
size_t filesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporaryFile)
{
    testsupport::TempDataFolder folder;
    const std::string path = folder.path() + "a.txt";
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, "second, longer"));
    std::string content;
    ASSERT_TRUE(readWholeFile(path, content));
    EXPECT_EQ(content, "second, longer");
    // A single entry means the temporary file used for the replace is gone.
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile)
{
    testsupport::TempDataFolder folder;
    const std::string path = folder.path() + "keep.txt";
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    {
        // With files limited to 8 bytes, the 31-byte content cannot be written whole. The limit
        // ends with this scope, so the read below is not bound by it.
        testsupport::FileSizeLimit limit(8);
        EXPECT_FALSE(writeFileAtomically(path, "a new content that does not fit"));
    }
    std::string content;
    ASSERT_TRUE(readWholeFile(path, content));
    EXPECT_EQ(content, "old");
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST(AtomicFile, MissingFolderOrDirectoryTargetFails)
{
    testsupport::TempDataFolder folder;
    EXPECT_FALSE(writeFileAtomically(folder.path() + "missing/x.txt", "x"));
    std::filesystem::create_directory(folder.path() + "dir");
    EXPECT_FALSE(writeFileAtomically(folder.path() + "dir", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "dir"));
    // The only entry is dir: neither failed write left a temporary file behind.
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

TEST(AtomicFile, LongTargetNamesFit)
{
    testsupport::TempDataFolder folder;
    // The name is 253 bytes (250 plus ".ky"), close to the 255-byte name limit of common Linux
    // file systems, and the write must still succeed.
    const std::string path = folder.path() + std::string(250, 'n') + ".ky";
    EXPECT_TRUE(writeFileAtomically(path, "x"));
}

// The reported size is only where reading starts: files of /proc report none.
TEST(AtomicFile, ReadsWholeFilesWhateverSizeTheyReport)
{
    testsupport::TempDataFolder folder;
    // This is 3 MiB plus 7 bytes, filled with a pattern that repeats every 251 bytes, so a shifted
    // or short read shows up as a mismatch.
    std::string large(3 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 131 % 251);
    ASSERT_TRUE(writeFileAtomically(folder.path() + "large", large));
    ASSERT_TRUE(writeFileAtomically(folder.path() + "empty", ""));

    // The string starts non-empty, so reading the empty file must clear it rather than append to
    // it.
    std::string content = "old";
    ASSERT_TRUE(readWholeFile(folder.path() + "empty", content));
    EXPECT_EQ(content, "");
    ASSERT_TRUE(readWholeFile(folder.path() + "large", content));
    EXPECT_TRUE(content == large);
    ASSERT_TRUE(readWholeFile("/proc/self/status", content));
    // Starting with "Name:" and ending in a newline shows the text was read from its start to its
    // end.
    EXPECT_EQ(content.rfind("Name:", 0), 0u);
    EXPECT_EQ(content.back(), '\n');
}

TEST(AtomicFile, ReadOfAFolderOrMissingFileFailsAndKeepsTheContent)
{
    testsupport::TempDataFolder folder;
    // Both failed reads must leave this string as it is.
    std::string content = "kept";
    EXPECT_FALSE(readWholeFile(folder.path() + "missing", content));
    EXPECT_FALSE(readWholeFile(folder.path(), content)); // opens, but cannot be read
    EXPECT_EQ(content, "kept");
}
