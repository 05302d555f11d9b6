/*
 * Tests ReportQueue, a bounded FIFO of action reports. push says whether it kept the report and
 * pop takes reports out in order. Below the bound, everything is kept. Once the bound is reached,
 * a keyboard report merges into the latest keyboard report, and a report that only presses is
 * dropped, but releases are still kept.
 */
#include "ReportQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ActionReport keys(uint8_t modifiers, ReportKeys pressed = {})
{
    return ActionReport::keyboard(modifiers, pressed);
}
ActionReport buttons(uint8_t mask)
{
    return ActionReport::mouse(mask, 0, 0, 0);
}

std::vector<ActionReport> drain(ReportQueue& queue)
{
    std::vector<ActionReport> taken;
    for (ActionReport report; queue.pop(report);)
        taken.push_back(report);
    return taken;
}

// Reports are compared by their raw bytes.
bool same(const std::vector<ActionReport>& a, const std::vector<ActionReport>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const auto& x, const auto& y) { return x.bytes == y.bytes; });
}

} // namespace

TEST(ReportQueue, BelowTheBoundEveryReportIsKeptInOrder)
{
    ReportQueue queue(4);
    const std::vector<ActionReport> sent = {keys(0, {4}), keys(0), keys(0, {5}), ActionReport::consumer(0xE9)};
    for (const auto& report : sent)
        EXPECT_TRUE(queue.push(report));
    EXPECT_TRUE(same(drain(queue), sent)) << "nothing merged while there is room";
}

TEST(ReportQueue, WhenFullKeyboardReportsCollapseIntoTheLatest)
{
    ReportQueue queue(2);
    queue.push(buttons(1));
    queue.push(keys(0, {4}));
    // With the queue full at 2, this keyboard report replaces the keys{4} report instead of
    // growing the queue, and the later one replaces it again. Only keys(2, {5}) is left behind
    // buttons(1).
    EXPECT_TRUE(queue.push(keys(0, {4, 5})));
    EXPECT_TRUE(queue.push(keys(2, {5})));
    EXPECT_EQ(queue.size(), 2u);
    EXPECT_TRUE(same(drain(queue), {buttons(1), keys(2, {5})}));
}

TEST(ReportQueue, WhenFullOnlyPressesAreDroppedAndEveryReleaseIsKept)
{
    ReportQueue queue(2);
    queue.push(keys(0x02, {4}));  // shift and A down
    queue.push(buttons(1));       // left button down: full from here on
    const struct {
        ActionReport report;
        bool kept;
        const char* what;
    } cases[] = {
        {ActionReport::consumer(0xE9), false, "a consumer report only presses"},
        {buttons(3), false, "right button pressed"},
        {keys(0x02, {4, 6}), false, "another key pressed after a mouse report"},
        {ActionReport::mouse(1, 5, 5, 1), false, "a move with the same buttons"},
        {buttons(0), true, "left button released"},
        {buttons(2), false, "right button released, whose press was dropped: it presses now"},
        {buttons(0), false, "nothing held any more"},
        {keys(0, {4}), true, "shift released"},
        {keys(0), true, "A released: collapses into the keyboard report before it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(queue.push(c.report), c.kept) << c.what;
    // Four reports come out of a queue bounded at 2. Kept releases go past the bound, and the
    // final keys(0) took the place of keys(0, {4}).
    EXPECT_TRUE(same(drain(queue), {keys(0x02, {4}), buttons(1), buttons(0), keys(0)}));
}
