/*
 * Tests packing profiles and the macro library into one JSON package with ExportProfilesAndMacros,
 * and unpacking it with ImportProfilesAndMacros. Helpers write the library file Macros.ma and
 * packages straight through uJson. Each test sets its starting files by hand, calls import or
 * export, then reads the files back. Import merges package macros into the library by id, writes
 * each acceptable package profile as a .ky file in the data folder (or in PlayMode in play mode),
 * and reloads both the store's profile list and the library object passed in.
 */
#include "uMacro.h"
#include "uProfile.h"
#include "uProfilePackages.h"

#include "ProfileFixtures.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testsupport;

namespace {

// Adds key items with codes 4, 5, ... and sets itemsSize to match, so a test can alter itemsSize
// alone to see whether it is recomputed.
TMACRO macroWithSteps(const QString& id, const QString& name, int steps)
{
    TMACRO macro;
    macro.id = id;
    macro.name = name;
    macro.delayType = 1;
    macro.defaultDelay = 30;
    for (int i = 0; i < steps; ++i) {
        TMACROITEM item;
        item.itemType = 0;
        item.code = 4 + i;
        item.keyState = 1;
        macro.items.push_back(item);
    }
    macro.itemsSize = steps;
    return macro;
}

// Replaces Macros.ma in the folder with exactly these macros and a matching count.
void writeLibrary(const QString& folder, const std::vector<TMACRO>& macros)
{
    TMACROS library;
    library.macroList = macros;
    library.macroCount = static_cast<int32_t>(macros.size());
    ASSERT_TRUE(WriteFileReplacing(folder + "Macros.ma", uJson::Serialize(library)));
}

TMACROS readLibrary(const QString& folder)
{
    return uJson::DeserializeMacros(fileBytes(folder + "Macros.ma"));
}

// A package is a JSON object with PROFILESET and MACROSET, the two parts import reads.
void writePackage(const QString& path, const TPROFILESET& profiles, const TMACROSET& macros)
{
    TPROFILE_AND_MACROSET package;
    package.PROFILESET = profiles;
    package.MACROSET = macros;
    ASSERT_TRUE(WriteFileReplacing(path, uJson::Serialize(package)));
}

// Gives the profile three keymaps built from the fixture spec and a count of 3, with an id derived
// from the name by profileIdOf.
TPROFILE namedProfile(const QString& name)
{
    TPROFILE profile;
    profile.name = name;
    profile.id = profileIdOf(name);
    profile.modes[0].keymaps = keysFromSpec("C M K");
    profile.modes[0].keyMapCount = 3;
    return profile;
}

class ProfilePackages : public ::testing::Test {
protected:
    TempDataFolder folder;
    QString data = QString::fromStdString(folder.path());
    QString package = data + "out.kypkg";

    // Imports the package in normal mode into `library`; the library file as it then is.
    TMACROS importPackageMacros(TMacroClass& library)
    {
        TProfileClass store;
        // A fresh store is used because only the library file and the library object are checked
        // here.
        EXPECT_TRUE(ImportProfilesAndMacros(store, library, package, kWorkModeNormal));
        return readLibrary(data);
    }
};

} // namespace

TEST_F(ProfilePackages, ExportThenImportElsewhereGivesTheSameData)
{
    writeProfileFixture(data, "A", "C M >B");
    TPROFILE b = namedProfile("B");
    b.surfacelight.mode = 3;
    b.surfacelight.R = 200;
    // A macro held in mode 1 of B travels inside the profile, apart from the library.
    b.modes[1].macros.push_back(macroWithSteps("{OWN}", "own", 2));
    b.modes[1].macroCount = 1;
    ASSERT_TRUE(WriteProfileFile(data + "B.ky", b));
    writeLibrary(data, {macroWithSteps("{M1}", "first", 2), macroWithSteps("{M2}", "second", 0)});

    TProfileClass store;
    store.LoadProfileList();
    TMacroClass library;
    // The expected files are read after the export, so the comparison is with the data as it stood
    // when it was exported.
    ASSERT_TRUE(ExportProfilesAndMacros(store, library, package));
    const QByteArray packageBytes = fileBytes(package);
    const TPROFILE expectedA = readProfileFixture(data + "A.ky");
    const TPROFILE expectedB = readProfileFixture(data + "B.ky");
    const TMACROS expectedLibrary = readLibrary(data);

    TempDataFolder other;
    const QString elsewhere = QString::fromStdString(other.path());
    // A second, empty temporary folder receives only the package bytes. Importing there must
    // rebuild both profiles and the library with equal content.
    ASSERT_TRUE(WriteFileReplacing(elsewhere + "in.kypkg", packageBytes));
    TProfileClass newStore;
    TMacroClass newLibrary;
    ASSERT_TRUE(ImportProfilesAndMacros(newStore, newLibrary, elsewhere + "in.kypkg", kWorkModeNormal));

    EXPECT_EQ(readProfileFixture(elsewhere + "A.ky"), expectedA);
    EXPECT_EQ(readProfileFixture(elsewhere + "B.ky"), expectedB);
    EXPECT_EQ(readLibrary(elsewhere), expectedLibrary);
    // The rebuilt list holds A then B, in that order.
    EXPECT_EQ(newStore.profileList(), QStringList({elsewhere + "A.ky", elsewhere + "B.ky"}));
    EXPECT_EQ(newLibrary.macros().macroCount, 2); // the kit's library was reloaded
}

