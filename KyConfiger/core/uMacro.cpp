/*
 * Keeps the macro library in memory and ties it to its file on disk. Each edit builds a
 * short-lived TMacroList editor over FMacros' list and count, and that editor calls saveMacros
 * after a change. Reads go through a TMacroListView viewer over the same list. FIsLoad is the gate
 * for the whole class: it is set only after a file was read and parsed, or found missing. While it
 * is false, look-ups find nothing, edits fail and saveMacros writes nothing.
 */
#include "uMacro.h"

#include "debugLog.h"
#include "gl.h"
#include "uFiles.h"
#include "uGuid.h"
#include "uJson.h"

bool GiveMissingMacroIds(std::vector<TMACRO>& macros)
{
    bool given = false;
    for (TMACRO& macro : macros) {
        if (macro.id.isEmpty()) {
            macro.id = NewGuidText();
            // Each macro without an id gets a fresh guid; macros that already have an id, even a
            // repeated one, keep it.
            given = true;
        }
    }
    return given;
}

TMacroClass::TMacroClass()
{
    try {
        // Only EJsonError is caught here; loadMacros throws it before it sets FIsLoad, so the
        // library stays empty and not loaded.
        loadMacros();
    } catch (const EJsonError& error) {
        platform::debugLog("macro library %s not read: %s", qPrintable(getDefaultmacroPath()), error.what());
    }
}

TMacroClass::~TMacroClass()
{
    ClearMacroList();
}

QString TMacroClass::getDefaultmacroPath()
{
    return getDataFolder() + kMacroLibraryFileName;
}

bool TMacroClass::loadMacros(const QString& macrosPath)
{
    const QString path = macrosPath.isEmpty() ? getDefaultmacroPath() : macrosPath;
    // A missing file counts as an empty, loaded library, so the first save creates the file.
    if (!FileExists(path)) {
        ClearMacroList();
        FIsLoad = true;
        return false;
    }
    QByteArray text;
    if (!ReadWholeFile(path, text))
        return false; // unreadable: keep what is there, so nothing overwrites the file unseen

    TMACROS loaded;
    // An empty file leaves loaded as a default TMACROS, so the library becomes empty but loaded
    // and the call returns true.
    if (!text.isEmpty())
        loaded = uJson::DeserializeMacros(text); // throws before anything changes
    // Each stored itemsSize is brought into 0..items.size() before any step edit indexes by it.
    for (TMACRO& macro : loaded.macroList)
        ClampItemsSize(macro);
    const bool idsGiven = GiveMissingMacroIds(loaded.macroList);
    FMacros = std::move(loaded);
    // The count is rebuilt from the list that was read, so a stored macroCount that disagrees with
    // the list is not kept.
    FMacros.macroCount = static_cast<int32_t>(FMacros.macroList.size());
    FIsLoad = true;
    if (idsGiven)
        saveMacros(); // the new ids must reach the file before any key refers to them
    return true;
}

bool TMacroClass::saveMacros()
{
    if (!FIsLoad)
        return false; // a library that could not be read is never replaced by an empty one
    // Always the default path, even when the library was loaded from another path.
    return WriteFileReplacing(getDefaultmacroPath(), uJson::Serialize(FMacros));
}

void TMacroClass::ClearMacroList()
{
    FMacros.macroList.clear();
    FMacros.macroCount = 0;
}

TMacroList TMacroClass::editor()
{
    // The editor holds references to FMacros' list and count, plus a save callback that captures
    // this. It is built fresh for each call, so it sees the current FIsLoad.
    return TMacroList(FMacros.macroList, FMacros.macroCount, FIsLoad, TNewMacroDelayRule::NormaliseEveryType,
                      [this] { saveMacros(); });
}

TMacroListView TMacroClass::viewer() const
{
    return TMacroListView(FMacros.macroList, FMacros.macroCount, FIsLoad);
}

TMACRO TMacroClass::findMacro(const QString& macroId) const { return viewer().findMacro(macroId); }
int TMacroClass::findMacroIndex(const QString& macroId) const { return viewer().findMacroIndex(macroId); }

void TMacroClass::SetMacroDelayType(const QString& macroId, int delayType, int defaultDelay)
{
    editor().SetMacroDelayType(macroId, delayType, defaultDelay);
}

bool TMacroClass::MacroNew(const TMACRO& newMacro, const QString& macroIdAfter)
{
    return editor().MacroNew(newMacro, macroIdAfter);
}

bool TMacroClass::MacroSaveItems(const QString& macroId, const std::vector<TMACROITEM>& Items, int ItemSize)
{
    return editor().MacroSaveItems(macroId, Items, ItemSize);
}

bool TMacroClass::MacroChangeMacroName(const QString& macroId, const QString& macroName)
{
    return editor().MacroChangeMacroName(macroId, macroName);
}

bool TMacroClass::MacroClearMacroItems(const QString& macroId) { return editor().MacroClearMacroItems(macroId); }
bool TMacroClass::MacroDelete(const QString& macroId) { return editor().MacroDelete(macroId); }

bool TMacroClass::MacrosaveMacroTofile(const TMACRO& macro, const QString& FILENAME)
{
    return WriteMacroFile(FILENAME, macro);
}

TMACRO TMacroClass::MacroloadMacroFromfile(const QString& FILENAME)
{
    return ReadMacroFile(FILENAME);
}

QString TMacroClass::MacroImportFromFile(const QString& FILENAME, const QString& macroIdAfter)
{
    TMACRO macro = MacroloadMacroFromfile(FILENAME);
    // ReadMacroFile gives a default macro for a missing, unreadable or empty file, so such a file
    // ends here with an empty id returned.
    if (macro.id.isEmpty() && macro.items.empty())
        return QString();
    macro.id = NewGuidText(); // also when the file's id is already in the library
    return MacroNew(macro, macroIdAfter) ? macro.id : QString();
}

bool TMacroClass::MacroMoveDownMacroItem(const QString& macroId, int macroItemIndex)
{
    return editor().MacroMoveDownMacroItem(macroId, macroItemIndex);
}

bool TMacroClass::MacroMoveUpMacroItem(const QString& macroId, int macroItemIndex)
{
    return editor().MacroMoveUpMacroItem(macroId, macroItemIndex);
}

bool TMacroClass::MacroChangeMacroItemDelayValue(const QString& macroId, int macroItemIndex, uint32_t DelayVAlue)
{
    return editor().MacroChangeMacroItemDelayValue(macroId, macroItemIndex, DelayVAlue);
}

bool TMacroClass::MacroChangeMacroItemToMouseEvent(const QString& macroId, int macroItemIndex,
                                                   const TMACROITEM& newItem)
{
    return editor().MacroChangeMacroItemToMouseEvent(macroId, macroItemIndex, newItem);
}

bool TMacroClass::MacroChangeMacroItemKeyName(const QString& macroId, int macroItemIndex, int HidCode)
{
    return editor().MacroChangeMacroItemKeyName(macroId, macroItemIndex, HidCode);
}

bool TMacroClass::MacroDeleteMacroItem(const QString& macroId, int macroItemIndex)
{
    return editor().MacroDeleteMacroItem(macroId, macroItemIndex);
}

TMACROITEM TMacroClass::MacroGetMacroItem(const QString& macroId, int macroItemIndex) const
{
    return viewer().MacroGetMacroItem(macroId, macroItemIndex);
}
