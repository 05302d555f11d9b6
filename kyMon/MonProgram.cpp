/*
 * Builds the background program and takes it apart again. wWinMain takes the single-instance lock,
 * opens the window endpoint, makes the controller and loads the first profile without remapping.
 * It then starts device notifications and the device-checking thread before running the message
 * loop on the calling thread. After the loop ends it sets the shutdown flag, stops notifications,
 * releases the lock and joins the thread before stopping remapping, so the checking thread can no
 * longer reach the controller when it goes away.
 */
#include "MonProgram.h"

#include "CKyCtrl.h"
#include "DeviceChecker.h"
#include "debugLog.h"
#include "keyboardPresence.h"
#include "singleInstance.h"
#include "userSettings.h"
#include "windowMessages.h"

#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Lists the profiles and loads the current one without starting remapping. Empty when the data
// folder cannot be determined; then nothing is loaded.
FieldText loadFirstProfile(IMonController& controller)
{
    FieldText folder{};
    if (!getDataFolder(folder))
        return folder;
    controller.scanFolder(textOf(folder));
    FieldText profilePath{};
    // Without a profile named in the user settings, the data folder's default profile is loaded.
    if (!readCurrentProfilePath(textOf(pathInFolder(folder, kUserSettingsFile)), profilePath))
        profilePath = pathInFolder(folder, kDefaultProfileFile);
    // start 0 only loads; remapping begins when the start timer armed by the device checker fires.
    controller.loadProfileAndStart(textOf(profilePath), 0);
    return folder;
}

std::optional<std::thread> startDeviceChecking(DeviceChecker& checker)
{
    try {
        // checker is captured by reference; it lives in wWinMain until after the join below.
        return std::thread([&checker] { checker.deviceCheckingThread(); });
    } catch (const std::system_error& error) {
        platform::debugLog("Create Thread m_hDeviceCheckingThread failed = %d", error.code().value());
        return std::nullopt;
    }
}

} // namespace

int wWinMain(MonProgramParts& parts)
{
    platform::debugLog("%s Monitor main entered: ", "wWinMain");
    auto instanceLock = std::make_unique<platform::SingleInstanceLock>(platform::kMonitorInstanceName);
    if (instanceLock->state() == platform::SingleInstanceLock::State::HeldElsewhere) {
        platform::debugLog("%s CreateMutex:app service has another instance running: ", "wWinMain");
        return 0;
    }

    auto endpoint = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
    if (!endpoint)
        return 0;
    MonMessageLoop loop(std::move(endpoint));

    std::unique_ptr<IMonController> controller = parts.makeController();
    // With no controller, nothing is loaded, the data folder stays empty, and the window and
    // checker skip every controller call.
    const FieldText dataFolder = controller ? loadFirstProfile(*controller) : FieldText{};

    // The callback runs on the notifier's thread; postDeviceChange only queues the change and
    // wakes the loop.
    parts.deviceNotifier.start([&loop](const platform::DeviceInterfaceChange& change) { loop.postDeviceChange(change); });

    MonSharedState shared;
    KeyboardPresence presence(parts.usbDevices);
    DeviceChecker checker(presence, shared, loop, controller.get(), parts.timings);
    std::optional<std::thread> checkingThread = startDeviceChecking(checker);

    MonWindow window(loop, shared, controller.get(), dataFolder, parts.timings);
    const int exitCode = loop.run(window);

    // The flag is set before the event, so the woken thread sees it and leaves instead of
    // evaluating.
    shared.shutdown = 1;
    shared.deviceCheck.set(); // the thread need not wait out its poll interval
    parts.deviceNotifier.stop();
    instanceLock.reset();
    if (checkingThread)
        checkingThread->join();
    // Runs after the join, so no other thread can be inside the controller at the same moment.
    if (controller)
        controller->StopMon();
    controller.reset();
    return exitCode;
}
