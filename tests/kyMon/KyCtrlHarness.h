#pragma once
// A key-map controller on simulated parts: the key-mapping driver, the virtual HID device and the
// keyboard's vendor interface on a simulated HID bus, a focus window that records what is typed, and
// recorded pauses, posts and log lines. Profiles and the macro library are written as JSON files into
// a private data folder.

#include "ActionReport.h"
#include "CKyCtrl.h"
#include "debugLog.h"
#include "virtualHidOutput.h"
#include "wideTestText.h"

#include "SimulatedDriver.h"
#include "SimulatedHidController.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kymontest {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// A HID device that records every report written to it.
class RecordingDevice : public testsupport::SimulatedHidDevice {
public:
    testsupport::SimulatedWriteOutcome onWrite(std::span<const uint8_t> report) override
    {
        {
            std::lock_guard lock(mutex_);
            writes_.emplace_back(report.begin(), report.end());
        }
        changed_.notify_all();
        return {};
    }
    std::vector<std::vector<uint8_t>> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    // The limit only keeps a broken build from hanging the test.
    bool waitForWrites(size_t count) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return writes_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::vector<uint8_t>> writes_;
};

// The focus window: records "char x" and "keydown 13".
class RecordingTyping : public platform::TextTyping {
public:
    bool hasFocusWindow = true;
    std::vector<std::string> typed;

    std::unique_ptr<platform::TextTarget> focusWindow() override
    {
        return hasFocusWindow ? std::make_unique<Target>(typed) : nullptr;
    }

private:
    class Target : public platform::TextTarget {
    public:
        explicit Target(std::vector<std::string>& typed) : typed_(typed) {}
        void sendChar(char16_t unit) override { typed_.push_back("char " + std::to_string(unit)); }
        void postKeyDown(uint32_t virtualKey) override { typed_.push_back("keydown " + std::to_string(virtualKey)); }

    private:
        std::vector<std::string>& typed_;
    };
};

// A virtual-device report in words: "key m=02 04", "mouse b=1 x=0 y=0 w=-1", "consumer 00e9".
inline std::string describeReport(const std::vector<uint8_t>& r)
{
    char text[64];
    if (r.size() != 65 || r[0] != 0x40)
        return "malformed";
    switch (r[2]) {
    case 4: {
        std::snprintf(text, sizeof text, "key m=%02x", r[3]);
        std::string words = text;
        for (int i = 5; i <= 10; ++i) {
            if (r[i] != 0) {
                std::snprintf(text, sizeof text, " %02x", r[i]);
                words += text;
            }
        }
        return words;
    }
    case 2:
        std::snprintf(text, sizeof text, "mouse b=%d x=%d y=%d w=%d", r[3], static_cast<int8_t>(r[4]),
                      static_cast<int8_t>(r[5]), static_cast<int8_t>(r[6]));
        return text;
    case 9:
        std::snprintf(text, sizeof text, "consumer %02x%02x", r[4], r[3]);
        return text;
    default:
        return "unknown";
    }
}

// A report as a key action or the playback queued it, in the words of describeReport.
inline std::string describeAction(const ActionReport& report)
{
    std::vector<uint8_t> written(report.bytes.begin(), report.bytes.end());
    written[0] = 0x40; // the virtual device's layout: report id, length, type, payload
    written[2] = report.type();
    return describeReport(written);
}

// One key map as the configurator writes it (only what the background program reads).
inline Json keymapJson(int type, int hidcode, Json extra = Json::object())
{
    Json key = {{"keymapType", type}, {"hidcode", hidcode}};
    for (auto& [name, value] : extra.items())
        key[name] = value;
    return key;
}

inline Json macroJson(const std::string& id, Json items)
{
    return {{"name", "macro " + id}, {"id", id}, {"items", std::move(items)}};
}

// A key step (itemType 0) or a delay step (itemType 2).
inline Json keyStep(int code, int keyState)
{
    return {{"itemType", 0}, {"code", code}, {"keyState", keyState}};
}
inline Json delayStep(int ms)
{
    return {{"itemType", 2}, {"delayms", ms}};
}

// Holds the first read thread that comes to a chosen step of its loop until the test lets it go, and
// then tells which steps that thread comes to; so a test puts control operations between two steps.
class ReadStepGate {
public:
    // The controller's `readStep`.
    void at(ReadStep step)
    {
        std::unique_lock lock(mutex_);
        if (armed_ && step == holdAt_ && held_ == std::thread::id{}) {
            held_ = std::this_thread::get_id();
            changed_.notify_all();
            changed_.wait(lock, [&] { return letGo_; });
        } else if (letGo_ && held_ == std::this_thread::get_id()) {
            stepsAfterLetGo_.push_back(step);
            changed_.notify_all();
        }
    }

