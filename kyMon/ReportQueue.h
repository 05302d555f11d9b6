#pragma once
// The queue of reports waiting for the virtual HID device, with a bound: a device whose writes stall
// must not make it grow without end. Once it is full,
// - a keyboard report that follows a queued keyboard report takes its place: each keyboard report is
//   a whole snapshot of the keys down, so the latest one stands for both and nothing sticks;
// - a report that lets go of a key, modifier or mouse button held by the reports queued before it is
//   queued all the same, so no release is ever lost;
// - any other report is dropped.
// Only presses are dropped, and a release whose press was dropped releases nothing, so the releases
// beyond the bound stay few. Takes no lock: its owner guards it.

#include "ActionReport.h"

#include <cstddef>
#include <deque>

class ReportQueue {
public:
    static constexpr size_t kDefaultBound = 64;

    explicit ReportQueue(size_t bound = kDefaultBound) : bound_(bound) {}

    // Queues a copy of `report`, or merges it into the last one; false when it was dropped.
    bool push(const ActionReport& report);
    // Takes the oldest report; false when there is none.
    bool pop(ActionReport& report);

    bool empty() const { return reports_.empty(); }
    size_t size() const { return reports_.size(); }
    void clear() { reports_.clear(); }

private:
    // What the reports accepted so far hold down on the device.
    struct HeldInput {
        uint8_t modifiers = 0;
        ReportKeys keys{};
        uint8_t mouseButtons = 0;
    };

    bool releasesHeldInput(const ActionReport& report) const;
    void remember(const ActionReport& report);

    const size_t bound_;
    std::deque<ActionReport> reports_;
    HeldInput held_;
};
