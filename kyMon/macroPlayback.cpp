// The macro-playback thread of the key-map controller: plays the current macro once, a number of
// times, or without end until it is stopped, one step after a 1 ms wait on the stop.

#include "CKyCtrl.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

enum MacroItemType : int32_t { kKeyStep = 0, kMouseButtonStep = 1, kDelayStep = 2, kMouseReportStep = 3 };

constexpr auto kStepWait = 1ms;
constexpr int32_t kLongestDelayMs = 600000;

// Passes that a run of this way plays; none for the ways without end.
std::optional<uint32_t> passLimit(int32_t way, int32_t times)
{
    if (way == kPlayOnce)
        return 1;
    if (way == kPlayTimes)
        return static_cast<uint32_t>(times); // -1 plays until stopped
    return std::nullopt;
}

// A delay step's wait: capped at ten minutes; a negative delay counts as none.
std::chrono::milliseconds delayOf(const MacroItem& item)
{
    return std::chrono::milliseconds(std::clamp(item.delayms, 0, kLongestDelayMs));
}

} // namespace

void CKyCtrl::macroPlaybackThread()
{
    while (const auto run = waitForMacroRun()) {
        if (!playMacroRun(*run))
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
        return MacroRun{currentMacro.value_or(MacroRecord{}), currentWay, currentTimes};
    }
}

CKyCtrl::RunSignal CKyCtrl::waitForStop(std::chrono::milliseconds timeout)
{
    switch (system_.timedWait({&evQuit, &evMacroStop}, timeout)) {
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
    uint32_t passes = 0;
    int32_t keyBalance = 0;
    bool mouseHeld = false;
    RunSignal signal = RunSignal::Go;
    while (signal == RunSignal::Go) {
        if (limit && ++passes > *limit)
            break;
        // A pass without steps and without end would never wait: wait for the stop instead.
        if (!limit && run.macro.items.empty())
            signal = platform::waitForAny({&evQuit, &evMacroStop}) == 0 ? RunSignal::Quit : RunSignal::Stop;
        for (const MacroItem& item : run.macro.items) {
            signal = waitForStop(kStepWait);
            if (signal == RunSignal::Go && item.itemType == kDelayStep)
                signal = waitForStop(delayOf(item));
            if (signal != RunSignal::Go)
                break;
            playStep(item, keyBalance, mouseHeld);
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

void CKyCtrl::playStep(const MacroItem& item, int32_t& keyBalance, bool& mouseHeld)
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
        break;
    }
}
