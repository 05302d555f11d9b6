/*
 * Tests that the macro store loads a JSON macro library written to a temporary data folder, finds
 * its macros by id, and handles a library that goes missing or is damaged after a good load. Each
 * test writes Macros.ma, calls load with the UTF-16 path, and then checks the return value, the
 * loaded flag, macroCount and what find returns.
 */
#include "CMacroStore.h"
#include "wideTestText.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stored macroCount of 7 does not match the three list elements, the third element repeats the
// first id in other letter case, and the third step spells its type key as "ITEMTYPE".
const char* const kLibrary = R"({
    "fullPath": "lib",
    "macroCount": 7,
    "macroList": [
        {"name": "copy", "id": "{AAA}", "items": [
            {"itemType": 0, "code": 6, "delayms": 0, "keyState": 1},
            {"itemType": 2, "delayms": 100},
            {"ITEMTYPE": 3, "mouseButton": 1, "mouseX": -5, "mouseY": 7, "mouseWheel": -1}
        ]},
        {"name": "no id"},
        {"id": "{aaa}", "name": "same id, later"}
    ]
})";

class MacroStore : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    // Built from the same folder path the tests write Macros.ma into, so load reads the file just
    // written.
    std::u16string path = wide(folder.path() + "Macros.ma");
};

} // namespace

TEST_F(MacroStore, LoadsMacrosWithTheirSteps)
{
    writeTextFile(folder.path() + "Macros.ma", kLibrary);
    CMacroStore store;
    ASSERT_EQ(store.load(path), 1);
    EXPECT_EQ(store.loaded, 1);
    EXPECT_EQ(wideOf(store.fullPath), u"lib");
    EXPECT_EQ(store.macroCount, 3); // the size of the list, not the stored count

    // The lookup ignores letter case, and of the two matching entries it returns the first
    // ("copy").
    const auto copy = store.find(u"{aAa}");
    ASSERT_TRUE(copy);
    EXPECT_EQ(wideOf(copy->name), u"copy");
    ASSERT_EQ(copy->itemCount, 3);
    // Step keys that an item leaves out read as zero. The "ITEMTYPE" step still comes back with
    // type 3.
    EXPECT_EQ(copy->items[0], (MacroItem{0, 6, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(copy->items[1], (MacroItem{2, 0, 100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(copy->items[2], (MacroItem{3, 0, 0, 0, 1, -5, 7, -1}));

    // An element without "id" does not take the id of the one before it.
    EXPECT_TRUE(textOf(store.macros[1].id).empty());
    EXPECT_EQ(store.macros[1].itemCount, 0);
    EXPECT_FALSE(store.find(u"{BBB}"));
}

TEST_F(MacroStore, MissingLibraryKeepsTheEarlierContent)
{
    writeTextFile(folder.path() + "Macros.ma", kLibrary);
    CMacroStore store;
    ASSERT_EQ(store.load(path), 1);
    std::filesystem::remove(folder.path() + "Macros.ma");
    // A missing file makes load return 0 but keeps the loaded flag and the macros of the earlier
    // load.
    EXPECT_EQ(store.load(path), 0);
    EXPECT_EQ(store.loaded, 1);
    EXPECT_TRUE(store.find(u"{AAA}"));
}

TEST_F(MacroStore, DamagedLibraryAnswersNone)
{
    CMacroStore store;
    EXPECT_FALSE(store.find(u"{AAA}")); // never loaded
    writeTextFile(folder.path() + "Macros.ma", kLibrary);
    ASSERT_EQ(store.load(path), 1);
    // Truncated JSON, unlike a missing file, clears the store: loaded and macroCount go to 0 and
    // find fails.
    writeTextFile(folder.path() + "Macros.ma", R"({"macroList": [)");
    EXPECT_EQ(store.load(path), 0);
    EXPECT_EQ(store.loaded, 0);
    EXPECT_FALSE(store.find(u"{AAA}"));
    EXPECT_EQ(store.macroCount, 0);
}
