#pragma once
// The keyboard's firmware behind the vendor collection, as the configurator's command set expects it:
// it keeps what the keyboard holds (key maps, macros, combinations and play ways per slot, profile
// slot, working mode, lighting, the chosen sub-product id), answers each command through the input
// path, and can be told to misbehave. The receiver kind also answers the sub-product-id query.

#include "SimulatedHidController.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace testsupport {

class SimulatedKeyboard : public SimulatedHidDevice {
public:
    enum class Kind { Wired, Receiver };

    // The vendor collections of the wired keyboard (0x0483:0x5B12, 0xFF60/0x61) and the receiver
    // (0x1915:0x4346, 0xFF00/0x61), and the wired keyboard's ordinary keyboard collection, which the
    // configurator must not take.
    static platform::HidCollectionInfo wiredCollection(uint16_t outputReportLength = 65,
                                                       const std::string& path = "/sim/hidraw-wired");
    static platform::HidCollectionInfo receiverCollection(uint16_t outputReportLength = 65,
                                                          const std::string& path = "/sim/hidraw-receiver");
    static platform::HidCollectionInfo keyboardCollection(const std::string& path = "/sim/hidraw-wired");

    struct Lighting {
        int effect = 0; // the effect, 0 when the lighting is off
        int H = 0;
        int S = 0;
        int V = 0;
        int speed = 0;
        bool operator==(const Lighting&) const = default;
    };
    using MacroStep = std::array<uint8_t, 3>;

    struct State {
        std::map<int, std::map<int, int>> keymaps;       // profile slot code -> key location -> code byte
        std::map<int, std::vector<MacroStep>> macros;    // macro slot code -> steps
        std::map<int, std::array<uint8_t, 4>> combos;    // combination slot code -> keys
        std::map<std::pair<int, int>, int> playWays;     // (profile slot code, macro slot code) -> byte
        int profileSlot = -1;
        int mode = -1;
        Lighting surface;
        Lighting back;
        int selectedPid = 0;
    };

    struct Faults {
        bool noReply = false;              // answers nothing
        std::set<int> silentCommands;      // commands it does not answer
        uint8_t status = 0;                // acknowledgement status it sends
        std::map<int, uint8_t> commandStatus; // ... and per command, where given
        bool setBit7 = false;              // replies carry bit 7 in the command byte
        bool shortReplies = false;         // replies are 2 bytes long
        int openError = 0;                 // opening the collection fails with this code
        int writeError = 0;                // writes fail with this code
        std::function<bool(std::span<const uint8_t>)> writeFails; // the writes it accepts fail with EIO
        bool writesNeverComplete = false;  // writes time out
        std::function<bool(std::span<const uint8_t>)> writeNeverCompletes; // ... the writes it names time out
        std::chrono::milliseconds writeTime{0}; // each write takes this long (a slow keyboard)
    };

    static constexpr size_t kReplyLength = 64;

    explicit SimulatedKeyboard(Kind kind);

    State state() const;
    std::vector<std::vector<uint8_t>> writes() const; // every report that reached the keyboard, as written
    size_t writeCount() const;
    // The most writes that were under way at one time.
    int mostWritesAtOnce() const { return mostWritesAtOnce_; }

    void setBatteryByte(uint8_t value);
    void setSubProductIds(std::vector<uint16_t> ids); // the receiver's answer to the sub-product-id query
    void setFaults(Faults faults);

    int openError() const override;
    SimulatedWriteOutcome onWrite(std::span<const uint8_t> report) override;

private:
    SimulatedWriteOutcome takeWrite(std::span<const uint8_t> report);
    void apply(std::span<const uint8_t> report);
    std::vector<uint8_t> replyTo(uint8_t command) const;

    const Kind kind_;
    mutable std::mutex mutex_;
    State state_;
    Faults faults_;
    uint8_t battery_ = 0x80 | 75;
    std::vector<uint16_t> subProductIds_{0x5B12};
    std::vector<std::vector<uint8_t>> writes_;
    std::atomic<int> writesUnderWay_ = 0;
    std::atomic<int> mostWritesAtOnce_ = 0;
};

} // namespace testsupport
