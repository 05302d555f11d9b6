/*
 * Tests TGlobalKits, which loads the profile store and macro library from the data folder at Init
 * and drops both at UnInit. The fixture points the data and runtime folders at fresh temporary
 * ones and sends debug log lines into a vector, so a test can check what a start logged. The cases
 * cover which profile loads, how damaged files are copied or moved aside and reported, which
 * window gets change notifications, where the keyboard link comes from, and play-mode slots and
 * package export and import through the kit.
 */
#include "debugLog.h"
#include "messageEndpoint.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "uProfile.h"
#include "windowMessages.h"

#include "ProfileFixtures.h"
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testsupport;

namespace {

class GlobalKits : public ::testing::Test {
protected:
    TempDataFolder folder;
    TempRuntimeFolder runtime;
    // Members are built in declaration order, so the folder exists before its path is read here.
    // File names are joined straight onto this path.
    QString data = QString::fromStdString(folder.path());
    std::vector<std::string> logged;
    // setDebugSink hands back the sink it replaces. It is kept so the destructor can put it back,
    // and later lines then never go to this fixture's vector after it is gone.
    platform::DebugSink previousSink =
        platform::setDebugSink([this](const std::string& line) { logged.push_back(line); });

    ~GlobalKits() override { platform::setDebugSink(previousSink); }

    bool loggedLineContaining(const QString& text) const
    {
        for (const std::string& line : logged) {
            if (QString::fromStdString(line).contains(text))
                return true;
        }
        return false;
    }

    // Init reads this section to pick the profile to load, as the second start in the first test
    // shows.
    void recordCurrentProfile(const QString& path)
    {
        ASSERT_TRUE(IniFileAt(data + "tavron_user.ini")
                        .writeStrings("Tavrond", {{"currentProfileId", "{X}"}, {"currentProfilePath", path.toStdString()}}));
    }
};

} // namespace

TEST_F(GlobalKits, InitLoadsTheRecordedProfileElseTheDefault)
{
    // With no recorded profile, the default STORAGE-1 becomes active, but both files count in the
    // profile list.
    writeProfileFixture(data, "STORAGE-1", "K");
    writeProfileFixture(data, "Mine", "C");
    {
        TGlobalKits kit;
        kit.Init();
        ASSERT_TRUE(kit.ProfileClass() && kit.MacroClass());
        EXPECT_EQ(kit.ProfileClass()->getActiveProfilePath(), data + "STORAGE-1.ky");
        EXPECT_EQ(kit.ProfileClass()->profileList().size(), 2);
        EXPECT_TRUE(kit.MacroClass()->isLoaded());
    }
    recordCurrentProfile(data + "Mine.ky");
    TGlobalKits kit;
    kit.Init();
    EXPECT_EQ(kit.ProfileClass()->getActiveProfilePath(), data + "Mine.ky");

    // UnInit releases store and library, so both accessors then return null.
    kit.UnInit();
    EXPECT_EQ(kit.ProfileClass(), nullptr);
    EXPECT_EQ(kit.MacroClass(), nullptr);
}

TEST_F(GlobalKits, InitWithoutAnyFileLeavesTheStoreEmpty)
{
    TGlobalKits kit;
    kit.Init();
    EXPECT_FALSE(kit.ProfileClass()->isProfileLoaded());
    EXPECT_TRUE(kit.MacroClass()->isLoaded());
    EXPECT_EQ(kit.MacroClass()->macros().macroCount, 0);
    EXPECT_FALSE(QFile::exists(data + "STORAGE-1.ky")); // nothing is written by the start
}

TEST_F(GlobalKits, DamagedLibraryAtStartIsKeptAsideAndTheLibraryStartsEmpty)
{
    // The name Macros.ma.damaged is already taken, so the broken library has to go to the next
    // free name, -2. The older file must stay as it was.
    ASSERT_TRUE(WriteFileReplacing(data + "Macros.ma", "{\"macroList\": [ broken"));
    ASSERT_TRUE(WriteFileReplacing(data + "Macros.ma.damaged", "an older damaged library"));
    TGlobalKits kit;
    kit.Init();

    EXPECT_EQ(fileBytes(data + "Macros.ma.damaged-2"), "{\"macroList\": [ broken");
    EXPECT_EQ(fileBytes(data + "Macros.ma.damaged"), "an older damaged library");
    EXPECT_TRUE(loggedLineContaining(data + "Macros.ma"));
    ASSERT_TRUE(kit.MacroClass()->isLoaded());
    EXPECT_EQ(kit.MacroClass()->macros().macroCount, 0);

    TMACRO macro;
    macro.id = "{NEW}";
    // The first save after a damaged start writes a sound Macros.ma holding just the new macro.
    EXPECT_TRUE(kit.MacroClass()->MacroNew(macro, QString()));
    EXPECT_EQ(uJson::DeserializeMacros(fileBytes(data + "Macros.ma")).macroList.size(), 1u);
}

