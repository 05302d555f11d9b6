// Benchmark of the background program's key path, run by hand (not a test):
//   build/bin/kymon_benchmark [events] [idle seconds]
// 1. 100 000 key events through the simulated driver into the key-map controller: per event, the time
//    from the driver completing a read until the read thread, having queued the mouse report of the
//    key's action, issues its next read (an upper bound of "until the report is queued"); and the time
//    until the virtual HID device received the report (adds the output worker's hand-over).
//    Prints p50, p99 and max of both.
// 2. The process's CPU time while remapping runs idle for 10 s.
// 3. Macro step timing: macros with recorded delays of 1, 10 and 50 ms played through the simulated
//    virtual device; p50 and p99 of the error of each step's distance against its planned distance.
// 4. The resident memory of the kymon program after it idled on empty data and runtime folders for the
//    idle seconds.

#include "CKyCtrl.h"
#include "KymonProcess.h"
#include "TempRuntimeFolder.h"
#include "debugLog.h"
#include "virtualHidOutput.h"

#include "SimulatedDriver.h"
#include "SimulatedHidController.h"
#include "TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Records when each report arrives.
class TimingDevice : public testsupport::SimulatedHidDevice {
public:
    testsupport::SimulatedWriteOutcome onWrite(std::span<const uint8_t>) override
    {
        {
            std::lock_guard lock(mutex_);
            arrivals_.push_back(Clock::now());
        }
        changed_.notify_all();
        return {};
    }
    Clock::time_point waitForArrival(size_t index)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrivals_.size() > index; });
        return arrivals_[index];
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Clock::time_point> arrivals_;
};

// Passes everything to the simulated driver and notes when the last event read was issued.
class TimingDriverLink : public platform::DriverLink {
public:
    explicit TimingDriverLink(platform::DriverLink& driver) : driver_(driver) {}

    std::shared_ptr<platform::DriverHandle> open(platform::DriverOpenMode mode, int* error) override
    {
        auto handle = driver_.open(mode, error);
        return handle ? std::make_shared<Handle>(*this, std::move(handle)) : nullptr;
    }
    Clock::time_point lastReadIssued() const
    {
        std::lock_guard lock(mutex_);
        return lastReadIssued_;
    }

private:
    class Handle : public platform::DriverHandle {
    public:
        Handle(TimingDriverLink& link, std::shared_ptr<platform::DriverHandle> inner)
            : link_(link), inner_(std::move(inner))
        {
        }
        int control(uint32_t code, std::span<const uint8_t> input) override { return inner_->control(code, input); }
        int controlOverlapped(uint32_t code, std::span<uint8_t> output, platform::DriverRequest& request) override
        {
            {
                std::lock_guard lock(link_.mutex_);
                link_.lastReadIssued_ = Clock::now();
            }
            return inner_->controlOverlapped(code, output, request);
        }
        int requestResult(const platform::DriverRequest& request, size_t* bytes) const override
        {
            return inner_->requestResult(request, bytes);
        }
        void close() override { inner_->close(); }

    private:
        TimingDriverLink& link_;
        std::shared_ptr<platform::DriverHandle> inner_;
    };

    platform::DriverLink& driver_;
    mutable std::mutex mutex_;
    Clock::time_point lastReadIssued_{};
};

