// The program entry: the "/runtray" rule and the second instance.
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"
#include "messageEndpoint.h"
#include "singleInstance.h"
#include "uStartup.h"
#include "uUserSettings.h"
#include "windowMessages.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

// Each row deletes the settings file and then writes the setting unless it is -1, so a value from
// an earlier row never carries over. The rows show that only an exact, case-sensitive "/runtray"
// right after the program name hides the window. A missing settings file counts as the setting
// being on.
TEST(StartsHiddenInTray, OnlyTheExactFirstArgumentWithTheSettingHides)
{
    testsupport::TempDataFolder data;
    TUserSettings settings;
    struct Row {
        QStringList arguments;
        int setting; // -1: no settings file
        bool hidden;
    };
    const Row rows[] = {
        {{"ky", "/runtray"}, 1, true},
        {{"ky", "/runtray"}, -1, true},
        {{"ky", "/runtray"}, 0, false},
        {{"ky", "/RUNTRAY"}, 1, false},
        {{"ky", "/afterupgrade", "/runtray"}, 1, false},
        {{"ky", "/afterupgrade"}, 1, false},
        {{"ky"}, 1, false},
    };
    for (const Row& row : rows) {
        QFile::remove(settings.UserSettingIniPath());
        if (row.setting >= 0)
            settings.setHideToTrayIconWhenBoot(row.setting == 1);
        EXPECT_EQ(StartsHiddenInTray(row.arguments, settings), row.hidden) << row.arguments.join(' ').toStdString();
    }
}

// The child is started with no arguments and must exit on its own with code 0 once it finds the
// lock held. The WM_SHOW_ME it posts to this endpoint is its only visible effect.
TEST(SecondInstance, PostsShowMeToTheFirstAndEnds)
{
    testsupport::TempDataFolder data;
    testsupport::TempRuntimeFolder runtime;
    // This test plays the first instance: it holds the lock and the window's endpoint.
    platform::SingleInstanceLock first(platform::kConfiguratorInstanceName);
    ASSERT_TRUE(first.acquired());
    auto window = platform::MessageEndpoint::open(platform::kConfiguratorWindowClass, "Tavrond Zize");
    ASSERT_NE(window, nullptr);

    QProcess second;
    second.start(QStringLiteral(KY_BINARY), {});
    // The 30 s bound turns a second instance that stays running into a failed test rather than a
    // hung one.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The endpoint is read only after the child has ended, so the message must already be queued
    // when the child exits.
    const std::optional<platform::PostedMessage> posted = window->receive();
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->message, platform::WM_SHOW_ME);
    EXPECT_EQ(posted->wParam, 0u);
}
