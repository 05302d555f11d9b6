// TProfileClass: the macros held in the active mode of the loaded profile, on the shared macro-list
// engine. Each edit saves the profile file.

#include "uProfile.h"

// The editor is built afresh on each call over the active mode's macro list and its count, so it
// always works on whichever mode is active now. FIsLoad is passed in so that nothing is edited
// without a loaded profile. The callback saves the whole profile after an edit, and the save's
// result is not passed back.
TMacroList TProfileClass::macroEditor()
{
    TSETTINGMODE& mode = activeSettingMode();
    return TMacroList(mode.macros, mode.macroCount, FIsLoad, TNewMacroDelayRule::FixedDelayOnly,
                      [this] { saveProfile(0); });
}

// This is the read-only counterpart of macroEditor. It has no save callback and no delay rule, so
// look-ups through it never write the file.
TMacroListView TProfileClass::macroViewer() const
{
    const TSETTINGMODE& mode = activeSettingMode();
    return TMacroListView(mode.macros, mode.macroCount, FIsLoad);
}

// Each look-up builds a new view, so it reflects the active mode at the time of the call.
TMACRO TProfileClass::findMacro(const QString& macroId) const { return macroViewer().findMacro(macroId); }
int TProfileClass::findMacroIndex(const QString& macroId) const { return macroViewer().findMacroIndex(macroId); }
TMacroNameArray TProfileClass::getCurrentMacroNameList() const { return macroViewer().nameList(); }
TMacroInfoArray TProfileClass::getCurrentMacroInfoList() const { return macroViewer().infoList(); }

TMACROITEM TProfileClass::MacroGetMacroItem(const QString& macroId, int macroItemIndex) const
{
    return macroViewer().MacroGetMacroItem(macroId, macroItemIndex);
}

// The editor's outcome is not returned here. A caller cannot tell from this call whether the macro
// was found.
void TProfileClass::SetMacroDelayType(const QString& macroId, int delayType, int defaultDelay)
{
    macroEditor().SetMacroDelayType(macroId, delayType, defaultDelay);
}

bool TProfileClass::MacroNew(const TMACRO& newMacro, const QString& macroIdAfter)
{
    return macroEditor().MacroNew(newMacro, macroIdAfter);
}

bool TProfileClass::MacroSaveItems(const QString& macroId, const std::vector<TMACROITEM>& Items, int ItemSize)
{
    return macroEditor().MacroSaveItems(macroId, Items, ItemSize);
}

// This writes only the given macro to FILENAME. The loaded profile and its macro list are not read
// or changed, so no profile save follows.
bool TProfileClass::MacrosaveMacroTofile(const TMACRO& macro, const QString& FILENAME)
{
    return WriteMacroFile(FILENAME, macro);
}

// The macro read from the file is returned to the caller but is not added to the profile. The
// caller must pass it to MacroNew to store it.
TMACRO TProfileClass::MacroloadMacroFromfile(const QString& FILENAME)
{
    return ReadMacroFile(FILENAME);
}

bool TProfileClass::MacroMoveDownMacroItem(const QString& macroId, int macroItemIndex)
{
    return macroEditor().MacroMoveDownMacroItem(macroId, macroItemIndex);
}

bool TProfileClass::MacroMoveUpMacroItem(const QString& macroId, int macroItemIndex)
{
    return macroEditor().MacroMoveUpMacroItem(macroId, macroItemIndex);
}

bool TProfileClass::MacroChangeMacroItemDelayValue(const QString& macroId, int macroItemIndex, uint32_t DelayVAlue)
{
    return macroEditor().MacroChangeMacroItemDelayValue(macroId, macroItemIndex, DelayVAlue);
}

bool TProfileClass::MacroChangeMacroItemKeyName(const QString& macroId, int macroItemIndex, int HidCode)
{
    return macroEditor().MacroChangeMacroItemKeyName(macroId, macroItemIndex, HidCode);
}

bool TProfileClass::MacroDeleteMacroItem(const QString& macroId, int macroItemIndex)
{
    return macroEditor().MacroDeleteMacroItem(macroId, macroItemIndex);
}

bool TProfileClass::MacroChangeMacroName(const QString& macroId, const QString& macroName)
{
    return macroEditor().MacroChangeMacroName(macroId, macroName);
}

bool TProfileClass::MacroClearMacroItems(const QString& macroId)
{
    return macroEditor().MacroClearMacroItems(macroId);
}

bool TProfileClass::MacroDelete(const QString& macroId)
{
    return macroEditor().MacroDelete(macroId);
}
