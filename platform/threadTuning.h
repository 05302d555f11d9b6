#pragma once
// Scheduling wishes of the calling thread: the background program's read threads, output worker and
// macro playback ask to run ahead of ordinary threads and to have their timed waits end on time.
// Every wish is only a request; where the system refuses it the thread carries on as it was.

#include <chrono>

namespace platform {

// Asks for a lower nice value than ordinary threads have. True when it was granted.
bool raiseThreadPriority();

// How late the system may end the calling thread's timed waits in order to batch wake-ups.
void setThreadTimerSlack(std::chrono::nanoseconds slack);

// Names the calling thread for the system's tools (cut to 15 characters).
void nameThread(const char* name);

} // namespace platform
