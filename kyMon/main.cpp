// kymon: the background key-mapping program.

#include "HidController.h"
#include "KyCtrlMonController.h"
#include "MonProgram.h"
#include "deviceNotifier.h"
#include "driverLink.h"
#include "textTyping.h"
#include "usbDevices.h"

int main()
{
    platform::SysfsUsbDeviceList usbDevices;
    const std::unique_ptr<platform::DeviceNotifier> deviceNotifier = platform::makeHidDeviceNotifier();
    const std::unique_ptr<platform::DriverLink> driver = platform::makeSystemDriverLink();
    const std::unique_ptr<platform::HidController> hid = platform::createHidapiController();
    const std::unique_ptr<platform::TextTyping> typing = platform::makeSystemTextTyping();
    MonProgramParts parts{usbDevices, *deviceNotifier,
                          [&] { return std::make_unique<KyCtrlMonController>(KyCtrlSystem{*driver, *hid, *typing}); },
                          MonTimings{}};
    return wWinMain(parts);
}
