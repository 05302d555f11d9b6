#pragma once
// Fills the background program's records from the JSON elements of a profile or the macro library.
// Each reader is given a zero-filled record, so a member that is missing reads as 0 or empty.

#include "CJsonObject.h"
#include "monRecords.h"

#include <vector>

void readKeymapRecord(const CJsonObject& entry, KeymapRecord& record);
void readMacroRecord(const CJsonObject& entry, MacroRecord& record);

// Every element of the array member `key` of `parent`, each read into a zero-filled record with
// `readOne`; empty when it is no array. The list is walked once and each record is filled where it is
// kept, so loading grows linearly with the length and no record is copied.
template <typename Record, typename Reader>
std::vector<Record> readRecordList(const CJsonObject& parent, const char* key, Reader readOne)
{
    const CJsonObject list = parent.member(key);
    std::vector<Record> records(static_cast<size_t>(list.arraySize()));
    auto record = records.begin();
    for (CJsonObject element = list.firstElement(); element.isValid(); element = element.nextElement())
        readOne(element, *record++);
    return records;
}
