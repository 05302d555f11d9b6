/*
 * Turns the descriptor from Forward into a quit of the application: the constructor watches it
 * with a notifier owned by this object, and Take drains it, records the request and exits every
 * event loop.
 */
#include "app/uTerminationRequests.h"

#include "debugLog.h"
#include "terminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

int TTerminationRequests::Forward()
{
    return platform::forwardTerminationSignalsToDescriptor();
}

TTerminationRequests::TTerminationRequests(int descriptor, QObject* parent)
    : QObject(parent), FDescriptor(descriptor)
{
    // A negative descriptor watches nothing: FNotifier stays null and Taken stays false.
    if (FDescriptor < 0)
        return;
    FNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TTerminationRequests::Take);
}

void TTerminationRequests::Take()
{
    char requests[16];
    // Draining until read returns 0 or fails makes several queued signals count as one request.
    while (::read(FDescriptor, requests, sizeof(requests)) > 0) {
    }
    platform::debugLog("TTerminationRequests: the session asks the configurator to end");
    FTaken = true;
    QCoreApplication::exit(0); // ends every event loop, a modal dialog's too, without asking windows
}
