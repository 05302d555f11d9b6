#pragma once
// Reads what the HID controller needs from a device's report descriptor: its top-level collections,
// each with the length of its longest output report and whether its reports carry report ids.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct HidCollectionLayout {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t outputReportLength = 0; // longest output report in bytes plus the report-id byte; 0 when none
    bool numberedReports = false;    // the collection's reports start with a report id

    bool operator==(const HidCollectionLayout&) const = default;
};

// The top-level collections in descriptor order. A damaged descriptor gives the collections read
// before the damage.
std::vector<HidCollectionLayout> parseReportDescriptor(std::span<const uint8_t> descriptor);

} // namespace platform
