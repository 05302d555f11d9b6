#pragma once
// The device-checking thread: evaluates which keyboards are attached whenever the window asks for it,
// arms the start timer when a keyboard has become present, and stops remapping while none is.

#include "IMonController.h"
#include "MonWindow.h"
#include "keyboardPresence.h"

class DeviceChecker {
public:
    // `controller` may be null.
    DeviceChecker(KeyboardPresence& presence, MonSharedState& shared, MonWindowHost& window,
                  IMonController* controller, const MonTimings& timings);

    // The thread's body: evaluates at once, then on every device-check event, until the shutdown flag
    // is set. Returns 0.
    int deviceCheckingThread();

    // One evaluation of the keyboards' presence.
    void evaluate();

private:
    KeyboardPresence& presence_;
    MonSharedState& shared_;
    MonWindowHost& window_;
    IMonController* controller_;
    MonTimings timings_;
    // The presence at the previous evaluation.
    bool receiverWasPresent_ = false;
    bool wiredWasPresent_ = false;
};
