// Benchmark of the background program, run by hand (not a test):
//   build/bin/kymon_benchmark [key events] [idle seconds] [macro intervals]
// Every figure is set against the machine's floor for the same work, measured in the same run, so
// the ratios say how close the program comes to what this machine allows:
// 1. Key path: 100 000 key events through the simulated driver into the key-map controller; per
//    event, the time from the driver completing a read until the action's report is queued for the
//    virtual device. Floor: one thread waking another through a bare condition variable (one hop).
//    The floors and the key path take turns in blocks of 1000, so a change of the machine's load
//    lands in all of them. Goals: p50 <= 1.3 x floor, p99 <= 1.0 x floor.
// 2. Idle CPU of each thread of the process while remapping runs idle (/proc/self/task/*/schedstat).
// 3. Macro steps: macros with recorded delays of 1, 10 and 50 ms, at least 1000 step intervals each;
//    |error| of each interval against its planned distance (the delay plus the two 1 ms step waits),
//    and the drift over every run of 199 steps. Floor: a thread sleeping to the same due times with an
//    absolute clock_nanosleep, at the same time. Goals: |error| p50 <= 0.05 ms, drift < 1 ms over
//    the runs of 199 steps in which the floor's drift is below 1 ms.
// 4. The resident memory of the kymon program after it idled on empty data and runtime folders.

#include "CKyCtrl.h"
#include "KymonProcess.h"
#include "TempRuntimeFolder.h"
#include "debugLog.h"
#include "threadTuning.h"
#include "virtualHidOutput.h"

#include "SimulatedDriver.h"
#include "SimulatedHidController.h"
#include "TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Percentiles percentilesOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    return {values[values.size() / 2], values[values.size() * 99 / 100], values.back()};
}

// Stamps every report the controller sends, as it is queued.
class SendStamps {
public:
    void stamp()
    {
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard lock(mutex_);
            stamps_.push_back(now);
        }
        changed_.notify_all();
    }
    size_t count()
    {
        std::lock_guard lock(mutex_);
        return stamps_.size();
    }
    Clock::time_point waitFor(size_t index)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stamps_.size() > index; });
        return stamps_[index];
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Clock::time_point> stamps_;
};

// The profile: a left-button key (0x04) and one macro key per recorded delay (0x50 onwards), whose
// macro gives `intervals` intervals between its reports.
void writeBenchFiles(const std::string& folder, const std::vector<int>& delays, int intervals)
{
    nlohmann::json keymaps = nlohmann::json::array({{{"keymapType", 2}, {"hidcode", 4}, {"mouseButton", 1}}});
    nlohmann::json macros = nlohmann::json::array();
    for (size_t i = 0; i < delays.size(); ++i) {
        const std::string id = "{DELAY-" + std::to_string(delays[i]) + "}";
        nlohmann::json items = nlohmann::json::array();
        for (int report = 0; report <= intervals; ++report) {
            if (report > 0)
                items.push_back({{"itemType", 2}, {"delayms", delays[i]}});
            items.push_back({{"itemType", 0}, {"code", 4}, {"keyState", report % 2 == 0 ? 1 : 0}});
        }
        macros.push_back({{"name", id}, {"id", id}, {"items", items}});
        keymaps.push_back({{"keymapType", 5}, {"hidcode", 0x50 + i}, {"macroId", id}, {"macroExcutionWay", 0}});
    }
    std::ofstream(folder + "bench.ky") << nlohmann::json{{"activeMode", 0},
                                                         {"modes", {{{"keymaps", keymaps}}}},
                                                         {"id", "{BENCH}"},
                                                         {"name", "bench"}};
    std::ofstream(folder + "Macros.ma") << nlohmann::json{{"macroList", macros}};
}

struct Bench {
    testsupport::SimulatedDriver driver;
    testsupport::SimulatedHidBus bus;
    std::unique_ptr<testsupport::SimulatedHidController> hid;
    std::unique_ptr<platform::TextTyping> typing = platform::makeSystemTextTyping();
    SendStamps sent;
    std::unique_ptr<CKyCtrl> ctrl;

    Bench()
    {
        platform::HidCollectionInfo out{"/dev/hidraw-virtual", platform::kVirtualHidVendorId,
                                        platform::kVirtualHidProductId, platform::kVirtualHidUsagePage,
                                        platform::kVirtualHidOutputUsage, 65, "virtual"};
        platform::HidCollectionInfo in = out;
        in.usage = platform::kVirtualHidInputUsage;
        bus.attach(out);
        bus.attach(in);
        hid = bus.makeController();
        KyCtrlSystem system{driver, *hid, *typing, [](uint32_t, uint64_t) {}};
        system.reportSent = [this](const ActionReport&) { sent.stamp(); };
        ctrl = std::make_unique<CKyCtrl>(std::move(system));
    }
    ~Bench() { ctrl.reset(); }

