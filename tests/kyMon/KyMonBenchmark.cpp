// Benchmark of the background program's key path, run by hand (not a test):
//   build/bin/kymon_benchmark [events] [idle seconds]
// 1. 100 000 key events through the simulated driver into the key-map controller: per event, the time
//    from the driver completing a read until the read thread, having queued the mouse report of the
//    key's action, issues its next read (an upper bound of "until the report is queued"); and the time
//    until the virtual HID device received the report (adds the output worker's hand-over).
//    Prints p50, p99 and max of both.
// 2. The process's CPU time while remapping runs idle for 10 s.

#include "CKyCtrl.h"
#include "debugLog.h"
#include "virtualHidOutput.h"

#include "SimulatedDriver.h"
#include "SimulatedHidController.h"
#include "TempDataFolder.h"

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

} // namespace

int main(int argc, char** argv)
{
    // Optional arguments for quick runs: the number of events and the idle seconds.
    const size_t kEvents = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const auto idle = std::chrono::seconds(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10);
    testsupport::TempDataFolder folder;
    std::ofstream(folder.path() + "bench.ky")
        << R"({"activeMode": 0, "modes": [{"keymaps": [{"keymapType": 2, "hidcode": 4, "mouseButton": 1}]}],)"
        << R"( "id": "{BENCH}", "name": "bench"})";
    platform::setDebugSink([](const std::string&) {}); // the debugger output costs nothing here

    testsupport::SimulatedDriver driver;
    testsupport::SimulatedHidBus bus;
    auto device = std::make_shared<TimingDevice>();
    platform::HidCollectionInfo out{"/dev/hidraw-virtual", platform::kVirtualHidVendorId,
                                    platform::kVirtualHidProductId, platform::kVirtualHidUsagePage,
                                    platform::kVirtualHidOutputUsage, 65, "virtual"};
    platform::HidCollectionInfo in = out;
    in.usage = platform::kVirtualHidInputUsage;
    bus.attach(out, device);
    bus.attach(in);
    auto hid = bus.makeController();
    auto typing = platform::makeSystemTextTyping();
    TimingDriverLink timedDriver(driver);
    CKyCtrl ctrl(KyCtrlSystem{timedDriver, *hid, *typing, [](uint32_t, uint64_t) {}});
    std::u16string profile;
    decodeUtf8(folder.path() + "bench.ky", profile);
    if (ctrl.StartMon(profile) != 1) {
        std::fprintf(stderr, "remapping did not start\n");
        return 1;
    }

    std::vector<double> toQueued;
    std::vector<double> toDevice;
    const auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    const auto key = testsupport::SimulatedDriver::reportedKey(4);
    for (size_t i = 0; i < kEvents; ++i) {
        driver.waitForPendingReads(2);
        const auto completed = Clock::now();
        driver.setKeysDown(i % 2 == 0 ? std::vector<platform::KeymapEntry>{key} : std::vector<platform::KeymapEntry>{});
        const auto arrived = device->waitForArrival(i);
        driver.waitForPendingReads(2);
        toQueued.push_back(micros(timedDriver.lastReadIssued() - completed));
        toDevice.push_back(micros(arrived - completed));
    }
    printPercentiles("driver completion -> report queued (next read issued)", toQueued);
    printPercentiles("driver completion -> report written to the virtual device", toDevice);

    driver.waitForPendingReads(2);
    const double before = cpuSeconds();
    std::this_thread::sleep_for(idle);
    std::printf("CPU time while remapping idles for %lld s: %.3f ms\n", static_cast<long long>(idle.count()),
                (cpuSeconds() - before) * 1000.0);
    return 0;
}
