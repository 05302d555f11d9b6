/*
 * Turns the hidden window's messages, device changes and timers into controller calls. Messages
 * from the configurator reload the profile and restart remapping. Device arrivals and removals
 * only arm delayed check timers, whose expiry sets the shared device-check event for the checking
 * thread, which in turn arms kStartTimer. Every timer is killed as it fires, so each acts once,
 * and restartTimer starts it again from zero, so a burst of events delays one check rather than
 * queuing several.
 */
#include "MonWindow.h"

#include "debugLog.h"
#include "keyboardPresence.h"
#include "windowMessages.h"

MonWindow::MonWindow(MonWindowHost& host, MonSharedState& shared, IMonController* controller,
                     const FieldText& dataFolder, const MonTimings& timings)
    : host_(host), shared_(shared), controller_(controller), dataFolder_(dataFolder), timings_(timings)
{
}

int64_t MonWindow::WndProc(uint32_t message, uint64_t wParam, int64_t lParam)
{
    switch (message) {
    case platform::WM_CHECK_DEVICE:
        // A burst of requests gives one check, requestedCheck after the last of them.
        restartTimer(kRequestedCheckTimer, timings_.requestedCheck);
        break;
    case platform::WM_KEYMAP_CHANGED:
        if (controller_)
            restartWithCurrentProfile();
        break;
    case platform::WM_PROFILE_CHANGED:
        if (controller_) {
            restartWithCurrentProfile();
            // Without a data folder there is no folder to list.
            if (wParam == 1 && !textOf(dataFolder_).empty())
                controller_->scanFolder(textOf(dataFolder_));
        }
        break;
    case platform::WM_LIGHT_CHANGED:
        if (controller_) {
            controller_->reloadCurrentProfile();
            // wParam 0 writes the surface light; any other value writes the back light.
            controller_->applyLighting(wParam == 0 ? 0 : 1);
        }
        break;
    case platform::WM_WORKING_MODE_CHANGED:
        // The configurator repeats mode 1 with every device-status callback; when it changes nothing,
        // remapping and the macros playing go on undisturbed.
        if (controller_ && wParam == 0)
            controller_->StopMon();
        else if (controller_ && wParam == 1 && !controller_->currentProfileInForce())
            restartWithCurrentProfile();
        platform::debugLog("mon Mode Changed \n");
        break;
    case WM_DEVICECHANGE:
        // A posted device change carries no broadcast record that could be read.
        return deviceChangeProc(static_cast<uint32_t>(wParam), nullptr);
    case WM_DESTROY:
        host_.postQuit(0);
        return 0;
    default:
        break;
    }
    // Handled messages fall through here too; only WM_CLOSE does anything in defWindowProc.
    return defWindowProc(message, wParam, lParam);
}

int64_t MonWindow::defWindowProc(uint32_t message, uint64_t, int64_t)
{
    if (message == platform::WM_CLOSE) {
        // The window goes first, so the WM_DESTROY that follows ends the loop and no further
        // posted message is read.
        host_.destroyWindow();
        WndProc(WM_DESTROY, 0, 0);
    }
    return 0;
}

int64_t MonWindow::deviceChangeProc(uint32_t event, const platform::DeviceInterfaceChange* change)
{
    if ((event & 0xC000) != 0x8000 || !change)
        return 0;
    switch (event) {
    case DBT_DEVICEARRIVAL:
        if (matchDeviceInterface(change->interfaceName)) {
            if (controller_) {
                controller_->StopMon();
                // The flag makes the checker arm the start timer after this arrival even when it
                // saw no change in presence.
                shared_.arrivalStoppedRemapping = true;
            }
            restartTimer(kArrivalCheckTimer, timings_.arrivalCheck);
        }
        break;
    case DBT_DEVICEQUERYREMOVE:
        if (matchDeviceInterface(change->interfaceName)) {
            platform::debugLog("%s, DEVICE QUERY MOVE:", "WndProc");
            restartTimer(kRemovalCheckTimer, timings_.removalCheck);
        }
        break;
    case DBT_DEVICEREMOVECOMPLETE:
        platform::debugLog("%s, DEVICE REMOVE COMPLETE:", "WndProc");
        // Unlike a query-remove, a completed removal is not matched against the interface name, so
        // any removal asks for a check.
        restartTimer(kRemovalCheckTimer, timings_.removalCheck);
        break;
    default:
        break;
    }
    return 0;
}

void MonWindow::timerProc(uint32_t id)
{
    // The loop's timers repeat, so killing each on expiry makes it one-shot; the restartTimer
    // calls below arm a new one after this kill.
    host_.killTimer(id);
    switch (id) {
    case kArrivalCheckTimer:
    case kRemovalCheckTimer:
    case kRequestedCheckTimer:
        shared_.deviceCheck.set();
        break;
    case kStartTimer:
        // After a failed start the controller is stopped and one retry is armed; the retry's
        // result is ignored, so a second failure is not retried.
        if (controller_ && controller_->StartMon() == 0) {
            controller_->StopMon();
            restartTimer(kRetryStartTimer, timings_.retryStart);
        }
        break;
    case kRetryStartTimer:
        if (controller_)
            controller_->StartMon();
        break;
    default:
        break;
    }
}

void MonWindow::restartTimer(uint32_t id, std::chrono::milliseconds interval)
{
    host_.killTimer(id);
    host_.setTimer(id, interval);
}

void MonWindow::restartWithCurrentProfile()
{
    // The result of StartMon is ignored here; unlike kStartTimer, a failure arms no retry.
    controller_->StopMon();
    controller_->reloadCurrentProfile();
    controller_->StartMon();
}