    void setKey(uint8_t hidcode, bool down)
    {
        driver.waitForPendingReads(2);
        driver.setKeysDown(down ? std::vector<platform::KeymapEntry>{testsupport::SimulatedDriver::reportedKey(hidcode)}
                                : std::vector<platform::KeymapEntry>{});
    }
};

// One hop: a thread with the read threads' scheduling wishes, woken through a condition variable.
// With two waiters, the wakes go to them in turn, as the driver completes the two read threads'
// requests in turn: each waiter then sleeps twice as long before it is woken.
std::vector<double> measureWakeFloor(size_t samples, size_t waiters)
{
    std::mutex mutex;
    std::vector<std::condition_variable> wake(waiters);
    std::condition_variable taken;
    uint64_t posted = 0;
    uint64_t handled = 0;
    bool done = false;
    Clock::time_point postedAt;
    std::vector<double> delays;
    delays.reserve(samples);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < waiters; ++w) {
        threads.emplace_back([&, w] {
            platform::raiseThreadPriority();
            std::unique_lock lock(mutex);
            for (;;) {
                wake[w].wait(lock, [&] { return done || (posted > handled && posted % waiters == w); });
                if (done)
                    return;
                delays.push_back(micros(Clock::now() - postedAt));
                ++handled;
                taken.notify_all();
            }
        });
    }
    for (size_t i = 0; i < samples; ++i) {
        {
            std::unique_lock lock(mutex);
            taken.wait(lock, [&] { return handled == posted; });
        }
        std::this_thread::sleep_for(20us); // let the waiter go to sleep, as a read thread does
        size_t next = 0;
        {
            std::lock_guard lock(mutex);
            ++posted;
            next = posted % waiters;
            postedAt = Clock::now();
        }
        wake[next].notify_all();
    }
    {
        std::unique_lock lock(mutex);
        taken.wait(lock, [&] { return handled == posted; });
        done = true;
    }
    for (auto& cv : wake)
        cv.notify_all();
    for (auto& thread : threads)
        thread.join();
    return delays;
}

void printFigures(const char* what, const Percentiles& measured)
{
    std::printf("  %-44s p50 %7.1f us  p99 %7.1f us  max %8.1f us\n", what, measured.p50, measured.p99, measured.max);
}

void printRatios(const char* what, const Percentiles& measured, const Percentiles& floor)
{
    std::printf("  %-44s p50 %7.2f x    p99 %7.2f x    max %8.2f x\n", what, measured.p50 / floor.p50,
                measured.p99 / floor.p99, measured.max / floor.max);
}

// Key events `first` to `first` + `count` - 1 (even ones press the left-button key, odd ones release
// it), each from the driver completing a read until the action's report is queued, in microseconds.
void measureKeyEvents(Bench& bench, size_t first, size_t count, std::vector<double>& toQueued)
{
    for (size_t i = first; i < first + count; ++i) {
        bench.driver.waitForPendingReads(2);
        std::this_thread::sleep_for(20us); // as for the floor: the read threads are asleep
        const size_t index = bench.sent.count();
        const auto completed = Clock::now();
        bench.driver.setKeysDown(i % 2 == 0
                                     ? std::vector<platform::KeymapEntry>{testsupport::SimulatedDriver::reportedKey(4)}
                                     : std::vector<platform::KeymapEntry>{});
        toQueued.push_back(micros(bench.sent.waitFor(index) - completed));
    }
}

constexpr size_t kKeyPathBlock = 1000;

