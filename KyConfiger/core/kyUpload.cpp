/*
 * Turns key sets and macros into the chunk reports of the multi-report uploads. Per-report
 * capacity is the output report length less the header, capped at 258 bytes and the 255 count
 * byte. Macro items are first folded into 3-byte steps, then split into at most kMaxMacroChunks
 * reports whose chunk byte carries a position flag and the 1-based chunk number. UploadProgress
 * turns written chunks into a percentage.
 */
#include "kyUpload.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kKeyMapHeader = 4; // report id, command, profile slot, pair count
constexpr int kMacroHeader = 5;  // report id, command, macro slot, chunk byte, step count
constexpr int kMaxCount = 255;
// Delays keep 15 bits; bit 15 of the step word is the key-down bit.
constexpr int64_t kMaxStepDelay = 0x7FFF;
constexpr uint16_t kKeyDownBit = 0x8000;

// Flags sit in bits 5-7; chunk numbers up to 31 fit in the bits below.
enum ChunkFlag : uint8_t { onlyChunk = 0xA0, firstChunk = 0x20, middleChunk = 0x40, lastChunk = 0x80 };

// Per-report capacity, from the part of the report the record can hold.
int perReport(int outputReportLength, int header, int itemSize)
{
    // For length 65, 61 usable bytes give 30 key pairs and 60 give 20 macro steps; a length of 300
    // counts as 258, and a length at or below the header gives 0.
    const int usable = std::min<int>(outputReportLength, KY_REPORT::kSize) - header;
    return std::clamp(usable / itemSize, 0, kMaxCount);
}

int stepCode(const TMACROITEM& item)
{
    switch (item.itemType) {
    case mitKey: return item.code & 0xFF;
    // A nonzero wheel mask wins over the button mask; mouse-report items send code 0.
    case mitMouseButton: return MouseButtonCode(item.mouseWheel != 0 ? item.mouseWheel : item.mouseButton);
    default: return 0;
    }
}

TKyMacroStep stepOf(const TMACROITEM& item, int64_t delay)
{
    // A press with 100 ms gives the word 0x8064, sent as 0x64 then 0x80; 40000 ms is cut to
    // 0x7FFF.
    const auto word = static_cast<uint16_t>(std::clamp<int64_t>(delay, 0, kMaxStepDelay) |
                                            (item.keyState == 1 ? kKeyDownBit : 0));
    return {static_cast<uint8_t>(stepCode(item)), static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

uint8_t chunkFlag(int chunk, int chunkCount, bool takesTheRest)
{
    // A chunk that ends the steps is only or last; when steps are cut, the final chunk is still
    // marked last through chunkCount.
    if (takesTheRest)
        return chunk == 1 ? onlyChunk : lastChunk;
    if (chunk == 1)
        return firstChunk;
    return chunk == chunkCount ? lastChunk : middleChunk;
}

} // namespace

int KeyPairsPerReport(int outputReportLength)
{
    return perReport(outputReportLength, kKeyMapHeader, 2);
}

int MacroStepsPerReport(int outputReportLength)
{
    return perReport(outputReportLength, kMacroHeader, 3);
}

TKyKeyPair EncodeKeyPair(const TKEYMAP& keymap)
{
    return {static_cast<uint8_t>(keymap.KeyLocation & 0xFF), static_cast<uint8_t>(KeyMapCodeByte(keymap) & 0xFF)};
}

std::vector<TKyMacroStep> EncodeMacroSteps(const TMACRO& macro)
{
    std::vector<TKyMacroStep> steps;
    // Delays before the first step, or after an item of another type, have nothing to fold into
    // and are dropped.
    const TMACROITEM* open = nullptr; // the step item that delay items fold into
    int64_t delay = 0;
    auto close = [&] {
        if (open)
            steps.push_back(stepOf(*open, delay));
        open = nullptr;
        delay = 0;
    };
    for (const TMACROITEM& item : macro.items) {
        if (item.itemType == mitDelay) {
            if (open)
                delay += item.delayms;
            continue;
        }
        // Key down, 30 ms, 20 ms, key up gives the steps (down, 50) and (up, 0).
        close();
        if (item.itemType == mitKey || item.itemType == mitMouseButton || item.itemType == mitMouseReport)
            open = &item;
    }
    close();
    return steps;
}

std::vector<KY_REPORT> KeyMapChunkReports(int configIndex, const TKEYMAPSET& keyMapSet, int outputReportLength)
{
    const int perChunk = KeyPairsPerReport(outputReportLength);
    std::vector<KY_REPORT> reports;
    if (perChunk == 0)
        return reports;
    // 70 keys at 30 per report give chunks of 30, 30 and 10.
    for (size_t first = 0; first < keyMapSet.size(); first += perChunk) {
        const size_t count = std::min<size_t>(perChunk, keyMapSet.size() - first);
        KY_REPORT report(APP_KEYMAP_MODIFY);
        report.set(2, ConfigSlotCode(configIndex));
        report.set(3, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            const TKyKeyPair pair = EncodeKeyPair(keyMapSet[first + i]);
            report.set(kKeyMapHeader + 2 * i, pair[0]);
            report.set(kKeyMapHeader + 2 * i + 1, pair[1]);
        }
        reports.push_back(report);
    }
    return reports;
}

TKyMacroChunks MacroChunkReports(int macroIndex, const TMACRO& macro, int outputReportLength)
{
    const int perChunk = MacroStepsPerReport(outputReportLength);
    const std::vector<TKyMacroStep> steps = EncodeMacroSteps(macro);
    TKyMacroChunks chunks;
    if (perChunk == 0 || steps.empty())
        return chunks;
    // Ceiling division capped at 31: 25 steps at 20 per report give two chunks with chunk bytes
    // 0x21 and 0x82.
    const int chunkCount = static_cast<int>(std::min<size_t>((steps.size() + perChunk - 1) / perChunk, kMaxMacroChunks));
    size_t next = 0;
    for (int chunk = 1; chunk <= chunkCount; ++chunk) {
        const size_t remaining = steps.size() - next;
        const bool takesTheRest = remaining <= static_cast<size_t>(perChunk);
        const size_t count = takesTheRest ? remaining : perChunk;
        KY_REPORT report(APP_SET_MICROS);
        report.set(2, MacroSlotCode(macroIndex));
        report.set(3, chunkFlag(chunk, chunkCount, takesTheRest) | chunk);
        report.set(4, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            for (size_t b = 0; b < 3; ++b)
                report.set(kMacroHeader + 3 * i + b, steps[next + i][b]);
        next += count;
        chunks.reports.push_back(report);
    }
    chunks.stepsCut = steps.size() - next;
    return chunks;
}

int UploadProgress(int chunksWritten, int chunkCount)
{
    if (chunkCount <= 0)
        return 0;
    const int64_t scaled = static_cast<int64_t>(chunksWritten) * 100;
    int64_t quotient = scaled / chunkCount;
    const int64_t twiceRest = 2 * (scaled % chunkCount);
    // Half to even: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
    if (twiceRest > chunkCount || (twiceRest == chunkCount && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}
