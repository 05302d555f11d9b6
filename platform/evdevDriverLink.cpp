#include "evdevDriverLink.h"

#include "debugLog.h"
#include "hidUsageKeys.h"
#include "keyRemapper.h"
#include "pendingDriverRequests.h"
#include "retryBackoff.h"
#include "virtualHidOutput.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// Key events kept for reads that are not yet there; the oldest goes first. Each is the whole set of
// reported keys down, so a lost one costs at most a short press.
constexpr std::size_t kMaxReadyEvents = 64;

// The driver status of an errno-style code of opening a device.
int driverStatusOfErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return kDriverAccessDenied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return kDriverNotFound;
    default:
        return kDriverDeviceFailure;
    }
}

// Whether a key event names a key of the kernel's table with a value it sends: 0 release, 1 press,
// 2 repeat. A damaged device may send anything.
bool isWellFormedKeyEvent(const input_event& event)
{
    return event.type != EV_KEY || (event.code < KEY_CNT && event.value >= 0 && event.value <= 2);
}

// Takes the events of modifier keys out of `events`, and the SYN_REPORTs left with nothing to close.
void dropModifierEvents(std::vector<input_event>& events)
{
    std::vector<input_event> kept;
    bool open = false; // a kept event waits for its SYN_REPORT
    for (const input_event& event : events) {
        if (event.type == EV_KEY && isModifierKey(event.code))
            continue;
        const bool report = event.type == EV_SYN && event.code == SYN_REPORT;
        if (report && !open)
            continue;
        open = !report;
        kept.push_back(event);
    }
    events = std::move(kept);
}

// One event device of the keyboard, open.
struct OpenKeyboard {
    explicit OpenKeyboard(RetryDelays grabRetryDelays) : grabRetry(grabRetryDelays) {}

    std::string node;
    std::unique_ptr<EventDevice> device;
    int number = 0;          // names the device to the remapper
    bool grabbed = false;
    bool resyncing = false;  // events were lost: wait for the next SYN_REPORT, then compare key states
    bool waitLogged = false; // the wait for held keys has been logged
    bool malformedLogged = false; // a malformed key event has been logged
    RetryBackoff grabRetry;  // while the system refuses the grab (another program holds the device)
};

class EvdevDriverLink;

class EvdevHandle : public DriverHandle {
public:
    EvdevHandle(EvdevDriverLink& link, DriverOpenMode mode) : link_(link), mode_(mode) {}
    ~EvdevHandle() override { close(); }

    int control(std::uint32_t code, std::span<const std::uint8_t> input) override;
    int controlOverlapped(std::uint32_t code, std::span<std::uint8_t> output, DriverRequest& request) override;
    int requestResult(const DriverRequest& request, std::size_t* bytes) const override;
    void close() override;

private:
    friend class EvdevDriverLink;

    EvdevDriverLink& link_;
    const DriverOpenMode mode_;
    bool closed_ = false; // guarded by the link's mutex
};

