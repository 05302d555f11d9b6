/*
 * Turns the virtual HID device's 65-byte reports into uinput events, one virtual device for
 * keyboard, mouse and consumer keys. writeReport checks the report and dispatches on its kind
 * byte; the keyboard and mouse paths compare with keysDown_ and buttons_ and send only changes,
 * while tapKey taps a key around what those reports hold. Every public method takes mutex_, and
 * the methods ending in Locked expect it held. When a write to the sink fails, sendLocked drops
 * the sink and all held state, so the next open() starts a fresh device.
 */
#include "virtualInputDevice.h"

#include "debugLog.h"
#include "hidUsageKeys.h"
#include "virtualHidOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Byte 0 is the id, byte 2 the kind, byte 3 modifiers or buttons, and bytes 5 to 10 the six keys,
// so 11 bytes cover every byte read here.
constexpr std::size_t kReportMinSize = 11; // up to the sixth key of a keyboard report
// Example: a wheel value of 2 also sends 240 high-resolution units.
constexpr int kWheelHiResStep = 120;       // one wheel step in high-resolution units

struct ButtonBit {
    std::uint8_t bit;
    std::uint16_t code;
};
constexpr ButtonBit kMouseButtons[] = {
    {1, BTN_LEFT}, {2, BTN_RIGHT}, {4, BTN_MIDDLE}, {8, BTN_SIDE}, {16, BTN_EXTRA},
};

void addKey(std::vector<input_event>& out, std::uint16_t code, std::int32_t value)
{
    out.push_back(inputEvent(EV_KEY, code, value));
    // Each key change is its own frame, so the desktop sees presses and releases in exactly this
    // order.
    out.push_back(inputEvent(EV_SYN, SYN_REPORT, 0));
}

HidWriteResult written()
{
    return {HidWriteStatus::Written, 0};
}

HidWriteResult failed(int error)
{
    return {HidWriteStatus::Failed, error};
}

} // namespace

VirtualInputDevice::VirtualInputDevice(InputDeviceOpener& opener) : opener_(opener) {}

VirtualInputDevice::~VirtualInputDevice()
{
    std::lock_guard lock(mutex_);
    releaseHeldLocked();
    sink_.reset();
}

bool VirtualInputDevice::open(int* error)
{
    std::lock_guard lock(mutex_);
    if (sink_)
        return true;
    int code = 0;
    sink_ = opener_.createVirtualDevice(virtualHidDeviceSpec(), &code);
    if (!sink_) {
        debugLog("virtual HID device: cannot make the uinput device: %s", std::strerror(code));
        if (error)
            *error = code;
        return false;
    }
    return true;
}

HidWriteResult VirtualInputDevice::writeReport(std::span<const std::uint8_t> report)
{
    std::lock_guard lock(mutex_);
    // Size and id are checked before the device, so a malformed report fails with EINVAL even when
    // no device exists.
    if (report.size() < kReportMinSize || report[0] != kVirtualHidReportId)
        return failed(EINVAL);
    if (!sink_)
        return failed(ENODEV);
    switch (report[2]) {
    case kVirtualReportKeyboard:
        return keyboardReportLocked(report);
    case kVirtualReportMouse:
    case kVirtualReportMouse2:
        return mouseReportLocked(report);
    case kVirtualReportConsumer:
        // The usage is little-endian: bytes 0xE9 0x00 give 0x00E9.
        return consumerReportLocked(static_cast<std::uint16_t>(report[3] | (report[4] << 8)));
    default:
        return failed(EINVAL);
    }
}

HidWriteResult VirtualInputDevice::keyboardReportLocked(std::span<const std::uint8_t> report)
{
    std::set<std::uint16_t> wanted;
    for (int bit = 0; bit < 8; ++bit)
        if (report[3] & (1 << bit))
            wanted.insert(static_cast<std::uint16_t>(linuxKeyOfModifierBit(bit)));
    // Byte 4 is not read; bytes 5 to 10 hold up to six keys.
    for (std::size_t i = 5; i <= 10; ++i) {
        // Usages 1 to 3 are the report's error codes, not keys.
        if (const int key = report[i] > 3 ? linuxKeyOfHidUsage(report[i]) : 0)
            wanted.insert(static_cast<std::uint16_t>(key));
    }
    std::vector<input_event> out;
    // Keys go up before the modifiers and down after them, so a shortcut is never typed without them.
    for (const bool modifiers : {false, true})
        for (std::uint16_t key : keysDown_)
            if (!wanted.contains(key) && isModifierKey(key) == modifiers)
                addKey(out, key, 0);
    // Example: from {Left Ctrl, C} to {Left Ctrl, V}, C goes up and V goes down while Ctrl stays;
    // from {Left Ctrl, C} to nothing, C goes up before Ctrl.
    for (const bool modifiers : {true, false})
        for (std::uint16_t key : wanted)
            if (!keysDown_.contains(key) && isModifierKey(key) == modifiers)
                addKey(out, key, 1);
    if (!sendLocked(out))
        return failed(errno);
    // keysDown_ changes only after the events are sent; on failure sendLocked has already cleared
    // it.
    keysDown_ = std::move(wanted);
    return written();
}