    void holdNext(ReadStep step)
    {
        std::lock_guard lock(mutex_);
        holdAt_ = step;
        armed_ = true;
    }
    // False after a generous limit, so that a broken build fails instead of hanging.
    bool waitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLimit, [&] { return held_ != std::thread::id{}; });
    }
    // Lets the held thread go on, and holds none from then on.
    void letGo()
    {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
    }
    // Waits until the thread let go comes to one of `steps`.
    bool waitUntilLetGoReaches(std::initializer_list<ReadStep> steps)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLimit, [&] {
            return std::any_of(stepsAfterLetGo_.begin(), stepsAfterLetGo_.end(), [&](ReadStep reached) {
                return std::find(steps.begin(), steps.end(), reached) != steps.end();
            });
        });
    }

private:
    static constexpr auto kLimit = std::chrono::seconds(10);
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    ReadStep holdAt_ = ReadStep::TakeHandle;
    std::thread::id held_;
    bool letGo_ = false;
    std::vector<ReadStep> stepsAfterLetGo_;
};

class KyCtrlHarness {
public:
    testsupport::TempDataFolder folder;
    testsupport::SimulatedDriver driver;
    testsupport::SimulatedHidBus bus;
    std::shared_ptr<RecordingDevice> virtualDevice = std::make_shared<RecordingDevice>();
    std::shared_ptr<RecordingDevice> keyboard = std::make_shared<RecordingDevice>();
    std::unique_ptr<testsupport::SimulatedHidController> hid;
    RecordingTyping typing;
    ReadStepGate readGate;
    std::unique_ptr<CKyCtrl> ctrl;

    KyCtrlHarness()
    {
        previousSink_ = platform::setDebugSink([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        });
        using platform::HidCollectionInfo;
        const HidCollectionInfo out{"/dev/hidraw-virtual", platform::kVirtualHidVendorId,
                                    platform::kVirtualHidProductId, platform::kVirtualHidUsagePage,
                                    platform::kVirtualHidOutputUsage, 65, "virtual"};
        HidCollectionInfo in = out;
        in.usage = platform::kVirtualHidInputUsage;
        bus.attach(out, virtualDevice);
        bus.attach(in);
        bus.attach({"/dev/hidraw-keyboard", 0x0483, 0x5B12, 0xFF60, 0x61, 65, "keyboard"}, keyboard);
        hid = bus.makeController();
    }

    ~KyCtrlHarness()
    {
        readGate.letGo(); // a test that failed early may leave a read thread held
        ctrl.reset();
        platform::setDebugSink(previousSink_);
    }

    // The controller; `adjust` may replace parts of the system before it is made.
    CKyCtrl& make(const std::function<void(KyCtrlSystem&)>& adjust = {})
    {
        KyCtrlSystem system{driver, *hid, typing};
        system.postToConfigurator = [this](uint32_t message, uint64_t wParam) {
            std::lock_guard lock(mutex_);
            posts_.push_back({message, wParam, currentProfileIdInSettings()});
        };
        system.pause = [this](std::chrono::milliseconds duration) { onPause(duration); };
        system.readStep = [this](ReadStep step) { readGate.at(step); };
        system.reportSent = [this](const ActionReport& report) {
            std::lock_guard lock(mutex_);
            sent_.push_back(describeAction(report));
        };
        system.now = [this] {
            std::lock_guard lock(mutex_);
            return fakeNow_;
        };
        system.waitUntil = [this](std::initializer_list<platform::WaitableEvent*> events,
                                  std::chrono::steady_clock::time_point deadline) {
            return fakeWaitUntil(events, deadline);
        };
        if (adjust)
            adjust(system);
        ctrl = std::make_unique<CKyCtrl>(std::move(system));
        return *ctrl;
    }

    std::string path(const std::string& name) const { return folder.path() + name; }