TEST_F(GlobalKits, DamagedCurrentProfileAtStartIsCopiedAsideAndTheDefaultLoads)
{
    writeProfileFixture(data, "STORAGE-1", "K");
    // A damaged profile that is not the default is only copied aside and stays in place. The
    // default loads instead, and no notice is raised.
    ASSERT_TRUE(WriteFileReplacing(data + "Mine.ky", "[1, 2"));
    recordCurrentProfile(data + "Mine.ky");

    TGlobalKits kit;
    kit.Init();
    EXPECT_EQ(kit.ProfileClass()->getActiveProfilePath(), data + "STORAGE-1.ky");
    EXPECT_EQ(fileBytes(data + "Mine.ky.damaged"), "[1, 2");
    EXPECT_EQ(fileBytes(data + "Mine.ky"), "[1, 2");
    EXPECT_TRUE(loggedLineContaining(data + "Mine.ky"));
    EXPECT_TRUE(kit.TakeDamagedFileNotices().empty()); // still in place: nothing to tell
    {
        // The .damaged copy already exists, so a second start makes no -2 copy of the same damaged
        // file.
        TGlobalKits again; // the file is still damaged: its copy is not made twice
        again.Init();
        EXPECT_FALSE(QFile::exists(data + "Mine.ky.damaged-2"));
    }
}

// The damaged default profile was the one the first edit overwrote with a nameless profile.
TEST_F(GlobalKits, DamagedDefaultProfileAtStartIsMovedAsideAndANewOneStarts)
{
    // Both the default profile and the library are damaged. Two notices come back, the library's
    // first. The new default keeps the name STORAGE-1 and gets a fresh braced GUID text, 36
    // characters plus two braces, which gives 38.
    ASSERT_TRUE(WriteFileReplacing(data + "STORAGE-1.ky", "nope"));
    ASSERT_TRUE(WriteFileReplacing(data + "Macros.ma", "[ broken"));
    TGlobalKits kit;
    kit.Init();

    TProfileClass& store = *kit.ProfileClass();
    ASSERT_TRUE(store.isProfileLoaded());
    EXPECT_EQ(fileBytes(data + "STORAGE-1.ky.damaged"), "nope");
    EXPECT_EQ(store.getActiveProfilePath(), data + "STORAGE-1.ky");
    EXPECT_EQ(store.profile().name, "STORAGE-1");
    EXPECT_EQ(store.profile().id.size(), 38);
    EXPECT_EQ(store.getActiveProfileID(), store.profile().id);
    EXPECT_EQ(store.profileList(), QStringList{data + "STORAGE-1.ky"});

    const std::vector<TDamagedFileNotice> notices = kit.TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].path, data + "Macros.ma");
    EXPECT_EQ(notices[0].aside, data + "Macros.ma.damaged");
    EXPECT_EQ(notices[1].path, data + "STORAGE-1.ky");
    EXPECT_EQ(notices[1].aside, data + "STORAGE-1.ky.damaged");
    EXPECT_TRUE(kit.TakeDamagedFileNotices().empty()) << "told once";

    TLIGHTMODE light;
    light.mode = 4;
    // This first save writes the new default over the moved file's old place, while the .damaged
    // copy keeps its bytes.
    ASSERT_TRUE(store.SetCurrentLightMode(0, light));
    const TPROFILE saved = uJson::DeserializeProfile(fileBytes(data + "STORAGE-1.ky"));
    EXPECT_EQ(saved.id, store.profile().id);
    EXPECT_EQ(saved.name, "STORAGE-1");
    EXPECT_EQ(saved.surfacelight.mode, 4);
    EXPECT_EQ(fileBytes(data + "STORAGE-1.ky.damaged"), "nope");

    TGlobalKits next; // the next start finds both files sound
    next.Init();
    EXPECT_TRUE(next.TakeDamagedFileNotices().empty());
    EXPECT_EQ(next.ProfileClass()->getActiveProfileID(), saved.id);
}

