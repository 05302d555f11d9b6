/*
 * Installs a debugLog sink that appends each line under a mutex, so lines from any thread are
 * kept. The sink it replaced is put back when the capture leaves scope. Tests read a copy of the
 * lines or count exact matches.
 */
#pragma once
// Collects the lines of debugLog while in scope (from any thread), to check what a component logged.

#include "debugLog.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture()
    {
        // setDebugSink returns the sink it replaced; the destructor restores it from previous_.
        previous_ = platform::setDebugSink([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { platform::setDebugSink(previous_); }
    // The sink's lambda captures this, so a copy would record into, and restore from, the wrong
    // object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy is returned so the caller reads it without holding the lock while logging goes on.
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    size_t count(const std::string& line) const
    {
        std::lock_guard lock(mutex_);
        // Lines match only in full; a fragment of a line counts as zero.
        return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
    }
    bool contains(const std::string& line) const { return count(line) > 0; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    platform::DebugSink previous_;
};

} // namespace testsupport
