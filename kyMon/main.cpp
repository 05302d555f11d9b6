// kymon: the background key-mapping program.

#include "KyCtrlMonController.h"
#include "MonProgram.h"
#include "HidController.h"
#include "deviceNotifier.h"
#include "driverLink.h"
#include "messageEndpoint.h"
#include "terminationSignals.h"
#include "textTyping.h"
#include "usbDevices.h"
#include "windowMessages.h"

int main()
{
    // A session's request to end (SIGTERM and the like) closes the window like WM_CLOSE, so remapping
    // stops and the driver's key map is cleared on the way out.
    platform::forwardTerminationSignals([] {
        platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, platform::WM_CLOSE, 0, 0);
    });
    platform::SysfsUsbDeviceList usbDevices;
    const std::unique_ptr<platform::DeviceNotifier> deviceNotifier = platform::makeHidDeviceNotifier();
    const std::unique_ptr<platform::DriverLink> driver = platform::makeSystemDriverLink();
    const std::unique_ptr<platform::HidController> hid = platform::createHidapiController();
    const std::unique_ptr<platform::TextTyping> typing = platform::makeSystemTextTyping();
    MonProgramParts parts{usbDevices, *deviceNotifier,
                          [&]() -> std::unique_ptr<IMonController> {
                              return std::make_unique<KyCtrlMonController>(KyCtrlSystem{*driver, *hid, *typing});
                          },
                          MonTimings{}};
    return wWinMain(parts);
}
