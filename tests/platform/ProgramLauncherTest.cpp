#include "programLauncher.h"

#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Waits for a file the launched program writes; the limit only keeps a broken test from hanging.
bool waitForFile(const std::filesystem::path& path)
{
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

} // namespace

TEST(ProgramLauncher, RunsThePathItselfWithoutShellOrSplitting)
{
    testsupport::TempDataFolder folder;
    const std::filesystem::path marker = folder.path() + "ran; touch injected";
    const std::filesystem::path program = folder.path() + "my tool";
    // The marker appears whole (written aside, then renamed), so the test never reads it half written.
    std::ofstream(program) << "#!/bin/sh\necho \"$#\" > '" << folder.path() << "partial'\nmv '" << folder.path()
                           << "partial' '" << folder.path() << "ran; touch injected'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    ASSERT_EQ(platform::launchProgram(program.string()), 0);
    ASSERT_TRUE(waitForFile(marker));
    std::ifstream in(marker);
    int argumentCount = -1;
    in >> argumentCount;
    EXPECT_EQ(argumentCount, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "injected"));
}

TEST(ProgramLauncher, StartsInTheGivenWorkingFolder)
{
    testsupport::TempDataFolder folder;
    std::filesystem::create_directory(folder.path() + "work");
    const std::filesystem::path program = folder.path() + "where";
    std::ofstream(program) << "#!/bin/sh\npwd > ../partial\nmv ../partial ../cwd\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    ASSERT_EQ(platform::launchProgram(program.string(), folder.path() + "work"), 0);
    ASSERT_TRUE(waitForFile(folder.path() + "cwd"));
    std::string cwd;
    std::getline(std::ifstream(folder.path() + "cwd"), cwd);
    EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::canonical(folder.path() + "work"));
    EXPECT_EQ(platform::launchProgram(program.string(), folder.path() + "missing"), ENOENT);
}

TEST(ProgramLauncher, ReportsWhyAProgramCannotStart)
{
    testsupport::TempDataFolder folder;
    EXPECT_EQ(platform::launchProgram(folder.path() + "missing program"), ENOENT);
    const std::string notExecutable = folder.path() + "data.txt";
    std::ofstream(notExecutable) << "text";
    EXPECT_EQ(platform::launchProgram(notExecutable), EACCES);
}

// The configurator and the background program block the termination signals to take them on a
// thread; a program they start must not inherit that, or it would ignore the end of the session.
TEST(ProgramLauncher, TheProgramStartsWithNoSignalBlocked)
{
    testsupport::TempDataFolder folder;
    const std::filesystem::path program = folder.path() + "mask";
    // Read with the shell's built-ins only: while it forks a command, the shell blocks every signal
    // for a moment, so a command reading the shell's status could see that instead.
    std::ofstream(program) << "#!/bin/sh\n"
                              "while read -r line; do case $line in SigBlk*) echo \"$line\" > partial;; esac;"
                              " done < /proc/$$/status\n"
                              "mv partial blocked\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGHUP);
    sigset_t previous;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &termination, &previous), 0);
    const int launched = platform::launchProgram(program.string(), folder.path());
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_EQ(launched, 0);
    ASSERT_TRUE(waitForFile(folder.path() + "blocked"));
    std::string line;
    std::getline(std::ifstream(folder.path() + "blocked"), line);
    EXPECT_EQ(line, "SigBlk:\t0000000000000000");
}
