#pragma once
// The macro-list engine shared by the macro library (uMacro) and a profile's own macro list
// (uProfile): look-ups by id and every edit of macros and of their steps.
//
// The engine works on a list and its count that its owner keeps; the owner builds one on the spot for
// each call and hands it the function that saves the owner's whole file. Rules common to every edit:
// - ids compare exactly (case-sensitive); the first of the first `count` macros with the id wins;
// - an unusable list (library or profile not loaded) finds nothing, and no edit changes or saves it;
// - an edit that passes its checks saves, and reports success even when the save failed;
// - key and mouse-button steps form press/release pairs, which the step edits keep together.

#include "uConst.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// How `MacroNew` normalises a new macro's delay settings.
enum class TNewMacroDelayRule {
    // The library: delay type 1 with no delay gets 50 ms; an unknown delay type becomes 0 with 50 ms.
    NormaliseEveryType,
    // A profile's own list: only delay type 1 with no delay is changed (to 50 ms).
    FixedDelayOnly,
};

// Step count stored for a macro never exceeds its steps (a file may claim more) and is never negative.
void ClampItemsSize(TMACRO& macro);

// Single macro files (".macro"). Writing replaces the file atomically; false when it was not written.
bool WriteMacroFile(const QString& path, const TMACRO& macro);
// The macro stored in the file, its id as stored; an empty macro when the file is missing or empty.
// A file that is not a macro document throws EJsonError.
TMACRO ReadMacroFile(const QString& path);

// Read-only look-ups over a macro list.
class TMacroListView {
public:
    TMacroListView(const std::vector<TMACRO>& macros, const int32_t& macroCount, bool usable);

    // An empty macro / -1 / an all-zero step when nothing matches.
    TMACRO findMacro(const QString& macroId) const;
    int findMacroIndex(const QString& macroId) const;
    TMACROITEM MacroGetMacroItem(const QString& macroId, int macroItemIndex) const;
    TMacroNameArray nameList() const;
    TMacroInfoArray infoList() const; // name and id of each macro, other fields empty

protected:
    bool isUsable() const { return FUsable; }
    size_t searchedCount() const;
    int indexOf(const QString& macroId) const;
    // The index of the macro whose step k exists; -1 for an empty id, no such macro, k outside its steps.
    int indexWithStep(const QString& macroId, int k) const;

private:
    const std::vector<TMACRO>& FView;
    const int32_t& FViewCount;
    bool FUsable;
};

// Look-ups and edits of a macro list.
class TMacroList : public TMacroListView {
public:
    using SaveFunction = std::function<void()>;

    TMacroList(std::vector<TMACRO>& macros, int32_t& macroCount, bool usable, TNewMacroDelayRule delayRule,
               SaveFunction save);

    // Macro edits.
    void SetMacroDelayType(const QString& macroId, int delayType, int defaultDelay);
    bool MacroNew(const TMACRO& newMacro, const QString& macroIdAfter);
    bool MacroSaveItems(const QString& macroId, const std::vector<TMACROITEM>& Items, int ItemSize);
    bool MacroChangeMacroName(const QString& macroId, const QString& macroName);
    bool MacroClearMacroItems(const QString& macroId);
    bool MacroDelete(const QString& macroId);

    // Step edits of step k (macroItemIndex) of a macro.
    bool MacroMoveDownMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroMoveUpMacroItem(const QString& macroId, int macroItemIndex);
    bool MacroChangeMacroItemDelayValue(const QString& macroId, int macroItemIndex, uint32_t DelayVAlue);
    bool MacroChangeMacroItemToMouseEvent(const QString& macroId, int macroItemIndex, const TMACROITEM& newItem);
    bool MacroChangeMacroItemKeyName(const QString& macroId, int macroItemIndex, int HidCode);
    bool MacroDeleteMacroItem(const QString& macroId, int macroItemIndex);

private:
    TMACRO* macroWithId(const QString& macroId);
    TMACRO* macroWithStep(const QString& macroId, int k);
    void save() const;

    std::vector<TMACRO>& FMacros;
    int32_t& FCount;
    TNewMacroDelayRule FDelayRule;
    SaveFunction FSave;
};