class EvdevDriverLink : public PassThroughDriverLink {
public:
    EvdevDriverLink(InputDeviceOpener& opener, std::vector<UsbDeviceId> keyboards, std::shared_ptr<LockLights> lights,
                    RetryDelays grabRetryDelays)
        : opener_(opener), keyboards_(std::move(keyboards)), lights_(std::move(lights)),
          grabRetryDelays_(grabRetryDelays),
          wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (wakeFd_ < 0)
            debugLog("key-mapping link: no wake-up descriptor: %s", std::strerror(errno));
    }

    ~EvdevDriverLink() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            releaseEverythingLocked();
        }
        wake();
        if (reader_.joinable())
            reader_.join();
        pending_.cancelAll();
        if (wakeFd_ >= 0)
            ::close(wakeFd_);
    }

    std::shared_ptr<DriverHandle> open(DriverOpenMode mode, int* error) override
    {
        std::lock_guard lock(mutex_);
        int status = kDriverSuccess;
        if (!ensureSinkLocked(&status) || !openKeyboardsLocked(&status)) {
            if (error)
                *error = status;
            return nullptr;
        }
        return std::make_shared<EvdevHandle>(*this, mode);
    }

    int control(EvdevHandle& handle, std::uint32_t code, std::span<const std::uint8_t> input)
    {
        std::lock_guard lock(mutex_);
        if (handle.closed_)
            return kDriverInvalidHandle;
        switch (code) {
        case IOCTL_SET_KEYMAP:
            return setKeymapLocked(input);
        case IOCTL_CLEAR_KEYMAP:
            clearKeymapLocked();
            return kDriverSuccess;
        default:
            return kDriverInvalidParameter;
        }
    }

    int read(EvdevHandle& handle, std::uint32_t code, std::span<std::uint8_t> output, DriverRequest& request)
    {
        std::lock_guard lock(mutex_);
        int status = kDriverSuccess;
        if (handle.closed_)
            status = kDriverInvalidHandle;
        else if (code != IOCTL_GET_KEYMAP_EVENT || handle.mode_ != DriverOpenMode::Overlapped)
            status = kDriverInvalidParameter;
        else if (output.size() < kKeyEventSize)
            status = kDriverInsufficientBuffer;
        else if (readerFailed_)
            status = kDriverDeviceFailure;
        if (status != kDriverSuccess) {
            pending_.finishAtOnce(request, status, 0);
            return status;
        }
        if (!readyEvents_.empty()) {
            std::copy(readyEvents_.front().begin(), readyEvents_.front().end(), output.begin());
            readyEvents_.pop_front();
            pending_.finishAtOnce(request, kDriverSuccess, kKeyEventSize);
            return kDriverSuccess;
        }
        pending_.add(&handle, request, output);
        return kDriverIoPending;
    }

    int requestResult(const DriverRequest& request, std::size_t* bytes) const { return pending_.result(request, bytes); }

    void close(EvdevHandle& handle)
    {
        std::lock_guard lock(mutex_);
        if (handle.closed_)
            return;
        handle.closed_ = true;
        pending_.cancel(&handle);
    }

    // Under the lock, so that no key event of the reader comes between the modifiers' state and what
    // the virtual keyboard is sent.
    bool suspend() override
    {
        std::lock_guard lock(mutex_);
        return ++modifierSuspensions_ == 1 && sendHeldModifiersLocked(0);
    }

    void resume() override
    {
        std::lock_guard lock(mutex_);
        if (modifierSuspensions_ == 0) {
            debugLog("key-mapping link: modifiers resumed that were not suspended");
            return;
        }
        if (--modifierSuspensions_ == 0)
            sendHeldModifiersLocked(1);
    }

