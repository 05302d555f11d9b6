#include "KyCtrlHarness.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <future>

using namespace kymontest;

namespace {

constexpr uint8_t kMacroKey = 0x50;
constexpr uint8_t kOtherMacroKey = 0x51;

Json macroKey(uint8_t hidcode, const std::string& macroId, int way, int times = 0)
{
    return keymapJson(5, hidcode, {{"macroId", macroId}, {"macroExcutionWay", way}, {"macroExcutionTimes", times}});
}

class PlaybackHarness : public KyCtrlHarness {
public:
    // The playback thread stamps its reports into the members below: it ends before they go.
    ~PlaybackHarness() { ctrl.reset(); }

    void startWithMacros(Json macros, Json keymaps)
    {
        writeMacros(std::move(macros));
        make([this](KyCtrlSystem& system) { stampReportsOnThePlaybackClock(system); });
        startWith(writeProfile("macros.ky", "{MACROS}", std::move(keymaps)));
    }
    void press(uint8_t hidcode)
    {
        keysDown({hidcode});
        keysDown({});
    }
    // Waits until the playback sits in a wait of `timeout`; the limit only keeps a broken build from
    // hanging the test.
    void waitUntilWaiting(std::chrono::milliseconds timeout, size_t times = 1)
    {
        for (int i = 0; i < 10000 && waitsOf(timeout) < times; ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_GE(waitsOf(timeout), times);
    }
    // The due times of the playback's waits, from the start of the run (1 ms before the first one).
    std::vector<std::chrono::microseconds> dueFromStart() const
    {
        std::vector<std::chrono::microseconds> due = deadlines();
        const auto start = due.empty() ? 0us : due.front() - 1ms;
        for (auto& d : due)
            d -= start;
        return due;
    }
    // The times on the playback clock at which the reports were queued, from the start of the run.
    std::vector<std::chrono::microseconds> reportsFromStart() const
    {
        std::vector<std::chrono::microseconds> times;
        {
            std::lock_guard lock(stampsMutex_);
            times = reportStamps_;
        }
        const std::vector<std::chrono::microseconds> due = deadlines();
        const auto start = due.empty() ? 0us : due.front() - 1ms;
        for (auto& t : times)
            t -= start;
        return times;
    }
    // Waits until the playback has queued `count` reports; the limit only keeps a broken build from
    // hanging the test.
    void waitUntilQueued(size_t count) const
    {
        std::unique_lock lock(stampsMutex_);
        ASSERT_TRUE(stamped_.wait_for(lock, 10s, [&] { return reportStamps_.size() >= count; }));
    }
    size_t waitsOf(std::chrono::milliseconds timeout) const
    {
        const auto all = waits();
        return static_cast<size_t>(std::count(all.begin(), all.end(), timeout));
    }

private:
    void stampReportsOnThePlaybackClock(KyCtrlSystem& system)
    {
        // Nothing has waited yet, so the clock stands where the deadlines are counted from.
        const auto clockStart = system.now();
        system.reportSent = [this, clockStart, recordReport = system.reportSent, now = system.now](const ActionReport& report) {
            recordReport(report);
            {
                std::lock_guard lock(stampsMutex_);
                reportStamps_.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now() - clockStart));
            }
            stamped_.notify_all();
        };
    }

    mutable std::mutex stampsMutex_;
    mutable std::condition_variable stamped_;
    std::vector<std::chrono::microseconds> reportStamps_;
};

class MacroPlayback : public ::testing::Test, public PlaybackHarness {};

const Json kTapA = Json::array({keyStep(0x04, 1), keyStep(0x04, 0)});

} // namespace

TEST_F(MacroPlayback, PlaysTheGivenNumberOfPasses)
{
    startWithMacros(Json::array({macroJson("{A}", kTapA)}),
                    Json::array({macroKey(kMacroKey, "{a}", 1, 3), macroKey(kOtherMacroKey, "{A}", 1, 0)}));
    press(kOtherMacroKey); // no passes
    press(kMacroKey);
    EXPECT_EQ(reports(6), (std::vector<std::string>{"key m=00 04", "key m=00", "key m=00 04", "key m=00",
                                                    "key m=00 04", "key m=00"}));
    EXPECT_EQ(waitsOf(1ms), 6u) << "a 1 ms wait before each step";
}

