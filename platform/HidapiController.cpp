// The HID controller on hidapi's hidraw backend. hidapi 0.13 gives usage page and usage per
// collection but not the output report length, which is read from the report descriptor in sysfs.

#include "HidController.h"
#include "hidReportDescriptor.h"

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
namespace {

// Output report length given to a collection whose sysfs descriptor cannot be read or holds no
// layout with its usage page and usage.
constexpr uint16_t kFallbackOutputReportLength = 65;
// Timeout of each read in a Reader, so a Reader sees stop_ within about this many milliseconds.
constexpr int kReadPollMs = 100;
// Size of the buffer one read fills; a numbered report's id byte counts toward it.
constexpr size_t kMaxInputReport = 4096;

// Takes each wchar_t as one code point and encodes it as UTF-8; surrogate values and values past
// U+10FFFF become U+FFFD, and a null pointer gives an empty string. Example: U+00E9 takes the
// two-byte branch, 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
std::string toUtf8(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        auto c = static_cast<uint32_t>(*text);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The layout of one collection from the descriptor of its hidraw node, when it can be read.
std::optional<HidCollectionLayout> readLayout(const std::string& devicePath, uint16_t usagePage, uint16_t usage)
{
    // Only the node's last path component is used: /dev/hidraw3 becomes
    // /sys/class/hidraw/hidraw3/device/report_descriptor.
    const std::filesystem::path node(devicePath);
    std::ifstream file(std::filesystem::path("/sys/class/hidraw") / node.filename() / "device/report_descriptor",
                       std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::vector<uint8_t> descriptor{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A descriptor may describe several top-level collections; the first whose usage page and
    // usage both match is taken.
    for (const HidCollectionLayout& layout : parseReportDescriptor(descriptor))
        if (layout.usagePage == usagePage && layout.usage == usage)
            return layout;
    return std::nullopt;
}

int lastErrorOr(int fallback)
{
    // Callers zero errno before the hidapi call, so a nonzero value belongs to that call; a
    // failure that left errno at 0 reports `fallback` instead.
    return errno != 0 ? errno : fallback;
}

class HidapiHandle : public HidHandle {
public:
    explicit HidapiHandle(hid_device* device) : device_(device) {}
    // The handle owns its hid_device and closes it on destruction, so each HidHandle is one open
    // of the node.
    ~HidapiHandle() override { hid_close(device_); }

    // hidraw writes block until the device took the report; the USB HID driver times them out itself.
    HidWriteResult write(std::span<const uint8_t> report, std::chrono::milliseconds) override
    {
        errno = 0;
        if (hid_write(device_, report.data(), report.size()) < 0)
            return {HidWriteStatus::Failed, lastErrorOr(EIO)};
        return {HidWriteStatus::Written, 0};
    }

private:
    hid_device* device_;
};

// Reads one collection's input reports until told to stop or the device goes.
class Reader {
public:
    // The descriptor is read once here, on the caller's thread, to learn whether input reports
    // carry a leading id byte; without a readable descriptor they are taken as unnumbered.
    Reader(const HidCollectionInfo& info, const HidEvents& events, const HidDispatch& dispatch)
    {
        const auto layout = readLayout(info.path, info.usagePage, info.usage);
        const bool numbered = layout && layout->numberedReports;
        // The lambda copies info, events and dispatch so the thread does not depend on the
        // caller's objects; it keeps `this`, so the Reader must stay alive until the thread is
        // joined.
        thread_ = std::thread([this, info, events, dispatch, numbered] { run(info, events, dispatch, numbered); });
    }
    ~Reader()
    {
        // Setting stop_ makes run leave its loop after the current read, which returns within
        // kReadPollMs; join then waits for hid_close.
        stop_ = true;
        thread_.join();
    }

private:
    void run(const HidCollectionInfo& info, const HidEvents& events, const HidDispatch& dispatch, bool numbered)
    {
        // The reader opens a handle of its own, apart from any write handle; when it cannot, the
        // thread ends at once and no event reports it.
        hid_device* device = hid_open_path(info.path.c_str());
        if (!device)
            return;
        std::vector<uint8_t> buffer(kMaxInputReport);
        while (!stop_) {
            // A return of 0 means the poll timed out and brings the loop back to check stop_; a
            // negative return ends reading for good, while the Reader stays in readers_ until
            // stopReading.
            const int read = hid_read_timeout(device, buffer.data(), buffer.size(), kReadPollMs);
            if (read < 0)
                break;
            if (read == 0 || !events.inputReport)
                continue;
            HidInputReport report;
            auto begin = buffer.begin();
            // Example: numbered reports with read = 5 give reportId = buffer[0] and the four data
            // bytes buffer[1..4]; unnumbered, all five bytes go to data and reportId stays 0.
            if (numbered) {
                report.reportId = buffer[0];
                ++begin;
            }
            report.data.assign(begin, buffer.begin() + read);
            // The report is copied into the event, so the next read may reuse the buffer before
            // the owner's thread runs it.
            dispatch([events, info, report] { events.inputReport(info, report); });
        }
        hid_close(device);
    }

    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class HidapiController : public HidController {
public:
    explicit HidapiController(std::chrono::milliseconds scanInterval) : scanInterval_(scanInterval) { hid_init(); }

    ~HidapiController() override
    {
        {
            // stopping_ is set under mutex_ so scan's wait predicate cannot miss it between its
            // check and its sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // The scanner is joined before readers are cleared, so it can no longer call stopReading;
        // each Reader's destructor then stops and joins its thread.
        if (scanner_.joinable())
            scanner_.join();
        std::lock_guard lock(mutex_);
        readers_.clear();
    }

    std::vector<HidCollectionInfo> enumerate() override
    {
        std::vector<HidCollectionInfo> collections;
        // Vendor and product ids of 0 ask hidapi for every device.
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* d = list; d; d = d->next) {
            HidCollectionInfo info;
            info.path = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.usagePage = d->usage_page;
            info.usage = d->usage;
            info.description = toUtf8(d->product_string);
            // Each enumeration reads the sysfs descriptor of every collection, and scan enumerates
            // once per scanInterval_.
            const auto layout = readLayout(info.path, info.usagePage, info.usage);
            info.outputReportLength = layout ? layout->outputReportLength : kFallbackOutputReportLength;
            collections.push_back(std::move(info));
        }
        hid_free_enumeration(list);
        return collections;
    }

    std::unique_ptr<HidHandle> open(const HidCollectionInfo& collection, int* error) override
    {
        errno = 0;
        hid_device* device = hid_open_path(collection.path.c_str());
        if (error)
            *error = device ? 0 : lastErrorOr(ENODEV);
        return device ? std::make_unique<HidapiHandle>(device) : nullptr;
    }

    void watch(HidEvents events, HidDispatch dispatch) override
    {
        std::lock_guard lock(mutex_);
        // A second call keeps the first events and dispatch and starts no second scanner.
        if (scanner_.joinable())
            return;
        // Readers copy events_ and dispatch_ when they are created, which is why watch must come
        // before any startReading.
        events_ = std::move(events);
        dispatch_ = std::move(dispatch);
        scanner_ = std::thread([this] { scan(); });
    }

    void startReading(const HidCollectionInfo& collection) override
    {
        std::lock_guard lock(mutex_);
        const std::string key = keyOf(collection);
        // One Reader per path, usage page and usage; a call for a collection already being read,
        // or any call once the destructor began, does nothing.
        if (!stopping_ && !readers_.contains(key))
            readers_.emplace(key, std::make_unique<Reader>(collection, events_, dispatch_));
    }

    void stopReading(const HidCollectionInfo& collection) override
    {
        // The Reader is moved out and destroyed when this function returns, after the lock is
        // released, so joining its thread does not hold mutex_ against startReading or the
        // scanner.
        std::unique_ptr<Reader> reader;
        {
            std::lock_guard lock(mutex_);
            auto it = readers_.find(keyOf(collection));
            if (it == readers_.end())
                return;
            reader = std::move(it->second);
            readers_.erase(it);
        }
    }

private:
    static std::string keyOf(const HidCollectionInfo& c)
    {
        // Example: path /dev/hidraw3, usage page 65280 and usage 1 give "/dev/hidraw3#65280:1",
        // the same three fields sameCollection compares.
        return c.path + '#' + std::to_string(c.usagePage) + ':' + std::to_string(c.usage);
    }

    static bool contains(const std::vector<HidCollectionInfo>& list, const HidCollectionInfo& c)
    {
        // Goes by sameCollection, so a collection whose ids or description change while path,
        // usage page and usage stay counts as unchanged.
        return std::any_of(list.begin(), list.end(), [&](const auto& other) { return other.sameCollection(c); });
    }

    // Compares an enumeration with the previous one and raises the differences.
    void scan()
    {
        std::vector<HidCollectionInfo> known;
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // mutex_ is released while enumerating and dispatching: stopReading takes it, so
            // holding it here would deadlock, and startReading is not kept waiting on the
            // enumeration.
            lock.unlock();
            const std::vector<HidCollectionInfo> now = enumerate();
            // `known` starts empty, so the first pass raises arrival for every collection attached
            // now; within a pass, removals are dispatched before arrivals.
            for (const HidCollectionInfo& gone : known)
                if (!contains(now, gone)) {
                    // Reading of a gone collection stops before its removal event is dispatched.
                    stopReading(gone);
                    dispatch_([events = events_, gone] { if (events.removal) events.removal(gone); });
                }
            for (const HidCollectionInfo& added : now)
                if (!contains(known, added))
                    dispatch_([events = events_, added] { if (events.arrival) events.arrival(added); });
            known = now;
            lock.lock();
            // The predicate checks stopping_ under the lock, so a stop requested during
            // enumeration ends the loop without sleeping a full interval.
            wake_.wait_for(lock, scanInterval_, [this] { return stopping_; });
        }
    }

    const std::chrono::milliseconds scanInterval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    HidEvents events_;
    HidDispatch dispatch_;
    std::thread scanner_;
    // Keyed by keyOf; destroying an entry stops and joins its reader thread.
    std::map<std::string, std::unique_ptr<Reader>> readers_;
};

} // namespace

std::unique_ptr<HidController> createHidapiController(std::chrono::milliseconds scanInterval)
{
    return std::make_unique<HidapiController>(scanInterval);
}

} // namespace platform
