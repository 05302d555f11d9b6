#include "debugLog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DebugLog, SinkReceivesFormattedLinesWithoutNewline)
{
    std::vector<std::string> lines;
    auto previous = platform::setDebugSink([&](const std::string& line) { lines.push_back(line); });
    platform::debugLog("value %d of %s\n", 7, "x");
    platform::debugLog("%s", "");
    platform::setDebugSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"value 7 of x", ""}));
}
