// The driver-read threads of the key-map controller and the turning of key events into key-down and
// key-up actions.

#include "CKyCtrl.h"

#include "debugLog.h"

#include <algorithm>
#include <cstdio>

using platform::debugLog;

void CKyCtrl::driverReadThread()
{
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
        if (!isReadOpen())
            openKyCtrlRead();
        const auto handle = readHandle();
        const int status = handle ? handle->controlOverlapped(platform::IOCTL_GET_KEYMAP_EVENT, buffer, request)
                                  : static_cast<int>(platform::kDriverInvalidHandle);
        if (status == platform::kDriverSuccess) {
            ProcessKeyMapEvent(platform::decodeKeyEvent(buffer));
            continue;
        }
        if (status != platform::kDriverIoPending) {
            closeKyCtrlRead();
            closeKyCtrl();
            evReadStart.reset();
            debugLog("Error reading file,code:%d\n", status);
            return true;
        }
        // The request is abandoned with its handle: closing it completes the request, so the record
        // and the buffer are free again.
        switch (platform::waitForAny({&evQuit, &evReadStop, &request.completion()})) {
        case 0:
            closeReadHandleOf(handle);
            return false;
        case 1:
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
        ProcessKeyMapEvent(platform::decodeKeyEvent(buffer));
    }
}

void CKyCtrl::ProcessKeyMapEvent(KeyEvent event)
{
    // The line is logged whole at the end, so that the two read threads do not mix their pieces.
    std::string line = "ProcessKeyMapEvent code :";
    if (!isProfileLoaded()) {
        debugLog("%s", line.c_str());
        return;
    }
    for (const KeymapEntry& slot : event.slots) {
        char piece[16];
        std::snprintf(piece, sizeof piece, "%.2x(%.2x)", slot.keyCode, slot.hidcode);
        line += piece;
        if (slot.hidcode != 0 && addPressedKey(slot))
            onKeyDown(slot);
    }
    for (int32_t hidcode : removeReleasedKeys(event))
        onKeyUp(keymapOf(hidcode));
    debugLog("%s\n", line.c_str());
}

bool CKyCtrl::addPressedKey(const KeymapEntry& slot)
{
    std::lock_guard lock(pressedLock);
    const bool known = std::any_of(pressedKeys.begin(), pressedKeys.end(),
                                   [&](const KeymapEntry& key) { return key.hidcode == slot.hidcode; });
    if (!known)
        pressedKeys.push_back(slot);
    return !known;
}

std::vector<int32_t> CKyCtrl::removeReleasedKeys(const KeyEvent& event)
{
    std::vector<int32_t> released;
    std::lock_guard lock(pressedLock);
    std::erase_if(pressedKeys, [&](const KeymapEntry& key) {
        const bool stillDown = std::any_of(event.slots.begin(), event.slots.end(),
                                           [&](const KeymapEntry& slot) { return slot.hidcode == key.hidcode; });
        if (!stillDown)
            released.push_back(key.hidcode);
        return !stillDown;
    });
    return released;
}