private:
    // --- the virtual keyboard ---

    // Sends key events on; while modifiers are suspended, theirs are held back. False when the virtual
    // keyboard takes them no more.
    bool sendLocked(std::vector<input_event>& out)
    {
        if (modifierSuspensions_ > 0)
            dropModifierEvents(out);
        return out.empty() || (sink_ && sink_->write(out));
    }

    // Sends `value` (0 up, 1 down) for each modifier that the held keys send; true when one was sent.
    bool sendHeldModifiersLocked(std::int32_t value)
    {
        std::vector<input_event> events;
        for (std::uint16_t code : remapper_.keysSent()) {
            if (isModifierKey(code)) {
                events.push_back(inputEvent(EV_KEY, code, value));
                events.push_back(inputEvent(EV_SYN, SYN_REPORT, 0));
            }
        }
        if (events.empty() || !sink_)
            return false;
        if (sink_->write(events))
            return true;
        debugLog("key-mapping link: cannot %s the held modifiers: %s", value != 0 ? "press again" : "let go of",
                 std::strerror(errno));
        return false;
    }

    // --- devices ---

    bool ensureSinkLocked(int* status)
    {
        if (sink_)
            return true;
        int error = 0;
        sink_ = opener_.createVirtualDevice(remappedKeyboardSpec(), &error);
        if (sink_)
            return true;
        debugLog("key-mapping link: cannot make the virtual keyboard: %s", std::strerror(error));
        *status = driverStatusOfErrno(error);
        return false;
    }

    // Opens the keyboard's event devices that are not open yet. False when none is open.
    bool openKeyboardsLocked(int* status)
    {
        int lastError = ENODEV;
        for (const std::string& node : opener_.keyboardEventNodes(keyboards_)) {
            const bool known = std::any_of(devices_.begin(), devices_.end(),
                                           [&](const auto& keyboard) { return keyboard->node == node; });
            if (known)
                continue;
            int error = 0;
            auto device = opener_.openEventDevice(node, &error);
            if (!device) {
                debugLog("key-mapping link: cannot open %s: %s", node.c_str(), std::strerror(error));
                lastError = error;
                continue;
            }
            auto keyboard = std::make_shared<OpenKeyboard>(grabRetryDelays_);
            keyboard->node = node;
            keyboard->device = std::move(device);
            keyboard->number = ++lastDeviceNumber_;
            devices_.push_back(std::move(keyboard));
        }
        if (devices_.empty())
            *status = driverStatusOfErrno(lastError);
        return !devices_.empty();
    }

    // Grabs a device once none of its keys is down: the system saw those keys go down and must see
    // them go up. What waits on the device before the grab has reached the system as well and is
    // dropped; from the grab on, every event is ours. A refused grab is tried again after a wait that
    // grows, not at every key while another program holds the device.
    void tryGrabLocked(OpenKeyboard& keyboard)
    {
        const auto now = RetryBackoff::Clock::now();
        if (!keyboard.grabRetry.take(now))
            return;
        auto down = keyboard.device->keysDown();
        if (down && down->any())
            return logWaitLocked(keyboard);
        std::vector<input_event> stale;
        readEventsLocked(keyboard, stale);
        if (!keyboard.device->grab()) {
            const int error = errno;
            if (keyboard.grabRetry.refused(now))
                debugLog("key-mapping link: cannot grab %s: %s", keyboard.node.c_str(), std::strerror(error));
            return;
        }
        keyboard.grabRetry.succeeded();
        // A key that went down just before the grab: the system saw it go down, so it must see it go up.
        down = keyboard.device->keysDown();
        if (down && down->any()) {
            keyboard.device->ungrab();
            return logWaitLocked(keyboard);
        }
        keyboard.grabbed = true;
        keyboard.waitLogged = false;
        debugLog("key-mapping link: grabbed %s", keyboard.node.c_str());
        passLockLights(*lights_, *keyboard.device, keyboard.node);
    }

    void logWaitLocked(OpenKeyboard& keyboard)
    {
        if (!keyboard.waitLogged)
            debugLog("key-mapping link: %s has keys down; grabbed once they are up", keyboard.node.c_str());
        keyboard.waitLogged = true;
    }

    // Reads what waits on the device. False when the device is gone (end of file or a read error).
    static bool readEventsLocked(OpenKeyboard& keyboard, std::vector<input_event>& events)
    {
        std::array<input_event, 64> buffer;
        for (;;) {
            const ssize_t bytes = ::read(keyboard.device->fd(), buffer.data(), sizeof buffer);
            if (bytes < 0 && errno == EINTR)
                continue;
            if (bytes < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (bytes <= 0)
                return false;
            const auto count = static_cast<std::size_t>(bytes) / sizeof(input_event);
            events.insert(events.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }

    void dropDeviceLocked(const std::shared_ptr<OpenKeyboard>& keyboard, std::vector<input_event>& out)
    {
        debugLog("key-mapping link: %s is gone", keyboard->node.c_str());
        remapper_.releaseKeys(keyboard->number, nullptr, out);
        // A device that failed but is still there must not stay grabbed.
        if (keyboard->grabbed)
            keyboard->device->ungrab();
        std::erase(devices_, keyboard);
    }

    // Sends the releases of every held key, gives every device back and closes it.
    void releaseEverythingLocked()
    {
        std::vector<input_event> out;
        remapper_.releaseAll(out);
        if (!sendLocked(out))
            debugLog("key-mapping link: cannot send the releases of held keys: %s", std::strerror(errno));
        for (const auto& keyboard : devices_)
            if (keyboard->grabbed)
                keyboard->device->ungrab();
        devices_.clear();
        lastReported_ = KeyEvent{};
        readyEvents_.clear();
        wake();
    }

    // When a refused grab of `keyboard` is to be tried again; none when no grab waits for a retry.
    std::optional<RetryBackoff::Clock::time_point> grabRetryAtLocked(const OpenKeyboard& keyboard) const
    {
        if (!keymapSet_ || keyboard.grabbed)
            return std::nullopt;
        return keyboard.grabRetry.retryAt();
    }

    // Tries again the grabs whose retry is due.
    void retryGrabsLocked()
    {
        for (const auto& keyboard : devices_)
            if (grabRetryAtLocked(*keyboard))
                tryGrabLocked(*keyboard);
    }

    // How long the reader may wait for events before a grab is to be tried again; -1: no limit.
    int grabRetryTimeoutLocked() const
    {
        std::optional<RetryBackoff::Clock::time_point> next;
        for (const auto& keyboard : devices_)
            if (const auto at = grabRetryAtLocked(*keyboard))
                next = next ? std::min(*next, *at) : *at;
        if (!next)
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - RetryBackoff::Clock::now());
        return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
    }

    // --- control codes ---

    int setKeymapLocked(std::span<const std::uint8_t> input)
    {
        std::vector<KeymapEntry> entries;
        if (!decodeKeymapBuffer(input, entries))
            return kDriverInvalidParameter;
        int status = kDriverSuccess;
        // Without the virtual keyboard a grabbed key would be dead: nothing is grabbed then.
        if (!ensureSinkLocked(&status))
            return status;
        remapper_.setKeymap(entries);
        keymapSet_ = true;
        readerFailed_ = false;
        openKeyboardsLocked(&status);
        for (const auto& keyboard : devices_)
            if (!keyboard->grabbed)
                tryGrabLocked(*keyboard);
        startReaderLocked();
        wake();
        return status;
    }

    void clearKeymapLocked()
    {
        keymapSet_ = false;
        releaseEverythingLocked();
    }

    // --- reader thread ---

    void startReaderLocked()
    {
        if (readerRunning_)
            return;
        if (reader_.joinable())
            reader_.join(); // one that ended after a failure; it no longer takes the lock
        readerRunning_ = true;
        reader_ = std::thread([this] { runReader(); });
    }

    void runReader()
    {
        try {
            while (readOnce()) {
            }
        } catch (const std::exception& failure) {
            failReader(failure.what());
        } catch (...) {
            failReader("unknown failure");
        }
    }

    // Waits for events and handles them; false when the link ends.
    bool readOnce()
    {
        std::vector<std::shared_ptr<OpenKeyboard>> watched;
        int timeout = -1;
        int lightsFd = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return finishReaderLocked();
            watched = devices_; // keeps each descriptor open while it is polled
            timeout = grabRetryTimeoutLocked();
            lightsFd = sink_ ? sink_->feedbackFd() : -1; // the sink changes only on this thread
        }
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
        for (const auto& keyboard : watched)
            fds.push_back({keyboard->device->fd(), POLLIN, 0});
        fds.push_back({lightsFd, POLLIN, 0}); // a negative descriptor is not polled
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR)
                return true;
            throw std::system_error(errno, std::generic_category(), "waiting for key events");
        }
        drainWake();
        std::lock_guard lock(mutex_);
        if (stopping_)
            return finishReaderLocked();
        std::vector<input_event> out;
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (fds[i + 1].revents != 0 && std::find(devices_.begin(), devices_.end(), watched[i]) != devices_.end())
                serviceLocked(watched[i], out);
        retryGrabsLocked();
        if (fds.back().revents != 0 && sink_)
            relayLockLightsLocked();
        if (!sendLocked(out))
            throw std::system_error(errno, std::generic_category(), "sending keys to the virtual keyboard");
        publishReportedKeysLocked();
        return true;
    }

    bool finishReaderLocked()
    {
        readerRunning_ = false;
        return false;
    }

    void serviceLocked(const std::shared_ptr<OpenKeyboard>& keyboard, std::vector<input_event>& out)
    {
        std::vector<input_event> events;
        const bool present = readEventsLocked(*keyboard, events);
        // Events of a device that is not grabbed have reached the system too: they are not ours.
        if (keyboard->grabbed && keymapSet_) {
            for (const input_event& event : events) {
                handleEventLocked(*keyboard, event, out);
                // Each change counts, also when a press and its release are read together.
                publishReportedKeysLocked();
            }
        }
        if (!present)
            return dropDeviceLocked(keyboard, out);
        if (!keyboard->grabbed && keymapSet_)
            tryGrabLocked(*keyboard);
    }

    void handleEventLocked(OpenKeyboard& keyboard, const input_event& event, std::vector<input_event>& out)
    {
        if (event.type == EV_SYN && event.code == SYN_DROPPED) {
            keyboard.resyncing = true;
            return;
        }
        if (!isWellFormedKeyEvent(event))
            return logMalformedLocked(keyboard, event);
        if (!keyboard.resyncing)
            return remapper_.handle(keyboard.number, event, out);
        if (event.type != EV_SYN || event.code != SYN_REPORT)
            return;
        // The events in between are lost: the held keys follow what the device holds now, both the
        // keys that went up and those that went down meanwhile.
        keyboard.resyncing = false;
        if (const auto down = keyboard.device->keysDown())
            remapper_.syncKeys(keyboard.number, *down, out);
        else
            remapper_.releaseKeys(keyboard.number, nullptr, out);
    }

    static void logMalformedLocked(OpenKeyboard& keyboard, const input_event& event)
    {
        if (!keyboard.malformedLogged)
            debugLog("key-mapping link: %s sends malformed key events (code %u, value %d); they are ignored",
                     keyboard.node.c_str(), static_cast<unsigned>(event.code), static_cast<int>(event.value));
        keyboard.malformedLogged = true;
    }

    void relayLockLightsLocked()
    {
        if (!takeInLockLights(*lights_, *sink_))
            return;
        for (const auto& keyboard : devices_)
            if (keyboard->grabbed)
                passLockLights(*lights_, *keyboard->device, keyboard->node);
    }

    void publishReportedKeysLocked()
    {
        KeyEvent event = remapper_.reportedKeys();
        if (event.slots == lastReported_.slots)
            return;
        lastReported_ = event;
        event.header = ++eventCounter_;
        const KeyEventBytes bytes = encodeKeyEvent(event);
        if (pending_.completeOldest(bytes))
            return;
        readyEvents_.push_back(bytes);
        if (readyEvents_.size() > kMaxReadyEvents)
            readyEvents_.pop_front();
    }

    // Whatever stopped the reader, no key may stay dead or stuck: every key is released and every
    // device given back. Reads are cancelled (the controller then sees every reported key go up) and
    // fail until a key map is set again.
    void failReader(const char* what)
    {
        std::lock_guard lock(mutex_);
        debugLog("key-mapping link: the reader failed (%s); the keyboard is given back", what);
        keymapSet_ = false;
        readerFailed_ = true;
        releaseEverythingLocked();
        sink_.reset(); // it may be what failed: the next open makes a new one
        pending_.cancelAll();
        readerRunning_ = false;
    }

    void wake() const
    {
        const std::uint64_t one = 1;
        if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0 && errno != EAGAIN)
            debugLog("key-mapping link: cannot wake the reader: %s", std::strerror(errno));
    }

    void drainWake() const
    {
        std::uint64_t count = 0;
        while (wakeFd_ >= 0 && ::read(wakeFd_, &count, sizeof count) > 0) {
        }
    }

    InputDeviceOpener& opener_;
    const std::vector<UsbDeviceId> keyboards_;
    const std::shared_ptr<LockLights> lights_;
    const RetryDelays grabRetryDelays_;
    const int wakeFd_;

    mutable std::mutex mutex_;
    std::unique_ptr<EventSink> sink_;
    std::vector<std::shared_ptr<OpenKeyboard>> devices_;
    int lastDeviceNumber_ = 0;
    KeyRemapper remapper_;
    bool keymapSet_ = false;
    bool readerFailed_ = false;
    bool readerRunning_ = false;
    bool stopping_ = false;
    int modifierSuspensions_ = 0; // texts being typed elsewhere (HeldModifiers)
    KeyEvent lastReported_;
    std::uint32_t eventCounter_ = 0;
    std::deque<KeyEventBytes> readyEvents_;
    PendingDriverRequests pending_;
    std::thread reader_;
};

