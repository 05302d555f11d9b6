#pragma once
// The encoders of the uploads that can need several reports: a set of key assignments for one
// on-board profile slot (APP_KEYMAP_MODIFY) and the steps of one macro for one macro slot
// (APP_SET_MICROS), each cut into chunk reports for a collection's output report length.

#include "kyReport.h"
#include "uConst.h"

#include <array>
#include <vector>

inline constexpr int kMaxMacroChunks = 31;

using TKyKeyPair = std::array<uint8_t, 2>;   // key location, code byte
using TKyMacroStep = std::array<uint8_t, 3>; // code, delay (16-bit little-endian, bit 15 key down)

// How many pairs or steps one report of that output report length holds (at most 255, the count byte).
int KeyPairsPerReport(int outputReportLength);
int MacroStepsPerReport(int outputReportLength);

TKyKeyPair EncodeKeyPair(const TKEYMAP& keymap);
// Delay items after a step are folded into it (the sum, at most 0x7FFF ms); other delays are dropped.
std::vector<TKyMacroStep> EncodeMacroSteps(const TMACRO& macro);

// The chunk reports of a key set; none when the length holds no pair.
std::vector<KY_REPORT> KeyMapChunkReports(int configIndex, const TKEYMAPSET& keyMapSet, int outputReportLength);

struct TKyMacroChunks {
    std::vector<KY_REPORT> reports; // none when the macro has no step or the length holds none
    size_t stepsCut = 0;            // steps beyond the last chunk, not sent
};
TKyMacroChunks MacroChunkReports(int macroIndex, const TMACRO& macro, int outputReportLength);

// The percentage of chunks written, rounded half to even.
int UploadProgress(int chunksWritten, int chunkCount);
