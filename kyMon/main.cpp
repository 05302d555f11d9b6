// kymon: the background key-mapping program.

#include "KyCtrlMonController.h"
#include "MonProgram.h"
#include "HidController.h"
#include "deviceNotifier.h"
#include "evdevDriverLink.h"
#include "inputDevices.h"
#include "keyboardPresence.h"
#include "messageEndpoint.h"
#include "terminationSignals.h"
#include "usLayoutTyping.h"
#include "usbDevices.h"
#include "virtualHidController.h"
#include "virtualInputDevice.h"
#include "windowMessages.h"

int main()
{
    // A session's request to end (SIGTERM and the like) closes the window like WM_CLOSE, so remapping
    // stops and the keyboard is given back on the way out.
    platform::forwardTerminationSignals([] {
        platform::postMessage(platform::kMonitorWindowClass, platform::kMonitorWindowTitle, platform::WM_CLOSE, 0, 0);
    });
    platform::SysfsUsbDeviceList usbDevices;
    const std::unique_ptr<platform::DeviceNotifier> deviceNotifier = platform::makeHidDeviceNotifier();
    // On Linux the key-mapping driver and the virtual HID device are done in user space: the keyboard's
    // event devices are grabbed, and keys, buttons and typed text go out through uinput.
    const std::unique_ptr<platform::InputDeviceOpener> inputDevices = platform::makeSystemInputDeviceOpener();
    platform::VirtualInputDevice virtualDevice(*inputDevices);
    // The lock state the desktop sets on the virtual keyboard: passed on to the grabbed keyboard, and
    // typed text takes Caps Lock into account.
    const auto lockLights = std::make_shared<platform::LockLights>();
    const std::unique_ptr<platform::PassThroughDriverLink> driver =
        platform::makeEvdevDriverLink(*inputDevices, keyboardUsbIds(), lockLights);
    const std::unique_ptr<platform::HidController> systemHid = platform::createHidapiController();
    const std::unique_ptr<platform::HidController> hid = platform::makeVirtualHidController(*systemHid, virtualDevice);
    // A typed text lets go of the modifiers the user holds on the grabbed keyboard, which its virtual
    // keyboard holds for the whole seat.
    const std::unique_ptr<platform::TextTyping> typing =
        platform::makeUsLayoutTyping(virtualDevice, lockLights, *driver);
    MonProgramParts parts{usbDevices, *deviceNotifier,
                          [&]() -> std::unique_ptr<IMonController> {
                              return std::make_unique<KyCtrlMonController>(KyCtrlSystem{*driver, *hid, *typing});
                          },
                          MonTimings{}};
    return wWinMain(parts);
}
