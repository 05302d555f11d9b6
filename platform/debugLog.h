#pragma once
// Debugger output: one line per call, to standard error unless a sink is installed. A line is only
// formatted when it goes somewhere: not while the output is discarded, nor while standard error is
// closed or leads to /dev/null.

#include <functional>
#include <string>

namespace platform {

using DebugSink = std::function<void(const std::string& line)>;

// Formats like printf and hands the line (without a trailing newline) to the sink.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores standard error, `discardDebugLine` discards every
// line unformatted. Returns the previous sink.
DebugSink setDebugSink(DebugSink sink);

// The sink that discards the output: lines are then not even formatted.
void discardDebugLine(const std::string& line);

// Whether a line would go anywhere; callers that build a line in pieces ask first.
bool debugLogEnabled();

} // namespace platform
