/*
 * Pins down IniFile: reads fall back to the given default, writes produce plain key=value text
 * with no byte order mark, section and key names match without case, every read goes back to the
 * file, and a failed write leaves the old file intact. Files are prepared with writeFileAtomically
 * and read raw with readWholeFile, so the exact text on disk can be checked. A section header
 * missing its closing bracket still counts as the section it names.
 */
#include "IniFile.h"

#include "atomicFile.h"
#include "FileSizeLimit.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::IniFile;

TEST(IniFile, MissingFileOrKeyReadsTheDefault)
{
    testsupport::TempDataFolder folder;
    IniFile ini(folder.path() + "tavron_user.ini");
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readInt("User Setting", "LangID", 2052), 2052);
    EXPECT_EQ(ini.readString("Tavrond", "currentProfilePath", "none"), "none");
}

TEST(IniFile, WritesKeyEqualsValueWithoutByteOrderMarkAndReadsIgnoringCase)
{
    testsupport::TempDataFolder folder;
    IniFile ini(folder.path() + "tavron_user.ini");
    ASSERT_TRUE(ini.writeInt("User Setting", "LangID", 2057));
    ASSERT_TRUE(ini.writeStrings("Tavrond", {{"currentProfileId", "{A}"}, {"currentProfilePath", "/d/游戏.ky"}}));
    // Differently cased names update the existing LangID line rather than adding a section, so the
    // file still starts with "[User Setting]" and holds 2052.
    ASSERT_TRUE(ini.writeInt("user setting", "langid", 2052));

    std::string text;
    ASSERT_TRUE(platform::readWholeFile(ini.path(), text));
    EXPECT_EQ(text.rfind("[User Setting]", 0), 0u) << text;
    EXPECT_NE(text.find("LangID=2052"), std::string::npos) << text;
    EXPECT_NE(text.find("currentProfilePath=/d/游戏.ky"), std::string::npos) << text;
    EXPECT_EQ(ini.readString("TAVROND", "CURRENTPROFILEID"), "{A}");
}

TEST(IniFile, ReadsEveryTimeFromTheFile)
{
    testsupport::TempDataFolder folder;
    IniFile reader(folder.path() + "u.ini");
    // Two objects on one path show that nothing is cached: the reader sees each value the writer
    // stores.
    IniFile writer(folder.path() + "u.ini");
    ASSERT_TRUE(writer.writeInt("S", "k", 1));
    EXPECT_EQ(reader.readInt("S", "k", 0), 1);
    ASSERT_TRUE(writer.writeInt("S", "k", 2));
    EXPECT_EQ(reader.readInt("S", "k", 0), 2);
}

TEST(IniFile, IntegerValues)
{
    testsupport::TempDataFolder folder;
    // An integer comes from the leading digits: "12abc" gives 12, a value with no digits gives 0
    // rather than the default, a minus sign is kept, and surrounding spaces are skipped.
    ASSERT_TRUE(platform::writeFileAtomically(folder.path() + "u.ini", "[S]\r\na=12abc\r\nb=x\r\nc=-3\r\nd= 40 \r\n"));
    IniFile ini(folder.path() + "u.ini");
    EXPECT_EQ(ini.readInt("S", "a", 9), 12);
    EXPECT_EQ(ini.readInt("S", "b", 9), 0);
    EXPECT_EQ(ini.readInt("S", "c", 9), -3);
    EXPECT_EQ(ini.readInt("S", "d", 9), 40);
}

TEST(IniFile, FailedWriteKeepsTheOldFile)
{
    testsupport::TempDataFolder folder;
    IniFile ini(folder.path() + "u.ini");
    ASSERT_TRUE(ini.writeString("S", "k", "old"));
    {
        // While the size limit lives, the longer write fails; once it is lifted, "old" must still
        // read back.
        testsupport::FileSizeLimit limit(4);
        EXPECT_FALSE(ini.writeString("S", "k", "a much longer value"));
    }
    EXPECT_EQ(ini.readString("S", "k"), "old");
}

TEST(IniFile, ReadsAWholeSectionInFileOrder)
{
    testsupport::TempDataFolder folder;
    IniFile ini(folder.path() + "u.ini");
    EXPECT_TRUE(ini.readSection("Color Setting").empty());
    ASSERT_TRUE(ini.writeString("Color Setting", "Color3", "FF0000"));
    ASSERT_TRUE(ini.writeString("Color Setting", "Color1", "00FF00"));
    ASSERT_TRUE(ini.writeString("Other", "Color9", "0000FF"));
    // Keys come back in the order they sit in the file, not sorted, and only from the named
    // section, matched without case.
    const std::vector<std::pair<std::string, std::string>> expected{{"Color3", "FF0000"}, {"Color1", "00FF00"}};
    EXPECT_EQ(ini.readSection("color setting"), expected);
}

// A section header without its "]" reads as the section it names: a written key reads back, and
// repeated writes neither add lines nor touch the other keys.
TEST(IniFile, SectionHeaderWithoutItsBracketReadsAsTheSectionItNames)
{
    // A header cut off by LF, by CRLF and by a lone CR, and one with spaces around it that is
    // followed by an intact section B.
    const std::string damaged[] = {"[A\nk=1\n", "[A\r\nk=1\r\n", "[A\rk=1", "  [ A \nk=1\n[B]\nb=2\n"};
    for (const std::string& content : damaged) {
        testsupport::TempDataFolder folder;
        IniFile ini(folder.path() + "u.ini");
        ASSERT_TRUE(platform::writeFileAtomically(ini.path(), content));
        EXPECT_EQ(ini.readString("A", "k"), "1") << content;

        std::string first, again;
        ASSERT_TRUE(ini.writeString("A", "k", "2"));
        ASSERT_TRUE(platform::readWholeFile(ini.path(), first));
        ASSERT_TRUE(ini.writeString("A", "k", "3"));
        ASSERT_TRUE(ini.writeString("a", "k", "4"));
        ASSERT_TRUE(platform::readWholeFile(ini.path(), again));
        EXPECT_EQ(ini.readString("A", "k"), "4") << content;
        // Equal newline counts after the second and third writes show that the key's line was
        // rewritten in place; the last check shows that section B survives where it exists.
        EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), std::count(first.begin(), first.end(), '\n'))
            << again;
        EXPECT_EQ(ini.readString("B", "b", "none"), content.find("[B]") != std::string::npos ? "2" : "none");
    }
}
