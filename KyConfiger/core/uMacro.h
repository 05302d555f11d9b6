#pragma once
// The macro library: every macro of the system, kept in "Macros.ma" in the data folder. Keys with
// keymapType 5 refer to a library macro by its id. Every edit saves the whole file at once
// (replaced atomically); the caller then tells the background program. Main thread only.
//
// Rules of every operation (look-ups, pairs of press and release steps, results) are those of the
// shared macro-list engine, TMacroList (uMacroList.h). Edits report success even when the save
// failed; saveMacros' own result tells.
//
// A library file that is not a valid macro library document: loadMacros throws EJsonError and changes
// nothing. The constructor catches it instead, logs it and leaves the library empty and not loaded:
// look-ups find nothing, edits fail, and the damaged file is never overwritten.

#include "uConst.h"
#include "uMacroList.h"

#include <QString>

#include <cstdint>
#include <vector>

inline constexpr const char* kMacroLibraryFileName = "Macros.ma";
inline constexpr const char* kMacroFileExtension = ".macro";

// Gives each macro without an id a new one; true when one got one. The library does this to every
// macro it reads, and a package import to every macro it brings in, before macros are matched by id.
bool GiveMissingMacroIds(std::vector<TMACRO>& macros);

class TMacroClass {
public:
    // Loads the library from its default path.
    TMacroClass();
    ~TMacroClass();
    TMacroClass(const TMacroClass&) = delete;
    TMacroClass& operator=(const TMacroClass&) = delete;

    bool isLoaded() const { return FIsLoad; }
    // The library as it stands (count and list), for display.
    const TMACROS& macros() const { return FMacros; }
    static QString getDefaultmacroPath();

    // Empty path = the default path. False when there is no file there (the library is then empty and
    // loaded) or it cannot be read. Saving always goes to the default path.
    bool loadMacros(const QString& macrosPath = QString());
    bool saveMacros();
    void ClearMacroList();

    // Look-ups: an empty macro / -1 when not loaded or not found.
    TMACRO findMacro(const QString& macroId) const;
    TMACRO getMacro(const QString& macroId) const { return findMacro(macroId); }
    int findMacroIndex(const QString& macroId) const;

    // Macro edits. SetMacroDelayType saves even when no macro has the id.
    void SetMacroDelayType(const QString& macroId, int delayType, int defaultDelay);
    // The new macro takes the place of the macro with id macroIdAfter (which moves down), or goes last.
    bool MacroNew(const TMACRO& newMacro, const QString& macroIdAfter);
    // ItemSize <= 0 empties the steps; more than Items holds takes all of Items.
    bool MacroSaveItems(const QString& macroId, const std::vector<TMACROITEM>& Items, int ItemSize);
    bool MacroChangeMacroName(const QString& macroId, const QString& macroName);
    bool MacroClearMacroItems(const QString& macroId);
    // Keys that still refer to the deleted macro's id are left as they are.
    bool MacroDelete(const QString& macroId);

    // Single macro files. Export: false when not written. Load: the file's macro with its id as stored;
    // an empty macro when the file is missing; EJsonError when it is not a macro document.
    bool MacrosaveMacroTofile(const TMACRO& macro, const QString& FILENAME);
    TMACRO MacroloadMacroFromfile(const QString& FILENAME);
    // Reads a macro file and adds its macro under a new id (MacroNew with macroIdAfter). Returns the new
    // id; empty when the file holds a macro with neither id nor steps, or MacroNew failed.
    // EJsonError when the file is not a macro document.
    QString MacroImportFromFile(const QString& FILENAME, const QString& macroIdAfter);

    // Step edits of step macroItemIndex; press and release steps stay paired.
    bool MacroMoveDownMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroMoveUpMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroChangeMacroItemDelayValue(const QString& macroId, int macroItemIndex, uint32_t DelayVAlue);
    bool MacroChangeMacroItemToMouseEvent(const QString& macroId, int macroItemIndex, const TMACROITEM& newItem);
    bool MacroChangeMacroItemKeyName(const QString& macroId, int macroItemIndex, int HidCode);
    bool MacroDeleteMacroItem(const QString& macroId, int macroItemIndex);
    TMACROITEM MacroGetMacroItem(const QString& macroId, int macroItemIndex) const;

private:
    TMacroList editor();
    TMacroListView viewer() const;

    bool FIsLoad = false;
    TMACROS FMacros;
};