TEST_F(ProfilePackages, ImportReplacesMacrosOfTheSameIdInPlaceAndAppendsNewOnes)
{
    writeLibrary(data, {macroWithSteps("{M1}", "one", 1), macroWithSteps("{M2}", "two", 1)});
    TMACRO changed = macroWithSteps("{M1}", "one changed", 3);
    changed.itemsSize = 99; // the step count follows the steps
    // {M1} is replaced at index 0 with the new name and three steps, and its itemsSize of 99 is
    // recomputed to 3. {M3} is new and is appended after {M2}, even though it comes first in the
    // package.
    writePackage(package, {}, {macroWithSteps("{M3}", "three", 0), changed});

    TMacroClass library;
    const TMACROS merged = importPackageMacros(library);
    ASSERT_EQ(merged.macroList.size(), 3u);
    EXPECT_EQ(merged.macroCount, 3);
    EXPECT_EQ(merged.macroList[0].name, "one changed");
    EXPECT_EQ(merged.macroList[0].itemsSize, 3);
    EXPECT_EQ(merged.macroList[1].id, "{M2}");
    EXPECT_EQ(merged.macroList[2].id, "{M3}");
    // The library object passed in must reflect the merged file, not its state before the import.
    EXPECT_EQ(library.findMacroIndex("{M3}"), 2);
}

// A package made by hand or by an older version may hold macros without an id: each is added under an
// id of its own, none replacing another or a library macro.
TEST_F(ProfilePackages, PackageMacrosWithoutAnIdAreAddedUnderIdsOfTheirOwn)
{
    writeLibrary(data, {macroWithSteps("{M1}", "one", 1)});
    // The package has no PROFILESET and two macros that carry only a name.
    ASSERT_TRUE(WriteFileReplacing(package, R"({"MACROSET": [{"name": "e"}, {"name": "f"}]})"));

    TMacroClass library;
    const TMACROS inFile = importPackageMacros(library);
    ASSERT_EQ(inFile.macroList.size(), 3u);
    EXPECT_EQ(inFile.macroCount, 3);
    const TMACRO& e = inFile.macroList[1];
    const TMACRO& f = inFile.macroList[2];
    EXPECT_EQ(inFile.macroList[0].id, "{M1}");
    EXPECT_EQ(e.name, "e");
    EXPECT_EQ(f.name, "f");
    // 38 is the length a generated id is expected to have, the same size asserted for generated
    // profile ids in ProfileStoreTest.
    EXPECT_EQ(e.id.size(), 38);
    EXPECT_EQ(f.id.size(), 38);
    EXPECT_NE(e.id, f.id);
    EXPECT_EQ(library.macros(), inFile); // the reloaded library holds the ids of the file
}

TEST_F(ProfilePackages, PackageProfileNamesArePlainFileNamesOnly)
{
    QDir().mkpath(data + "sub");
    TPROFILESET profiles;
    // Each rejected name is empty, climbs out of the folder, points into a subfolder or at a
    // drive, or is a dot name. Only "good" may become a file.
    for (const char* name : {"", "../escaped", "sub/inner", "sub\\inner", "C:drive", "..", "good"})
        profiles.push_back(namedProfile(name));
    writePackage(package, profiles, {});

    TProfileClass store;
    TMacroClass library;
    ASSERT_TRUE(ImportProfilesAndMacros(store, library, package, kWorkModeNormal));
    // Rejected profiles are skipped without making the whole import fail.
    EXPECT_EQ(store.profileList(), QStringList({data + "good.ky"}));
    EXPECT_FALSE(QFile::exists(data + "../escaped.ky"));
    // sub exists, so a write through sub/inner or sub\inner would have left a file in it.
    EXPECT_TRUE(QDir(data + "sub").isEmpty());
}

