#pragma once
// Hands the hook library's callbacks to the main thread. The library may call back on a thread of its
// own, while the input hook component acts on the events only on the main thread (its handlers touch
// the user interface). A callback on another thread puts its call into the pending list and waits;
// the component's one worker thread wakes on the data event and has the main thread's event loop run
// every pending call; then each waiting callback returns with the answer its call left.

#include "waitableEvent.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class THookHandOver {
public:
    // Made on the main thread, which then runs the calls.
    THookHandOver();
    // Closes, then ends the worker thread.
    ~THookHandOver();
    THookHandOver(const THookHandOver&) = delete;
    THookHandOver& operator=(const THookHandOver&) = delete;

    // Runs `call` on the main thread: at once when called there, else through the worker, returning
    // when it has run. False when it did not run because the hand-over is closed.
    bool Run(const std::function<void()>& call);

    // Main thread: refuses further calls, releases the callers still waiting (their calls do not
    // run) and returns once no caller is inside Run any more.
    void Close();

    // How many callers wait inside Run for the main thread.
    int CallersWaiting();

private:
    struct TPendingBlock {
        const std::function<void()>* call;
        bool done = false;
        bool ran = false;
    };

    void DataEventThreadProc();
    void ProcessDataEvent();

    std::unique_ptr<QObject> FMainThread; // receives the queued runs of ProcessDataEvent
    platform::WaitableEvent FGlobalEvent{platform::WaitableEvent::Reset::Manual};     // quit
    platform::WaitableEvent FGlobalDataEvent{platform::WaitableEvent::Reset::Manual}; // calls pending
    std::mutex FLock;                  // guards the four fields below
    std::condition_variable FChanged;  // a block done, a caller left
    std::vector<TPendingBlock*> FRecordDataToProcessList;
    int FCallersInside = 0;
    bool FClosed = false;
    std::thread FIdThreadComponentDataEvent;
};
