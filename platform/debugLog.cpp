/*
 * Sends formatted debug lines either to standard error or to an installed sink, and keeps a cached
 * output mode so that debugLog can skip formatting. setDebugSink swaps the sink under a mutex and
 * works out the mode again. debugLog reads the mode without locking, formats the line, and then
 * takes the same mutex to call the sink or write to standard error. Whether standard error leads
 * anywhere is checked only once.
 */
#include "debugLog.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

DebugSink& currentSink()
{
    static DebugSink sink;
    return sink;
}

enum class Output { StandardError, Sink, Discarded };

std::atomic<Output>& currentOutput()
{
    static std::atomic<Output> output{Output::StandardError};
    return output;
}

// Standard error is open and does not lead to /dev/null; decided once.
bool standardErrorLeadsSomewhere()
{
    // Worked out on the first call only, so later changes to descriptor 2 go unseen. Standard
    // error counts as going somewhere when /dev/null itself cannot be stat'd.
    static const bool leads = [] {
        struct stat error {};
        struct stat null {};
        if (::fstat(2, &error) != 0)
            return false;
        return ::stat("/dev/null", &null) != 0 || error.st_dev != null.st_dev || error.st_ino != null.st_ino;
    }();
    return leads;
}

bool isDiscarding(const DebugSink& sink)
{
    // Only a sink that holds the plain function pointer discardDebugLine matches. A lambda that
    // wraps it does not, so lines are still formatted for it.
    const auto* target = sink.target<void (*)(const std::string&)>();
    return target && *target == &discardDebugLine;
}

std::string formatLine(const char* format, va_list args)
{
    va_list copy;
    // The first vsnprintf uses up its va_list, so a copy measures the length. For example, "%d\n"
    // with 42 gives a size of 3 and a buffer of 4, and the line "42\n" is trimmed to "42".
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    std::string line(buffer.data(), static_cast<size_t>(size));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

void discardDebugLine(const std::string&) {}

bool debugLogEnabled()
{
    switch (currentOutput().load(std::memory_order_relaxed)) {
    case Output::Sink:
        return true;
    case Output::Discarded:
        return false;
    default:
        return standardErrorLeadsSomewhere();
    }
}

void debugLog(const char* format, ...)
{
    if (!debugLogEnabled())
        return;
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);

    // The mutex is held while the sink runs, so a sink must not call debugLog or setDebugSink:
    // std::mutex does not allow the same thread to lock it twice.
    std::lock_guard lock(sinkMutex());
    if (currentSink())
        currentSink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

DebugSink setDebugSink(DebugSink sink)
{
    std::lock_guard lock(sinkMutex());
    DebugSink previous = std::exchange(currentSink(), std::move(sink));
    const DebugSink& now = currentSink();
    // An empty function gives StandardError, the discarding function pointer gives Discarded, and
    // anything else gives Sink.
    currentOutput() = !now ? Output::StandardError : isDiscarding(now) ? Output::Discarded : Output::Sink;
    return previous;
}

} // namespace platform
