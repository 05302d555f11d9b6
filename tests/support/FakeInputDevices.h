#pragma once
// Input devices on pipes, for tests of the Linux backends: a keyboard's event device is a pipe the
// test writes `struct input_event` records into (closing it unplugs the device), and every virtual
// device made through uinput is a pipe the test reads the written events from. The test also sees
// whether a device is grabbed, sets the keys the kernel would report as held, sets lights on a virtual
// device as the desktop does and sees the lights set on a keyboard, and makes opening, creating and
// writing fail.

#include "inputDevices.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A pipe whose two ends close with it.
class EventPipe {
public:
    EventPipe()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2");
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    ~EventPipe()
    {
        closeWriteEnd();
        ::close(fds_[0]);
    }
    EventPipe(const EventPipe&) = delete;
    EventPipe& operator=(const EventPipe&) = delete;

    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeWriteEnd()
    {
        if (fds_[1] >= 0)
            ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2];
};

// The test's side of one event device of the keyboard.
class FakeEventDevice {
public:
    explicit FakeEventDevice(std::string node) : node(std::move(node)) {}

    const std::string node;

    void send(std::uint16_t type, std::uint16_t code, std::int32_t value)
    {
        const input_event event = platform::inputEvent(type, code, value);
        if (::write(pipe_.writeEnd(), &event, sizeof event) != static_cast<ssize_t>(sizeof event))
            throw std::runtime_error("writing to the fake event device");
    }
    // A key event and its SYN_REPORT, as the kernel sends them: value 1 press, 2 repeat, 0 release.
    void key(std::uint16_t code, std::int32_t value)
    {
        send(EV_MSC, MSC_SCAN, 0x70000 + code);
        send(EV_KEY, code, value);
        send(EV_SYN, SYN_REPORT, 0);
    }
    void press(std::uint16_t code) { key(code, 1); }
    void release(std::uint16_t code) { key(code, 0); }

    // The device leaves: readers see the end of the file.
    void unplug() { pipe_.closeWriteEnd(); }

    // The keys the kernel reports as held (EVIOCGKEY).
    void setKeysDown(std::vector<std::uint16_t> codes)
    {
        std::lock_guard lock(mutex_);
        keysDown_.reset();
        for (std::uint16_t code : codes)
            keysDown_.set(code);
    }

    // Another program holds the device: grabs are refused (EBUSY) until it lets go.
    void holdElsewhere(bool held)
    {
        std::lock_guard lock(mutex_);
        heldElsewhere_ = held;
    }
    // Every grab asked for, refused ones included.
    int grabAttempts() const
    {
        std::lock_guard lock(mutex_);
        return grabAttempts_;
    }
    bool waitForGrabAttempts(int count) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return grabAttempts_ >= count; });
    }
    // Waits until the reader has taken every event sent so far out of the pipe.
    bool waitUntilRead() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int unread = 0;
        while (::ioctl(pipe_.readEnd(), FIONREAD, &unread) == 0 && unread > 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return unread == 0;
    }

    bool grabbed() const
    {
        std::lock_guard lock(mutex_);
        return grabbed_;
    }
    int grabCount() const
    {
        std::lock_guard lock(mutex_);
        return grabCount_;
    }
    // The limit only keeps a broken build from hanging the test.
    bool waitUntilGrabbed(bool wanted) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return grabbed_ == wanted; });
    }

    // Whether the program has set the light `led` (EV_LED) on; false after a generous limit when it
    // does not become `wanted`.
    bool waitForLight(std::uint16_t led, bool wanted) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lights_.test(led) == wanted; });
    }

    // What the backend opens: a reader of the pipe.
    std::unique_ptr<platform::EventDevice> open()
    {
        return std::make_unique<Reader>(*this, ::fcntl(pipe_.readEnd(), F_DUPFD_CLOEXEC, 0));
    }