TEST_F(MacroPlayback, ToggleMacroStartsOnOnePressAndStopsOnTheNext)
{
    const Json looping = Json::array({keyStep(0x04, 1), keyStep(0x04, 0), delayStep(100000)});
    startWithMacros(Json::array({macroJson("{T}", looping)}), Json::array({macroKey(kMacroKey, "{T}", 2)}));
    press(kMacroKey);
    waitUntilWaiting(100000ms);
    EXPECT_EQ(ctrl->toggleOnNow(), 1);
    press(kMacroKey);
    EXPECT_EQ(ctrl->toggleOnNow(), 0);
    press(kMacroKey); // starts again from the first step
    waitUntilWaiting(100000ms, 2);
    EXPECT_EQ(reports(4), (std::vector<std::string>{"key m=00 04", "key m=00", "key m=00 04", "key m=00"}));
}

TEST_F(MacroPlayback, OncePlayedMacroEndsARunningToggleMacro)
{
    startWithMacros(Json::array({macroJson("{T}", Json::array({keyStep(0x04, 1), delayStep(100000)})),
                                 macroJson("{O}", Json::array({keyStep(0x05, 1), keyStep(0x05, 0)}))}),
                    Json::array({macroKey(kMacroKey, "{T}", 2), macroKey(kOtherMacroKey, "{O}", 0)}));
    press(kMacroKey);
    waitUntilWaiting(100000ms);
    press(kOtherMacroKey);
    // The toggle run ends with the release of its held key, then the other macro plays.
    EXPECT_EQ(reports(4), (std::vector<std::string>{"key m=00 04", "key m=00", "key m=00 05", "key m=00"}));
    EXPECT_EQ(ctrl->toggleOnNow(), 1);
}

