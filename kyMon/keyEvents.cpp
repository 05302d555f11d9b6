// The driver-read threads of the key-map controller and the turning of key events into key-down and
// key-up actions.

#include "CKyCtrl.h"

#include "debugLog.h"
#include "threadTuning.h"

#include <algorithm>
#include <cstdio>

using platform::debugLog;
using namespace std::chrono_literals;

namespace {

// How long an event waits for the events of earlier reads before it is applied all the same; only a
// driver that completes its reads out of order would make it wait at all.
constexpr auto kTurnPatience = 200ms;

} // namespace

void CKyCtrl::driverReadThread()
{
    platform::nameThread("kymon-read");
    platform::raiseThreadPriority();
    platform::WaitableEvent completion(platform::WaitableEvent::Reset::Automatic);
    platform::DriverRequest request(completion);
    platform::KeyEventBytes buffer{};
    while (platform::waitForAny({&evQuit, &evReadStart}) == 1) {
        if (!readUntilStopped(request, buffer))
            return;
    }
}

bool CKyCtrl::readUntilStopped(platform::DriverRequest& request, platform::KeyEventBytes& buffer)
{
    for (;;) {
        buffer.fill(0);
        // Coming back from a long action after the reads were stopped: do not open the device again.
        if (evReadStop.isSet()) {
            debugLog("just break data loop\n");
            return true;
        }
        system_.readStep(ReadStep::TakeHandle);
        const auto handle = handleForNextRead();
        if (!handle)
            return true;
        system_.readStep(ReadStep::Read);
        int status = platform::kDriverInvalidHandle;
        const ReadOrder::Ticket ticket = readOrder.issue(
            [&] { status = handle->controlOverlapped(platform::IOCTL_GET_KEYMAP_EVENT, buffer, request); });
        if (status == platform::kDriverSuccess) {
            processInTurn(ticket, platform::decodeKeyEvent(buffer));
            continue;
        }
        if (status != platform::kDriverIoPending) {
            readOrder.done(ticket);
            endReadsAfterError(handle, status);
            return true;
        }
        // The request is abandoned with its handle: closing it completes the request, so the record
        // and the buffer are free again.
        switch (platform::waitForAny({&evQuit, &evReadStop, &request.completion()})) {
        case 0:
            readOrder.done(ticket);
            system_.readStep(ReadStep::Close);
            closeReadHandleOf(handle);
            return false;
        case 1:
            readOrder.done(ticket);
            system_.readStep(ReadStep::Close);
            closeReadHandleOf(handle);
            debugLog("just break data loop\n");
            return true;
        default:
            break;
        }
        const int result = handle->requestResult(request, nullptr);
        debugLog("Result was %d,lasterror:%d\n", result == platform::kDriverSuccess ? 1 : 0,
                 static_cast<int>(platform::kDriverIoPending));
        // A cancelled request leaves the buffer all zero: every pressed key is released.
        processInTurn(ticket, platform::decodeKeyEvent(buffer));
    }
}

std::shared_ptr<platform::DriverHandle> CKyCtrl::handleForNextRead()
{
    {
        std::lock_guard lock(handleLock);
        if (hCtrlRead)
            return hCtrlRead;
    }
    system_.readStep(ReadStep::Reopen);
    return reopenRead();
}

std::shared_ptr<platform::DriverHandle> CKyCtrl::reopenRead()
{
    // Under the control lock, against a StopMon that stops the reads and closes the read handle: the
    // handle opens before it (and it closes the handle) or not at all. The handle is taken under the
    // same lock, so no StopMon comes between its opening and its taking.
    std::lock_guard control(controlLock);
    if (evReadStop.isSet()) {
        debugLog("just break data loop\n");
        return nullptr;
    }
    if (!isReadOpen() && !openKyCtrlRead()) {
        endReadsLocked(platform::kDriverInvalidHandle);
        return nullptr;
    }
    return readHandle();
}

void CKyCtrl::endReadsLocked(int status)
{
    closeKyCtrlRead();
    closeKyCtrl();
    evReadStart.reset();
    debugLog("Error reading file,code:%d\n", status);
}

