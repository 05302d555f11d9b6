#pragma once
// The lock lights of the seat's keyboards (Num Lock, Caps Lock, Scroll Lock, ...). The desktop sets them
// on every keyboard of the seat when its lock state changes, on a virtual keyboard made through uinput
// too when that declares them: read there, they tell the program the desktop's lock state, and passed
// on to a grabbed keyboard they keep its lights in step, which the desktop no longer does by itself.

#include "inputDevices.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Taken in on one thread, read on any.
class LockLights {
public:
    // The lights a virtual keyboard declares, so that the desktop sets them on it.
    static std::span<const std::uint16_t> declared();

    // Takes in EV_LED events of the declared lights; other events are ignored. True when a light changed.
    bool takeIn(std::span<const input_event> events);

    // Whether the desktop has set a light yet; before that the lights tell nothing.
    bool known() const { return known_.load(); }
    bool isOn(std::uint16_t led) const;

    // The events that set a keyboard's declared lights to these, with their SYN_REPORT.
    std::vector<input_event> events() const;

private:
    std::atomic<std::uint32_t> on_{0}; // bit n: light n
    std::atomic<bool> known_{false};
};

// Reads what the desktop has set on the virtual keyboard `sink` into `lights`; true when a light
// changed. A failed read is logged.
bool takeInLockLights(LockLights& lights, EventSink& sink);

// Sets the lights of the keyboard `device` (its node names it in the log) to `lights`; nothing while
// they are not known. A refused write is logged.
void passLockLights(const LockLights& lights, EventDevice& device, const std::string& node);

} // namespace platform
