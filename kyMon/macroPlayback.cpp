// The macro-playback thread of the key-map controller: plays the current macro once, a number of
// times, or without end until it is stopped, each step after a 1 ms wait on the stop.
//
// The waits keep time on the monotonic clock: each step is due on the plan of the run, the sum of the
// step waits and delays before it counted from the start, not from the moment the thread woke, so the
// wake-up delays of the system do not add up over a macro. When the playback has fallen a little
// behind (the machine was busy), the steps after it catch up on that plan, delays shrinking as
// needed, but no report goes sooner than one step wait after the report before it. A step that comes
// more than kMostCatchUp late moves the plan on, so that it stands only that far behind: a long stall
// is not made up by the steps after it, and each later delay loses at most kMostCatchUp.

#include "CKyCtrl.h"

#include "threadTuning.h"

#include <algorithm>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

enum MacroItemType : int32_t { kKeyStep = 0, kMouseButtonStep = 1, kDelayStep = 2, kMouseReportStep = 3 };

constexpr auto kStepWait = 1ms;
// The most lateness that the steps after a late one make up; the plan is moved on past the rest.
constexpr auto kMostCatchUp = 10ms;
constexpr int32_t kLongestDelayMs = 600000;
// The end of each wait is watched in a spin this long, so the system's wake-up delay does not make a
// step late; the timer slack lets the sleep before it end on time too.
constexpr auto kDeadlineSpin = 200us;
constexpr auto kTimerSlack = 1us;
// How long StopMon waits for a run to queue its releases; the playback answers a stop at once.
constexpr auto kRunEndPatience = 1s;

// Passes that a run of this way plays; none for the ways without end.
std::optional<uint32_t> passLimit(int32_t way, int32_t times)
{
    if (way == kPlayOnce)
        return 1;
    if (way == kPlayTimes)
        return static_cast<uint32_t>(times); // -1 plays until stopped
    return std::nullopt;
}

// A delay step's wait: capped at ten minutes; a negative delay counts as none. None for other steps.
std::chrono::milliseconds delayOf(const MacroItem& item)
{
    if (item.itemType != kDelayStep)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::clamp(item.delayms, 0, kLongestDelayMs));
}

// The due times of one run's steps.
class StepPacer {
public:
    explicit StepPacer(Clock::time_point start) : planned_(start), lastReport_(start) {}

    struct StepTimes {
        Clock::time_point waitEnd; // the end of the step wait before the step
        Clock::time_point due;     // the end of a delay step's delay; else the same as waitEnd
    };

    // The times of the next step, on the plan. A step that is overdue goes at once, but one that
    // queues a report never sooner than one step wait after the last report.
    StepTimes next(const MacroItem& item)
    {
        const Clock::duration delay = delayOf(item);
        planned_ += kStepWait + delay;
        if (item.itemType == kDelayStep)
            return {planned_ - delay, planned_};
        const Clock::time_point due = std::max(planned_, lastReport_ + kStepWait);
        return {due, due};
    }

    // The step went at `at`, with a report when `reported`. A plan more than kMostCatchUp behind it
    // is moved on to kMostCatchUp behind it.
    void went(Clock::time_point at, bool reported)
    {
        planned_ = std::max(planned_, at - kMostCatchUp);
        if (reported)
            lastReport_ = at;
    }

private:
    Clock::time_point planned_;
    Clock::time_point lastReport_;
};

} // namespace

size_t waitForStepDeadline(std::initializer_list<platform::WaitableEvent*> events, Clock::time_point deadline)
{
    const Clock::time_point wakeUp = deadline - kDeadlineSpin;
    if (Clock::now() < wakeUp) {
        const size_t signalled = platform::waitForAnyUntil(events, wakeUp);
        if (signalled != platform::kWaitTimedOut)
            return signalled;
    }
    for (;;) {
        // A point already passed only looks at the events.
        const size_t signalled = platform::waitForAnyUntil(events, Clock::time_point::min());
        if (signalled != platform::kWaitTimedOut || Clock::now() >= deadline)
            return signalled;
    }
}

void CKyCtrl::macroPlaybackThread()
{
    platform::nameThread("kymon-macro");
    platform::raiseThreadPriority();
    platform::setThreadTimerSlack(kTimerSlack);
    while (const auto run = waitForMacroRun()) {
        const bool goOn = playMacroRun(*run);
        endMacroRun();
        if (!goOn)
            return;
    }
}

