/*
 * Copies the members of one JSON key entry or macro entry into the matching record fields, one
 * read per field, each text bounded by its own length limit. A macro's steps are read through
 * readRecordList with no limit, and its step count is taken from the list that was read.
 * loadWithinMemory wraps a whole load so that running out of memory ends in the same 0 result as
 * an unreadable file.
 */
#include "recordReaders.h"

#include "debugLog.h"

#include <new>

namespace {

// The eight step fields are read under JSON member names spelled as the fields are.
void readMacroItem(const CJsonObject& entry, MacroItem& item)
{
    entry.readInt("itemType", item.itemType);
    entry.readInt("code", item.code);
    entry.readInt("delayms", item.delayms);
    entry.readInt("keyState", item.keyState);
    entry.readInt("mouseButton", item.mouseButton);
    entry.readInt("mouseX", item.mouseX);
    entry.readInt("mouseY", item.mouseY);
    entry.readInt("mouseWheel", item.mouseWheel);
}

} // namespace

int loadWithinMemory(const char* reader, const std::function<int()>& read, const std::function<void()>& unload)
{
    // Only std::bad_alloc is caught; any other exception leaves this function unchanged.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        unload(); // frees what was read before the line is logged
        platform::debugLog("%s not enough memory, the file is taken as unreadable\n", reader);
        return 0;
    }
}

void readKeymapRecord(const CJsonObject& entry, KeymapRecord& record)
{
    entry.readInt("keymapType", record.keymapType);
    entry.readInt("hidcode", record.hidcode);
    entry.readInt("keyCode", record.keyCode);
    entry.readInt("mouseButton", record.mouseButton);
    entry.readInt("multimediaCode", record.multimediaCode);
    entry.readInt("comboKeyModifier", record.comboKeyModifier);
    entry.readInt("comboKeyCode", record.comboKeyCode);
    entry.readInt("comboKey1", record.comboKey1);
    entry.readInt("comboKey2", record.comboKey2);
    entry.readInt("comboKey3", record.comboKey3);
    entry.readInt("comboKey4", record.comboKey4);
    // Ids, paths and text content each have their own length bound, matching the field they go
    // into.
    entry.readText("macroId", record.macroId, kMaxIdLength);
    entry.readInt("macroExcutionWay", record.macroExcutionWay);
    entry.readInt("macroExcutionTimes", record.macroExcutionTimes);
    entry.readText("appPath", record.appPath, kMaxPathLength);
    entry.readText("profileID", record.profileID, kMaxIdLength);
    entry.readText("textContent", record.textContent, kMaxContentLength);
}

void readMacroRecord(const CJsonObject& entry, MacroRecord& record)
{
    entry.readText("id", record.id, kMaxIdLength);
    entry.readText("name", record.name, kMaxNameLength);
    // Steps are read without a cap, unlike key entries and macros.
    record.items = readRecordList<MacroItem>(entry, "items", readMacroItem);
    // Set after the read, so the count always equals the number of steps kept.
    record.itemCount = static_cast<int32_t>(record.items.size());
}