void measureKeyPath(Bench& bench, size_t events)
{
    std::vector<double> oneHop;
    std::vector<double> inTurn;
    std::vector<double> toQueued;
    for (size_t first = 0; first < events; first += kKeyPathBlock) {
        const size_t count = std::min(kKeyPathBlock, events - first);
        const std::vector<double> hops = measureWakeFloor(count, 1);
        const std::vector<double> turns = measureWakeFloor(count, 2);
        oneHop.insert(oneHop.end(), hops.begin(), hops.end());
        inTurn.insert(inTurn.end(), turns.begin(), turns.end());
        measureKeyEvents(bench, first, count, toQueued);
    }
    std::printf("Key path, %zu events in blocks of %zu, each block after its floors (driver completes a read -> "
                "the action's report is queued):\n",
                events, kKeyPathBlock);
    const Percentiles oneHopFloor = percentilesOf(std::move(oneHop));
    const Percentiles inTurnFloor = percentilesOf(std::move(inTurn));
    const Percentiles keyPath = percentilesOf(std::move(toQueued));
    printFigures("floor: one condition-variable wake", oneHopFloor);
    printFigures("floor: the same, two waiters woken in turn", inTurnFloor);
    printFigures("key path", keyPath);
    printRatios("key path against the one-hop floor", keyPath, oneHopFloor);
    printRatios("key path against the two-waiter floor", keyPath, inTurnFloor);
    std::printf("  goals against the one-hop floor: p50 <= 1.3 x, p99 <= 1.0 x\n");
}

// CPU time of each thread of this process so far, by thread id: its name and nanoseconds on a CPU.
std::map<std::string, std::pair<std::string, uint64_t>> threadCpu()
{
    std::map<std::string, std::pair<std::string, uint64_t>> threads;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return threads;
    while (const dirent* entry = ::readdir(tasks)) {
        const std::string id = entry->d_name;
        if (id == "." || id == "..")
            continue;
        std::string name;
        std::getline(std::ifstream("/proc/self/task/" + id + "/comm"), name);
        uint64_t onCpu = 0;
        std::ifstream("/proc/self/task/" + id + "/schedstat") >> onCpu;
        threads[id] = {name, onCpu};
    }
    ::closedir(tasks);
    return threads;
}

void measureIdle(Bench& bench, std::chrono::seconds idle)
{
    bench.driver.waitForPendingReads(2);
    const auto before = threadCpu();
    std::this_thread::sleep_for(idle);
    const auto after = threadCpu();
    std::printf("CPU time of each thread while remapping idles for %lld s:\n", static_cast<long long>(idle.count()));
    for (const auto& [id, thread] : after) {
        const auto found = before.find(id);
        const uint64_t used = thread.second - (found == before.end() ? 0 : found->second.second);
        std::printf("  %-16s %8.3f ms\n", thread.first.c_str(), static_cast<double>(used) / 1e6);
    }
}

struct StepTiming {
    Percentiles error;          // |interval - planned|, ms
    Percentiles drift;          // |199 intervals - 199 planned ones| over every run of 199 intervals, ms
    std::vector<double> drifts; // the same for each run, by its first step
};

constexpr size_t kDriftSteps = 199;

StepTiming timingOf(const std::vector<Clock::time_point>& times, double plannedMs)
{
    std::vector<double> errors;
    for (size_t i = 1; i < times.size(); ++i)
        errors.push_back(std::abs(micros(times[i] - times[i - 1]) / 1000.0 - plannedMs));
    std::vector<double> drifts;
    for (size_t i = 0; i + kDriftSteps < times.size(); ++i)
        drifts.push_back(std::abs(micros(times[i + kDriftSteps] - times[i]) / 1000.0 - plannedMs * kDriftSteps));
    return {percentilesOf(std::move(errors)), percentilesOf(drifts), drifts};
}

// Wakes at `start` + k x `planned` for k from 1 to `intervals` + 1, each time sleeping until that
// point with an absolute clock_nanosleep: what the machine allows a thread that keeps due times.
std::vector<Clock::time_point> sleepToDueTimes(Clock::time_point start, Clock::duration planned, size_t intervals)
{
    platform::raiseThreadPriority();
    platform::setThreadTimerSlack(1us);
    std::vector<Clock::time_point> wakes;
    for (size_t k = 1; k <= intervals + 1; ++k) {
        const auto due = std::chrono::duration_cast<std::chrono::nanoseconds>((start + k * planned).time_since_epoch());
        const timespec until{static_cast<time_t>(due.count() / 1000000000), static_cast<long>(due.count() % 1000000000)};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
        }
        wakes.push_back(Clock::now());
    }
    return wakes;
}

void printStepTiming(const char* what, const StepTiming& timing)
{
    std::printf("  %-24s |error| p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", what, timing.error.p50, timing.error.p99,
                timing.error.max);
}