void CKyCtrl::endReadsAfterError(const std::shared_ptr<platform::DriverHandle>& handle, int status)
{
    // Under the control lock, so a StopMon under way does not lose the control handle it just opened
    // to clear the key map; and a read handle that a later start replaced was closed already, so the
    // handles that start opened are not this error's to close.
    std::lock_guard control(controlLock);
    if (handle == readHandle()) {
        endReadsLocked(status);
        return;
    }
    closeReadHandleOf(handle);
    debugLog("Error reading file,code:%d\n", status);
}

void CKyCtrl::processInTurn(ReadOrder::Ticket ticket, const KeyEvent& event)
{
    if (!readOrder.waitForTurn(ticket, kTurnPatience))
        debugLog("ProcessKeyMapEvent: an earlier read is late, this event goes first\n");
    const bool loaded = isProfileLoaded();
    logKeyEvent(event, loaded);
    if (!loaded) {
        readOrder.done(ticket);
        return;
    }
    const KeysToRun toRun = applyKeyEvent(event);
    readOrder.done(ticket);
    // The other thread may apply the next event while these actions run.
    runKeySteps(toRun);
}

void CKyCtrl::ProcessKeyMapEvent(KeyEvent event)
{
    const bool loaded = isProfileLoaded();
    logKeyEvent(event, loaded);
    if (loaded)
        runKeySteps(applyKeyEvent(event));
}

void CKyCtrl::logKeyEvent(const KeyEvent& event, bool profileLoaded) const
{
    if (!platform::debugLogEnabled())
        return;
    // The line is logged whole, so that the two read threads do not mix their pieces.
    std::string line = "ProcessKeyMapEvent code :";
    if (profileLoaded) {
        for (const KeymapEntry& slot : event.slots) {
            char piece[16];
            std::snprintf(piece, sizeof piece, "%.2x(%.2x)", slot.keyCode, slot.hidcode);
            line += piece;
        }
    }
    debugLog("%s", line.c_str());
}

CKyCtrl::KeysToRun CKyCtrl::applyKeyEvent(const KeyEvent& event)
{
    KeysToRun toRun;
    toRun.reserve(2 * platform::kKeyEventSlots);
    std::lock_guard lock(pressedLock);
    for (const KeymapEntry& slot : event.slots) {
        if (slot.hidcode == 0)
            continue;
        const bool known = std::any_of(pressedKeys.begin(), pressedKeys.end(),
                                       [&](const KeymapEntry& key) { return key.hidcode == slot.hidcode; });
        if (!known) {
            pressedKeys.push_back(slot);
            queueKeyStepLocked(slot.hidcode, true, slot, toRun);
        }
    }
    std::erase_if(pressedKeys, [&](const KeymapEntry& key) {
        const bool stillDown = std::any_of(event.slots.begin(), event.slots.end(),
                                           [&](const KeymapEntry& slot) { return slot.hidcode == key.hidcode; });
        if (!stillDown)
            queueKeyStepLocked(key.hidcode, false, key, toRun);
        return !stillDown;
    });
    return toRun;
}

void CKyCtrl::queueKeyStepLocked(uint8_t hidcode, bool down, const KeymapEntry& entry, KeysToRun& toRun)
{
    KeySteps& steps = keySteps[hidcode];
    steps.pending.push_back({down, entry});
    // A thread that already runs this key's steps runs this one after them.
    if (steps.running)
        return;
    steps.running = true;
    toRun.push_back(hidcode);
}

void CKyCtrl::runKeySteps(const KeysToRun& toRun)
{
    for (const uint8_t hidcode : toRun) {
        for (;;) {
            KeyStep step;
            {
                std::lock_guard lock(pressedLock);
                KeySteps& steps = keySteps[hidcode];
                if (steps.pending.empty()) {
                    steps.running = false;
                    break;
                }
                step = steps.pending.front();
                steps.pending.erase(steps.pending.begin());
            }
            if (step.down) {
                onKeyDown(step.entry);
            } else {
                const auto snapshot = profileNow();
                onKeyUp(snapshot->keymapOf(hidcode));
            }
        }
    }
}
