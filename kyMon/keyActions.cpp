// The key actions of the key-map controller: what a reported key does when it goes down and up.

#include "CKyCtrl.h"

#include "debugLog.h"
#include "programLauncher.h"
#include "userSettings.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

using platform::debugLog;
using namespace std::chrono_literals;

namespace {

// How long a combination stays down before the empty report releases it; the action waits this
// long on its own thread.
constexpr auto kCombinationHold = 250ms;
constexpr auto kEnterPause = 10ms;
constexpr uint32_t kVirtualKeyReturn = 13;
// The keyboard's lighting commands for the key surface and the back face.
constexpr uint8_t APP_RGB_MATRIX_CONFIG = 9;
constexpr uint8_t APP_RGB_LIGHT_CONFIG = 11;

// Values of KeymapRecord::keymapType. Profile switching acts only on key-up, mouse and macro act
// on both down and up, and the rest act on key-down.
enum KeymapType : int32_t {
    kRemappedKey = 1,
    kMouse = 2,
    kMultimedia = 3,
    kCombination = 4,
    kMacro = 5,
    kProgram = 6,
    kProfileSwitch = 7,
    kText = 8,
};

// False when the path cannot be encoded. Filesystem errors go to ec instead of throwing, so an
// unreadable path simply counts as no file.
bool isFile(std::u16string_view path)
{
    std::string utf8;
    std::error_code ec;
    return encodeUtf8(path, utf8) && std::filesystem::is_regular_file(utf8, ec);
}

// A keyboard report with nothing down, which lets go of every key and modifier.
ActionReport emptyKeyboardReport()
{
    return ActionReport::keyboard(0, ReportKeys{});
}

} // namespace

// 0xE0 to 0xE7 are the eight modifier usages of the HID keyboard page; pressCombination leaves
// them out of the key list.
int32_t isModifierUsage(int32_t usage)
{
    return (usage >= 0xE0 && usage <= 0xE7) ? 1 : 0;
}

// The show command is ignored, and a path that encodeUtf8 rejects fails with EINVAL without
// launching anything. Returns 1 only when launchProgram returned 0.
int32_t RunShellExecuteEx(std::u16string_view path, int32_t /*showCommand*/)
{
    std::string utf8;
    const int error = encodeUtf8(path, utf8) ? platform::launchProgram(utf8) : EINVAL;
    debugLog("RunShellExecuteEx CreateProcess = %d", error);
    return error == 0 ? 1 : 0;
}

void CKyCtrl::onKeyDown(KeymapEntry entry)
{
    if (entry.kind == platform::kKindRemap) {
        debugLog("%.2x(%.2x)", entry.keyCode, entry.hidcode);
        return;
    }
    if (entry.kind != platform::kKindReport) {
        debugLog("%2x", entry.hidcode);
        return;
    }
    // The snapshot keeps the key map alive while the action uses it.
    const auto snapshot = profileNow();
    const KeymapRecord& record = snapshot->keymapOf(entry.hidcode);
    // A zero hidcode marks the empty record that keymapOf returns for unmapped keys, so such a key
    // does nothing.
    if (record.hidcode == 0)
        return;
    switch (record.keymapType) {
    case kRemappedKey:
        // Only when a profile lists the key twice and the driver reports it: one tap of the new code,
        // so that no key stays down on the virtual device.
        hidOutput->send(ActionReport::keyboard(0, ReportKeys{static_cast<uint8_t>(record.keyCode)}));
        hidOutput->send(emptyKeyboardReport());
        break;
    case kMouse:
        mouseDown(record);
        break;
    case kMultimedia:
        hidOutput->send(ActionReport::consumer(static_cast<uint16_t>(record.multimediaCode)));
        break;
    case kCombination:
        pressCombination(record);
        break;
    case kMacro:
        macroKey(record, true);
        break;
    case kProgram:
        launchProgram(record);
        break;
    case kText:
        typeText(record);
        break;
    default:
        break;
    }
}

