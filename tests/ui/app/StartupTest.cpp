// The program entry: the "/runtray" rule and the second instance.
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"
#include "messageEndpoint.h"
#include "singleInstance.h"
#include "app/uStartup.h"
#include "app/uTerminationRequests.h"
#include "uUserSettings.h"
#include "windowMessages.h"

#include <QFile>
#include <csignal>
#include <QProcess>
#include <QThread>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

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
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    const std::optional<platform::PostedMessage> posted = window->receive();
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->message, platform::WM_SHOW_ME);
    EXPECT_EQ(posted->wParam, 0u);
}

TEST(FirstInstance, LaunchesTheBackgroundProgramFromItsOwnFolder)
{
    testsupport::TempDataFolder data;
    testsupport::TempRuntimeFolder runtime;
    QProcess configurator;
    configurator.start(QStringLiteral(KY_BINARY), {});
    ASSERT_TRUE(configurator.waitForStarted(30000));

    // The background program's window appears; asking it to close proves it runs and ends it.
    bool closed = false;
    for (int i = 0; i < 300 && !closed; ++i) {
        closed = platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle,
                                       platform::WM_CLOSE, 0, 0);
        if (!closed)
            QThread::msleep(50);
    }
    configurator.terminate();
    EXPECT_TRUE(configurator.waitForFinished(30000));
    ASSERT_TRUE(closed);

    // Once it has ended, its single-instance lock is free again.
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = platform::SingleInstanceLock(platform::kMonitorInstanceName).acquired();
        if (!ended)
            QThread::msleep(50);
    }
    EXPECT_TRUE(ended);
}

// The end of a desktop session (SIGTERM), Ctrl+C (SIGINT) and a closed terminal (SIGHUP) end the
// configurator through its usual release; like every end but Exit it leaves the background program
// running.
TEST(FirstInstance, EndsThroughItsReleaseOnTheSessionsTerminationSignals)
{
    testsupport::TempDataFolder data;
    testsupport::TempRuntimeFolder runtime;
    // This test plays the background program: its lock makes the launched one end at once, and its
    // window would receive a close request.
    platform::SingleInstanceLock monitorLock(platform::kMonitorInstanceName);
    ASSERT_TRUE(monitorLock.acquired());
    auto monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    ASSERT_NE(monitor, nullptr);

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess configurator;
        configurator.start(QStringLiteral(KY_BINARY), {});
        ASSERT_TRUE(configurator.waitForStarted(30000));
        // Its window takes messages once it runs (WM_SHOW_ME only brings it to the front).
        bool running = false;
        for (int i = 0; i < 600 && !running; ++i) {
            running = platform::postMessage(platform::kConfiguratorWindowClass, "", platform::WM_SHOW_ME, 0, 0);
            if (!running)
                QThread::msleep(50);
        }
        ASSERT_TRUE(running) << signal;
        ASSERT_EQ(::kill(pid_t(configurator.processId()), signal), 0);
        ASSERT_TRUE(configurator.waitForFinished(30000)) << signal;
        EXPECT_EQ(configurator.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(configurator.exitCode(), 0) << signal;
        EXPECT_TRUE(configurator.readAllStandardError().contains("TTavrondCFG.FormDestroy")) << signal;
        EXPECT_FALSE(monitor->receive().has_value()) << signal;
    }
}

// A request that arrives while the start-up still processes events (before the event loop runs) cannot
// quit that loop; it is kept, so the start-up does not enter the loop at all.
TEST(TerminationRequests, ARequestTakenBeforeTheEventLoopRunsIsKept)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0); // as the forwarded descriptor is
    {
        const TTerminationRequests ending(pipeEnds[0]);
        EXPECT_FALSE(ending.Taken());
        ASSERT_EQ(::write(pipeEnds[1], "x", 1), 1);
        QElapsedTimer waited;
        waited.start();
        while (!ending.Taken() && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        EXPECT_TRUE(ending.Taken());
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}