TEST_F(MacroPlayback, WhileHeldMacroStopsOnKeyUpWithItsReleases)
{
    const Json held = Json::array({keyStep(0x06, 1), {{"itemType", 1}, {"mouseButton", 4}, {"keyState", 1}},
                                   delayStep(100000)});
    startWithMacros(Json::array({macroJson("{H}", held)}), Json::array({macroKey(kMacroKey, "{H}", 3)}));
    keysDown({kMacroKey});
    waitUntilWaiting(100000ms);
    keysDown({});
    EXPECT_EQ(reports(4), (std::vector<std::string>{"key m=00 06", "mouse b=4 x=0 y=0 w=0", "key m=00",
                                                    "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(MacroPlayback, WhileHeldReleaseBeforeThePlaybackTookTheStartIsNotLost)
{
    startWithMacros(Json::array({macroJson("{BUSY}", Json::array({delayStep(100000)})),
                                 macroJson("{H}", Json::array({keyStep(0x07, 1), delayStep(100000)})),
                                 macroJson("{O}", Json::array({keyStep(0x08, 1), keyStep(0x08, 0)}))}),
                    Json::array({macroKey(0x52, "{BUSY}", 0), macroKey(kMacroKey, "{H}", 3),
                                 macroKey(kOtherMacroKey, "{O}", 0)}));
    // Keep the playback thread busy in a step of another macro while the held key goes down and up.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    whenWaiting = [opened](std::chrono::microseconds timeout) {
        if (timeout == 1ms)
            opened.wait();
    };
    keysDown({0x52});
    keysDown({});
    waitUntilWaiting(1ms);
    keysDown({kMacroKey});
    keysDown({});
    gate.set_value();

    press(kOtherMacroKey);
    EXPECT_EQ(reports(2), (std::vector<std::string>{"key m=00 08", "key m=00"}))
        << "the while-held macro never played";
}

TEST_F(MacroPlayback, DelaysAreCappedAndAStopEndsThemAtOnce)
{
    const Json steps = Json::array({keyStep(0x09, 1), delayStep(900000), keyStep(0x0A, 1)});
    startWithMacros(Json::array({macroJson("{D}", steps)}), Json::array({macroKey(kMacroKey, "{D}", 0)}));
    press(kMacroKey);
    waitUntilWaiting(600000ms);
    ctrl->StopMon();
    EXPECT_EQ(reports(2), (std::vector<std::string>{"key m=00 09", "key m=00"}));
}

TEST_F(MacroPlayback, MouseStepsAndUnbalancedKeys)
{
    const Json steps = Json::array({{{"itemType", 1}, {"mouseButton", 64}}, {{"itemType", 1}, {"mouseButton", 128}},
                                    {{"itemType", 3}, {"mouseButton", 1}, {"mouseX", -5}, {"mouseY", 7}, {"mouseWheel", -1}},
                                    {{"itemType", 9}}, keyStep(0x04, 0)});
    startWithMacros(Json::array({macroJson("{M}", steps)}), Json::array({macroKey(kMacroKey, "{M}", 0)}));
    press(kMacroKey);
    EXPECT_EQ(reports(5), (std::vector<std::string>{"mouse b=0 x=0 y=0 w=1", "mouse b=0 x=0 y=0 w=-1",
                                                    "mouse b=1 x=-5 y=7 w=-1", "key m=00",
                                                    "key m=00"})); // balance -1: a trailing release
}

TEST_F(MacroPlayback, EmptyMacroEndsAtOnceOrWaitsForItsStopButNeverSpins)
{
    const struct {
        int way;
        int times;
        const char* what;
    } cases[] = {
        {kToggle, 0, "without end: waits for its stop"},
        {kWhileHeld, 0, "without end: waits for its stop"},
        {kPlayTimes, -1, "a count of 4294967295 empty passes: ends at once"},
        {kPlayOnce, 0, "one empty pass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KyCtrlHarness harness;
        harness.writeMacros(Json::array({macroJson("{E}", Json::array()), macroJson("{O}", kTapA)}));
        harness.make();
        harness.startWith(harness.writeProfile(
            "macros.ky", "{MACROS}", Json::array({macroKey(kMacroKey, "{E}", c.way, c.times), macroKey(kOtherMacroKey, "{O}", 0)})));
        harness.keysDown({kMacroKey});
        const std::clock_t before = std::clock();
        std::this_thread::sleep_for(100ms);
        const double cpuMs = 1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
        EXPECT_LT(cpuMs, 50.0);
        harness.keysDown({});
        harness.keysDown({kOtherMacroKey}); // the empty run is over or ends on the stop; the next plays
        EXPECT_EQ(harness.reports(2), (std::vector<std::string>{"key m=00 04", "key m=00"}));
    }
}

TEST_F(MacroPlayback, StopMonQueuesTheReleasesOfTheRunBeforeItReturns)
{
    const Json held = Json::array({keyStep(0x06, 1), {{"itemType", 1}, {"mouseButton", 4}, {"keyState", 1}},
                                   delayStep(100000)});
    startWithMacros(Json::array({macroJson("{H}", held)}), Json::array({macroKey(kMacroKey, "{H}", 2)}));
    press(kMacroKey);
    waitUntilWaiting(100000ms);
    ctrl->StopMon();
    EXPECT_EQ(sent(), (std::vector<std::string>{"key m=00 06", "mouse b=4 x=0 y=0 w=0", "key m=00",
                                               "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(MacroPlayback, StepsAreDueOnThePlanNotAfterLateWakeUps)
{
    // Every wake-up comes 0.3 ms late. The due times still follow the plan: 1 ms before each step,
    // and a delay step's time after that; a late wake-up shifts none of the later ones, but for a
    // report planned 1 ms after the one before it: that goes 1 ms after it went.
    lateness = [](size_t) { return std::chrono::microseconds(300); };
    const Json steps = Json::array({keyStep(0x04, 1), delayStep(10), keyStep(0x04, 0), delayStep(10),
                                    keyStep(0x05, 1), keyStep(0x05, 0)});
    startWithMacros(Json::array({macroJson("{P}", steps)}), Json::array({macroKey(kMacroKey, "{P}", 0)}));
    press(kMacroKey);
    reports(4);
    EXPECT_EQ(dueFromStart(), (std::vector<std::chrono::microseconds>{1ms, 2ms, 12ms, 13ms, 14ms, 24ms, 25ms, 26300us}));
}

TEST_F(MacroPlayback, ALatePlaybackCatchesUpOnItsPlanWithoutBurstingItsReports)
{
    // One wake-up comes late. The steps after it are overdue: they go at once, each report 1 ms after
    // the one before it, until they are back on the plan. Up to 10 ms are made up; a step later than
    // that moves the plan on to 10 ms behind it.
    const Json tapsAndDelays = Json::array({keyStep(0x04, 1), keyStep(0x04, 0), delayStep(10), keyStep(0x05, 1),
                                            delayStep(10), keyStep(0x05, 0)});
    const struct {
        const char* what;
        Json steps;
        size_t lateWake;
        std::chrono::microseconds late;
        std::vector<std::chrono::microseconds> reported; // planned: 1, 2, ... ms apart as recorded
    } cases[] = {
        {"key steps only: the plan has no time to give",
         Json::array({keyStep(0x04, 1), keyStep(0x04, 0), keyStep(0x05, 1), keyStep(0x05, 0), keyStep(0x06, 1),
                      keyStep(0x06, 0)}),
         2, 5ms, {1ms, 2ms, 8ms, 9ms, 10ms, 11ms}},
        {"the delays shrink until the plan is met again (planned: 1, 2, 14, 26 ms)",
         tapsAndDelays, 0, 10ms, {11ms, 12ms, 14ms, 26ms}},
        {"15 ms late: the plan moves on by 5 ms, and the first delay makes up the other 10",
         tapsAndDelays, 0, 15ms, {16ms, 17ms, 19ms, 31ms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaybackHarness run;
        run.lateness = [&](size_t wake) { return wake == c.lateWake ? c.late : 0us; };
        run.startWithMacros(Json::array({macroJson("{B}", c.steps)}), Json::array({macroKey(kMacroKey, "{B}", 0)}));
        run.press(kMacroKey);
        run.reports(c.reported.size());
        EXPECT_EQ(run.reportsFromStart(), c.reported);
    }
}

TEST_F(MacroPlayback, AStepThatIsLateGoesAtOnceAndThePlanHoldsWhileTheNextStepIsNotDueYet)
{
    // The end of the first delay comes 3 ms late: the key step after it is overdue, but the step after
    // that (a 10 ms delay) is not, so the key goes at once and the plan goes on unchanged.
    lateness = [](size_t wake) { return std::chrono::microseconds(wake == 1 ? 3000 : 0); };
    const Json steps = Json::array({delayStep(10), keyStep(0x04, 1), delayStep(10), keyStep(0x04, 0)});
    startWithMacros(Json::array({macroJson("{L}", steps)}), Json::array({macroKey(kMacroKey, "{L}", 0)}));
    press(kMacroKey);
    reports(2);
    EXPECT_EQ(dueFromStart(), (std::vector<std::chrono::microseconds>{1ms, 11ms, 12ms, 13ms, 23ms, 24ms}));
}

TEST_F(MacroPlayback, ALongStallIsNotMadeUpInABurst)
{
    // "A down, delay 50, A up, delay 50" for 40 passes (52 ms between reports on the plan), and the
    // playback thread stalls for 2 s in one of the six waits of the third pass. The stall is left
    // behind: every report goes out, and none sooner than 40 ms after the one before it.
    const Json tapA = Json::array({keyStep(0x04, 1), delayStep(50), keyStep(0x04, 0), delayStep(50)});
    for (size_t stalledWake = 12; stalledWake < 18; ++stalledWake) {
        SCOPED_TRACE("the stalled wake-up: " + std::to_string(stalledWake));
        PlaybackHarness run;
        run.lateness = [stalledWake](size_t wake) { return wake == stalledWake ? 2000ms : 0ms; };
        run.startWithMacros(Json::array({macroJson("{S}", tapA)}), Json::array({macroKey(kMacroKey, "{S}", 1, 40)}));
        run.press(kMacroKey);
        run.waitUntilQueued(80); // queued at once on the fake clock: more than the device's queue holds
        const std::vector<std::chrono::microseconds> reported = run.reportsFromStart();
        ASSERT_EQ(reported.size(), 80u);
        std::vector<size_t> tooSoon; // the reports less than 40 ms after the one before them
        for (size_t i = 1; i < reported.size(); ++i)
            if (reported[i] - reported[i - 1] < 40ms)
                tooSoon.push_back(i);
        EXPECT_EQ(tooSoon, std::vector<size_t>{});
        EXPECT_GE(reported.back(), 2000ms) << "the stall came before the last report";
    }
}