void CKyCtrl::onKeyUp(const KeymapRecord& record)
{
    // Key-up receives the record looked up at release time, so a profile switched in after the
    // press decides what the release does.
    switch (record.keymapType) {
    case kMouse:
        mouseUp(record);
        break;
    case kMacro:
        macroKey(record, false);
        break;
    case kProfileSwitch:
        switchProfile(record);
        break;
    default:
        break;
    }
}

void CKyCtrl::mouseDown(const KeymapRecord& record)
{
    std::lock_guard lock(mouseLock);
    // A wheel entry sends one notch, +1 up and -1 down, with no buttons. That report also lets go
    // of any held button, so heldButtons is cleared to match.
    if (record.mouseButton == kMouseWheelUp || record.mouseButton == kMouseWheelDown) {
        hidOutput->send(ActionReport::mouse(0, 0, 0, record.mouseButton == kMouseWheelUp ? 1 : -1));
        heldButtons = 0;
        return;
    }
    // Buttons add up: with bit 1 held, pressing bit 2 sends 3, together with the record's x and y
    // movement.
    const auto buttons = static_cast<uint8_t>(heldButtons | record.mouseButton);
    hidOutput->send(ActionReport::mouse(buttons, static_cast<int8_t>(record.mouseX),
                                        static_cast<int8_t>(record.mouseY), 0));
    heldButtons = buttons;
}

void CKyCtrl::mouseUp(const KeymapRecord& record)
{
    std::lock_guard lock(mouseLock);
    // Only this record's bits are cleared: with 3 held, releasing 1 sends 2. A release carries no
    // movement.
    const auto buttons = static_cast<uint8_t>(heldButtons & ~record.mouseButton);
    hidOutput->send(ActionReport::mouse(buttons, 0, 0, 0));
    heldButtons = buttons;
}

void CKyCtrl::releaseHeldButtons()
{
    std::lock_guard lock(mouseLock);
    // Nothing is sent when no button is held, so repeated calls write at most one report.
    if (heldButtons == 0)
        return;
    hidOutput->send(ActionReport::mouse(0, 0, 0, 0));
    heldButtons = 0;
}

void CKyCtrl::pressCombination(const KeymapRecord& record)
{
    ReportKeys keys{};
    size_t taken = 0;
    // Zero and modifier usages are skipped, and the modifiers come from comboKeyModifier alone.
    // For example, combo keys 0xE1, 4, 0, 0 put only key 4 in the report.
    for (int32_t key : {record.comboKey1, record.comboKey2, record.comboKey3, record.comboKey4}) {
        if (key != 0 && !isModifierUsage(key))
            keys[taken++] = static_cast<uint8_t>(key);
    }
    hidOutput->send(ActionReport::keyboard(static_cast<uint8_t>(record.comboKeyModifier), keys));
    // The pause keeps this key's later steps waiting behind it.
    system_.pause(kCombinationHold);
    hidOutput->send(emptyKeyboardReport());
}

void CKyCtrl::macroKey(const KeymapRecord& record, bool down)
{
    // Keys without a macro id do nothing, on down and up alike.
    if (textOf(record.macroId).empty())
        return;
    std::optional<MacroRecord> macro;
    {
        // macroLock covers only the store look-up; the result is held locally, so the playback
        // state is set under macroStateLock alone.
        std::lock_guard lock(macroLock);
        macro = macroStore->find(textOf(record.macroId));
    }
    if (!macro)
        return;

    std::lock_guard lock(macroStateLock);
    // A key-up also sets the current macro, way and times before choosing what to do, so the key
    // handled last always leaves its macro as current.
    currentMacro = std::move(macro);
    currentWay = record.macroExcutionWay;
    currentTimes = record.macroExcutionTimes;
    // On release only a while-held macro is stopped; play-once, play-times and toggle macros keep
    // going.
    if (!down) {
        if (currentWay == kWhileHeld)
            requestMacroStopLocked();
        return;
    }
    switch (currentWay) {
    case kPlayOnce:
    case kPlayTimes:
    case kWhileHeld:
        requestMacroRunLocked();
        break;
    case kToggle:
        // toggleOn alternates with each press, from 0 to 1 and back: the first press runs and the
        // next stops. Every toggle key shares this one flag.
        if (toggleOn == 0)
            requestMacroRunLocked();
        else
            requestMacroStopLocked();
        toggleOn = toggleOn == 0 ? 1 : 0;
        break;
    default:
        break;
    }
}