std::optional<CKyCtrl::MacroRun> CKyCtrl::waitForMacroRun()
{
    for (;;) {
        if (platform::waitForAny({&evQuit, &evMacroStart}) == 0)
            return std::nullopt;
        std::lock_guard lock(macroStateLock);
        if (!evMacroStart.isSet())
            continue; // withdrawn by a stop before we got here
        evMacroStart.reset();
        evMacroStop.reset();
        ++macroRunsStarted;
        return MacroRun{currentMacro.value_or(MacroRecord{}), currentWay, currentTimes};
    }
}

void CKyCtrl::endMacroRun()
{
    {
        std::lock_guard lock(macroStateLock);
        ++macroRunsEnded;
    }
    macroRunEnded.notify_all();
}

void CKyCtrl::stopMacroRun()
{
    std::unique_lock lock(macroStateLock);
    requestMacroStopLocked();
    const uint64_t started = macroRunsStarted;
    macroRunEnded.wait_for(lock, kRunEndPatience, [&] { return macroRunsEnded >= started; });
}

CKyCtrl::RunSignal CKyCtrl::waitForStop(Clock::time_point deadline)
{
    switch (system_.waitUntil({&evQuit, &evMacroStop}, deadline)) {
    case 0:
        return RunSignal::Quit;
    case 1:
        return RunSignal::Stop;
    default:
        return RunSignal::Go;
    }
}

bool CKyCtrl::playMacroRun(const MacroRun& run)
{
    const std::optional<uint32_t> limit = passLimit(run.way, run.times);
    if (run.macro.items.empty()) {
        // Passes without steps would never wait: a run with an end is over at once, one without an
        // end waits for its stop.
        if (limit)
            return true;
        return platform::waitForAny({&evQuit, &evMacroStop}) != 0;
    }
    StepPacer pacer(system_.now());
    uint32_t passes = 0;
    int32_t keyBalance = 0;
    bool mouseHeld = false;
    RunSignal signal = RunSignal::Go;
    while (signal == RunSignal::Go) {
        if (limit && ++passes > *limit)
            break;
        for (const MacroItem& item : run.macro.items) {
            // The 1 ms wait before each step, then a delay step's own wait.
            const StepPacer::StepTimes times = pacer.next(item);
            signal = waitForStop(times.waitEnd);
            if (signal == RunSignal::Go && item.itemType == kDelayStep)
                signal = waitForStop(times.due);
            if (signal != RunSignal::Go)
                break;
            const Clock::time_point at = system_.now();
            pacer.went(at, playStep(item, keyBalance, mouseHeld));
        }
    }
    if (signal == RunSignal::Quit)
        return false;
    if (keyBalance != 0)
        hidOutput->send(ActionReport::keyboard(0, ReportKeys{}));
    if (mouseHeld)
        hidOutput->send(ActionReport::mouse(0, 0, 0, 0));
    return true;
}

bool CKyCtrl::playStep(const MacroItem& item, int32_t& keyBalance, bool& mouseHeld)
{
    switch (item.itemType) {
    case kKeyStep:
        if (item.keyState == 1) {
            hidOutput->send(ActionReport::keyboard(0, ReportKeys{static_cast<uint8_t>(item.code)}));
            ++keyBalance;
        } else {
            hidOutput->send(ActionReport::keyboard(0, ReportKeys{}));
            --keyBalance;
        }
        break;
    case kMouseButtonStep:
        if (item.mouseButton == kMouseWheelUp || item.mouseButton == kMouseWheelDown) {
            hidOutput->send(ActionReport::mouse(0, 0, 0, item.mouseButton == kMouseWheelUp ? 1 : -1));
        } else {
            mouseHeld = item.keyState == 1;
            hidOutput->send(ActionReport::mouse(mouseHeld ? static_cast<uint8_t>(item.mouseButton) : 0, 0, 0, 0));
        }
        break;
    case kMouseReportStep:
        hidOutput->send(ActionReport::mouse(static_cast<uint8_t>(item.mouseButton), static_cast<int8_t>(item.mouseX),
                                            static_cast<int8_t>(item.mouseY), static_cast<int8_t>(item.mouseWheel)));
        break;
    default: // delays are waited for before the step; unknown steps are skipped
        return false;
    }
    return true;
}
