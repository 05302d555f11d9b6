/*
 * Implements the simulated keyboard firmware. The simulated HID controller hands each write to
 * onWrite, which counts overlapping writes and waits the configured write time. Then, under the
 * mutex, it checks the faults in a fixed order, records the report, applies its command to State
 * and builds at most one reply. Byte 1 of a report is the command and later bytes are its
 * arguments; any read past the report's end gives 0. A reply is 64 bytes, with the command echoed
 * in byte 0 and a status or data in byte 1.
 */
#include "SimulatedKeyboard.h"

#include <cerrno>
#include <thread>

namespace testsupport {
namespace {

// These are command codes read from byte 1. Any other code is recorded and acknowledged but
// changes no state.
constexpr uint8_t kGetBattery = 2, kKeymap = 3, kMacro = 4, kPlayWay = 5, kCombo = 6, kConfigIndex = 7,
                  kMode = 8, kSurfaceLight = 9, kBackLight = 11, kGetPid = 12, kSelectPid = 13;
// These are the values of the top three bits of a macro report's byte 3 that start a slot's steps
// afresh.
constexpr uint8_t kFirstChunkFlags[] = {0x20, 0xA0};

// Byte `i` of the report, 0 past its end (a short write leaves the rest unset).
uint8_t at(std::span<const uint8_t> report, size_t i)
{
    return i < report.size() ? report[i] : 0;
}

SimulatedKeyboard::Lighting lightingOf(std::span<const uint8_t> report)
{
    // Bytes 2 to 6 fill effect, H, S, V and speed in that order.
    return {at(report, 2), at(report, 3), at(report, 4), at(report, 5), at(report, 6)};
}

} // namespace

platform::HidCollectionInfo SimulatedKeyboard::wiredCollection(uint16_t outputReportLength, const std::string& path)
{
    return {path, 0x0483, 0x5B12, 0xFF60, 0x61, outputReportLength, "Simulated wired keyboard"};
}

platform::HidCollectionInfo SimulatedKeyboard::receiverCollection(uint16_t outputReportLength, const std::string& path)
{
    return {path, 0x1915, 0x4346, 0xFF00, 0x61, outputReportLength, "Simulated 2.4 GHz receiver"};
}

platform::HidCollectionInfo SimulatedKeyboard::keyboardCollection(const std::string& path)
{
    return {path, 0x0483, 0x5B12, 0x0001, 0x06, 9, "Simulated wired keyboard (keys)"};
}

SimulatedKeyboard::SimulatedKeyboard(Kind kind) : kind_(kind) {}

SimulatedKeyboard::State SimulatedKeyboard::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

std::vector<std::vector<uint8_t>> SimulatedKeyboard::writes() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

size_t SimulatedKeyboard::writeCount() const
{
    std::lock_guard lock(mutex_);
    return writes_.size();
}

void SimulatedKeyboard::setBatteryByte(uint8_t value)
{
    std::lock_guard lock(mutex_);
    battery_ = value;
}

void SimulatedKeyboard::setSubProductIds(std::vector<uint16_t> ids)
{
    std::lock_guard lock(mutex_);
    subProductIds_ = std::move(ids);
}

void SimulatedKeyboard::setFaults(Faults faults)
{
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
}

int SimulatedKeyboard::openError() const
{
    std::lock_guard lock(mutex_);
    return faults_.openError;
}

SimulatedWriteOutcome SimulatedKeyboard::onWrite(std::span<const uint8_t> report)
{
    // underWay includes this write. On failure compare_exchange_weak reloads most, and the loop
    // ends once the stored maximum is at least underWay; two overlapping writes leave it at 2.
    const int underWay = ++writesUnderWay_;
    for (int most = mostWritesAtOnce_; underWay > most && !mostWritesAtOnce_.compare_exchange_weak(most, underWay);) {
    }
    std::chrono::milliseconds writeTime;
    {
        std::lock_guard lock(mutex_);
        writeTime = faults_.writeTime;
    }
    // The sleep runs outside the lock so concurrent writes really overlap and are counted.
    std::this_thread::sleep_for(writeTime);
    SimulatedWriteOutcome outcome = takeWrite(report);
    --writesUnderWay_;
    return outcome;
}

SimulatedWriteOutcome SimulatedKeyboard::takeWrite(std::span<const uint8_t> report)
{
    std::lock_guard lock(mutex_);
    // writeError wins first, then the writeFails predicate with EIO, then the timeouts. A failed
    // or timed-out write is not recorded, changes no state and gets no reply.
    if (faults_.writeError != 0)
        return {{platform::HidWriteStatus::Failed, faults_.writeError}, {}};
    if (faults_.writeFails && faults_.writeFails(report))
        return {{platform::HidWriteStatus::Failed, EIO}, {}};
    if (faults_.writesNeverComplete || (faults_.writeNeverCompletes && faults_.writeNeverCompletes(report)))
        return {{platform::HidWriteStatus::TimedOut, ETIMEDOUT}, {}};

    writes_.emplace_back(report.begin(), report.end());
    apply(report);
    const uint8_t command = at(report, 1);
    SimulatedWriteOutcome outcome;
    // With noReply or a silent command the state is still applied; only the reply is dropped.
    if (!faults_.noReply && !faults_.silentCommands.contains(command))
        outcome.replies.push_back(replyTo(command));
    return outcome;
}

void SimulatedKeyboard::apply(std::span<const uint8_t> report)
{
    switch (at(report, 1)) {
    case kKeymap: {
        // Byte 2 is the slot and byte 3 the pair count, and the pairs start at byte 4, so a count
        // of 2 reads (4,5) and (6,7). A later pair for the same location overwrites an earlier
        // one.
        auto& keymap = state_.keymaps[at(report, 2)];
        for (size_t pair = 0; pair < at(report, 3); ++pair)
            keymap[at(report, 4 + 2 * pair)] = at(report, 5 + 2 * pair);
        break;
    }
    case kMacro: {
        auto& steps = state_.macros[at(report, 2)];
        // Only a first chunk clears the slot; other chunks append. Byte 4 counts three-byte steps
        // starting at byte 5.
        const uint8_t flags = at(report, 3) & 0xE0;
        if (flags == kFirstChunkFlags[0] || flags == kFirstChunkFlags[1])
            steps.clear();
        for (size_t step = 0; step < at(report, 4); ++step)
            steps.push_back({at(report, 5 + 3 * step), at(report, 6 + 3 * step), at(report, 7 + 3 * step)});
        break;
    }
    // The key is bytes 2 and 4; byte 3 is not read.
    case kPlayWay: state_.playWays[{at(report, 2), at(report, 4)}] = at(report, 5); break;
    case kCombo: state_.combos[at(report, 3)] = {at(report, 4), at(report, 5), at(report, 6), at(report, 7)}; break;
    case kConfigIndex: state_.profileSlot = at(report, 2); break;
    case kMode: state_.mode = at(report, 2); break;
    case kSurfaceLight: state_.surface = lightingOf(report); break;
    case kBackLight: state_.back = lightingOf(report); break;
    // Little-endian: bytes 0x12 then 0x5B give 0x5B12.
    case kSelectPid: state_.selectedPid = at(report, 2) | (at(report, 3) << 8); break;
    default: break;
    }
}

std::vector<uint8_t> SimulatedKeyboard::replyTo(uint8_t command) const
{
    std::vector<uint8_t> reply(kReplyLength, 0);
    // With setBit7, 0x80 is ORed into the echoed command.
    reply[0] = faults_.setBit7 ? (command | 0x80) : command;
    if (command == kGetBattery) {
        reply[1] = battery_;
    } else if (command == kGetPid) {
        // Each id is packed little-endian from byte 1 and the loop stops when fewer than two bytes
        // remain, so at most 31 ids fit (the last at bytes 61 and 62). The wired kind answers with
        // zeros.
        if (kind_ == Kind::Receiver) {
            size_t pos = 1;
            for (uint16_t id : subProductIds_) {
                if (pos + 1 >= reply.size())
                    break;
                reply[pos++] = static_cast<uint8_t>(id & 0xFF);
                reply[pos++] = static_cast<uint8_t>(id >> 8);
            }
        }
    } else {
        const auto given = faults_.commandStatus.find(command);
        // A per-command status overrides the general one. The battery and sub-product-id queries
        // carry no status.
        reply[1] = given != faults_.commandStatus.end() ? given->second : faults_.status;
    }
    // The reply is truncated after it is filled, so a receiver's ids keep only their first byte.
    if (faults_.shortReplies)
        reply.resize(2);
    return reply;
}

} // namespace testsupport
