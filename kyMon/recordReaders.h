#pragma once
// Fills the background program's records from the JSON elements of a profile or the macro library.
// Each reader is given a zero-filled record, so a member that is missing reads as 0 or empty.

#include "CJsonObject.h"
#include "monRecords.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

// What one file can make the program hold. A key entry becomes a fixed record of nearly 10 KB (its
// texts at their longest) and a macro one of about 1 KB, however short the entry is in the file: a
// file of 100 000 empty key entries, 300 KB of JSON, would take 1 GB at every load, and one of 3 MB
// about 10 GB. Lists longer than a real file holds are cut to these bounds.
//
// The configurator keeps at most one entry per key code in a mode, and its key-code table has 522
// rows (255 by virtual key, 255 extended forms, 12 system keys; about 150 distinct codes), so no mode
// it writes holds more entries: 5 MB of records at most.
inline constexpr size_t kMaxKeymapsPerMode = 255 + 255 + 12;
// Far more macros than anybody records or imports; about 10 MB of records.
inline constexpr size_t kMaxMacros = 10000;

// Runs a load (`read`, 1 or 0). When its memory cannot be had, the file is unreadable, as a damaged
// one is: `unload` drops what was read and marks the object not loaded, one line names `reader`, and
// the result is 0.
int loadWithinMemory(const char* reader, const std::function<int()>& read, const std::function<void()>& unload);

void readKeymapRecord(const CJsonObject& entry, KeymapRecord& record);
void readMacroRecord(const CJsonObject& entry, MacroRecord& record);

// The first `limit` elements of the array member `key` of `parent`, each read into a zero-filled record
// with `readOne`; empty when it is no array. The number of elements past the limit is added to
// `leftOut`. The list is walked once and each record is filled where it is kept, so loading grows
// linearly with the length and no record is copied.
template <typename Record, typename Reader>
std::vector<Record> readRecordList(const CJsonObject& parent, const char* key, Reader readOne, size_t limit,
                                   size_t& leftOut)
{
    const CJsonObject list = parent.member(key);
    const size_t size = static_cast<size_t>(list.arraySize());
    std::vector<Record> records(std::min(size, limit));
    leftOut += size - records.size();
    CJsonObject element = list.firstElement();
    for (Record& record : records) {
        readOne(element, record);
        element = element.nextElement();
    }
    return records;
}

// Every element of the list: for macro steps, which are not cut, since a step costs 32 bytes, less than
// the parser already spends on its element.
template <typename Record, typename Reader>
std::vector<Record> readRecordList(const CJsonObject& parent, const char* key, Reader readOne)
{
    size_t none = 0;
    return readRecordList<Record>(parent, key, readOne, std::numeric_limits<size_t>::max(), none);
}
