/*
 * Loads the macro library's JSON into a vector of MacroRecord and answers look-ups by id from it.
 * load runs read inside loadWithinMemory, whose second callback empties the store and marks it not
 * loaded when the records cannot be allocated. read picks from the file's status whether to keep,
 * empty or fill the store. find answers only while loaded is 1, so a store that never loaded or
 * failed to load finds nothing.
 */
#include "CMacroStore.h"

#include "CJsonObject.h"
#include "debugLog.h"
#include "recordReaders.h"

#include <algorithm>
#include <string>

void CMacroStore::clear()
{
    // Neither loaded nor path is touched here; every caller sets loaded itself.
    fullPath = {};
    macroCount = 0;
    macros.clear();
}

int CMacroStore::load(std::u16string_view libraryPath)
{
    return loadWithinMemory(
        "CMacroStore::load", [&] { return read(libraryPath); },
        [this] {
            clear();
            loaded = 0;
        });
}

int CMacroStore::read(std::u16string_view libraryPath)
{
    CJsonDocument document;
    const JsonFileStatus status = readJsonFile(libraryPath, document);
    // Returns before clear(), so a missing file keeps the previous macros and the previous loaded
    // flag.
    if (status == JsonFileStatus::Missing)
        return 0;
    clear();
    if (status == JsonFileStatus::Empty) { // as the configurator reads it: a library without macros
        loaded = 1;
        return 1;
    }
    if (status != JsonFileStatus::Ok) {
        loaded = 0;
        return 0;
    }

    const CJsonObject root = document.root();
    root.readText("fullPath", fullPath, kMaxPathLength);
    size_t leftOut = 0;
    // The kMaxMacros bound keeps the list short, and leftOut counts what was dropped, for the log
    // below.
    macros = readRecordList<MacroRecord>(root, "macroList", readMacroRecord, kMaxMacros, leftOut);
    if (leftOut > 0)
        platform::debugLog("CMacroStore::load left out %zu macros (over %zu)\n", leftOut, kMaxMacros);
    // Kept in step with the vector, so both always agree after a load.
    macroCount = static_cast<int32_t>(macros.size());
    loaded = 1;
    return 1;
}

std::optional<MacroRecord> CMacroStore::find(std::u16string_view macroId) const
{
    if (loaded != 1)
        return std::nullopt;
    const auto found = std::find_if(macros.begin(), macros.end(), [macroId](const MacroRecord& macro) {
        // The first match in file order wins; a later macro with the same id is never returned.
        return equalsIgnoringAsciiCase(textOf(macro.id), macroId);
    });
    if (found == macros.end())
        return std::nullopt;
    return *found;
}
