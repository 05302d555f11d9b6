/*
 * Tests how TProfileClass edits the key assignments, lighting and macros of a loaded profile and
 * writes each change back to its .ky file. The ProfileContent fixture writes an empty profile into
 * a temporary folder and loads it in SetUp, so every test starts from one file whose first mode
 * holds no keymaps. onDisk decodes that file again through uJson, so a test can compare what was
 * written with what the store holds in memory. Several tests also build a second, unloaded
 * TProfileClass to check what edits do when no profile was ever loaded.
 */
#include "uFiles.h"
#include "uJson.h"
#include "uProfile.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Sets only the four fields the key tests vary. Every other field is whatever a default TKEYMAP
// holds, so whole-struct comparisons differ only where a test sets something.
TKEYMAP assignment(int hidcode, int type, int keyCode = 0, int location = 0)
{
    TKEYMAP keyMap;
    keyMap.hidcode = hidcode;
    keyMap.keymapType = type;
    keyMap.keyCode = keyCode;
    keyMap.KeyLocation = location;
    return keyMap;
}

class ProfileContent : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    // Paths below are built by appending a file name directly to data, so the folder path is
    // expected to end with a separator.
    QString data = QString::fromStdString(folder.path());
    QString path = data + "p.ky";
    // The store is default-constructed and holds a profile only after SetUp's loadProfile
    // succeeds.
    TProfileClass store;

    void SetUp() override
    {
        TPROFILE profile;
        profile.name = "p";
        profile.id = "{P}";
        // A fatal assertion in SetUp skips the test body, so no test runs against a store whose
        // profile failed to write or load.
        ASSERT_TRUE(WriteProfileFile(path, profile));
        ASSERT_TRUE(store.loadProfile(path));
    }

    // Reads the file independently of the store's copy. EXPECT_TRUE is used because a fatal
    // assertion cannot sit in a function that returns a value.
    TPROFILE onDisk(const QString& file) const
    {
        QByteArray bytes;
        EXPECT_TRUE(ReadWholeFile(file, bytes));
        return uJson::DeserializeProfile(bytes);
    }

    // Key and macro edits are checked in modes[0]. Loading resets the active mode to 0 (see
    // LoadNormalisesCountsAndActiveMode in ProfileStoreTest), which is where the edits land.
    const TSETTINGMODE& mode() const { return store.profile().modes[0]; }
};

} // namespace