// Where the damaged default profile cannot be moved aside, nothing is loaded and no save replaces it.
TEST_F(GlobalKits, DamagedDefaultProfileThatCannotBeMovedIsNeverReplaced)
{
    ASSERT_TRUE(WriteFileReplacing(data + "STORAGE-1.ky", "nope"));
    // Fills .damaged and .damaged-2 through .damaged-100, so no aside name is free. The file
    // cannot be moved, no profile loads, the save is refused and the original bytes remain.
    for (int n = 1; n <= 100; ++n)
        ASSERT_TRUE(WriteFileReplacing(data + "STORAGE-1.ky.damaged" + (n == 1 ? QString() : "-" + QString::number(n)), "x"));
    TGlobalKits kit;
    kit.Init();
    EXPECT_FALSE(kit.ProfileClass()->isProfileLoaded());
    EXPECT_TRUE(kit.TakeDamagedFileNotices().empty());
    EXPECT_FALSE(kit.ProfileClass()->SetCurrentLightMode(0, TLIGHTMODE{}));
    EXPECT_EQ(fileBytes(data + "STORAGE-1.ky"), "nope");
}

TEST_F(GlobalKits, NotificationsReachTheBackgroundProgramWindowOnly)
{
    TGlobalKits kit; // a short-lived kit can notify too
    kit.NotifyKeyMapChange(); // nobody listens: nothing happens, nothing is logged
    EXPECT_TRUE(logged.empty());

    // This endpoint poses as the background program by its class and title. The three posts must
    // arrive in call order, with lParam 0, and the queue must then be empty.
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_TRUE(monitor);
    kit.NotifyKeyMapChange();
    kit.NotifyProfileChange(1);
    kit.NotifyPlayorEntModeChange(0);

    struct Expected {
        uint32_t message;
        uint64_t wParam;
    };
    for (const Expected e : {Expected{10028, 0}, Expected{10029, 1}, Expected{10033, 0}}) {
        const auto posted = monitor->receive();
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->message, e.message);
        EXPECT_EQ(posted->wParam, e.wParam);
        EXPECT_EQ(posted->lParam, 0);
    }
    EXPECT_FALSE(monitor->receive());

    // A window of the class with another title is not the background program.
    monitor.reset();
    auto impostor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, "Another Title");
    ASSERT_TRUE(impostor);
    kit.NotifyKeyMapChange();
    EXPECT_FALSE(impostor->receive());
}

TEST_F(GlobalKits, KeyboardLinkIsTheStoredOneElseTheMainWindows)
{
    // The two ints only lend distinct addresses. These calls store and compare the pointers, never
    // use what they point at.
    int linkStorage = 0, mainStorage = 0;
    auto* link = reinterpret_cast<TKyHID*>(&linkStorage);
    auto* mainLink = reinterpret_cast<TKyHID*>(&mainStorage);

    TGlobalKits kit;
    EXPECT_EQ(kit.KyHid(), nullptr);
    // The provider is asked only while no link is stored. Once a link is stored, a later null is
    // ignored and the stored link wins.
    TGlobalKits::SetMainWindowKyHIDProvider([&] { return mainLink; });
    EXPECT_EQ(kit.KyHid(), mainLink);
    kit.SetKyHID(link);
    kit.SetKyHID(nullptr); // ignored
    EXPECT_EQ(kit.KyHid(), link);
    // The provider is cleared because its lambda captures this test's locals, which die when the
    // test ends.
    TGlobalKits::SetMainWindowKyHIDProvider({});
    EXPECT_EQ(kit.ProfileClass(), nullptr); // never initialised
    // Without Init there is no store, so the slot lookup gives -1 and export fails.
    EXPECT_EQ(kit.getPlayModeComboIndex(4), -1);
    EXPECT_FALSE(kit.ExportProfilesAndMacros(data + "x.kypkg"));
}

TEST_F(GlobalKits, SlotsAndPackagesWorkOnTheKitsStoreAndLibrary)
{
    writeProfileFixture(data, "STORAGE-1", "C >B");
    writeProfileFixture(data, "B", "C M");
    TGlobalKits kit;
    kit.Init();
    kit.updateAllPlayModeProfile();
    // The default profile refers to B, so B is the only related profile and fills slot index 1 for
    // mode 4.
    EXPECT_EQ(kit.getPlayModeComboIndex(4), 1);
    QStringList related;
    kit.getAllPlayModeRelativeProfileList(&related);
    EXPECT_EQ(related, QStringList({"{B}"}));

    ASSERT_TRUE(kit.ExportProfilesAndMacros(data + "all.kypkg"));
    // Deleting B.ky after export shows that the import writes it again, with its combo key index
    // read back from the package.
    QFile::remove(data + "B.ky");
    ASSERT_TRUE(kit.ImportProfilesAndMacros(data + "all.kypkg", kWorkModeNormal));
    EXPECT_EQ(kit.ProfileClass()->profileList().size(), 2);
    EXPECT_EQ(readProfileFixture(data + "B.ky").modes[0].keymaps[0].comboKeyIndex, 2);
}
