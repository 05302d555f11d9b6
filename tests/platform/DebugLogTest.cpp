/*
 * Checks the replaceable debug sink. setDebugSink returns the sink it replaces so a test can put
 * it back. Formatted lines reach the sink without their trailing newline, and the discard sink
 * turns logging off.
 */
#include "debugLog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DebugLog, SinkReceivesFormattedLinesWithoutNewline)
{
    std::vector<std::string> lines;
    auto previous = platform::setDebugSink([&](const std::string& line) { lines.push_back(line); });
    platform::debugLog("value %d of %s\n", 7, "x");
    // A format that yields nothing is still delivered, as an empty line.
    platform::debugLog("%s", "");
    platform::setDebugSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"value 7 of x", ""}));
}

TEST(DebugLog, DiscardedOutputIsNotFormattedAndARestoredSinkGetsLinesAgain)
{
    std::vector<std::string> lines;
    auto previous = platform::setDebugSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(platform::debugLogEnabled());
    // The capturing sink returned here is put back below, and that must turn logging on again.
    auto capturing = platform::setDebugSink(platform::discardDebugLine);
    EXPECT_FALSE(platform::debugLogEnabled());
    platform::debugLog("dropped %d", 1);
    platform::setDebugSink(capturing);
    EXPECT_TRUE(platform::debugLogEnabled());
    platform::debugLog("kept %d", 2);
    platform::setDebugSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"kept 2"});
}
