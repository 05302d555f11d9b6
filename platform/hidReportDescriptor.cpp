/*
 * Walks a HID report descriptor item by item. It tracks the global state (with push and pop), the
 * local usages since the last main item, and the collection depth. Each top-level collection takes
 * the first usage before it and sums the output bits per report id at any depth. Its End
 * Collection records the collection's layout. Reading stops at the first short item that runs past
 * the end.
 */
#include "hidReportDescriptor.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

enum ItemType : uint8_t { mainItem = 0, globalItem = 1, localItem = 2 };
enum MainTag : uint8_t { outputTag = 0x9, collectionTag = 0xA, endCollectionTag = 0xC };
enum GlobalTag : uint8_t {
    usagePageTag = 0x0, reportSizeTag = 0x7, reportIdTag = 0x8, reportCountTag = 0x9, pushTag = 0xA, popTag = 0xB
};
enum LocalTag : uint8_t { usageTag = 0x0 };
constexpr uint8_t longItemPrefix = 0xFE;

struct GlobalState {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Output bits per report id of the top-level collection being read.
struct OpenCollection {
    HidCollectionLayout layout;
    std::map<uint8_t, uint64_t> outputBits;

    void close(std::vector<HidCollectionLayout>& done)
    {
        uint64_t longest = 0;
        for (const auto& [id, bits] : outputBits)
            longest = std::max(longest, bits);
        if (!outputBits.empty())
            layout.outputReportLength = static_cast<uint16_t>(std::min<uint64_t>((longest + 7) / 8 + 1, 0xFFFF));
        done.push_back(layout);
    }
};

} // namespace

std::vector<HidCollectionLayout> parseReportDescriptor(std::span<const uint8_t> descriptor)
{
    std::vector<HidCollectionLayout> collections;
    GlobalState global;
    std::vector<GlobalState> pushed;
    std::vector<uint32_t> usages; // local usages since the last main item
    int depth = 0;
    OpenCollection current;

    size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        if (prefix == longItemPrefix) {
            if (pos + 1 >= descriptor.size())
                break;
            // A long item has its data length in its second byte after a tag byte, so the whole
            // item is skipped. If pos passes the end, the loop stops.
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        // The two low bits give 0, 1 or 2 data bytes, and code 3 means 4 bytes; the bytes are read
        // little-endian.
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + 1 + size > descriptor.size())
            break;
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(descriptor[pos + 1 + i]) << (8 * i);
        const auto type = static_cast<uint8_t>((prefix >> 2) & 3);
        const auto tag = static_cast<uint8_t>(prefix >> 4);
        pos += 1 + size;

        if (type == globalItem) {
            switch (tag) {
            case usagePageTag: global.usagePage = value; break;
            case reportSizeTag: global.reportSize = value; break;
            case reportCountTag: global.reportCount = value; break;
            case reportIdTag:
                global.reportId = static_cast<uint8_t>(value);
                if (depth > 0)
                    current.layout.numberedReports = true;
                break;
            case pushTag: pushed.push_back(global); break;
            case popTag:
                if (!pushed.empty()) {
                    global = pushed.back();
                    pushed.pop_back();
                }
                break;
            default: break;
            }
            continue;
        }
        if (type == localItem) {
            if (tag == usageTag)
                usages.push_back(size == 4 ? value : (global.usagePage << 16) | value);
            continue;
        }
        if (type != mainItem)
            continue;

        if (tag == collectionTag) {
            if (depth == 0) {
                // With no usage before it, the collection gets usage 0 on the current usage page.
                const uint32_t usage = usages.empty() ? global.usagePage << 16 : usages.front();
                current = OpenCollection{};
                current.layout.usagePage = static_cast<uint16_t>(usage >> 16);
                current.layout.usage = static_cast<uint16_t>(usage & 0xFFFF);
                current.layout.numberedReports = global.reportId != 0;
            }
            ++depth;
        } else if (tag == endCollectionTag) {
            // An End Collection at depth 0 is ignored; a collection still open at the end of the
            // data is never recorded.
            if (depth > 0 && --depth == 0)
                current.close(collections);
        } else if (tag == outputTag && depth > 0) {
            current.outputBits[global.reportId] += static_cast<uint64_t>(global.reportSize) * global.reportCount;
        }
        // Every main item, including input and feature items, clears the local usages.
        usages.clear();
    }
    return collections;
}

} // namespace platform