void printPercentiles(const char* what, std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    std::printf("%s, %zu events: p50 %.1f us, p99 %.1f us, max %.1f us\n", what, micros.size(),
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The profile: a left-button key (0x04) and one macro key per recorded delay (0x50 onwards).
void writeBenchFiles(const std::string& folder, const std::vector<int>& delays, int pairs)
{
    nlohmann::json keymaps = nlohmann::json::array({{{"keymapType", 2}, {"hidcode", 4}, {"mouseButton", 1}}});
    nlohmann::json macros = nlohmann::json::array();
    for (size_t i = 0; i < delays.size(); ++i) {
        const std::string id = "{DELAY-" + std::to_string(delays[i]) + "}";
        nlohmann::json items = nlohmann::json::array();
        for (int pair = 0; pair < pairs; ++pair) {
            items.push_back({{"itemType", 0}, {"code", 4}, {"keyState", 1}});
            items.push_back({{"itemType", 2}, {"delayms", delays[i]}});
            items.push_back({{"itemType", 0}, {"code", 4}, {"keyState", 0}});
            items.push_back({{"itemType", 2}, {"delayms", delays[i]}});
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
    TimingDriverLink timedDriver{driver};
    testsupport::SimulatedHidBus bus;
    std::shared_ptr<TimingDevice> device = std::make_shared<TimingDevice>();
    std::unique_ptr<testsupport::SimulatedHidController> hid;
    std::unique_ptr<platform::TextTyping> typing = platform::makeSystemTextTyping();
    std::unique_ptr<CKyCtrl> ctrl;
    size_t reports = 0; // reports the device received so far

    Bench()
    {
        platform::HidCollectionInfo out{"/dev/hidraw-virtual", platform::kVirtualHidVendorId,
                                        platform::kVirtualHidProductId, platform::kVirtualHidUsagePage,
                                        platform::kVirtualHidOutputUsage, 65, "virtual"};
        platform::HidCollectionInfo in = out;
        in.usage = platform::kVirtualHidInputUsage;
        bus.attach(out, device);
        bus.attach(in);
        hid = bus.makeController();
        ctrl = std::make_unique<CKyCtrl>(KyCtrlSystem{timedDriver, *hid, *typing, [](uint32_t, uint64_t) {}});
    }
    ~Bench() { ctrl.reset(); }

    void setKey(uint8_t hidcode, bool down)
    {
        driver.waitForPendingReads(2);
        driver.setKeysDown(down ? std::vector<platform::KeymapEntry>{testsupport::SimulatedDriver::reportedKey(hidcode)}
                                : std::vector<platform::KeymapEntry>{});
    }
};

double micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void measureKeyPath(Bench& bench, size_t events)
{
    std::vector<double> toQueued;
    std::vector<double> toDevice;
    for (size_t i = 0; i < events; ++i) {
        bench.driver.waitForPendingReads(2);
        const auto completed = Clock::now();
        bench.setKey(4, i % 2 == 0);
        const auto arrived = bench.device->waitForArrival(bench.reports++);
        bench.driver.waitForPendingReads(2);
        toQueued.push_back(micros(bench.timedDriver.lastReadIssued() - completed));
        toDevice.push_back(micros(arrived - completed));
    }
    printPercentiles("driver completion -> report queued (next read issued)", toQueued);
    printPercentiles("driver completion -> report written to the virtual device", toDevice);
}

void measureIdle(Bench& bench, std::chrono::seconds idle)
{
    bench.driver.waitForPendingReads(2);
    const double before = cpuSeconds();
    std::this_thread::sleep_for(idle);
    std::printf("CPU time while remapping idles for %lld s: %.3f ms\n", static_cast<long long>(idle.count()),
                (cpuSeconds() - before) * 1000.0);
}

// Each delay step sits between two key steps, and every step is preceded by the playback's 1 ms wait
// on the stop: the planned distance of two reports is the recorded delay + 2 ms.
void measureMacroTiming(Bench& bench, const std::vector<int>& delays, int pairs)
{
    for (size_t i = 0; i < delays.size(); ++i) {
        const auto hidcode = static_cast<uint8_t>(0x50 + i);
        bench.setKey(hidcode, true);
        bench.setKey(hidcode, false);
        const size_t first = bench.reports;
        bench.reports += static_cast<size_t>(2 * pairs);
        Clock::time_point previous = bench.device->waitForArrival(first);
        std::vector<double> errors;
        for (size_t r = first + 1; r < bench.reports; ++r) {
            const Clock::time_point arrival = bench.device->waitForArrival(r);
            errors.push_back(micros(arrival - previous) / 1000.0 - (delays[i] + 2.0));
            previous = arrival;
        }
        std::sort(errors.begin(), errors.end());
        std::printf("macro delay %d ms (+2 ms of step waits), %zu steps: error p50 %.3f ms, p99 %.3f ms\n", delays[i],
                    errors.size(), errors[errors.size() / 2], errors[errors.size() * 99 / 100]);
    }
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
    std::printf("resident memory of kymon idle for %lld s: %ld kB (exit code %d)\n",
                static_cast<long long>(idle.count()), resident, exitCode.value_or(-1));
}

} // namespace

int main(int argc, char** argv)
{
    // Optional arguments for quick runs: the number of key events, the idle seconds, the macro pairs.
    const size_t events = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const auto idle = std::chrono::seconds(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10);
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 50;
    const std::vector<int> delays = {1, 10, 50};

    testsupport::TempDataFolder folder;
    writeBenchFiles(folder.path(), delays, pairs);
    platform::setDebugSink([](const std::string&) {}); // the debugger output costs nothing here

    Bench bench;
    std::u16string profile;
    decodeUtf8(folder.path() + "bench.ky", profile);
    if (bench.ctrl->StartMon(profile) != 1) {
        std::fprintf(stderr, "remapping did not start\n");
        return 1;
    }
    measureKeyPath(bench, events);
    measureIdle(bench, idle);
    measureMacroTiming(bench, delays, pairs);
    measureIdleKymon(idle);
    return 0;
}