HidWriteResult VirtualInputDevice::mouseReportLocked(std::span<const std::uint8_t> report)
{
    const std::uint8_t buttons = report[3];
    // x, y and wheel are signed bytes: 0xFF moves by -1.
    const auto x = static_cast<std::int8_t>(report[4]);
    const auto y = static_cast<std::int8_t>(report[5]);
    const auto wheel = static_cast<std::int8_t>(report[6]);
    std::vector<input_event> out;
    std::uint8_t held = 0;
    for (const ButtonBit& button : kMouseButtons) {
        if (buttons & button.bit)
            held |= button.bit;
        if ((buttons ^ buttons_) & button.bit)
            out.push_back(inputEvent(EV_KEY, button.code, (buttons & button.bit) ? 1 : 0));
    }
    if (x != 0)
        out.push_back(inputEvent(EV_REL, REL_X, x));
    if (y != 0)
        out.push_back(inputEvent(EV_REL, REL_Y, y));
    if (wheel != 0) {
        out.push_back(inputEvent(EV_REL, REL_WHEEL, wheel));
        out.push_back(inputEvent(EV_REL, REL_WHEEL_HI_RES, wheel * kWheelHiResStep));
    }
    // A report that changes nothing sends no frame at all; sendLocked takes the empty list as
    // success.
    if (!out.empty())
        out.push_back(inputEvent(EV_SYN, SYN_REPORT, 0));
    if (!sendLocked(out))
        return failed(errno);
    buttons_ = held;
    return written();
}

HidWriteResult VirtualInputDevice::consumerReportLocked(std::uint16_t usage)
{
    // Usage 0 is the release report; the key was already released with its press, so nothing is
    // sent.
    if (usage == 0)
        return written();
    const int key = linuxKeyOfConsumerUsage(usage);
    if (key == 0) {
        debugLog("virtual HID device: consumer usage 0x%x has no key; nothing is sent", usage);
        return written();
    }
    std::vector<input_event> out;
    addKey(out, static_cast<std::uint16_t>(key), 1);
    addKey(out, static_cast<std::uint16_t>(key), 0);
    return sendLocked(out) ? written() : failed(errno);
}

bool VirtualInputDevice::tapKey(std::uint16_t code, bool shifted)
{
    std::lock_guard lock(mutex_);
    if (!sink_)
        return false;
    auto isShift = [](std::uint16_t key) { return key == KEY_LEFTSHIFT || key == KEY_RIGHTSHIFT; };
    // What the reports hold and would change the key: the key itself, and every modifier but a Shift
    // the key needs. Up before it, in the order the reports' own releases take (other keys, then
    // modifiers), and down again after it in the reverse order.
    std::vector<std::uint16_t> lifted;
    // Example: reports hold Left Ctrl and A, and tapKey(KEY_A, true) is called. A and then Ctrl go
    // up, Left Shift goes down, A is tapped, Shift goes up, then Ctrl and A go down again, so
    // keysDown_ stays true without being changed.
    if (!isModifierKey(code) && keysDown_.contains(code))
        lifted.push_back(code);
    for (std::uint16_t key : keysDown_)
        if (isModifierKey(key) && !(shifted && isShift(key)))
            lifted.push_back(key);
    // A Shift the reports already hold stays down and serves the key, so no second Shift is
    // pressed.
    const bool pressShift = shifted && std::none_of(keysDown_.begin(), keysDown_.end(), isShift);
    std::vector<input_event> out;
    for (std::uint16_t key : lifted)
        addKey(out, key, 0);
    if (pressShift)
        addKey(out, KEY_LEFTSHIFT, 1);
    addKey(out, code, 1);
    addKey(out, code, 0);
    if (pressShift)
        addKey(out, KEY_LEFTSHIFT, 0);
    // Restoring in reverse order presses the modifiers again before the held key.
    for (auto key = lifted.rbegin(); key != lifted.rend(); ++key)
        addKey(out, *key, 1);
    return sendLocked(out);
}

bool VirtualInputDevice::sendLocked(std::span<const input_event> events)
{
    if (events.empty() || sink_->write(events))
        return true;
    // The device is gone, and with it everything it held down.
    const int error = errno;
    debugLog("virtual HID device: the uinput device takes no more events: %s", std::strerror(error));
    sink_.reset();
    // The new device starts with nothing held, so the next report is compared with an empty state.
    keysDown_.clear();
    buttons_ = 0;
    errno = error;
    return false;
}

void VirtualInputDevice::releaseHeldLocked()
{
    if (!sink_)
        return;
    // An all-zero report with only the id set holds no keys and no buttons, so the two calls below
    // release whatever is down. The kind byte is not read, since the Locked methods are called
    // directly.
    std::vector<std::uint8_t> empty(kReportMinSize, 0);
    empty[0] = kVirtualHidReportId;
    keyboardReportLocked(empty);
    mouseReportLocked(empty);
}

VirtualDeviceSpec virtualHidDeviceSpec()
{
    std::set<std::uint16_t> keys;
    // Every key any report can name is declared, so uinput accepts every event the reports make;
    // the set drops duplicates and keeps the codes sorted.
    for (int usage = 0; usage <= 0xFF; ++usage)
        if (const int key = linuxKeyOfHidUsage(static_cast<std::uint8_t>(usage)))
            keys.insert(static_cast<std::uint16_t>(key));
    for (int usage = 0; usage <= 0xFFF; ++usage)
        if (const int key = linuxKeyOfConsumerUsage(static_cast<std::uint16_t>(usage)))
            keys.insert(static_cast<std::uint16_t>(key));
    for (const ButtonBit& button : kMouseButtons)
        keys.insert(button.code);

    VirtualDeviceSpec spec;
    spec.name = "Tavrond Zize virtual HID device";
    spec.id = {kVirtualHidVendorId, kVirtualHidProductId};
    spec.keys.assign(keys.begin(), keys.end());
    spec.relativeAxes = {REL_X, REL_Y, REL_WHEEL, REL_WHEEL_HI_RES};
    spec.autoRepeat = true; // held keys repeat as on a keyboard
    return spec;
}

} // namespace platform
