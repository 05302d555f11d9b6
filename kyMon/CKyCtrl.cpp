/*
 * Implements the controller's control side: starting and stopping remapping, opening and closing
 * the two driver handles, and putting profile snapshots in force. StartMon loads or reloads the
 * profile and the macro library, stops any earlier run, sends the active mode's key map and wakes
 * the read threads through evReadStart. StopMon clears the key map, sets evReadStop, ends macro
 * playback and lets go of held buttons before closing both handles. Each handle pointer and its
 * open flag change together under handleLock, control operations nest under the recursive
 * controlLock, and keymapMaySet records whether the driver may still hold our key map, so a stop
 * tries to clear it even after the handle closed.
 */
#include "CKyCtrl.h"

#include "debugLog.h"
#include "userSettings.h"

#include <filesystem>
#include <system_error>

using platform::debugLog;
using namespace std::chrono_literals;

namespace {

// The entry the driver gets for one key map: disabled (0) and remapped (1) keys with their code, the
// key functions 2 to 8 as reported keys, anything else as an all-zero entry that is still counted.
KeymapEntry driverEntryOf(const KeymapRecord& record)
{
    // Both codes are narrowed to one byte, so only their low 8 bits reach the driver.
    const auto hidcode = static_cast<uint8_t>(record.hidcode);
    const auto keyCode = static_cast<uint8_t>(record.keyCode);
    switch (record.keymapType) {
    case 0:
        return {hidcode, platform::kKindDisable, keyCode};
    case 1:
        return {hidcode, platform::kKindRemap, keyCode};
    // Reported keys carry no code for the driver: the zero leaves the third field unused.
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
        return {hidcode, platform::kKindReport, 0};
    // The value-initialized entry is still pushed by activeKeymapEntries, so the driver gets one
    // entry per record.
    default:
        return {};
    }
}

bool fileExists(const FieldText& path)
{
    std::error_code ec;
    // The error_code overload makes a path that cannot be inspected give false instead of
    // throwing.
    return std::filesystem::is_regular_file(utf8Of(path), ec);
}

} // namespace

FieldText pathInFolder(const FieldText& folder, const char16_t* file)
{
    FieldText path{};
    // A folder near kMaxPathLength leaves the file name cut short, giving a path that may not
    // exist.
    assignText(path, std::u16string(textOf(folder)) + file, kMaxPathLength);
    return path;
}

// The profile starts as a snapshot of an empty CProfile, so profileNow never returns null; the
// threads start in the body, after every member they use exists.
CKyCtrl::CKyCtrl(KyCtrlSystem system)
    : system_(std::move(system)), profile(std::make_shared<const ProfileSnapshot>(CProfile{})),
      hidOutput(std::make_unique<CHidOutput>(system_.hid, system_.reportSent)),
      macroStore(std::make_unique<CMacroStore>())
{
    FieldText folder{};
    // Without a data folder the macro path stays empty and StartMon loads the library from that
    // empty path.
    if (getDataFolder(folder))
        macroStore->path = pathInFolder(folder, kMacroLibraryFile);
    for (std::thread& thread : readThreads)
        thread = std::thread([this] { driverReadThread(); });
    macroThread = std::thread([this] { macroPlaybackThread(); });
}

CKyCtrl::~CKyCtrl()
{
    // Stopping first wakes the reads through evReadStop; only then does evQuit end the thread
    // loops so they can be joined.
    stopIfKeymapMaySet();
    evQuit.set();
    for (std::thread& thread : readThreads)
        thread.join();
    macroThread.join();
    // A profile switch that was under way on a read thread may have set a key map again.
    stopIfKeymapMaySet();
    closeKyCtrl();
    closeKyCtrlRead();
    profile.reset();
    macroStore.reset();
    hidOutput.reset();
}

void CKyCtrl::stopIfKeymapMaySet()
{
    // controlLock is recursive because StopMon takes it again on this same thread.
    std::lock_guard control(controlLock);
    if (isCtrlOpen() || keymapMaySet)
        StopMon();
}