TEST_F(ProfilePackages, PlayModeImportWritesThePlayModeFolder)
{
    TProfileClass store;
    // The ten Play files exist before the import, so Play-1 and Play-10 are overwritten while
    // Extra is a new file.
    store.ProfileLoadPlayModeProfileList(); // the ten files exist
    TPROFILESET profiles;
    for (const char* name : {"Play-1", "Play-10", "Extra"})
        profiles.push_back(namedProfile(name));
    writePackage(data + "in.playpkg", profiles, {});

    TMacroClass library;
    ASSERT_TRUE(ImportProfilesAndMacros(store, library, data + "in.playpkg", kWorkModePlay));
    const QString play = data + "PlayMode/";
    // The ids are the package's profileIdOf values, which shows that the imported content replaced
    // the files made above.
    EXPECT_EQ(readProfileFixture(play + "Play-1.ky").id, "{Play-1}");
    EXPECT_EQ(readProfileFixture(play + "Play-10.ky").id, "{Play-10}");
    EXPECT_TRUE(QFile::exists(play + "Extra.ky"));
    EXPECT_FALSE(QFile::exists(data + "Play-1.ky"));
    // The play list stays at the ten Play files. Extra is written but not listed.
    EXPECT_EQ(store.profileList().size(), 10);
    EXPECT_FALSE(store.profileList().contains(play + "Extra.ky"));
}

TEST_F(ProfilePackages, MissingEmptyAndMalformedPackages)
{
    writeLibrary(data, {macroWithSteps("{M1}", "one", 1)});
    const QByteArray libraryBefore = fileBytes(data + "Macros.ma");
    TProfileClass store;
    TMacroClass library;

    EXPECT_FALSE(ImportProfilesAndMacros(store, library, data + "missing.kypkg", kWorkModeNormal));

    writeProfileFixture(data, "A", "K");
    QFile(data + "empty.kypkg").open(QIODevice::WriteOnly);
    // A zero-length package counts as an import of nothing. It succeeds, leaves the library bytes
    // alone and still reloads the profile list.
    EXPECT_TRUE(ImportProfilesAndMacros(store, library, data + "empty.kypkg", kWorkModeNormal));
    EXPECT_EQ(fileBytes(data + "Macros.ma"), libraryBefore);
    EXPECT_EQ(store.profileList(), QStringList({data + "A.ky"})); // reloaded

    ASSERT_TRUE(WriteFileReplacing(data + "bad.kypkg", R"({"PROFILESET": [{"name": "X"}], "MACROSET": 5})"));
    // MACROSET as a number throws EJsonError before anything is written: X.ky is absent and the
    // library bytes are unchanged.
    EXPECT_THROW(ImportProfilesAndMacros(store, library, data + "bad.kypkg", kWorkModeNormal), EJsonError);
    EXPECT_FALSE(QFile::exists(data + "X.ky"));
    EXPECT_EQ(fileBytes(data + "Macros.ma"), libraryBefore);
}

TEST_F(ProfilePackages, DamagedLibraryIsKeptAsideBeforeTheMergeReplacesIt)
{
    // The library cannot be parsed. Import keeps its bytes as Macros.ma.damaged, writes a library
    // holding only the package macro, and leaves the library object loaded.
    ASSERT_TRUE(WriteFileReplacing(data + "Macros.ma", "{ damaged"));
    writePackage(package, {}, {macroWithSteps("{M1}", "one", 1)});
    TProfileClass store;
    TMacroClass library;
    ASSERT_TRUE(ImportProfilesAndMacros(store, library, package, kWorkModeNormal));
    EXPECT_EQ(fileBytes(data + "Macros.ma.damaged"), "{ damaged");
    EXPECT_EQ(readLibrary(data).macroList.size(), 1u);
    EXPECT_TRUE(library.isLoaded());
}

TEST_F(ProfilePackages, ExportFailsWhenTheFileCannotBeWritten)
{
    TProfileClass store;
    TMacroClass library;
    // The target folder does not exist, so writing the package fails and export returns false.
    EXPECT_FALSE(ExportProfilesAndMacros(store, library, data + "no/such/folder/out.kypkg"));
}
