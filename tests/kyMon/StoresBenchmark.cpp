// Benchmark of the stores and readers of both programs, run by hand (not a test):
//   build/bin/stores_benchmark [save/load runs]
// 1. Readers on the same files: a macro library holding one long macro and a profile with very many
//    key entries, written by the configurator, read by the configurator's store and by the background
//    program's reader, each at two sizes so the growth shows (linear loading grows as the file does).
//    The configurator's reader is the floor of the background program's. Each background record
//    holds its texts in fixed arrays (about 10 KB a key), so the background program keeps no more key
//    entries than a mode can mean (kMaxKeymapsPerMode) and only parses the rest.
// 2. Save and load of a 150-key profile by the configurator's profile store against the floor of
//    writing the same bytes atomically and reading them back in one plain read; beside it the whole-file
//    read both programs share (platform::readWholeFile) against a plain read of the same file. Runs are
//    interleaved, so all see the same disk and load; medians are printed.
//
// Every figure is measured in this run on this machine; the ratios are what to compare.

#include "CMacroStore.h"
#include "CProfile.h"
#include "recordReaders.h"
#include "wideTestText.h"

#include "TempDataFolder.h"
#include "atomicFile.h"
#include "debugLog.h"
#include "uFiles.h"
#include "uJson.h"
#include "uMacro.h"
#include "uProfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double secondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor of a read: the file's bytes in one read of the size it reports.
std::string plainRead(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    ::close(fd);
    return bytes;
}

// One load: its time and the page faults of the fresh memory it took.
struct LoadCost {
    double seconds = 0;
    long pageFaults = 0;
};

long minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The best of three loads: a load of a large file pays for fresh memory, whose page faults (costly in
// a virtual machine) and other programs on the machine make single loads vary by several times.
LoadCost bestLoadOf(const std::function<void()>& work)
{
    LoadCost best{1e30, 0};
    for (int run = 0; run < 3; ++run) {
        const long faultsBefore = minorPageFaults();
        const double seconds = secondsOf(work);
        if (seconds < best.seconds)
            best = {seconds, minorPageFaults() - faultsBefore};
    }
    return best;
}

std::u16string wideOfQ(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

TKEYMAP keyAt(int i)
{
    TKEYMAP key;
    key.keyName = "KEY_" + QString::number(i);
    key.keymapType = 1 + i % 8;
    key.KeyLocation = i % 150;
    key.hidcode = 4 + i;
    key.keyCode = 4 + i % 100;
    key.mouseButton = i % 3;
    key.macroId = "{6F1C2D3E-0000-4000-8000-00000000ABCD}";
    key.appPath = "/usr/bin/app";
    key.profileID = "{11111111-2222-3333-4444-555555555555}";
    key.textContent = i % 10 == 0 ? "some text to type" : "";
    return key;
}

TPROFILE profileWithKeys(int keys)
{
    TPROFILE profile;
    profile.id = "{ABCDEF01-2345-6789-ABCD-EF0123456789}";
    profile.name = "bench";
    for (int i = 0; i < keys; ++i)
        profile.modes[0].keymaps.push_back(keyAt(i));
    NormalizeLoadedProfile(profile);
    return profile;
}

TMACROS libraryWithSteps(int steps)
{
    TMACRO macro;
    macro.name = "long";
    macro.id = "{6F1C2D3E-0000-4000-8000-00000000ABCD}";
    macro.delayType = 2;
    for (int i = 0; i < steps; ++i)
        macro.items.push_back({i % 2 == 0 ? 0 : 2, 4 + i % 26, i % 2 == 0 ? 0 : 10, i % 4 == 0 ? 1 : 0, 0, 0, 0, 0});
    macro.itemsSize = steps;
    TMACROS library;
    library.macroList.push_back(macro);
    library.macroCount = 1;
    return library;
}

// One size of a file: both readers' loads, their ratio, and how much each grew since the smaller
// size against how much the file grew (linear loading grows by the same factor, page faults aside).
struct ReaderTimes {
    int size = 0;
    LoadCost configurator;
    LoadCost background;
};

void readerRow(const char* what, const ReaderTimes& now, const ReaderTimes& before)
{
    std::printf("%-26s %7d %9.1f ms %7ld %9.1f ms %7ld %6.2f", what, now.size, now.configurator.seconds * 1e3,
                now.configurator.pageFaults, now.background.seconds * 1e3, now.background.pageFaults,
                now.background.seconds / now.configurator.seconds);
    if (before.size > 0)
        std::printf("   size x%.1f: configurator x%.1f, kymon x%.1f", double(now.size) / before.size,
                    now.configurator.seconds / before.configurator.seconds,
                    now.background.seconds / before.background.seconds);
    std::printf("\n");
}

void benchmarkReaders(const QString& folder)
{
    std::printf("1. Readers on the same files (best of three loads)\n");
    std::printf("%-26s %7s %12s %7s %12s %7s %6s\n", "file", "size", "configurator", "faults", "kymon", "faults",
                "ratio");

    const QString macroPath = folder + "Macros.ma";
    ReaderTimes before;
    for (int steps : {10000, 30000, 100000}) {
        WriteFileReplacing(macroPath, uJson::Serialize(libraryWithSteps(steps)));
        ReaderTimes now{steps, {}, {}};
        TMacroClass library;
        now.configurator = bestLoadOf([&] { library.loadMacros(macroPath); });
        CMacroStore store;
        now.background = bestLoadOf([&] { store.load(wideOfQ(macroPath)); });
        if (!library.isLoaded() || store.loaded != 1 || store.macros.at(0).itemCount != steps)
            std::printf("   (the macro library was not read whole)\n");
        readerRow("macro library, steps", now, before);
        before = now;
    }

    const QString profilePath = folder + "many keys.ky";
    before = {};
    for (int keys : {10000, 30000, 100000}) {
        WriteProfileFile(profilePath, profileWithKeys(keys));
        ReaderTimes now{keys, {}, {}};
        TProfileClass store;
        now.configurator = bestLoadOf([&] { store.loadProfile(profilePath); });
        CProfile profile;
        now.background = bestLoadOf([&] { profile.loadProfile(wideOfQ(profilePath)); });
        if (profile.loaded != 1 || profile.modes[0].keymaps.size() != std::min<size_t>(keys, kMaxKeymapsPerMode))
            std::printf("   (the profile was not read as far as the bound)\n");
        readerRow("profile, key entries", now, before);
        before = now;
    }
}

void benchmarkSaveAndLoad(const QString& folder, int runs)
{
    const QString path = folder + "STORAGE-1.ky";
    const QString floorPath = folder + "floor.ky";
    TProfileClass store;
    WriteProfileFile(path, profileWithKeys(150));
    store.loadProfile(path);
    const QByteArray bytes = uJson::Serialize(store.profile());
    const std::string floorFile = floorPath.toStdString();

    std::vector<double> save, load, write, read, shared, plain, text, parse;
    for (int run = 0; run < runs; ++run) {
        text.push_back(secondsOf([&] { uJson::Serialize(store.profile()); }));
        parse.push_back(secondsOf([&] { uJson::DeserializeProfile(bytes); }));
        store.profile().surfacelight.mode = run % 10; // same size, new bytes
        save.push_back(secondsOf([&] { store.saveProfile(); }));
        load.push_back(secondsOf([&] { store.loadProfile(path); }));
        write.push_back(secondsOf([&] { platform::writeFileAtomically(floorFile, {bytes.constData(), size_t(bytes.size())}); }));
        read.push_back(secondsOf([&] { plainRead(floorFile); }));
        // The first read after a write pays for it, so these two come after the floor's read, and they
        // take turns at going first.
        const auto readShared = [&] {
            shared.push_back(secondsOf([&] {
                std::string back;
                platform::readWholeFile(floorFile, back);
            }));
        };
        const auto readPlain = [&] { plain.push_back(secondsOf([&] { plainRead(floorFile); })); };
        if (run % 2 == 0) {
            readShared();
            readPlain();
        } else {
            readPlain();
            readShared();
        }
    }
    std::vector<double> saveAndLoad, writeAndRead;
    for (int run = 0; run < runs; ++run) {
        saveAndLoad.push_back(save[run] + load[run]);
        writeAndRead.push_back(write[run] + read[run]);
    }
    std::printf("\n2. Save and load of a 150-key profile (%lld bytes), median of %d runs\n",
                static_cast<long long>(bytes.size()), runs);
    std::printf("   save %.3f ms, load %.3f ms; atomic write %.3f ms, read %.3f ms\n", median(save) * 1e3,
                median(load) * 1e3, median(write) * 1e3, median(read) * 1e3);
    std::printf("   save + load %.3f ms against the floor write + read %.3f ms: %.2f times the floor\n",
                median(saveAndLoad) * 1e3, median(writeAndRead) * 1e3, median(saveAndLoad) / median(writeAndRead));
    std::printf("   save alone %.2f times the atomic write; of the JSON work, writing the text %.3f ms, "
                "reading it %.3f ms\n",
                median(save) / median(write), median(text) * 1e3, median(parse) * 1e3);
    std::printf("   the shared whole-file read %.3f ms against a plain read %.3f ms of the same file: %.2f times\n",
                median(shared) * 1e3, median(plain) * 1e3, median(shared) / median(plain));
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    platform::setDebugSink([](const std::string&) {}); // the readers' log lines would drown the figures
    testsupport::TempDataFolder folder; // the stores' data folder, removed at the end
    const QString data = QString::fromStdString(folder.path());
    benchmarkReaders(data);
    benchmarkSaveAndLoad(data, runs);
    return 0;
}