void CKyCtrl::requestMacroRunLocked()
{
    evMacroStop.set();
    evMacroStart.set();
}

void CKyCtrl::requestMacroStopLocked()
{
    // A start that the playback has not picked up yet is withdrawn, so the stop cannot be lost.
    evMacroStart.reset();
    evMacroStop.set();
}

void CKyCtrl::launchProgram(const KeymapRecord& record)
{
    // Nothing is launched unless the path names an existing regular file.
    if (isFile(textOf(record.appPath)))
        RunShellExecuteEx(textOf(record.appPath), SW_SHOWNORMAL);
}

void CKyCtrl::typeText(const KeymapRecord& record)
{
    // Text goes to the window in focus when the key goes down; with no such window, or with empty
    // text, nothing is typed.
    const auto target = system_.typing.focusWindow();
    const std::u16string_view text = textOf(record.textContent);
    if (!target || text.empty())
        return;
    for (char16_t unit : text) {
        // A CR LF pair gives one Enter: the LF is skipped and the CR posts Return.
        if (unit == u'\n')
            continue;
        if (unit == u'\r') {
            target->postKeyDown(kVirtualKeyReturn);
            system_.pause(kEnterPause);
        } else {
            target->sendChar(unit);
        }
    }
}

void CKyCtrl::switchProfile(const KeymapRecord& record)
{
    // The profile files are read while key look-ups go on: the snapshot in force does not change.
    const ProfileSummary summary = profileNow()->profile().findProfileById(textOf(record.profileID));
    // A summary path of ten characters or fewer is taken as no profile found, and nothing changes.
    if (textOf(summary.path).size() <= 10)
        return;
    {
        // controlLock keeps the stop, the reload and the start together, so no other operation
        // under this lock sees the reads stopped between them.
        std::lock_guard control(controlLock);
        StopMon();
        // changeProfile loads into a copy; meanwhile, look-ups keep using the snapshot in force.
        changeProfile([&](CProfile& next) { next.loadProfile(textOf(summary.path)); });
        StartMon();
        FieldText folder{};
        // The choice is saved only when the data folder is found; the switch stands either way.
        if (getDataFolder(folder))
            writeCurrentProfile(textOf(pathInFolder(folder, kUserSettingsFile)), textOf(summary.path),
                                textOf(record.profileID));
    }
    // The configurator is told after the lock is released, and only when a poster is set.
    if (system_.postToConfigurator)
        system_.postToConfigurator(platform::WM_DEVICE_PROFILE_INDEX_CHANGED, 1);
}

void CKyCtrl::applyLighting(int32_t which)
{
    const auto snapshot = profileNow();
    // A which of 0 selects the key-surface lighting; any other value selects the back face.
    const LightBlock& light = which == 0 ? snapshot->profile().surfacelight : snapshot->profile().backfacelight;
    HidReportBytes report{};
    report[1] = which == 0 ? APP_RGB_MATRIX_CONFIG : APP_RGB_LIGHT_CONFIG;
    // A light that is off sends mode 0, but bytes 3 to 6 still carry H, S, V and speed; byte 0
    // stays zero.
    report[2] = static_cast<uint8_t>(light.LightUp != 0 ? light.mode : 0);
    report[3] = static_cast<uint8_t>(light.H);
    report[4] = static_cast<uint8_t>(light.S);
    report[5] = static_cast<uint8_t>(light.V);
    report[6] = static_cast<uint8_t>(light.speed);
    hidOutput->writeRaw(report);
}