// The playback's drift beside the floor's, over the runs of 199 steps: all of them, and those in
// which the floor's drift stays below 1 ms (the floor's wake k is the playback's step k + 1: both
// follow the same due times from the playback's first report).
void printDrift(const StepTiming& playback, const StepTiming& floor)
{
    std::vector<double> whereFloorHolds;
    for (size_t run = 1; run < playback.drifts.size() && run - 1 < floor.drifts.size(); ++run)
        if (floor.drifts[run - 1] < 1.0)
            whereFloorHolds.push_back(playback.drifts[run]);
    const size_t held = whereFloorHolds.size();
    const Percentiles where = percentilesOf(std::move(whereFloorHolds));
    std::printf("  |drift| over %zu steps, playback (floor): p50 %.3f (%.3f) ms  p99 %.3f (%.3f) ms  max %.3f (%.3f) ms\n",
                kDriftSteps, playback.drift.p50, floor.drift.p50, playback.drift.p99, floor.drift.p99,
                playback.drift.max, floor.drift.max);
    std::printf("  |drift| of the playback where the floor's < 1 ms (%zu of %zu runs): p50 %.3f ms  max %.3f ms\n",
                held, floor.drifts.size(), where.p50, where.max);
}

// Each delay step sits between two key steps, and every step is preceded by the playback's 1 ms wait
// on the stop: the planned distance of two reports is the recorded delay + 2 ms.
void measureMacroTiming(Bench& bench, const std::vector<int>& delays, size_t intervals)
{
    std::printf("Macro steps, %zu intervals per delay (|error| against the delay + the two 1 ms step waits):\n",
                intervals);
    for (size_t i = 0; i < delays.size(); ++i) {
        const auto hidcode = static_cast<uint8_t>(0x50 + i);
        const auto planned = std::chrono::milliseconds(delays[i] + 2);
        const size_t first = bench.sent.count();
        bench.setKey(hidcode, true);
        const Clock::time_point start = bench.sent.waitFor(first);
        // The floor sleeps to the same due times meanwhile, on a thread of its own.
        std::vector<Clock::time_point> floorWakes;
        std::thread floor([&] { floorWakes = sleepToDueTimes(start, planned, intervals); });
        std::vector<Clock::time_point> steps;
        for (size_t r = 0; r <= intervals; ++r)
            steps.push_back(bench.sent.waitFor(first + r));
        floor.join();
        bench.setKey(hidcode, false);
        const double plannedMs = delays[i] + 2.0;
        const StepTiming floorTiming = timingOf(floorWakes, plannedMs);
        const StepTiming playback = timingOf(steps, plannedMs);
        std::printf(" delay %d ms:\n", delays[i]);
        printStepTiming("floor: clock_nanosleep", floorTiming);
        printStepTiming("macro playback", playback);
        printDrift(playback, floorTiming);
    }
    std::printf("  goals: |error| p50 <= 0.05 ms, drift < 1 ms where the floor's is\n");
}

// VmRSS of a process in kB; -1 when it cannot be read.
long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void measureIdleKymon(std::chrono::seconds idle)
{
    testsupport::TempDataFolder data;
    testsupport::TempRuntimeFolder runtime;
    montest::KymonProcess kymon(KYMON_PROGRAM, data.path() + "kymon.log");
    if (!kymon.started() || !montest::waitForKymonWindow()) {
        std::fprintf(stderr, "kymon did not start\n");
        return;
    }
    std::this_thread::sleep_for(idle);
    const long resident = residentKilobytes(kymon.pid());
    montest::postToKymon(platform::WM_CLOSE, 0);
    const std::optional<int> exitCode = kymon.exitCode();
    std::printf("Resident memory of kymon idle for %lld s: %ld kB (exit code %d)\n",
                static_cast<long long>(idle.count()), resident, exitCode.value_or(-1));
}

} // namespace

int main(int argc, char** argv)
{
    // Optional arguments for quick runs: the number of key events, the idle seconds, the macro intervals.
    const size_t events = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const auto idle = std::chrono::seconds(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10);
    const size_t intervals = std::max<size_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000, kDriftSteps + 1);
    const std::vector<int> delays = {1, 10, 50};

    testsupport::TempDataFolder folder;
    writeBenchFiles(folder.path(), delays, static_cast<int>(intervals));
    platform::setDebugSink(platform::discardDebugLine); // nobody reads the debugger output here

    Bench bench;
    std::u16string profile;
    decodeUtf8(folder.path() + "bench.ky", profile);
    if (bench.ctrl->StartMon(profile) != 1) {
        std::fprintf(stderr, "remapping did not start\n");
        return 1;
    }
    measureKeyPath(bench, events);
    measureIdle(bench, idle);
    measureMacroTiming(bench, delays, intervals);
    measureIdleKymon(idle);
    return 0;
}
