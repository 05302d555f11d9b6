#pragma once
// The session's requests to end the configurator (SIGTERM at logout, SIGINT, SIGHUP) as a quit of
// the event loop on the main thread: the configurator then ends through its usual release (the main
// window frees the keyboard link, the pages and the global kit) and, like every end other than Exit
// in the tray menu, posts nothing to the background program.

#include <QObject>

class QSocketNotifier;

class TTerminationRequests : public QObject {
    Q_OBJECT
public:
    // Blocks the three signals and forwards each into a descriptor. Call it first in main(), before
    // any thread exists; the descriptor, or -1 when the signals keep their default action.
    static int Forward();

    // Quits the application when a request arrives on `descriptor` (from Forward()); a request that
    // came before this object existed is taken as soon as the event loop runs.
    explicit TTerminationRequests(int descriptor, QObject* parent = nullptr);

    // True once a request was taken. One taken while the start-up still processes events, before the
    // event loop runs, cannot quit a loop that is not running yet: the caller then does not enter it.
    bool Taken() const { return FTaken; }

private:
    void Take();

    int FDescriptor;
    bool FTaken = false;
    QSocketNotifier* FNotifier = nullptr;
};
