#pragma once
// Debugger output: one line per call, to standard error unless a sink is installed.

#include <functional>
#include <string>

namespace platform {

using DebugSink = std::function<void(const std::string& line)>;

// Formats like printf and hands the line (without a trailing newline) to the sink.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
DebugSink setDebugSink(DebugSink sink);

} // namespace platform
