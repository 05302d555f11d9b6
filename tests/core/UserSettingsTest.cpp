/*
 * Tests the user settings kept in tavron_user.ini inside a temporary data folder, along with
 * VersionText and the SleepMs wait helper. Each fixture test builds a new TempDataFolder, a
 * TUserSettings and the folder path, and fileText reads the INI back as raw bytes so a test can
 * look for exact key lines. Readers are checked first with no file present, then after each writer
 * runs. Raw INI writes through IniFileAt set up odd keys and values to show what a reader does
 * with text it did not write itself.
 */
#include "gl.h"
#include "uUserSettings.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

namespace {

class UserSettings : public ::testing::Test {
protected:
    // Members initialise in declaration order, so folder exists before data reads its path.
    testsupport::TempDataFolder folder;
    // The path is joined to file names with no separator, so it has to end with one, as the
    // expected data + "tavron_user.ini" shows.
    QString data = QString::fromStdString(folder.path());
    TUserSettings settings;

    QByteArray fileText() const
    {
        QFile file(data + "tavron_user.ini");
        // An unreadable or missing file gives an empty array, so a failed contains check prints
        // empty text rather than stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(UserSettings, DefaultsWithoutASettingsFile)
{
    EXPECT_EQ(settings.UserSettingIniPath(), data + "tavron_user.ini");
    EXPECT_EQ(GetLangID(), 2052);
    EXPECT_EQ(GetCloseHintCount(), 0);
    EXPECT_TRUE(settings.isBootRun());
    EXPECT_TRUE(settings.isHideToTrayIconWhenBoot());
    // Both product IDs plus 0 and -1 must replace the -5 with the default mode 1 when no key
    // exists.
    for (int pid : {0x5B12, 0x4346, 0, -1}) {
        int mode = -5;
        settings.GetWorkingMode(pid, mode);
        EXPECT_EQ(mode, 1) << pid;
    }
    // The stale entry shows that readSavedColors clears the list before filling it.
    QStringList colors{"stale"};
    settings.readSavedColors(colors);
    EXPECT_TRUE(colors.isEmpty());
    // Both outputs are cleared even though the call reports false.
    QString id = "x", path = "y";
    EXPECT_FALSE(settings.GetCurrentProfilePath(1, id, path));
    EXPECT_EQ(id, "");
    EXPECT_EQ(path, "");
    EXPECT_FALSE(QFile::exists(data + "tavron_user.ini")); // reading never creates the file
}

TEST_F(UserSettings, EveryWriterStoresItsKey)
{
    ASSERT_TRUE(SetLangID(2057));
    ASSERT_TRUE(SetCloseHintCount(3));
    ASSERT_TRUE(settings.setBootRun(false));
    ASSERT_TRUE(settings.setHideToTrayIconWhenBoot(false));
    // Written out of index order; the readback below returns entries in written order as Key=Value
    // text, not sorted by index.
    ASSERT_TRUE(settings.SaveColors(2, "FF8800"));
    ASSERT_TRUE(settings.SaveColors(0, "0000FF"));
    ASSERT_TRUE(settings.SetWorkingMode(0x5B12, 0));

    EXPECT_EQ(GetLangID(), 2057);
    EXPECT_EQ(GetCloseHintCount(), 3);
    EXPECT_FALSE(settings.isBootRun());
    EXPECT_FALSE(settings.isHideToTrayIconWhenBoot());
    QStringList colors;
    settings.readSavedColors(colors);
    EXPECT_EQ(colors, QStringList({"Color2=FF8800", "Color0=0000FF"}));

    // Each key must be in the file text itself, with its section where one is named, not only
    // returned by a reader.
    const QByteArray text = fileText();
    for (const char* line : {"LangID=2057", "CloseHintCount=3", "Run_App_when_Windows_start=0",
                             "Hide_App_when_Windows_start=0", "[Working_Mode]", "PID_00005B12=0"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}

TEST_F(UserSettings, WorkingModeKeyIsPidAndEightUpperCaseHexDigits)
{
    EXPECT_EQ(WorkingModeKey(0x5B12), "PID_00005B12");
    // A value above 0x7FFFFFFF still gives all eight digits, in upper case.
    EXPECT_EQ(WorkingModeKey(0xabcdef01), "PID_ABCDEF01");

    // A key in another spelling is a different key.
    ASSERT_TRUE(IniFileAt(settings.UserSettingIniPath()).writeInt("Working_Mode", "PID_5B12", 0));
    // The short spelling PID_5B12 is ignored, so the read falls back to the default 1.
    int mode = -1;
    settings.GetWorkingMode(0x5B12, mode);
    EXPECT_EQ(mode, 1);
    // The writer uses the padded key, which the reader then finds.
    ASSERT_TRUE(settings.SetWorkingMode(0x5B12, 0));
    settings.GetWorkingMode(0x5B12, mode);
    EXPECT_EQ(mode, 0);
}

TEST_F(UserSettings, BootFlagsAreTrueOnlyForOne)
{
    auto ini = IniFileAt(settings.UserSettingIniPath());
    ASSERT_TRUE(ini.writeInt("User Setting", "Run_App_when_Windows_start", 2));
    ASSERT_TRUE(ini.writeString("User Setting", "Hide_App_when_Windows_start", "yes"));
    // Only 1 reads as true. The stored 2 and "yes" both read as false, while a missing key read as
    // true in the first test.
    EXPECT_FALSE(settings.isBootRun());
    EXPECT_FALSE(settings.isHideToTrayIconWhenBoot());
}

TEST_F(UserSettings, CurrentProfileKeysPerWorkingMode)
{
    // A.ky is created and gone.ky is not, so only one of the two stored paths names an existing
    // file.
    QFile(data + "A.ky").open(QIODevice::WriteOnly);
    auto ini = IniFileAt(settings.UserSettingIniPath());
    ASSERT_TRUE(ini.writeStrings("Tavrond", {{"currentProfileId", "{A}"},
                                             {"currentProfilePath", (data + "A.ky").toStdString()},
                                             {"currentPlayModeProfileId", "{P}"},
                                             {"currentPlayModeProfilePath", (data + "gone.ky").toStdString()}}));
    QString id, path;
    // Mode 1 reads the currentProfileId and currentProfilePath pair from section Tavrond.
    EXPECT_TRUE(settings.GetCurrentProfilePath(1, id, path));
    EXPECT_EQ(id, "{A}");
    EXPECT_EQ(path, data + "A.ky");
    EXPECT_TRUE(settings.GetCurrentProfilePath(7, id, path)); // any mode but 0 is normal mode
    // Mode 0 reads the play-mode pair. It returns false here yet still fills both outputs with the
    // stored id and missing path.
    EXPECT_FALSE(settings.GetCurrentProfilePath(0, id, path));
    EXPECT_EQ(id, "{P}");
    EXPECT_EQ(path, data + "gone.ky");
}

TEST(VersionText, WordOfTheLanguageDirectlyFollowedByTheVersion)
{
    // The language's word for version is followed with no space by the product name and version.
    EXPECT_EQ(VersionText(2057), "VersionTavrondService21.09.20");
    EXPECT_EQ(VersionText(2052), QString::fromUtf8("版本TavrondService21.09.20"));
    // With no argument, VersionText uses the active language.
    EXPECT_EQ(VersionText(), VersionText(GetActiveLangID()));
}

TEST(SleepMs, WaitsInTenMillisecondStepsAndProcessesEventsAfterEach)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // Queued calls are only delivered while this application processes its events, which SleepMs
    // does when given the application.
    QCoreApplication app(argc, argv);

    struct Case {
        int ms;
        int steps;
    };
    // Positive times take ceil(ms / 10) steps: 50 gives 5, 5 gives 1, 11 gives 2. Zero and
    // negative times take none, and every step reports 10 ms.
    for (const Case c : {Case{50, 5}, Case{0, 0}, Case{-3, 0}, Case{5, 1}, Case{11, 2}}) {
        int steps = 0;
        SleepMs(&app, c.ms, [&](int ms) {
            EXPECT_EQ(ms, 10);
            ++steps;
        });
        EXPECT_EQ(steps, c.steps) << c.ms;
    }

    // A queued call runs inside the wait, after the first step.
    bool ran = false;
    QMetaObject::invokeMethod(&app, [&] { ran = true; }, Qt::QueuedConnection);
    std::vector<bool> seenAtStep;
    // The step callback runs before that step's events are processed, so it sees false at the
    // first step and true at the second.
    SleepMs(&app, 20, [&](int) { seenAtStep.push_back(ran); });
    EXPECT_EQ(seenAtStep, (std::vector<bool>{false, true}));

    // Without an application object nothing is processed.
    ran = false;
    QMetaObject::invokeMethod(&app, [&] { ran = true; }, Qt::QueuedConnection);
    // With a null application the wait still happens but nothing is processed, so the queued call
    // runs only at the explicit processEvents.
    SleepMs(nullptr, 20, [](int) {});
    EXPECT_FALSE(ran);
    app.processEvents();
    EXPECT_TRUE(ran);
}