int32_t CKyCtrl::StartMon(std::optional<std::u16string_view> path, int32_t reload)
{
    std::lock_guard control(controlLock);
    if (path)
        changeProfile([&](CProfile& next) { next.loadProfile(*path); });
    else if (reload)
        changeProfile([](CProfile& next) { next.reload(); });
    {
        std::lock_guard lock(macroLock);
        // macroLock keeps key actions' look-ups from seeing the library while it is reloaded.
        macroStore->load(textOf(macroStore->path));
    }
    // Any key map and reads of an earlier start end before the new map is sent.
    StopMon();
    system_.pause(5ms);
    if (!isCtrlOpen())
        openKyCtrl();

    const std::vector<KeymapEntry> entries = activeKeymapEntries();
    bool keymapRefused = false;
    if (!entries.empty()) {
        // The open at the previous step may have failed; a map to send gets one more try.
        if (!isCtrlOpen())
            openKyCtrl();
        if (auto handle = controlHandle()) {
            // Set before the request, so a map the driver may have taken is still cleared by a
            // later stop even when the status reports a failure.
            keymapMaySet = true;
            const int status = handle->control(platform::IOCTL_SET_KEYMAP, platform::encodeKeymapBuffer(entries));
            if (status == platform::kDriverSuccess) {
                debugLog("CKyCtrl::StartMon success IOCTL_SET_KEYMAP\n");
            } else {
                // A refused key map is a failed start, so the caller may try again.
                debugLog("CKyCtrl::StartMon IOCTL_SET_KEYMAP refused: %d\n", status);
                keymapRefused = true;
            }
        }
        if (!keymapRefused) {
            if (!isReadOpen())
                openKyCtrlRead();
            if (isReadOpen()) {
                // The stop is reset before the start is set, so a read thread woken by the start
                // does not also find the stop set and close again at once.
                evReadStop.reset();
                evReadStart.set();
            }
        }
    } else {
        // With no key map, any map of ours left in the driver is cleared and both handles close,
        // so no reads run.
        if (isCtrlOpen())
            clearDriverKeymap();
        debugLog("CKyCtrl::StartMon No KeyMap Setted, Clear KyCtrl and do not start mon!\n");
        closeKyCtrl();
        closeKyCtrlRead();
    }

    debugLog("CKyCtrl::StartMon\n");
    // Results: 1 when the map was accepted and both handles are open, 1 when there was no map at
    // all, 0 when the map was refused or an open failed.
    if (!keymapRefused && isCtrlOpen() && isReadOpen()) {
        debugLog("CKyCtrl::StartMon SUCCESS\n");
        return 1;
    }
    if (entries.empty()) {
        debugLog("CKyCtrl::StartMon SUCCESS,But not run because no keymap was setted!\n");
        return 1;
    }
    debugLog("CKyCtrl::StartMon FAILED\n");
    return 0;
}

void CKyCtrl::StopMon()
{
    std::lock_guard control(controlLock);
    // A key map of ours stays cleared once remapping stops, also after a read error closed the handle.
    if (!isCtrlOpen() && keymapMaySet)
        openKyCtrl();
    // The clear needs the control handle, which the reopen above may have just supplied.
    if (isCtrlOpen())
        clearDriverKeymap();
    // Reads that go back to waiting must not find the start still set.
    evReadStart.reset();
    evReadStop.set();
    // Nothing stays held on the virtual device once the lists are empty: the playback queues the
    // releases of its run, and the mouse buttons of key actions are let go.
    stopMacroRun();
    releaseHeldButtons();
    {
        std::lock_guard lock(pressedLock);
        pressedKeys.clear();
    }
    // The read handle closes before the control handle, and each close is framed by a short pause.
    system_.pause(10ms);
    closeKyCtrlRead();
    closeKyCtrl();
    system_.pause(10ms);
    debugLog("CKyCtrl::StopMon\n");
}

int32_t CKyCtrl::openKyCtrl()
{
    return openHandle(platform::DriverOpenMode::Synchronous, hCtrl, ctrlOpen,
                      {"Failed open kyctrl device: %d", "CKyCtrl::openKyCtrl Failed open kyctrl device\n",
                       "CKyCtrl::openKyCtrl success open kyctrl device\n"});
}

int32_t CKyCtrl::openKyCtrlRead()
{
    return openHandle(platform::DriverOpenMode::Overlapped, hCtrlRead, readOpen,
                      {"Failed open KyCtrlRead device: %d", "CKyCtrl::openKyCtrlRead Failed open KyCtrlRead device\n",
                       "CKyCtrl::openKyCtrlRead success open KyCtrlRead device\n"});
}

int32_t CKyCtrl::openHandle(platform::DriverOpenMode mode, std::shared_ptr<platform::DriverHandle>& handle,
                            int32_t& openFlag, const OpenLines& lines)
{
    std::lock_guard lock(handleLock);
    int error = 0;
    handle = system_.driver.open(mode, &error);
    if (!handle) {
        debugLog(lines.failedWithCode, error);
        debugLog("%s", lines.failed);
        // The flag and the pointer change together under handleLock, so isCtrlOpen and
        // controlHandle never disagree.
        openFlag = 0;
        return 0;
    }
    debugLog("%s", lines.success);
    openFlag = 1;
    return 1;
}

void CKyCtrl::closeKyCtrl()
{
    closeHandle(hCtrl, ctrlOpen, "CKyCtrl::closeKyCtrl success \n");
}

void CKyCtrl::closeKyCtrlRead()
{
    closeHandle(hCtrlRead, readOpen, "CKyCtrl::closeKyCtrlRead success \n");
}

void CKyCtrl::closeHandle(std::shared_ptr<platform::DriverHandle>& handle, int32_t& openFlag, const char* line)
{
    std::lock_guard lock(handleLock);
    if (handle)
        handle->close();
    handle.reset();
    openFlag = 0;
    debugLog("%s", line);
}

void CKyCtrl::closeReadHandleOf(const std::shared_ptr<platform::DriverHandle>& handle)
{
    if (!handle)
        return;
    std::lock_guard lock(handleLock);
    // Only a handle that is still the current one is forgotten; a newer start's handle stays in
    // place.
    if (handle == hCtrlRead) {
        hCtrlRead.reset();
        readOpen = 0;
    }
    handle->close(); // a handle replaced already was closed already: closing again only makes sure
    debugLog("CKyCtrl::closeKyCtrlRead success \n");
}

