/*
 * Builds profile documents as JSON text, writes them to a temporary folder and checks what
 * CProfile::loadProfile takes from them: the first two modes, the active mode, the two light
 * blocks, key and macro records, and what happens on damaged, missing or unreadable files. It also
 * checks scanFolder and findProfileById. The helpers nest: keyJson goes inside modeJson, and
 * modeJson and lightJson go inside profileJson. The fixture's write returns the wide path that the
 * loader takes.
 */
#include "CProfile.h"
#include "debugLog.h"
#include "wideTestText.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A mode of a profile document with the given key-map entries (JSON objects) and macros.
std::string modeJson(const std::string& keymaps, const std::string& macros = "")
{
    // The stored counts are always 0. A mode with two key entries still loads with keymapCount 2,
    // so the reader counts the array entries and ignores these fields.
    return R"({"keyMapCount": 0, "macroCount": 0, "keymaps": [)" + keymaps + R"(], "macros": [)" + macros +
           R"(], "ComboKeys": []})";
}

std::string keyJson(int hidcode, int keyCode, const std::string& extra = "")
{
    return R"({"keymapType": 1, "hidcode": )" + std::to_string(hidcode) + R"(, "keyCode": )" +
           std::to_string(keyCode) + extra + "}";
}

std::string lightJson(int value)
{
    const std::string v = std::to_string(value);
    // The value fills both mode and L, and the other fields are fixed at 1 to 8. lightJson(9)
    // therefore reads back as LightBlock{9, 1, 2, 1, 3, 4, 5, 6, 7, 8, 9}.
    return R"({"mode": )" + v + R"(, "brightness": 1, "speed": 2, "LightUp": 1, "R": 3, "G": 4, "B": 5, "H": 6, "S": 7, "V": 8, "L": )" + v + "}";
}

std::string profileJson(const std::string& id, const std::vector<std::string>& modes, int activeMode = 0,
                        bool withLights = true)
{
    std::string modeList;
    for (const std::string& mode : modes)
        modeList += (modeList.empty() ? "" : ", ") + mode;
    std::string json = R"({"activeMode": )" + std::to_string(activeMode) + R"(, "modes": [)" + modeList + "]";
    if (withLights)
        json += R"(, "surfacelight": )" + lightJson(9) + R"(, "backfacelight": )" + lightJson(10);
    // fullPath is left empty. The loaded path then matches the file actually opened, as the first
    // test shows.
    return json + R"(, "id": ")" + id + R"(", "name": "name of )" + id + R"(", "fullPath": ""})";
}

class ProfileReader : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;

    std::u16string write(const std::string& fileName, const std::string& content)
    {
        writeTextFile(folder.path() + fileName, content);
        return wide(folder.path() + fileName);
    }

    std::vector<std::u16string> listed(const CProfile& profile) const
    {
        std::vector<std::u16string> names;
        for (const FieldText& file : profile.profileFiles)
            names.push_back(wideOf(file).substr(wide(folder.path()).size()));
        return names;
    }
};

} // namespace

TEST_F(ProfileReader, ReadsModesLightsAndNames)
{
    const std::u16string path =
        write("a.ky", profileJson("{A}", {modeJson(keyJson(4, 5) + ", " + keyJson(6, 7)), modeJson(keyJson(8, 9))}));
    CProfile profile;
    std::vector<std::string> log;
    // setDebugSink returns the sink it replaces, which is put back right after the load so that
    // later tests log as before.
    const auto previous = platform::setDebugSink([&log](const std::string& line) { log.push_back(line); });
    ASSERT_EQ(profile.loadProfile(path), 1);
    platform::setDebugSink(previous);

    EXPECT_EQ(log, std::vector<std::string>{"CProfile::loadProfile Success"});
    EXPECT_EQ(profile.loaded, 1);
    EXPECT_EQ(wideOf(profile.path), path);
    EXPECT_EQ(wideOf(profile.id), u"{A}");
    EXPECT_EQ(wideOf(profile.name), u"name of {A}");
    EXPECT_EQ(profile.modes[0].keymapCount, 2);
    EXPECT_EQ(profile.modes[1].keymapCount, 1);
    EXPECT_EQ((LightBlock{9, 1, 2, 1, 3, 4, 5, 6, 7, 8, 9}), profile.surfacelight);
    EXPECT_EQ((LightBlock{10, 1, 2, 1, 3, 4, 5, 6, 7, 8, 10}), profile.backfacelight);
    EXPECT_EQ(profile.getKeymap(6).keyCode, 7);
    // getKeymap looks only in the active mode, so a hidcode that is mapped only in mode 1 yields
    // an empty record.
    EXPECT_EQ(profile.getKeymap(8), KeymapRecord{}); // in the second mode, which is not active
}