private:
    class Reader : public platform::EventDevice {
    public:
        Reader(FakeEventDevice& device, int fd) : device_(device), fd_(fd) {}
        ~Reader() override { ::close(fd_); }
        int fd() const override { return fd_; }
        bool grab() override { return device_.setGrabbed(true); }
        void ungrab() override { device_.setGrabbed(false); }
        std::optional<platform::KeyState> keysDown() const override
        {
            std::lock_guard lock(device_.mutex_);
            return device_.keysDown_;
        }
        bool write(std::span<const input_event> events) override { return device_.takeWritten(events); }

    private:
        FakeEventDevice& device_;
        const int fd_;
    };

    bool setGrabbed(bool grabbed)
    {
        {
            std::lock_guard lock(mutex_);
            if (grabbed)
                ++grabAttempts_;
            changed_.notify_all();
            if (grabbed && (grabbed_ || heldElsewhere_)) {
                errno = EBUSY;
                return false;
            }
            grabbed_ = grabbed;
            if (grabbed)
                ++grabCount_;
        }
        changed_.notify_all();
        return true;
    }

    bool takeWritten(std::span<const input_event> events)
    {
        {
            std::lock_guard lock(mutex_);
            for (const input_event& event : events)
                if (event.type == EV_LED && event.code < LED_CNT)
                    lights_.set(event.code, event.value != 0);
        }
        changed_.notify_all();
        return true;
    }

    EventPipe pipe_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool grabbed_ = false;
    bool heldElsewhere_ = false;
    int grabCount_ = 0;
    int grabAttempts_ = 0;
    platform::KeyState keysDown_;
    std::bitset<LED_CNT> lights_;
};

// The test's side of one virtual device made through uinput.
class FakeVirtualDevice {
public:
    explicit FakeVirtualDevice(platform::VirtualDeviceSpec spec) : spec(std::move(spec)) {}

    const platform::VirtualDeviceSpec spec;

    // Up to `count` events written so far or within a generous limit, in the order they were written.
    std::vector<input_event> read(std::size_t count)
    {
        std::vector<input_event> events;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (events.size() < count) {
            input_event event;
            const ssize_t bytes = ::read(pipe_.readEnd(), &event, sizeof event);
            if (bytes == static_cast<ssize_t>(sizeof event)) {
                events.push_back(event);
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd fd{pipe_.readEnd(), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left.count()));
        }
        return events;
    }
    // Every event written so far, without waiting.
    std::vector<input_event> readAvailable()
    {
        std::vector<input_event> events;
        input_event event;
        while (::read(pipe_.readEnd(), &event, sizeof event) == static_cast<ssize_t>(sizeof event))
            events.push_back(event);
        return events;
    }

    // The next writes fail with `error` (0: they succeed again).
    void failWrites(int error)
    {
        std::lock_guard lock(mutex_);
        writeError_ = error;
    }
    // The next write throws, as a fault in the writer would.
    void throwOnWrite()
    {
        std::lock_guard lock(mutex_);
        throwOnWrite_ = true;
    }
    // Writes wait until resumeWrites; the writer is then stopped in the middle of its work.
    void holdWrites()
    {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // Waits until a writer waits at the hold.
    bool waitForHeldWriter()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return writerHeld_; });
    }
    void resumeWrites()
    {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }
    bool destroyed() const
    {
        std::lock_guard lock(mutex_);
        return destroyed_;
    }

    // The desktop sets the light `led` on the device, as it does on every keyboard of the seat.
    void setLight(std::uint16_t led, bool on)
    {
        const input_event event = platform::inputEvent(EV_LED, led, on ? 1 : 0);
        if (::write(feedback_.writeEnd(), &event, sizeof event) != static_cast<ssize_t>(sizeof event))
            throw std::runtime_error("writing to the fake virtual device's feedback");
    }

    std::unique_ptr<platform::EventSink> makeSink() { return std::make_unique<Sink>(*this); }

private:
    class Sink : public platform::EventSink {
    public:
        explicit Sink(FakeVirtualDevice& device) : device_(device) {}
        ~Sink() override
        {
            std::lock_guard lock(device_.mutex_);
            device_.destroyed_ = true;
        }
        bool write(std::span<const input_event> events) override { return device_.write(events); }
        int feedbackFd() const override { return device_.feedback_.readEnd(); }
        bool readFeedback(std::vector<input_event>& events) override
        {
            input_event event;
            while (::read(device_.feedback_.readEnd(), &event, sizeof event) == static_cast<ssize_t>(sizeof event))
                events.push_back(event);
            return true;
        }

    private:
        FakeVirtualDevice& device_;
    };

    bool write(std::span<const input_event> events)
    {
        std::unique_lock lock(mutex_);
        if (holding_) {
            writerHeld_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !holding_; });
            writerHeld_ = false;
        }
        if (throwOnWrite_) {
            throwOnWrite_ = false;
            throw std::runtime_error("fault in the virtual device");
        }
        if (writeError_ != 0) {
            errno = writeError_;
            return false;
        }
        const auto bytes = static_cast<ssize_t>(events.size_bytes());
        return ::write(pipe_.writeEnd(), events.data(), events.size_bytes()) == bytes;
    }

    EventPipe pipe_;
    EventPipe feedback_; // what the desktop sends the device
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool writerHeld_ = false;
    int writeError_ = 0;
    bool throwOnWrite_ = false;
    bool destroyed_ = false;
};

