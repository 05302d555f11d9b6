#pragma once
// The 65-byte report that key actions and macro playback queue for the virtual HID device. Byte 0 is
// the report type, byte 1 the payload length, the payload starts at byte 3; everything else is zero.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kHidReportSize = 65;
using HidReportBytes = std::array<uint8_t, kHidReportSize>;

enum ActionReportType : uint8_t {
    kActionMouse = 2,
    kActionKeyboard = 4,
    kActionMouseType6 = 6, // a second mouse report with the same payload; accepted, never produced here
    kActionConsumer = 9,
};

// The six key usages of a keyboard report.
using ReportKeys = std::array<uint8_t, 6>;

struct ActionReport {
    HidReportBytes bytes{};

    uint8_t type() const { return bytes[0]; }

    static ActionReport keyboard(uint8_t modifiers, const ReportKeys& keys)
    {
        ActionReport report = withHeader(kActionKeyboard, 9);
        report.bytes[3] = modifiers;
        for (size_t i = 0; i < keys.size(); ++i)
            report.bytes[5 + i] = keys[i];
        return report;
    }

    // x, y and wheel are signed steps; they travel as their two's-complement bytes.
    static ActionReport mouse(uint8_t buttons, int8_t x, int8_t y, int8_t wheel,
                              ActionReportType type = kActionMouse)
    {
        ActionReport report = withHeader(type, 5);
        report.bytes[3] = buttons;
        report.bytes[4] = static_cast<uint8_t>(x);
        report.bytes[5] = static_cast<uint8_t>(y);
        report.bytes[6] = static_cast<uint8_t>(wheel);
        return report;
    }

    static ActionReport consumer(uint16_t usage)
    {
        ActionReport report = withHeader(kActionConsumer, 3);
        report.bytes[3] = static_cast<uint8_t>(usage & 0xFF);
        report.bytes[4] = static_cast<uint8_t>(usage >> 8);
        return report;
    }

private:
    static ActionReport withHeader(uint8_t type, uint8_t payloadLength)
    {
        ActionReport report;
        report.bytes[0] = type;
        report.bytes[1] = payloadLength;
        return report;
    }
};