TEST_F(ProfileContent, KeyAssignmentsAreStoredOncePerCodeAndDefaultsRemoved)
{
    struct Step {
        const char* what;
        TKEYMAP save;
        std::vector<int> codesAfter; // hidcodes of the stored entries, in order
    };
    // Each step starts from the entries the previous step left. Step three saves code 5 at
    // location 85 over the entry at location 10, and the list stays {4, 5} because entries match
    // by hidcode alone. A remap whose keyCode equals its own hidcode, or is 0, counts as the
    // default: it deletes an existing entry and stores nothing.
    const Step steps[] = {
        {"disabled key appended", assignment(4, kmtDisabled), {4}},
        {"remap appended", assignment(5, kmtRemap, 6, 10), {4, 5}},
        {"same code at another location replaces", assignment(5, kmtMouse, 0, 85), {4, 5}},
        {"remap to itself removes the entry", assignment(4, kmtRemap, 4), {5}},
        {"remap to itself without entry changes nothing", assignment(4, kmtRemap, 4), {5}},
        {"remap to nothing removes the entry", assignment(5, kmtRemap, 0), {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Removing the file first proves that this save recreated it, rather than the final check
        // reading a file left by an earlier step.
        QFile::remove(path);
        EXPECT_TRUE(store.SaveCurrentKeyMap(step.save));
        std::vector<int> codes;
        for (const TKEYMAP& keyMap : mode().keymaps)
            codes.push_back(keyMap.hidcode);
        EXPECT_EQ(codes, step.codesAfter);
        // keyMapCount must follow the vector size after appends and removals alike.
        EXPECT_EQ(mode().keyMapCount, static_cast<int32_t>(step.codesAfter.size()));
        EXPECT_EQ(onDisk(path).modes[0].keymaps, mode().keymaps) << "every save writes the file";
    }
}

TEST_F(ProfileContent, ReplacedAssignmentIsTakenWhole)
{
    store.SaveCurrentKeyMap(assignment(5, kmtRemap, 6, 10));
    TKEYMAP mouse = assignment(5, kmtMouse, 0, 85);
    mouse.mouseButton = mbRight;
    // The replacing entry must arrive whole, with mouse type, right button and location 85.
    // Nothing may be kept from the old remap's keyCode 6 or location 10.
    store.SaveCurrentKeyMap(mouse);
    ASSERT_EQ(mode().keymaps.size(), 1u);
    EXPECT_EQ(mode().keymaps[0], mouse);
}

TEST_F(ProfileContent, CurrentKeyMapIsTheEntryOrTheDefault)
{
    TKEYMAP stored = assignment(9, kmtMacro, 0, 40);
    stored.macroId = "{M}";
    store.SaveCurrentKeyMap(stored);

    // getCurrentKeyMap fills the passed struct in place. For a stored code, it copies the entire
    // stored entry into it.
    TKEYMAP keymap;
    keymap.hidcode = 9;
    EXPECT_TRUE(store.getCurrentKeyMap(9, 0, keymap));
    EXPECT_EQ(keymap, stored);

    TKEYMAP other;
    other.hidcode = 10;
    other.keyName = "G";
    other.KeyLocation = 33;
    other.macroId = "{stale}";
    // For a code with no entry, the result is the default map for that code, except that the
    // caller's keyName "G" is kept. Location 33 and the stale macroId are overwritten, so the
    // caller's location is not preserved.
    EXPECT_TRUE(store.getCurrentKeyMap(10, 33, other));
    TKEYMAP expected = TProfileClass::GetDefaultKeyMap(10);
    expected.keyName = "G";
    EXPECT_EQ(other, expected);
    EXPECT_EQ(other.keymapType, kmtRemap);
    EXPECT_EQ(other.KeyLocation, 0);
    // Shows that the kept name came from the caller, not from the default map.
    EXPECT_TRUE(TProfileClass::GetDefaultKeyMap(10).keyName.isEmpty());
}

TEST_F(ProfileContent, FindKeyMapItemMatchesTheCodeAlone)
{
    // The -1 entry is stored first at index 0, so the code 7 entry sits at index 1.
    store.SaveCurrentKeyMap(assignment(-1, kmtDisabled));
    store.SaveCurrentKeyMap(assignment(7, kmtDisabled, 0, 12));
    // Location 99 differs from the stored 12 and still matches, because only the code is compared.
    EXPECT_EQ(store.findKeyMapItem(7, 99), 1);
    // 0xFFFFFFFF shares the 32-bit pattern of the stored -1 and must still not match it.
    EXPECT_EQ(store.findKeyMapItem(0xFFFFFFFFu, 0), -1) << "a negative code never matches";
    EXPECT_EQ(store.findKeyMapItem(8, 0), -1);

    TProfileClass unloaded;
    // With no profile loaded, the lookup reports not found instead of searching an empty mode.
    EXPECT_EQ(unloaded.findKeyMapItem(7, 0), -1);
}

TEST_F(ProfileContent, WithoutLoadedProfileKeysGoToTheDefaultFileOncePerCode)
{
    TProfileClass unloaded;
    // With nothing loaded, saves go to the file at getDefaultProfilePath. The second save for code
    // 4 replaces the first there, just as in a loaded profile.
    EXPECT_TRUE(unloaded.SaveCurrentKeyMap(assignment(4, kmtDisabled)));
    EXPECT_TRUE(unloaded.SaveCurrentKeyMap(assignment(4, kmtMouse)));
    const TPROFILE written = onDisk(unloaded.getDefaultProfilePath());
    ASSERT_EQ(written.modes[0].keymaps.size(), 1u);
    EXPECT_EQ(written.modes[0].keymaps[0].keymapType, kmtMouse);
}

TEST_F(ProfileContent, LightingTypeZeroIsTheSurfaceAnyOtherTheBackFace)
{
    // The two light modes differ in several fields, so equality checks can tell the surface slot
    // from the back-face slot.
    TLIGHTMODE surface;
    surface.mode = 3;
    surface.R = 200;
    TLIGHTMODE back;
    back.mode = 17;
    back.LightUp = 1;

    EXPECT_TRUE(store.SetCurrentLightMode(0, surface));
    // Written with type 2 and read with type 1, yet both reach the back face: any nonzero type
    // selects it.
    EXPECT_TRUE(store.SetCurrentLightMode(2, back));
    EXPECT_EQ(store.GetCurrentLightMode(0), surface);
    EXPECT_EQ(store.GetCurrentLightMode(1), back);
    EXPECT_EQ(store.profile().backfacelight, back);
    EXPECT_EQ(onDisk(path).surfacelight, surface);
    EXPECT_EQ(onDisk(path).backfacelight, back);
}

TEST_F(ProfileContent, ProfileMacrosFollowTheLibraryRulesWithTheirOwnDelayRule)
{
    EXPECT_TRUE(store.getCurrentMacroNameList().isEmpty());

    TMACRO unknownType;
    unknownType.id = "{A}";
    unknownType.name = "a";
    unknownType.delayType = 7;
    TMACRO fixed;
    fixed.id = "{B}";
    fixed.name = "b";
    // For a fixed-delay macro, the store is expected to return defaultDelay 50.
    fixed.delayType = mdtFixed;
    TMACRO first;
    first.id = "{C}";
    first.name = "c";
    ASSERT_TRUE(store.MacroNew(unknownType, QString()));
    ASSERT_TRUE(store.MacroNew(fixed, QString()));
    // The second argument names the macro to insert before, so c goes ahead of {A} and the order
    // becomes c, a, b. An empty QString appends.
    ASSERT_TRUE(store.MacroNew(first, "{A}"));

    EXPECT_EQ(store.findMacro("{A}").delayType, 7) << "kept as given";
    EXPECT_EQ(store.findMacro("{B}").defaultDelay, 50);
    EXPECT_EQ(store.getCurrentMacroNameList(), (QStringList{"c", "a", "b"}));
    const TMacroInfoArray infos = store.getCurrentMacroInfoList();
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].id, "{C}");
    EXPECT_EQ(infos[0].itemsSize, 0);
    EXPECT_EQ(mode().macroCount, 3);

    // Two key items on code 4 that differ only in their fourth field.
    const TMACROITEM press{mitKey, 4, 0, 1, 0, 0, 0, 0};
    const TMACROITEM release{mitKey, 4, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(store.MacroSaveItems("{A}", {press, release}, 2));
    // The file is removed so the following edit must write it again for the on-disk check to pass.
    QFile::remove(path);
    EXPECT_TRUE(store.MacroDeleteMacroItem("{A}", 1));
    EXPECT_TRUE(store.findMacro("{A}").items.empty());
    // macros[1] is {A}, because c was inserted before it.
    EXPECT_TRUE(onDisk(path).modes[0].macros[1].items.empty()) << "edits save the profile";

    EXPECT_TRUE(store.MacroChangeMacroName("{C}", "renamed"));
    EXPECT_FALSE(store.MacroChangeMacroName("{X}", "renamed"));
    EXPECT_TRUE(store.MacroDelete("{C}"));
    // Once {C} is deleted from index 0, {B} moves from index 2 to index 1.
    EXPECT_EQ(store.getMacroIndex("{B}"), 1);
}

TEST_F(ProfileContent, WithoutLoadedProfileMacrosAreNeitherFoundNorMade)
{
    TProfileClass unloaded;
    TMACRO macro;
    macro.id = "{A}";
    // Unlike key saves, MacroNew on an unloaded store fails and creates no default file, as the
    // last check shows.
    EXPECT_FALSE(unloaded.MacroNew(macro, QString()));
    EXPECT_TRUE(unloaded.findMacro("{A}").id.isEmpty());
    EXPECT_EQ(unloaded.getMacroIndex("{A}"), -1);
    EXPECT_FALSE(QFile::exists(unloaded.getDefaultProfilePath()));
}
