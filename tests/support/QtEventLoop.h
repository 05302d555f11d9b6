#pragma once
// The Qt event loop for tests of main-thread components that use timers and queued calls: a
// QCoreApplication made on first use, and a wait that processes events until a condition holds.

#include <QCoreApplication>

#include <chrono>
#include <functional>

namespace testsupport {

inline QCoreApplication& coreApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "ky-tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    return *QCoreApplication::instance();
}

// Processes events until `done` holds; false when it still does not after `limit`, a bound that only
// a fault reaches.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    coreApplication();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Processes events for a short while, to show that something does not happen.
inline void processEventsFor(std::chrono::milliseconds duration)
{
    coreApplication();
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace testsupport