std::shared_ptr<platform::DriverHandle> CKyCtrl::controlHandle() const
{
    std::lock_guard lock(handleLock);
    // A copy is returned, so a caller keeps the handle alive outside the lock even when
    // closeHandle resets the member meanwhile.
    return hCtrl;
}

std::shared_ptr<platform::DriverHandle> CKyCtrl::readHandle() const
{
    std::lock_guard lock(handleLock);
    return hCtrlRead;
}

bool CKyCtrl::isCtrlOpen() const
{
    std::lock_guard lock(handleLock);
    return ctrlOpen == 1;
}

bool CKyCtrl::isReadOpen() const
{
    std::lock_guard lock(handleLock);
    return readOpen == 1;
}

void CKyCtrl::clearDriverKeymap()
{
    if (auto handle = controlHandle()) {
        // Only a clear that the driver accepted resets the flag; a refused clear leaves it set, so
        // the next stop tries again.
        if (handle->control(platform::IOCTL_CLEAR_KEYMAP, {}) == platform::kDriverSuccess)
            keymapMaySet = false;
    }
}

std::vector<KeymapEntry> CKyCtrl::activeKeymapEntries() const
{
    const auto snapshot = profileNow();
    std::vector<KeymapEntry> entries;
    for (const KeymapRecord& record : snapshot->profile().activeModeEntry().keymaps)
        entries.push_back(driverEntryOf(record));
    return entries;
}

std::shared_ptr<const ProfileSnapshot> CKyCtrl::profileNow() const
{
    std::lock_guard lock(profileLock);
    return profile;
}

void CKyCtrl::changeProfile(const std::function<void(CProfile&)>& change)
{
    std::lock_guard control(controlLock);
    // The change works on a copy outside profileLock, so readers are never blocked by a load; key
    // actions holding the old snapshot keep it alive until they finish.
    CProfile next = profileNow()->profile();
    change(next);
    auto snapshot = std::make_shared<const ProfileSnapshot>(std::move(next));
    std::lock_guard lock(profileLock);
    profile = std::move(snapshot);
}

bool CKyCtrl::isRemapping() const
{
    // All three are needed: after a read error closes the handles, or after a refused map, this is
    // false.
    return isCtrlOpen() && isReadOpen() && keymapMaySet;
}

int32_t CKyCtrl::loadProfileAndStart(std::u16string_view path, int32_t start)
{
    std::lock_guard control(controlLock);
    int32_t loaded = 0;
    changeProfile([&](CProfile& next) { loaded = next.loadProfile(path); });
    // With start set, the load's own result is dropped and StartMon's is returned; StartMon
    // without arguments keeps the profile just loaded.
    return start != 0 ? StartMon() : loaded;
}

FieldText CKyCtrl::currentProfilePath(const CProfile& lister, const FieldText& folder)
{
    FieldText profileId{};
    // The default file is used when the settings give no id, the id names no known profile, or
    // that profile's file is empty or gone.
    if (readCurrentProfileId(textOf(pathInFolder(folder, kUserSettingsFile)), profileId)) {
        const ProfileSummary summary = lister.findProfileById(textOf(profileId));
        if (!textOf(summary.path).empty() && fileExists(summary.path))
            return summary.path;
    }
    return pathInFolder(folder, kDefaultProfileFile);
}

void CKyCtrl::reloadCurrentProfile()
{
    std::lock_guard control(controlLock);
    FieldText folder{};
    if (!getDataFolder(folder))
        return;
    changeProfile([&](CProfile& next) {
        // The scan runs first so the lookup by id searches a fresh listing of the folder.
        next.scanFolder(textOf(folder));
        next.loadProfile(textOf(currentProfilePath(next, folder)));
    });
}

bool CKyCtrl::currentProfileInForce()
{
    std::lock_guard control(controlLock);
    FieldText folder{};
    if (!isRemapping() || !getDataFolder(folder))
        return false;
    // The profile a reload would load, read on the side: the one in force is not touched.
    CProfile named;
    named.scanFolder(textOf(folder));
    // Anything but 1 from the load counts as not loaded.
    if (named.loadProfile(textOf(currentProfilePath(named, folder))) != 1)
        return false;
    return sameProfileContent(named, profileNow()->profile());
}

void CKyCtrl::scanFolder(std::u16string_view folder)
{
    // changeProfile takes controlLock itself, so this call is serialized with the other control
    // operations.
    changeProfile([&](CProfile& next) { next.scanFolder(folder); });
}

int32_t CKyCtrl::heldButtonsNow() const
{
    std::lock_guard lock(mouseLock);
    return heldButtons;
}

int32_t CKyCtrl::toggleOnNow() const
{
    std::lock_guard lock(macroStateLock);
    return toggleOn;
}

bool CKyCtrl::isProfileLoaded() const
{
    return profileNow()->isLoaded();
}
