/*
 * Tests TProfileClass as a store of profile files: loading and normalising a .ky file, saving
 * without losing the old file, the normal and play-mode lists, deleting, creating, renaming,
 * importing and exporting, and the current-profile keys of the user ini file. The fixture gives
 * each test an empty temporary data folder. writeProfile writes a profile with a chosen number of
 * disabled keys straight through WriteProfileFile, and contentOf reads bytes back. Many tests
 * check that a failure leaves files and the loaded profile unchanged, and that name rules keep
 * names inside the data folder and full paths within 258 UTF-16 units.
 */
#include "uFiles.h"
#include "uJson.h"
#include "uProfile.h"

#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "IniFile.h"
#include "atomicFile.h"

namespace {

class ProfileStore : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    QString data = QString::fromStdString(folder.path());

    // Writes disabled keys on codes 4, 5, ... while leaving keyMapCount at its default, which
    // loadProfile recomputes from the vector.
    QString writeProfile(const QString& name, const QString& id, int keys = 0)
    {
        TPROFILE profile;
        profile.name = name;
        profile.id = id;
        for (int i = 0; i < keys; ++i) {
            TKEYMAP key;
            key.hidcode = 4 + i;
            key.keymapType = kmtDisabled;
            profile.modes[0].keymaps.push_back(key);
        }
        const QString path = data + name + ".ky";
        EXPECT_TRUE(WriteProfileFile(path, profile));
        return path;
    }

    // The read's result is ignored, so a missing file yields empty bytes that tests can still
    // compare.
    static QByteArray contentOf(const QString& path)
    {
        QByteArray bytes;
        ReadWholeFile(path, bytes);
        return bytes;
    }

    QString iniPath() const { return data + "tavron_user.ini"; }
};

} // namespace

TEST_F(ProfileStore, LoadNormalisesCountsAndActiveMode)
{
    TPROFILE stored;
    stored.activeMode = 1;
    stored.name = "p";
    stored.id = "{P}";
    // A count of 7 against 2 entries, and activeMode 1. Loading must recompute every count from
    // its vector and reset activeMode to 0.
    stored.modes[0].keyMapCount = 7;
    stored.modes[0].keymaps.resize(2);
    stored.modes[1].macros.resize(1);
    stored.modes[1].macros[0].items.resize(3);
    ASSERT_TRUE(WriteProfileFile(data + "p.ky", stored));

    TProfileClass store;
    ASSERT_TRUE(store.loadProfile(data + "p.ky"));
    EXPECT_TRUE(store.isProfileLoaded());
    EXPECT_EQ(store.profile().activeMode, 0);
    EXPECT_EQ(store.profile().modes[0].keyMapCount, 2);
    EXPECT_EQ(store.profile().modes[1].macroCount, 1);
    EXPECT_EQ(store.profile().modes[1].macros[0].itemsSize, 3);
    EXPECT_EQ(store.getActiveProfileID(), "{P}");
    EXPECT_EQ(store.getActiveProfileNAME(), "p");
    EXPECT_EQ(store.getActiveProfilePath(), data + "p.ky");

    // A failed load returns false and leaves the previous path active.
    EXPECT_FALSE(store.loadProfile(data + "missing.ky"));
    EXPECT_EQ(store.getActiveProfilePath(), data + "p.ky");
}

TEST_F(ProfileStore, ZeroLengthFileLoadsAsAnEmptyProfileOfThatName)
{
    writeProfile("full", "{FULL}", 3);
    // Opening for writing creates a zero-length file.
    QFile(data + "empty.ky").open(QIODevice::WriteOnly);

    TProfileClass store;
    ASSERT_TRUE(store.loadProfile(data + "full.ky"));
    // A zero-length file loads as a new empty profile with a generated 38-unit id, named after the
    // whole file name. When saved, the name drops the .ky suffix.
    ASSERT_TRUE(store.loadProfile(data + "empty.ky"));
    EXPECT_EQ(store.getActiveProfileNAME(), "empty.ky");
    EXPECT_NE(store.getActiveProfileID(), "{FULL}");
    EXPECT_EQ(store.getActiveProfileID().size(), 38);
    EXPECT_EQ(store.profile().modes[0].keyMapCount, 0);
    EXPECT_TRUE(store.profile().modes[0].keymaps.empty());

    ASSERT_TRUE(store.saveProfile());
    const TPROFILE saved = uJson::DeserializeProfile(contentOf(data + "empty.ky"));
    EXPECT_EQ(saved.id, store.getActiveProfileID());
    EXPECT_EQ(saved.name, "empty");
    EXPECT_TRUE(saved.modes[0].keymaps.empty());
}

