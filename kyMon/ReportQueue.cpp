/*
 * Tracks what the accepted reports hold down, so that once the queue is at its bound push can tell
 * a release from a press. held_ is updated by every accepted report, whether merged or appended,
 * and pop never changes it. It therefore reflects the latest accepted report of each kind, which
 * may still be waiting in the queue.
 */
#include "ReportQueue.h"

#include <algorithm>

namespace {

// Byte offsets as the report writers lay them out: the keyboard modifiers and the mouse buttons
// share byte 3, and the keys start at byte 5.
constexpr size_t kModifiersByte = 3;
constexpr size_t kFirstKeyByte = 5;
constexpr size_t kButtonsByte = 3;

bool isMouse(const ActionReport& report)
{
    return report.type() == kActionMouse || report.type() == kActionMouseType6;
}

ReportKeys keysOf(const ActionReport& report)
{
    ReportKeys keys{};
    std::copy_n(report.bytes.begin() + kFirstKeyByte, keys.size(), keys.begin());
    return keys;
}

} // namespace

bool ReportQueue::push(const ActionReport& report)
{
    if (reports_.size() >= bound_) {
        // Overwriting the tail keeps the size at the bound. With bound 64, a keyboard report
        // arriving after a queued keyboard report replaces it, and the size stays 64.
        if (report.type() == kActionKeyboard && reports_.back().type() == kActionKeyboard) {
            reports_.back() = report;
            remember(report);
            return true;
        }
        if (!releasesHeldInput(report))
            return false;
    }
    reports_.push_back(report);
    remember(report);
    return true;
}

bool ReportQueue::pop(ActionReport& report)
{
    if (reports_.empty())
        return false;
    report = reports_.front();
    reports_.pop_front();
    return true;
}

bool ReportQueue::releasesHeldInput(const ActionReport& report) const
{
    if (report.type() == kActionKeyboard) {
        // A bit that is held but clear in the new report is a release: held bits 0b011 and new
        // bits 0b001 leave 0b010, which is not zero.
        if ((held_.modifiers & ~report.bytes[kModifiersByte]) != 0)
            return true;
        const ReportKeys keys = keysOf(report);
        return std::any_of(held_.keys.begin(), held_.keys.end(), [&](uint8_t key) {
            // A key that is held and absent from the new snapshot counts as released; zero slots
            // are empty and ignored.
            return key != 0 && std::find(keys.begin(), keys.end(), key) == keys.end();
        });
    }
    if (isMouse(report))
        return (held_.mouseButtons & ~report.bytes[kButtonsByte]) != 0;
    return false; // a consumer report presses only
}

void ReportQueue::remember(const ActionReport& report)
{
    if (report.type() == kActionKeyboard) {
        held_.modifiers = report.bytes[kModifiersByte];
        held_.keys = keysOf(report);
    } else if (isMouse(report)) {
        held_.mouseButtons = report.bytes[kButtonsByte];
    }
}
