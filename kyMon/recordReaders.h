#pragma once
// Fills the background program's records from the JSON elements of a profile or the macro library.
// Each reader starts from a zero-filled record, so a member that is missing reads as 0 or empty.

#include "CJsonObject.h"
#include "monRecords.h"

#include <vector>

KeymapRecord readKeymapRecord(const CJsonObject& entry);
MacroRecord readMacroRecord(const CJsonObject& entry);

// Every element of the array member `key` of `parent`, read with `readOne`; empty when it is no array.
// The list is walked once, so loading grows linearly with its length.
template <typename Record, typename Reader>
std::vector<Record> readRecordList(const CJsonObject& parent, const char* key, Reader readOne)
{
    const CJsonObject list = parent.member(key);
    std::vector<Record> records;
    records.reserve(static_cast<size_t>(list.arraySize()));
    for (CJsonObject element = list.firstElement(); element.isValid(); element = element.nextElement())
        records.push_back(readOne(element));
    return records;
}
