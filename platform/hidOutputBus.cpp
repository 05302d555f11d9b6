/*
 * Implements the HID output bus with hidapi. The bus starts the library once when it is built;
 * when that fails it lists no collections and opens none. Collections come from one enumeration of
 * every device. Each path that opens becomes a handle that owns the hid_device and closes it when
 * destroyed.
 */
#include "hidOutputBus.h"

#include <hidapi.h>

namespace platform {
namespace {

class HidapiOutputHandle : public HidOutputHandle {
public:
    explicit HidapiOutputHandle(hid_device* device) : device_(device) {}
    ~HidapiOutputHandle() override { hid_close(device_); }
    HidapiOutputHandle(const HidapiOutputHandle&) = delete;
    HidapiOutputHandle& operator=(const HidapiOutputHandle&) = delete;

    bool write(std::span<const uint8_t> report) override
    {
        const int written = hid_write(device_, report.data(), report.size());
        // A negative count is a hidapi error; a write shorter than the report also counts as a
        // failure.
        return written >= 0 && static_cast<size_t>(written) == report.size();
    }

    // hidraw keeps its own input queue per open file; there is no count to set.
    bool setInputBufferCount(int count) override { return count > 0; }

private:
    hid_device* device_;
};

class HidapiOutputBus : public HidOutputBus {
public:
    HidapiOutputBus() { available_ = hid_init() == 0; }

    std::vector<HidCollectionInfo> collections() override
    {
        std::vector<HidCollectionInfo> found;
        if (!available_)
            return found;
        // Vendor and product ids of 0 match every device.
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
            // Entries without a path are skipped, because open finds a collection by its path
            // alone.
            if (entry->path == nullptr)
                continue;
            found.push_back({entry->vendor_id, entry->product_id, entry->usage_page, entry->usage, entry->path});
        }
        hid_free_enumeration(list);
        return found;
    }

    std::unique_ptr<HidOutputHandle> open(const HidCollectionInfo& collection) override
    {
        if (!available_)
            return nullptr;
        hid_device* device = hid_open_path(collection.path.c_str());
        return device ? std::make_unique<HidapiOutputHandle>(device) : nullptr;
    }

private:
    bool available_ = false;
};

} // namespace

std::unique_ptr<HidOutputBus> makeHidapiOutputBus()
{
    return std::make_unique<HidapiOutputBus>();
}

} // namespace platform