class FakeInputDevices : public platform::InputDeviceOpener {
public:
    // A keyboard event device that the keyboard listing names from now on.
    std::shared_ptr<FakeEventDevice> plug(const std::string& node)
    {
        auto device = std::make_shared<FakeEventDevice>(node);
        std::lock_guard lock(mutex_);
        devices_.push_back(device);
        return device;
    }
    // The listing no longer names it (the test unplugs the device itself).
    void unlist(const std::string& node)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(devices_, [&](const auto& device) { return device->node == node; });
    }

    void failOpens(int error)
    {
        std::lock_guard lock(mutex_);
        openError_ = error;
    }
    void failCreates(int error)
    {
        std::lock_guard lock(mutex_);
        createError_ = error;
    }

    // The virtual devices made so far, oldest first.
    std::vector<std::shared_ptr<FakeVirtualDevice>> virtualDevices() const
    {
        std::lock_guard lock(mutex_);
        return made_;
    }
    // The latest device made with this name; null when none was.
    std::shared_ptr<FakeVirtualDevice> virtualDevice(const std::string& name) const
    {
        std::lock_guard lock(mutex_);
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if ((*it)->spec.name == name)
                return *it;
        return nullptr;
    }

    // Waits until `count` devices with this name have been made, and gives the latest; null after a
    // generous limit, so that a broken build fails the test instead of hanging it.
    std::shared_ptr<FakeVirtualDevice> waitForVirtualDevice(const std::string& name, std::size_t count = 1) const
    {
        std::unique_lock lock(mutex_);
        const bool made = made_changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::count_if(made_.begin(), made_.end(), [&](const auto& d) { return d->spec.name == name; }) >=
                   static_cast<std::ptrdiff_t>(count);
        });
        if (!made)
            return nullptr;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if ((*it)->spec.name == name)
                return *it;
        return nullptr;
    }

    // The ids the backend asked for.
    std::vector<platform::UsbDeviceId> askedIds() const
    {
        std::lock_guard lock(mutex_);
        return askedIds_;
    }

    std::vector<std::string> keyboardEventNodes(std::span<const platform::UsbDeviceId> keyboards) override
    {
        std::lock_guard lock(mutex_);
        askedIds_.assign(keyboards.begin(), keyboards.end());
        std::vector<std::string> nodes;
        for (const auto& device : devices_)
            nodes.push_back(device->node);
        return nodes;
    }

    std::unique_ptr<platform::EventDevice> openEventDevice(const std::string& node, int* error) override
    {
        std::lock_guard lock(mutex_);
        for (const auto& device : devices_) {
            if (device->node != node)
                continue;
            if (openError_ == 0)
                return device->open();
            break;
        }
        if (error)
            *error = openError_ != 0 ? openError_ : ENOENT;
        return nullptr;
    }

    // Waits until virtual devices have been asked for `count` times, made or refused.
    bool waitForCreateAttempts(int count) const
    {
        std::unique_lock lock(mutex_);
        return made_changed_.wait_for(lock, std::chrono::seconds(10), [&] { return createAttempts_ >= count; });
    }

    std::unique_ptr<platform::EventSink> createVirtualDevice(const platform::VirtualDeviceSpec& spec, int* error) override
    {
        std::lock_guard lock(mutex_);
        ++createAttempts_;
        made_changed_.notify_all();
        if (createError_ != 0) {
            if (error)
                *error = createError_;
            return nullptr;
        }
        made_.push_back(std::make_shared<FakeVirtualDevice>(spec));
        made_changed_.notify_all();
        return made_.back()->makeSink();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable made_changed_;
    std::vector<std::shared_ptr<FakeEventDevice>> devices_;
    std::vector<std::shared_ptr<FakeVirtualDevice>> made_;
    std::vector<platform::UsbDeviceId> askedIds_;
    int openError_ = 0;
    int createError_ = 0;
    int createAttempts_ = 0;
};

} // namespace testsupport
