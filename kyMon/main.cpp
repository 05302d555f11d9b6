// kymon: the background key-mapping program.

#include "MonProgram.h"
#include "deviceNotifier.h"
#include "usbDevices.h"

int main()
{
    platform::SysfsUsbDeviceList usbDevices;
    const std::unique_ptr<platform::DeviceNotifier> deviceNotifier = platform::makeHidDeviceNotifier();
    MonProgramParts parts{usbDevices, *deviceNotifier, [] { return std::unique_ptr<IMonController>(); }, MonTimings{}};
    return wWinMain(parts);
}
