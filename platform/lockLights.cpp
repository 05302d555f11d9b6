/*
 * Tracks the lock lights as a bit mask in two atomics. takeIn folds EV_LED events read from the
 * virtual keyboard into the mask and marks it known. events() turns the mask back into one event
 * per declared light plus a SYN_REPORT. The two free functions join this to a sink for reading and
 * to a grabbed device for writing.
 */
#include "lockLights.h"

#include "debugLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint16_t kDeclaredLights[] = {LED_NUML, LED_CAPSL, LED_SCROLLL, LED_COMPOSE, LED_KANA};

bool isDeclared(std::uint16_t led)
{
    return std::find(std::begin(kDeclaredLights), std::end(kDeclaredLights), led) != std::end(kDeclaredLights);
}

} // namespace

std::span<const std::uint16_t> LockLights::declared()
{
    return kDeclaredLights;
}

bool LockLights::takeIn(std::span<const input_event> events)
{
    bool changed = false;
    for (const input_event& event : events) {
        if (event.type != EV_LED || !isDeclared(event.code))
            continue;
        // isDeclared has already filtered the code; the declared LED codes are all below 32, so
        // the bit fits the mask.
        const std::uint32_t bit = 1u << event.code;
        const bool on = event.value != 0;
        // fetch_or and fetch_and return the old mask, so one atomic step sets the bit and reports
        // its previous state.
        const bool wasOn = ((on ? on_.fetch_or(bit) : on_.fetch_and(~bit)) & bit) != 0;
        const bool wasKnown = known_.exchange(true);
        // The first light ever taken in counts as a change even when it stays off, because before
        // it nothing was known.
        changed = changed || !wasKnown || wasOn != on;
    }
    return changed;
}

bool LockLights::isOn(std::uint16_t led) const
{
    return led < 32 && (on_.load() >> led & 1u) != 0;
}

std::vector<input_event> LockLights::events() const
{
    std::vector<input_event> out;
    for (std::uint16_t led : kDeclaredLights)
        out.push_back(inputEvent(EV_LED, led, isOn(led) ? 1 : 0));
    out.push_back(inputEvent(EV_SYN, SYN_REPORT, 0));
    return out;
}

bool takeInLockLights(LockLights& lights, EventSink& sink)
{
    std::vector<input_event> events;
    // A failed read is only logged; any events already appended are still taken in.
    if (!sink.readFeedback(events))
        debugLog("lock lights: cannot read what the desktop sets on the virtual keyboard: %s", std::strerror(errno));
    return lights.takeIn(events);
}

void passLockLights(const LockLights& lights, EventDevice& device, const std::string& node)
{
    if (!lights.known())
        return;
    if (!device.write(lights.events()))
        debugLog("lock lights: cannot set the lights of %s: %s", node.c_str(), std::strerror(errno));
}

} // namespace platform
