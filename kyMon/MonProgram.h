#pragma once
// The background program from start to exit: single instance, hidden window, key-map controller,
// first profile load, device notifications, device-checking thread, message loop, orderly shutdown.

#include "IMonController.h"
#include "MonWindow.h"
#include "deviceNotifier.h"
#include "usbDevices.h"

#include <functional>
#include <memory>

struct MonProgramParts {
    const platform::UsbDeviceList& usbDevices;
    platform::DeviceNotifier& deviceNotifier;
    // Makes the key-map controller once the window exists.
    std::function<std::unique_ptr<IMonController>()> makeController;
    MonTimings timings;
};

// Runs the program until its window is closed. The exit code is 0 in every path, a second instance
// included.
int wWinMain(MonProgramParts& parts);