TEST_F(ProfileStore, DamagedFileThrowsAndChangesNothing)
{
    const QString good = writeProfile("good", "{GOOD}", 2);
    QFile bad(data + "bad.ky");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Truncated JSON, so parsing must fail.
    bad.write("{\"modes\": [");
    bad.close();

    TProfileClass store;
    ASSERT_TRUE(store.loadProfile(good));
    // A damaged file throws instead of returning false. The good profile and its path stay loaded,
    // so the next save still writes good.ky with its two keys.
    EXPECT_THROW(store.loadProfile(data + "bad.ky"), EJsonError);
    EXPECT_EQ(store.profile().modes[0].keymaps.size(), 2u);
    EXPECT_EQ(store.getActiveProfilePath(), good);
    ASSERT_TRUE(store.saveProfile());
    EXPECT_EQ(uJson::DeserializeProfile(contentOf(good)).modes[0].keymaps.size(), 2u);
}

TEST_F(ProfileStore, SaveWithoutLoadedProfileWritesTheDefaultFile)
{
    TProfileClass store;
    // With nothing loaded, saving writes STORAGE-1.ky in the data folder.
    ASSERT_TRUE(store.saveProfile());
    EXPECT_TRUE(QFile::exists(data + "STORAGE-1.ky"));
}

TEST_F(ProfileStore, FailedSaveKeepsTheOldFile)
{
    const QString path = writeProfile("keep", "{KEEP}", 1);
    const QByteArray before = contentOf(path);
    TProfileClass store;
    ASSERT_TRUE(store.loadProfile(path));
    // Twenty keymaps make the new content larger than the existing file.
    store.profile().modes[0].keymaps.resize(20);
    {
        // While the limit is in scope, files may grow no larger than the old file, so the larger
        // write fails. The old bytes must survive, which the check after the scope confirms.
        testsupport::FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        EXPECT_FALSE(store.saveProfile());
    }
    EXPECT_EQ(contentOf(path), before);
}

TEST_F(ProfileStore, PlayModeListCreatesTenFilesOnce)
{
    TProfileClass store;
    // The play list is PlayMode/Play-1.ky through Play-10.ky, in numeric order, each with its own
    // id.
    store.ProfileLoadPlayModeProfileList();
    ASSERT_EQ(store.profileList().size(), 10);
    QStringList ids;
    for (int n = 1; n <= 10; ++n) {
        const QString path = data + "PlayMode/Play-" + QString::number(n) + ".ky";
        EXPECT_EQ(store.profileList()[n - 1], path);
        const TPROFILE p = uJson::DeserializeProfile(contentOf(path));
        EXPECT_EQ(p.name, "Play-" + QString::number(n));
        ids << p.id;
    }
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 10);

    const QByteArray first = contentOf(store.profileList()[0]);
    // Listing play mode again must not rewrite files that already exist.
    store.LoadProfileListByWorkMode(kWorkModePlay);
    EXPECT_EQ(contentOf(store.profileList()[0]), first);

    // The normal list covers only the data folder, which holds no .ky files here; the PlayMode
    // files are not included.
    store.LoadProfileListByWorkMode(kWorkModeNormal);
    EXPECT_TRUE(store.profileList().isEmpty());
}