    void writeFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(path(name), std::ios::binary) << content;
    }

    // A profile whose first mode has `keymaps`; returns its path.
    std::u16string writeProfile(const std::string& name, const std::string& id, Json keymaps,
                                Json lights = Json::object()) const
    {
        Json mode = {{"keymaps", std::move(keymaps)}, {"macros", Json::array()}};
        Json profile = {{"activeMode", 0}, {"modes", Json::array({mode, Json::object()})}, {"id", id},
                        {"name", name}};
        for (auto& [key, value] : lights.items())
            profile[key] = value;
        writeFile(name, profile.dump(4));
        return wide(path(name));
    }

    void writeMacros(Json macros) const
    {
        writeFile("Macros.ma", Json{{"fullPath", ""}, {"macroList", std::move(macros)}}.dump(4));
    }

    // Starts remapping with the profile at `profile`; every read of both threads is then pending.
    // Without a profile, the loaded one is kept.
    void startWith(std::optional<std::u16string> profile = std::nullopt)
    {
        ASSERT_EQ(ctrl->StartMon(profile ? std::optional<std::u16string_view>(*profile) : std::nullopt), 1);
        ASSERT_TRUE(driver.waitForPendingReads(2));
    }

    // The driver reports these keys down (by hidcode), and both reads are pending again afterwards,
    // so every action of the event has run.
    void keysDown(const std::vector<uint8_t>& hidcodes)
    {
        std::vector<platform::KeymapEntry> keys;
        for (uint8_t hidcode : hidcodes)
            keys.push_back(testsupport::SimulatedDriver::reportedKey(hidcode));
        driver.setKeysDown(keys);
        ASSERT_TRUE(driver.waitForPendingReads(2));
    }

    // The first `count` reports the virtual device received, in words.
    std::vector<std::string> reports(size_t count) const
    {
        EXPECT_TRUE(virtualDevice->waitForWrites(count));
        std::vector<std::string> words;
        for (const auto& write : virtualDevice->writes())
            words.push_back(describeReport(write));
        return words;
    }

    // Every report sent to the virtual device so far, in words; queued, not yet written perhaps.
    std::vector<std::string> sent() const
    {
        std::lock_guard lock(mutex_);
        return sent_;
    }

    std::vector<std::string> log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    bool logged(const std::string& line) const
    {
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    void clearLog()
    {
        std::lock_guard lock(mutex_);
        log_.clear();
    }

    struct Post {
        uint32_t message;
        uint64_t wParam;
        std::string settingsProfileId; // [Tavrond] currentProfileId when the post was made
    };
    std::vector<Post> posts() const
    {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::vector<std::chrono::milliseconds> pauses() const
    {
        std::lock_guard lock(mutex_);
        return pauses_;
    }
    // The lengths of the playback's waits (from the playback clock's now to the wait's deadline), in
    // order.
    std::vector<std::chrono::microseconds> waits() const
    {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    // The deadlines of the playback's waits, as times since the playback clock's start.
    std::vector<std::chrono::microseconds> deadlines() const
    {
        std::lock_guard lock(mutex_);
        return deadlines_;
    }
    // Called when a pause or a playback wait of that length begins, on the thread that waits.
    std::function<void(std::chrono::milliseconds)> whenPausing;
    std::function<void(std::chrono::microseconds)> whenWaiting;
    // How late the playback clock wakes from its n-th wait (counted from 0); on time when empty.
    std::function<std::chrono::microseconds(size_t wake)> lateness;

private:
    // The playback clock is fake: a wait that no event ends moves the clock on to its deadline at once
    // (plus the wake's lateness), so playback never sleeps for real; a wait longer than kLongWait
    // lasts until an event ends it, like a wait that nobody sits out in a test.
    static constexpr auto kLongWait = std::chrono::seconds(10);
    static constexpr auto kClockStart = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);

    size_t fakeWaitUntil(std::initializer_list<platform::WaitableEvent*> events,
                         std::chrono::steady_clock::time_point deadline)
    {
        std::chrono::microseconds length{};
        {
            std::lock_guard lock(mutex_);
            length = std::chrono::duration_cast<std::chrono::microseconds>(deadline - fakeNow_);
            waits_.push_back(length);
            deadlines_.push_back(std::chrono::duration_cast<std::chrono::microseconds>(deadline - kClockStart));
        }
        if (whenWaiting)
            whenWaiting(length);
        if (length > kLongWait)
            return platform::waitForAny(events);
        const size_t signalled = platform::waitForAny(events, std::chrono::milliseconds(0));
        if (signalled != platform::kWaitTimedOut)
            return signalled;
        std::lock_guard lock(mutex_);
        fakeNow_ = std::max(fakeNow_, deadline) + (lateness ? lateness(wakes_) : std::chrono::microseconds(0));
        ++wakes_;
        return platform::kWaitTimedOut;
    }

    void onPause(std::chrono::milliseconds duration)
    {
        if (whenPausing)
            whenPausing(duration);
        std::lock_guard lock(mutex_);
        pauses_.push_back(duration);
    }

    std::string currentProfileIdInSettings() const
    {
        std::ifstream in(path("tavron_user.ini"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("currentProfileId=", 0) == 0)
                return line.substr(17);
        }
        return {};
    }

    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    std::vector<Post> posts_;
    std::vector<std::chrono::milliseconds> pauses_;
    std::vector<std::string> sent_;
    std::vector<std::chrono::microseconds> waits_;
    std::vector<std::chrono::microseconds> deadlines_;
    std::chrono::steady_clock::time_point fakeNow_ = kClockStart;
    size_t wakes_ = 0;
    platform::DebugSink previousSink_;
};

} // namespace kymontest
