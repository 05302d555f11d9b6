#pragma once
// The requests to end a program that a Linux session sends (SIGTERM at logout or from the service
// manager, SIGINT, SIGHUP), turned into a call on a thread of our own, so the program can end in its
// usual order instead of dying where it stands.

#include <functional>

namespace platform {

// Blocks the three signals in the calling thread and in every thread it creates afterwards, and starts
// a thread that calls `onSignal` each time one arrives. Call it first in main(), before other threads
// exist. False when the thread cannot be started (the signals then keep their default action).
bool forwardTerminationSignals(std::function<void()> onSignal);

// The same, for a program with an event loop that watches descriptors: each signal writes one byte
// into a pipe whose reading end (non-blocking, close-on-exec) is returned; -1 when forwarding could
// not start. Read the bytes away when it turns readable. The pipe lives as long as the process.
int forwardTerminationSignalsToDescriptor();

} // namespace platform
