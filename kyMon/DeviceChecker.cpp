/*
 * Runs the presence check on a thread of its own. The thread waits on the shared device-check
 * event, waking every shutdownPoll to look at the shutdown flag, and each time the event is set it
 * rescans the USB keyboards. evaluate compares the receiver and the wired keyboard with their
 * presence at the previous evaluation, arms the window's start timer when one arrives, and stops
 * the controller while neither is attached.
 */
#include "DeviceChecker.h"

DeviceChecker::DeviceChecker(KeyboardPresence& presence, MonSharedState& shared, MonWindowHost& window,
                             IMonController* controller, const MonTimings& timings)
    : presence_(presence), shared_(shared), window_(window), controller_(controller), timings_(timings)
{
}

int DeviceChecker::deviceCheckingThread()
{
    // The event is set after this scan, so the first wait succeeds at once; since both "was
    // present" flags start false, a keyboard attached at start-up arms the start timer.
    presence_.scanPresentKeyboards();
    shared_.deviceCheck.set();
    while (shared_.shutdown == 0) {
        // A timeout returns false and just goes round again to look at the shutdown flag.
        if (!shared_.deviceCheck.wait(timings_.shutdownPoll) || shared_.shutdown != 0)
            continue;
        // Reset before the scan: a check asked for while the scan runs gets an evaluation of its own.
        shared_.deviceCheck.reset();
        evaluate();
    }
    return 0;
}

void DeviceChecker::evaluate()
{
    presence_.scanPresentKeyboards();
    const bool receiverPresent = presence_.isPresent(kReceiverUsbId);
    const bool wiredPresent = presence_.isPresent(kWiredKeyboardUsbId);
    const bool anyPresent = receiverPresent || wiredPresent;
    // exchange clears the flag, so one arrival gives at most one extra restart.
    const bool restartAfterArrival = shared_.arrivalStoppedRemapping.exchange(false);

    const bool becamePresent = (receiverPresent && !receiverWasPresent_) || (wiredPresent && !wiredWasPresent_);
    // A keyboard unplugged and plugged back between two evaluations still looks present both
    // times; only the arrival flag set by the window rearms the start timer then.
    if (becamePresent || (restartAfterArrival && anyPresent))
        window_.setTimer(kStartTimer, timings_.start);
    receiverWasPresent_ = receiverPresent;
    wiredWasPresent_ = wiredPresent;

    if (!anyPresent && controller_)
        controller_->StopMon();
}