TEST_F(ProfileStore, DeleteMovesToTheNextOrRecreatesTheDefault)
{
    const QString a = writeProfile("a", "{A}");
    writeProfile("b", "{B}");
    const QString c = writeProfile("c", "{C}");
    TProfileClass store;
    store.LoadProfileList();
    ASSERT_EQ(store.profileList().size(), 3);

    // DeleteProfile returns how many profiles remain. Deleting c leaves 2 and makes a active. An
    // unlisted path deletes nothing and returns 0.
    EXPECT_EQ(store.DeleteProfile(c), 2);
    EXPECT_EQ(store.getActiveProfilePath(), a);
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_EQ(store.DeleteProfile(data + "not-listed.ky"), 0);

    EXPECT_EQ(store.DeleteProfile(a), 1);
    EXPECT_EQ(store.getActiveProfileID(), "{B}");

    // Deleting the last profile creates STORAGE-1.ky as the only entry, so the result is 1 again.
    EXPECT_EQ(store.DeleteProfile(data + "b.ky"), 1);
    EXPECT_EQ(store.profileList(), QStringList{data + "STORAGE-1.ky"});
    EXPECT_EQ(store.getActiveProfilePath(), data + "STORAGE-1.ky");
}

TEST_F(ProfileStore, CreateAndRename)
{
    TProfileClass store;
    ASSERT_TRUE(store.createProfile(data + "first.ky"));
    EXPECT_EQ(store.profile().name, "first");
    EXPECT_EQ(store.profileList(), QStringList{data + "first.ky"});
    writeProfile("taken", "{T}");

    // Refused: empty, a name already taken, separators of either kind, a dot name, a colon, and a
    // control character.
    const QString refused[] = {"", "taken", "a/b", "a\\b", "..", "x:y", "bad\tname"};
    for (const QString& name : refused) {
        EXPECT_FALSE(store.ChangeProfileName(name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(data + "first.ky"));
    }
    // Only first.ky and taken.ky exist, so no refused rename created or moved a file.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
    // "...ky" would name a profile "..", so creation is refused.
    EXPECT_FALSE(store.createProfile(data + "...ky"));

    // A non-ASCII name renames both the file and the profile. The list still holds two entries,
    // taken and the renamed one.
    ASSERT_TRUE(store.ChangeProfileName(QString::fromUtf8("新名字")));
    EXPECT_EQ(store.getActiveProfilePath(), data + QString::fromUtf8("新名字.ky"));
    EXPECT_EQ(store.profile().name, QString::fromUtf8("新名字"));
    EXPECT_FALSE(QFile::exists(data + "first.ky"));
    EXPECT_EQ(store.profileList().size(), 2);
}

TEST_F(ProfileStore, RestoreToDefaultEmptiesKeyMapsOnly)
{
    TProfileClass store;
    // Returns false when nothing is loaded.
    EXPECT_FALSE(store.RestoreToDefaultProfile());
    const QString path = writeProfile("r", "{R}", 2);
    ASSERT_TRUE(store.loadProfile(path));
    store.profile().surfacelight.mode = 3;
    // Restoring clears the keymaps and their count, then saves. The lighting change made before is
    // saved along with it.
    ASSERT_TRUE(store.RestoreToDefaultProfile());
    const TPROFILE saved = uJson::DeserializeProfile(contentOf(path));
    EXPECT_TRUE(saved.modes[0].keymaps.empty());
    EXPECT_EQ(saved.modes[0].keyMapCount, 0);
    EXPECT_EQ(saved.surfacelight.mode, 3);
}

TEST_F(ProfileStore, LookupsByIdAreExact)
{
    const QString a = writeProfile("a", "{ABC}", 4);
    writeProfile("b", "{DEF}");
    TProfileClass store;
    store.LoadProfileList();
    const TPROFILE_INFO info = store.findProfileInfo("{ABC}");
    EXPECT_EQ(info.fullPath, a);
    EXPECT_EQ(info.name, "a");
    EXPECT_EQ(info.keyMapCount, 4);
    // Ids compare case-sensitively. A miss returns a default TPROFILE_INFO.
    EXPECT_EQ(store.findProfileInfo("{abc}"), TPROFILE_INFO{});
    EXPECT_EQ(store.getProfileIndex("{DEF}"), 1);
    EXPECT_EQ(store.getProfileIndex("{none}"), -1);
    EXPECT_EQ(store.GetProfilePathByProfileId("{DEF}"), data + "b.ky");
    EXPECT_EQ(TProfileClass::getProfileIdFromProfile(a), "{ABC}");
    QString id = "unchanged";
    // A missing file makes VerifyProfile return false and leaves the id argument untouched.
    EXPECT_FALSE(TProfileClass::VerifyProfile(data + "none.ky", id));
    EXPECT_EQ(id, "unchanged");
}

TEST_F(ProfileStore, CurrentProfileKeysOfTheSettingsFile)
{
    TProfileClass store;
    store.SetUserIniPath(iniPath());
    // With no ini file yet, setting fails and the file is not created.
    EXPECT_FALSE(store.SetCurrentProfilePath(kWorkModeNormal, "{A}", data + "a.ky"));
    EXPECT_FALSE(QFile::exists(iniPath())) << "the settings file is never created here";

    // Writing any key creates the ini file, after which the sets below succeed.
    platform::IniFile(iniPath().toStdString()).writeInt("User Setting", "LangID", 2052);
    const QString a = writeProfile("a", "{A}");
    const QString play = writeProfile("play", "{P}");
    ASSERT_TRUE(store.SetCurrentProfilePath(kWorkModeNormal, "{A}", a));
    ASSERT_TRUE(store.SetCurrentProfilePath(kWorkModePlay, "{P}", play));

    QString path;
    EXPECT_TRUE(store.GetCurrentProfilePath(kWorkModeNormal, iniPath(), path));
    EXPECT_EQ(path, a);
    EXPECT_TRUE(store.GetCurrentProfilePath(kWorkModePlay, iniPath(), path));
    EXPECT_EQ(path, play);
    QFile::remove(play);
    // Once the play file is gone, the lookup returns false but still reports the stored path.
    EXPECT_FALSE(store.GetCurrentProfilePath(kWorkModePlay, iniPath(), path));
    EXPECT_EQ(path, play);

    // Loads the profile stored for normal mode.
    store.GetCurrentProfile(iniPath());
    EXPECT_EQ(store.getCurrentProfilePath(), a);
    EXPECT_EQ(store.getActiveProfileID(), "{A}");
}

TEST_F(ProfileStore, CurrentProfileFoundByIdWhenNoPathIsStored)
{
    writeProfile("x", "{X}");
    // Only the id is stored, so the path has to be found in the list loaded just before.
    platform::IniFile(iniPath().toStdString()).writeString("Tavrond", "currentProfileId", "{X}");
    TProfileClass store;
    store.LoadProfileList();
    store.GetCurrentProfile(iniPath());
    EXPECT_EQ(store.getCurrentProfilePath(), data + "x.ky");
}

TEST_F(ProfileStore, ProfileSetExportAndImport)
{
    writeProfile("one", "{1}", 1);
    writeProfile("two", "{2}", 2);
    TProfileClass store;
    store.LoadProfileList();
    // The export goes outside the data folder, so deleting the profiles leaves it in place. The
    // process id keeps the name from clashing.
    const QString exported = data + "../set-" + QString::number(::getpid()) + ".json";
    ASSERT_TRUE(store.ExportProfiles(exported));
    QFile::remove(data + "one.ky");
    QFile::remove(data + "two.ky");

    // Import rewrites one.ky and two.ky and relists them in name order.
    ASSERT_TRUE(store.ImportProfiles(exported));
    QFile::remove(exported);
    EXPECT_EQ(store.profileList(), (QStringList{data + "one.ky", data + "two.ky"}));
    EXPECT_EQ(TProfileClass::getProfileIdFromProfile(data + "two.ky"), "{2}");
    EXPECT_FALSE(store.ImportProfiles(data + "missing.json"));
}

TEST_F(ProfileStore, ImportedProfileNamesMustBePlainFileNames)
{
    TPROFILESET set(4);
    set[0].name = "ok";
    set[1].name = "../escape";
    set[2].name = "sub/dir";
    set[3].name = "";
    ASSERT_TRUE(WriteFileReplacing(data + "set.json", uJson::Serialize(set)));
    TProfileClass store;
    ASSERT_TRUE(store.ImportProfiles(data + "set.json"));
    // Only "ok" is accepted. The escaping, nested and empty names are skipped without failing the
    // import.
    EXPECT_EQ(store.profileList(), QStringList{data + "ok.ky"});
    EXPECT_FALSE(QFile::exists(data + "../escape.ky"));
}

TEST_F(ProfileStore, ImportProfileKeepsNameAndId)
{
    const QString target = writeProfile("target", "{T}");
    const QString source = writeProfile("source", "{S}", 3);
    TProfileClass store;
    ASSERT_TRUE(store.loadProfile(target));
    // Importing the loaded profile's own file is refused.
    EXPECT_FALSE(store.ImportProfile(target));
    // The keys come from source, while the name and id stay those of target.
    ASSERT_TRUE(store.ImportProfile(source));
    const TPROFILE saved = uJson::DeserializeProfile(contentOf(target));
    EXPECT_EQ(saved.name, "target");
    EXPECT_EQ(saved.id, "{T}");
    EXPECT_EQ(saved.modes[0].keyMapCount, 3);
}

// The next profile was damaged: the store kept the deleted profile and the next edit wrote it back.
TEST_F(ProfileStore, DeletePassesOverDamagedProfilesAndNeverKeepsTheDeletedOne)
{
    const QString a = writeProfile("a", "{A}", 2);
    ASSERT_TRUE(WriteFileReplacing(data + "b.ky", "{ damaged"));
    const QString c = writeProfile("c", "{C}");
    TProfileClass store;
    store.LoadProfileList();
    ASSERT_TRUE(store.loadProfile(a));

    // b.ky cannot be read, so after a is deleted the store passes over it to c, and b.ky's bytes
    // stay untouched.
    EXPECT_EQ(store.DeleteProfile(a), 2);
    EXPECT_EQ(store.getActiveProfilePath(), c);
    EXPECT_EQ(store.getActiveProfileID(), "{C}");
    EXPECT_EQ(contentOf(data + "b.ky"), "{ damaged");
    ASSERT_TRUE(store.saveProfile());
    // The save went to c.ky, so a.ky was not written back.
    EXPECT_FALSE(QFile::exists(a));

    // Only damaged profiles left: a new default profile takes the place, the damaged ones stay.
    EXPECT_EQ(store.DeleteProfile(c), 2);
    // Only the damaged b.ky remains, so a new STORAGE-1 profile is created and made active, while
    // b.ky stays listed.
    EXPECT_EQ(store.getActiveProfilePath(), data + "STORAGE-1.ky");
    EXPECT_EQ(store.profile().name, "STORAGE-1");
    EXPECT_EQ(store.profileList(), (QStringList{data + "b.ky", data + "STORAGE-1.ky"}));
    ASSERT_TRUE(store.saveProfile());
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_EQ(contentOf(data + "b.ky"), "{ damaged");
}

// With nothing loaded, a save may create the default profile but never replace a file it did not read.
TEST_F(ProfileStore, UnloadedSaveCreatesTheDefaultProfileButReplacesNothing)
{
    {
        TProfileClass store;
        // Lighting set on an unloaded store is saved into the new default file, and the store then
        // counts as loaded.
        store.profile().surfacelight.mode = 2;
        ASSERT_TRUE(store.saveProfile());
        EXPECT_TRUE(store.isProfileLoaded());
        const TPROFILE saved = uJson::DeserializeProfile(contentOf(data + "STORAGE-1.ky"));
        EXPECT_EQ(saved.name, "STORAGE-1");
        EXPECT_EQ(saved.id.size(), 38);
        EXPECT_EQ(saved.surfacelight.mode, 2);
    }
    // STORAGE-1.ky now exists but is not a profile. A new unloaded store must refuse to overwrite
    // it and stay unloaded.
    ASSERT_TRUE(WriteFileReplacing(data + "STORAGE-1.ky", "not a profile"));
    TProfileClass store;
    EXPECT_FALSE(store.saveProfile());
    EXPECT_FALSE(store.isProfileLoaded());
    EXPECT_EQ(contentOf(data + "STORAGE-1.ky"), "not a profile");
}

// The flag was set before the save, so the import went to an empty path and every later save too.
TEST_F(ProfileStore, ImportProfileWithNothingLoadedBecomesTheDefaultProfile)
{
    const QString source = writeProfile("source", "{S}", 3);
    TProfileClass store;
    // With nothing loaded, import writes the source keys to STORAGE-1.ky under the default name
    // and a new id. Later saves keep going to that file.
    ASSERT_TRUE(store.ImportProfile(source));
    EXPECT_TRUE(store.isProfileLoaded());
    EXPECT_EQ(store.getActiveProfilePath(), data + "STORAGE-1.ky");
    const TPROFILE saved = uJson::DeserializeProfile(contentOf(data + "STORAGE-1.ky"));
    EXPECT_EQ(saved.modes[0].keyMapCount, 3);
    EXPECT_EQ(saved.name, "STORAGE-1");
    EXPECT_EQ(saved.id.size(), 38);

    store.profile().modes[0].keymaps.clear();
    ASSERT_TRUE(store.saveProfile());
    EXPECT_TRUE(uJson::DeserializeProfile(contentOf(data + "STORAGE-1.ky")).modes[0].keymaps.empty());
}

// A name whose full path the background program cannot hold (258 units) is refused everywhere.
TEST_F(ProfileStore, NamesWhosePathTheBackgroundProgramCannotReadAreRefused)
{
    // For a data path of 40 units, room is 258 - 40 - 3 = 215.
    const qsizetype room = 258 - data.size() - 3; // what the name may take beside folder and ".ky"
    // Counted in UTF-16 units: the emoji takes two. (A file name holds at most 255 bytes, so mostly ASCII.)
    const QString longest = QString::fromUtf8("名\xF0\x9F\x98\x80") + QString(room - 3, 'n');
    // The first two characters take three units, so room - 3 more letters make longest exactly
    // room units long and its full path exactly 258. tooLong is one unit past that.
    const QString tooLong = longest + "x";

    TProfileClass store;
    EXPECT_FALSE(store.createProfile(data + tooLong + ".ky"));
    ASSERT_TRUE(store.createProfile(data + "first.ky"));
    EXPECT_FALSE(store.ChangeProfileName(tooLong));
    ASSERT_TRUE(store.ChangeProfileName(longest));
    // Confirms the renamed path sits exactly at the 258-unit limit.
    EXPECT_EQ(store.getActiveProfilePath().size(), 258);

    TPROFILESET set(2);
    set[0].name = tooLong;
    set[1].name = "short";
    ASSERT_TRUE(WriteFileReplacing(data + "../set-" + QString::number(::getpid()) + ".json", uJson::Serialize(set)));
    ASSERT_TRUE(store.ImportProfiles(data + "../set-" + QString::number(::getpid()) + ".json"));
    QFile::remove(data + "../set-" + QString::number(::getpid()) + ".json");
    // tooLong is skipped. short.ky is listed before the longest name, which came from the rename.
    EXPECT_EQ(store.profileList(), (QStringList{data + "short.ky", data + longest + ".ky"}));
}

// Chosen, such a file would be handed to the background program as a path it cuts or cannot decode.
TEST_F(ProfileStore, ListingLeavesOutFilesTheBackgroundProgramCannotOpen)
{
    // The same arithmetic in plain letters: the path of longest is exactly 258 units.
    const QString longest = QString(258 - data.size() - 3, 'n');
    const QString tooLong = longest + "x";
    for (const QString& name : {longest, tooLong, QString("plain")})
        ASSERT_TRUE(WriteFileReplacing(data + name + ".ky", ""));
    // The name's bytes are not valid UTF-8, so the file is written through std::string rather than
    // a QString path.
    const std::string notUtf8 = folder.path() + "bad\xFF\xC3.ky";
    ASSERT_TRUE(platform::writeFileAtomically(notUtf8, ""));

    // Captures log output so the reasons files are left out can be checked.
    testsupport::LogCapture log;
    TProfileClass store;
    store.LoadProfileList();
    // The empty files are still listed. Only the over-long name and the non-UTF-8 name are left
    // out, each with a log line.
    EXPECT_EQ(store.profileList(), (QStringList{data + longest + ".ky", data + "plain.ky"}));
    EXPECT_TRUE(log.contains("profile " + folder.path() + tooLong.toStdString() +
                             ".ky left out of the list: its path is longer than the background program reads"));
    EXPECT_TRUE(log.contains("profile " + folder.path() +
                             "bad\\xFF\\xC3.ky left out of the list: its name is not valid UTF-8"));
}