TEST_F(ProfileReader, ThirdModeIsIgnoredAndAMissingSecondModeIsEmpty)
{
    CProfile profile;
    ASSERT_EQ(profile.loadProfile(write("three.ky", profileJson("{3}", {modeJson(keyJson(4, 1)), modeJson(keyJson(5, 2)),
                                                                        modeJson(keyJson(6, 3))}))),
              1);
    EXPECT_EQ(profile.modes[1].keymaps[0].keyCode, 2);

    // This load has one mode and no lights. The test shows a reload clears everything: mode 1 and
    // both light blocks come back default instead of keeping the values of the previous profile.
    ASSERT_EQ(profile.loadProfile(write("one.ky", profileJson("{1}", {modeJson(keyJson(7, 1))}, 0, false))), 1);
    EXPECT_EQ(profile.modes[0].keymapCount, 1);
    EXPECT_EQ(profile.modes[1], ProfileMode{});
    // Nothing of the earlier profile stays behind.
    EXPECT_EQ(profile.surfacelight, LightBlock{});
    EXPECT_EQ(profile.backfacelight, LightBlock{});
}

TEST_F(ProfileReader, ActiveModeSelectsTheModeAndNeverIndexesPastThem)
{
    const std::vector<std::string> modes = {modeJson(keyJson(4, 10)), modeJson(keyJson(4, 20))};
    const struct {
        int activeMode;
        int32_t keyCode;
    } cases[] = {{0, 10}, {1, 20}, {2, 10}, {-1, 10}, {100000, 10}};
    for (const auto& c : cases) {
        CProfile profile;
        ASSERT_EQ(profile.loadProfile(write("m.ky", profileJson("{M}", modes, c.activeMode))), 1);
        EXPECT_EQ(profile.getKeymap(4).keyCode, c.keyCode) << c.activeMode;
    }
}

TEST_F(ProfileReader, KeymapFieldsFollowTheReadingRules)
{
    // The extras test the reading rules. Fractions truncate toward zero (4.9 to 4, -1.5 to -1).
    // 4294967297 is 2^32 + 1 and keeps only its low 32 bits, giving 1. The string "6" gives 0.
    // Text is cut to 4095 characters.
    const std::string extra = R"(, "KEYMAPTYPE": 8, "mouseButton": 64, "mouseX": 3, "multimediaCode": 233,)"
                              R"( "comboKeyModifier": 3, "comboKeyCode": 11, "comboKey1": 4.9, "comboKey2": -1.5,)"
                              R"( "comboKey3": 4294967297, "comboKey4": "6", "macroId": "{MAC}",)"
                              R"( "macroExcutionWay": 2, "macroExcutionTimes": 3, "appPath": "D:\\程序\\a.exe",)"
                              R"( "profileID": "{P}", "textContent": ")" + std::string(5000, 't') + "\"";
    CProfile profile;
    // The second entry for hidcode 30 must lose to the first, and the empty mode 1 must not
    // disturb mode 0.
    ASSERT_EQ(profile.loadProfile(write("k.ky", profileJson("{K}", {modeJson(keyJson(30, 31, extra) + ", " +
                                                                             keyJson(30, 99) + ", " + keyJson(40, 41)),
                                                                    modeJson("")}))),
              1);
    const KeymapRecord key = profile.getKeymap(30);
    EXPECT_EQ(key.keymapType, 1); // "keymapType" comes first in the entry; "KEYMAPTYPE" is the same key
    EXPECT_EQ(key.keyCode, 31);   // the first entry for a hidcode wins
    EXPECT_EQ(key.mouseButton, 64);
    EXPECT_EQ(key.mouseX, 0); // not read
    EXPECT_EQ(key.multimediaCode, 233);
    EXPECT_EQ(key.comboKeyModifier, 3);
    EXPECT_EQ(key.comboKeyCode, 11);
    EXPECT_EQ(key.comboKey1, 4);
    EXPECT_EQ(key.comboKey2, -1);
    EXPECT_EQ(key.comboKey3, 1);
    EXPECT_EQ(key.comboKey4, 0);
    EXPECT_EQ(wideOf(key.macroId), u"{MAC}");
    EXPECT_EQ(key.macroExcutionWay, 2);
    EXPECT_EQ(key.macroExcutionTimes, 3);
    EXPECT_EQ(wideOf(key.appPath), u"D:\\程序\\a.exe");
    EXPECT_EQ(wideOf(key.profileID), u"{P}");
    EXPECT_EQ(wideOf(key.textContent), std::u16string(4095, u't'));
    // A key entry without textContent reads back as empty text.
    EXPECT_TRUE(textOf(profile.getKeymap(40).textContent).empty());
}