int EvdevHandle::control(std::uint32_t code, std::span<const std::uint8_t> input)
{
    return link_.control(*this, code, input);
}

int EvdevHandle::controlOverlapped(std::uint32_t code, std::span<std::uint8_t> output, DriverRequest& request)
{
    return link_.read(*this, code, output, request);
}

int EvdevHandle::requestResult(const DriverRequest& request, std::size_t* bytes) const
{
    return link_.requestResult(request, bytes);
}

void EvdevHandle::close()
{
    link_.close(*this);
}

} // namespace

std::unique_ptr<PassThroughDriverLink> makeEvdevDriverLink(InputDeviceOpener& opener,
                                                          std::vector<UsbDeviceId> keyboards,
                                                          std::shared_ptr<LockLights> lights,
                                                          RetryDelays grabRetryDelays)
{
    return std::make_unique<EvdevDriverLink>(opener, std::move(keyboards), std::move(lights), grabRetryDelays);
}

VirtualDeviceSpec remappedKeyboardSpec()
{
    VirtualDeviceSpec spec;
    spec.name = "Tavrond Zize keyboard";
    spec.id = {kVirtualHidVendorId, kVirtualHidProductId};
    // Every key, and no button: a device with buttons would be taken for a mouse or a joystick.
    for (std::uint16_t code = KEY_ESC; code <= KEY_MAX; ++code) {
        const bool button = (code >= BTN_MISC && code < KEY_OK) || (code >= BTN_DPAD_UP && code <= BTN_DPAD_RIGHT) ||
                            (code >= BTN_TRIGGER_HAPPY && code <= BTN_TRIGGER_HAPPY40);
        if (!button)
            spec.keys.push_back(code);
    }
    const auto lights = LockLights::declared();
    spec.lights.assign(lights.begin(), lights.end());
    return spec;
}

} // namespace platform