TEST_F(ProfileReader, MacrosOfAModeDoNotInheritTheProfilesIdOrName)
{
    const std::string macros = R"({"name": "first", "id": "{M1}", "items": [{"itemType": 2, "delayms": 100}]}, {})";
    CProfile profile;
    ASSERT_EQ(profile.loadProfile(write("p.ky", profileJson("{P}", {modeJson("", macros), modeJson("")}))), 1);
    ASSERT_EQ(profile.modes[0].macroCount, 2);
    EXPECT_EQ(profile.modes[0].macros[0].items[0].delayms, 100);
    // An empty macro object reads back as a fully default record, with nothing taken from the
    // enclosing profile.
    EXPECT_EQ(profile.modes[0].macros[1], MacroRecord{});
}

TEST_F(ProfileReader, DamagedFileUnloadsAndMissingFileKeepsTheProfile)
{
    const std::u16string good = write("good.ky", profileJson("{G}", {modeJson(keyJson(4, 5)), modeJson("")}));
    CProfile profile;
    ASSERT_EQ(profile.loadProfile(good), 1);

    // A missing file, and one whose 253-character name cannot be opened, both return 0 but leave
    // the previous profile loaded and usable.
    EXPECT_EQ(profile.loadProfile(wide(folder.path() + "absent.ky")), 0);
    EXPECT_EQ(profile.loaded, 1);
    const std::string longName = std::string(250, 'x') + ".ky";
    EXPECT_EQ(profile.loadProfile(write(longName, profileJson("{L}", {modeJson(""), modeJson("")}))), 0);
    EXPECT_EQ(profile.loaded, 1);
    EXPECT_EQ(profile.getKeymap(4).keyCode, 5);

    // Each damaged text (non-JSON, blank, cut short, or with trailing text) unloads the profile
    // and clears its keymaps. The profile keeps the last good path, so reload() can go back to it.
    for (const char* damaged : {"not json", " ", R"({"modes": [)", "{\"id\": \"{G}\"} trailing"}) {
        ASSERT_EQ(profile.loadProfile(good), 1);
        EXPECT_EQ(profile.loadProfile(write("bad.ky", damaged)), 0) << damaged;
        EXPECT_EQ(profile.loaded, 0);
        EXPECT_EQ(profile.getKeymap(4), KeymapRecord{});
        EXPECT_EQ(wideOf(profile.path), good); // still names the last good load
    }
    EXPECT_EQ(profile.reload(), 1);
    EXPECT_EQ(profile.getKeymap(4).keyCode, 5);
}

TEST_F(ProfileReader, ScanFolderListsProfilesByNameAndOnlyInTheFolder)
{
    // Only names ending in .ky count, matched without regard to case. The .txt file, the .bak file
    // and the file in the subfolder stay out.
    for (const char* name : {"b.ky", "A.ky", "c.KY", "notes.txt", "a.ky.bak"})
        write(name, "{}");
    std::filesystem::create_directory(folder.path() + "PlayMode");
    write("PlayMode/Play-1.ky", "{}");

    CProfile profile;
    profile.scanFolder(wide(folder.path()));
    EXPECT_EQ(listed(profile), (std::vector<std::u16string>{u"A.ky", u"b.ky", u"c.KY"}));

    std::filesystem::remove(folder.path() + "b.ky");
    // Each scan replaces the list, so a deleted file disappears from it.
    profile.scanFolder(wide(folder.path()));
    EXPECT_EQ(listed(profile), (std::vector<std::u16string>{u"A.ky", u"c.KY"}));

    profile.scanFolder(wide(folder.path() + "absent/"));
    // Scanning a folder that does not exist leaves an empty list.
    EXPECT_TRUE(profile.profileFiles.empty());
}

TEST_F(ProfileReader, FindProfileByIdTakesTheFirstListedMatch)
{
    // The damaged file comes first in name order, so the search has to skip it and continue.
    write("1-damaged.ky", "{");
    write("2-other.ky", profileJson("{OTHER}", {modeJson(""), modeJson("")}));
    write("3-first.ky", profileJson("{ABC}", {modeJson(keyJson(4, 5) + ", " + keyJson(6, 7), R"({"id": "x"})"),
                                              modeJson("")}));
    write("4-second.ky", profileJson("{ABC}", {modeJson(""), modeJson("")}));

    CProfile profile;
    profile.scanFolder(wide(folder.path()));
    // The id is matched without regard to case. Of the two {ABC} files, the one listed first by
    // name wins. The counts come from its mode 0, which has two keys and one macro.
    const ProfileSummary found = profile.findProfileById(u"{abc}");
    EXPECT_EQ(found.keymapCount, 2);
    EXPECT_EQ(found.macroCount, 1);
    EXPECT_EQ(wideOf(found.id), u"{ABC}");
    EXPECT_EQ(wideOf(found.name), u"name of {ABC}");
    EXPECT_EQ(wideOf(found.path), wide(folder.path() + "3-first.ky"));
    EXPECT_EQ(profile.loaded, 0); // the profile in use is not touched

    EXPECT_EQ(profile.findProfileById(u"{NONE}"), ProfileSummary{});
}
