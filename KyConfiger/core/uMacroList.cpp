/*
 * Look-ups and edits over a list of macros owned elsewhere, with press and release steps of a key
 * or mouse button kept in pairs. TMacroListView reads the list through references and searches
 * only the first min(count, size) macros, and only while it is usable. TMacroList binds the same
 * references for writing and calls its save callback after each change. The referenced list and
 * count must outlive both objects. Step edits first find the macro through indexWithStep, then the
 * step's partner through partnerOf with a matcher from sameKey, sameButton or sameKeyOrButton.
 */
#include "uMacroList.h"

#include "uFiles.h"
#include "uJson.h"

#include <algorithm>
#include <limits>

namespace {

// keyState values; partnerOf treats any keyState other than kPress as the release side.
constexpr int32_t kPress = 1;
constexpr int32_t kRelease = 0;

// Only these two step types come in press/release pairs; delay and other steps are edited alone.
bool isKeyOrButton(const TMACROITEM& step)
{
    return step.itemType == mitKey || step.itemType == mitMouseButton;
}

using StepMatch = std::function<bool(const TMACROITEM&)>;

// The other half of step k's press/release pair: for a press, the first matching release after it;
// for anything else, the nearest matching press before it. -1 when there is none.
int partnerOf(const std::vector<TMACROITEM>& items, size_t k, const StepMatch& matches)
{
    if (items[k].keyState == kPress) {
        for (size_t j = k + 1; j < items.size(); ++j) {
            if (items[j].keyState == kRelease && matches(items[j]))
                return static_cast<int>(j);
        }
    } else {
        // Counts down from k-1 to 0 without unsigned wrap-around; for k = 0 the loop does not run
        // and -1 results.
        for (size_t j = k; j-- > 0;) {
            if (items[j].keyState == kPress && matches(items[j]))
                return static_cast<int>(j);
        }
    }
    return -1;
}

StepMatch sameKey(const TMACROITEM& step)
{
    // Matches key steps by code only; the captured code is copied, so the matcher stays valid
    // after the list changes.
    return [code = step.code](const TMACROITEM& other) { return other.itemType == mitKey && other.code == code; };
}

StepMatch sameButton(const TMACROITEM& step)
{
    return [button = step.mouseButton](const TMACROITEM& other) {
        return other.itemType == mitMouseButton && other.mouseButton == button;
    };
}

StepMatch sameKeyOrButton(const TMACROITEM& step)
{
    // A step matches when it is a key with this step's code or a button with this step's
    // mouseButton, whichever type this step has.
    return [key = sameKey(step), button = sameButton(step)](const TMACROITEM& other) {
        return key(other) || button(other);
    };
}

// Steps the edits may address: the stored count, never past the list.
int stepCount(const TMACRO& macro)
{
    // Example: itemsSize 5 with 3 items gives 3. A negative itemsSize gives a negative count, so
    // no step index passes the checks.
    return std::min(macro.itemsSize, static_cast<int32_t>(macro.items.size()));
}

void normaliseNewMacroDelay(TMACRO& macro, TNewMacroDelayRule rule)
{
    // A fixed delay of 0 becomes the default. Under NormaliseEveryType, any type other than none,
    // fixed or recorded becomes none with the default delay; under other rules those types stay.
    if (macro.delayType == mdtFixed) {
        if (macro.defaultDelay == 0)
            macro.defaultDelay = kDefaultFixedDelayMs;
    } else if (rule == TNewMacroDelayRule::NormaliseEveryType && macro.delayType != mdtNone &&
               macro.delayType != mdtRecorded) {
        macro.delayType = mdtNone;
        macro.defaultDelay = kDefaultFixedDelayMs;
    }
}

} // namespace

void ClampItemsSize(TMACRO& macro)
{
    // Example: -2 becomes 0, and 10 with 4 items becomes 4.
    macro.itemsSize = std::clamp(macro.itemsSize, 0, static_cast<int32_t>(macro.items.size()));
}

bool WriteMacroFile(const QString& path, const TMACRO& macro)
{
    return WriteFileReplacing(path, uJson::Serialize(macro));
}

TMACRO ReadMacroFile(const QString& path)
{
    QByteArray text;
    // These three cases give a default TMACRO; any other text goes to DeserializeMacro, which may
    // throw EJsonError.
    if (!FileExists(path) || !ReadWholeFile(path, text) || text.isEmpty())
        return {};
    return uJson::DeserializeMacro(text);
}

TMacroListView::TMacroListView(const std::vector<TMACRO>& macros, const int32_t& macroCount, bool usable)
    : FView(macros), FViewCount(macroCount), FUsable(usable)
{
}

size_t TMacroListView::searchedCount() const
{
    // Example: count 7 over 5 macros searches 5. Macros past a smaller count are invisible to
    // every look-up and edit.
    if (!isUsable() || FViewCount <= 0)
        return 0;
    return std::min(static_cast<size_t>(FViewCount), FView.size());
}

int TMacroListView::indexOf(const QString& macroId) const
{
    // An empty id never matches, even a macro stored with an empty id.
    if (macroId.isEmpty())
        return -1;
    const size_t count = searchedCount();
    // With repeated ids, the first one within the searched count wins.
    for (size_t i = 0; i < count; ++i) {
        if (FView[i].id == macroId)
            return static_cast<int>(i);
    }
    return -1;
}

int TMacroListView::indexWithStep(const QString& macroId, int k) const
{
    const int index = indexOf(macroId);
    // k must name a step within stepCount, not merely within items.
    if (index < 0 || k < 0 || k >= stepCount(FView[static_cast<size_t>(index)]))
        return -1;
    return index;
}

TMACRO TMacroListView::findMacro(const QString& macroId) const
{
    const int index = indexOf(macroId);
    return index < 0 ? TMACRO{} : FView[static_cast<size_t>(index)];
}

int TMacroListView::findMacroIndex(const QString& macroId) const
{
    return indexOf(macroId);
}

TMACROITEM TMacroListView::MacroGetMacroItem(const QString& macroId, int k) const
{
    const int index = indexWithStep(macroId, k);
    return index < 0 ? TMACROITEM{} : FView[static_cast<size_t>(index)].items[static_cast<size_t>(k)];
}

TMacroNameArray TMacroListView::nameList() const
{
    TMacroNameArray names;
    // Names in list order, limited to the searched count like the look-ups.
    for (size_t i = 0; i < searchedCount(); ++i)
        names.append(FView[i].name);
    return names;
}

TMacroInfoArray TMacroListView::infoList() const
{
    TMacroInfoArray infos;
    for (size_t i = 0; i < searchedCount(); ++i) {
        TMACRO_INFO info;
        info.name = FView[i].name;
        info.id = FView[i].id;
        infos.push_back(info);
    }
    return infos;
}

// FMacros and FCount alias the same objects the view part reads, so every edit is seen by later
// look-ups at once.
TMacroList::TMacroList(std::vector<TMACRO>& macros, int32_t& macroCount, bool usable, TNewMacroDelayRule delayRule,
                       SaveFunction save)
    : TMacroListView(macros, macroCount, usable), FMacros(macros), FCount(macroCount), FDelayRule(delayRule),
      FSave(std::move(save))
{
}

TMACRO* TMacroList::macroWithId(const QString& macroId)
{
    const int index = indexOf(macroId);
    return index < 0 ? nullptr : &FMacros[static_cast<size_t>(index)];
}

TMACRO* TMacroList::macroWithStep(const QString& macroId, int k)
{
    const int index = indexWithStep(macroId, k);
    return index < 0 ? nullptr : &FMacros[static_cast<size_t>(index)];
}

void TMacroList::save() const
{
    // With no callback, edits change only the list in memory.
    if (FSave)
        FSave();
}

void TMacroList::SetMacroDelayType(const QString& macroId, int delayType, int defaultDelay)
{
    if (!isUsable() || macroId.isEmpty())
        return;
    // An unknown delay type returns without a change or a save.
    if (delayType == mdtFixed && defaultDelay == 0)
        defaultDelay = kDefaultFixedDelayMs;
    else if (delayType != mdtNone && delayType != mdtFixed && delayType != mdtRecorded)
        return;
    if (TMACRO* macro = macroWithId(macroId)) {
        macro->delayType = delayType;
        macro->defaultDelay = defaultDelay;
    }
    save(); // also when no macro has the id
}

bool TMacroList::MacroNew(const TMACRO& newMacro, const QString& macroIdAfter)
{
    // An id that already exists is not refused; look-ups then find the first macro with it.
    if (!isUsable() || newMacro.id.isEmpty())
        return false;
    TMACRO added = newMacro;
    normaliseNewMacroDelay(added, FDelayRule);
    ClampItemsSize(added);

    // The new macro takes the place of the (last) macro with id macroIdAfter, which moves down.
    size_t place = FMacros.size();
    // indexOf only proves a match exists within the searched count. The loop then walks back from
    // that count to the last match and always stops there. Example: ids A, B, A with macroIdAfter
    // A puts the new macro at 2.
    if (indexOf(macroIdAfter) >= 0) {
        place = searchedCount();
        while (FMacros[--place].id != macroIdAfter) {
        }
    }
    FMacros.insert(FMacros.begin() + static_cast<std::ptrdiff_t>(place), std::move(added));
    // The count becomes the full list size, so macros that lay past an older, smaller count become
    // searchable.
    FCount = static_cast<int32_t>(FMacros.size());
    save();
    return true;
}

bool TMacroList::MacroSaveItems(const QString& macroId, const std::vector<TMACROITEM>& Items, int ItemSize)
{
    // An unusable list searches no macros, so this and every later edit fails through the look-up.
    TMACRO* macro = macroWithId(macroId);
    if (!macro)
        return false;
    // A count of 0 or less clears the steps; a count beyond the steps given takes the steps given.
    const int64_t given = static_cast<int64_t>(Items.size());
    // Clamping in 64 bits keeps the size comparison free of narrowing. Example: ItemSize 5 with 3
    // steps takes 3, and -1 takes 0.
    const auto taken = static_cast<std::ptrdiff_t>(std::clamp<int64_t>(ItemSize, 0, given));
    macro->items.assign(Items.begin(), Items.begin() + taken);
    macro->itemsSize = static_cast<int32_t>(taken);
    save();
    return true;
}

bool TMacroList::MacroChangeMacroName(const QString& macroId, const QString& macroName)
{
    TMACRO* macro = macroWithId(macroId);
    if (!macro)
        return false;
    macro->name = macroName;
    save();
    return true;
}

bool TMacroList::MacroClearMacroItems(const QString& macroId)
{
    TMACRO* macro = macroWithId(macroId);
    if (!macro)
        return false;
    macro->itemsSize = 0;
    macro->items.clear();
    save();
    return true;
}

bool TMacroList::MacroDelete(const QString& macroId)
{
    const int index = indexOf(macroId);
    if (index < 0)
        return false;
    FMacros.erase(FMacros.begin() + index);
    FCount = static_cast<int32_t>(FMacros.size());
    save();
    return true;
}

bool TMacroList::MacroMoveDownMacroItem(const QString& macroId, int k)
{
    TMACRO* macro = macroWithStep(macroId, k);
    // The last addressable step cannot move down.
    if (!macro || k + 1 >= stepCount(*macro))
        return false;
    auto& items = macro->items;
    const size_t i = static_cast<size_t>(k);
    // A press never moves past its own release.
    if (isKeyOrButton(items[i]) && items[i].keyState == kPress && items[i + 1].keyState == kRelease &&
        items[i + 1].code == items[i].code)
        return false;
    std::swap(items[i], items[i + 1]);
    save();
    return true;
}

bool TMacroList::MacroMoveUpMacroItem(const QString& macroId, int k)
{
    TMACRO* macro = macroWithStep(macroId, k);
    // The first step cannot move up.
    if (!macro || k == 0)
        return false;
    auto& items = macro->items;
    const size_t i = static_cast<size_t>(k);
    // A release never moves before its own press.
    if (isKeyOrButton(items[i]) && items[i].keyState == kRelease && items[i - 1].keyState == kPress &&
        items[i - 1].code == items[i].code)
        return false;
    std::swap(items[i - 1], items[i]);
    save();
    return true;
}

bool TMacroList::MacroChangeMacroItemDelayValue(const QString& macroId, int k, uint32_t DelayVAlue)
{
    TMACRO* macro = macroWithStep(macroId, k);
    if (!macro)
        return false;
    TMACROITEM& step = macro->items[static_cast<size_t>(k)];
    if (step.itemType != mitDelay)
        return false;
    // The stored field is signed: a longer delay is kept at the longest one it can hold.
    step.delayms = static_cast<int32_t>(std::min<uint32_t>(DelayVAlue, std::numeric_limits<int32_t>::max()));
    save();
    return true;
}

bool TMacroList::MacroChangeMacroItemToMouseEvent(const QString& macroId, int k, const TMACROITEM& newItem)
{
    TMACRO* macro = macroWithStep(macroId, k);
    if (!macro)
        return false;
    auto& items = macro->items;
    const size_t i = static_cast<size_t>(k);
    if (!isKeyOrButton(items[i]))
        return false;
    // Both halves of the pair become button steps with the new button. Without a partner nothing
    // changes, yet the call still saves and returns true.
    const int partner = partnerOf(items, i, sameKeyOrButton(items[i]));
    if (partner >= 0) {
        for (TMACROITEM* step : {&items[i], &items[static_cast<size_t>(partner)]}) {
            step->itemType = mitMouseButton;
            step->mouseButton = newItem.mouseButton;
        }
    }
    save();
    return true;
}

bool TMacroList::MacroChangeMacroItemKeyName(const QString& macroId, int k, int HidCode)
{
    TMACRO* macro = macroWithStep(macroId, k);
    if (!macro)
        return false;
    auto& items = macro->items;
    const size_t i = static_cast<size_t>(k);
    if (items[i].itemType != mitKey)
        return false;
    // Without a release or press of the same key, the code stays as it is, yet the call saves and
    // returns true.
    const int partner = partnerOf(items, i, sameKey(items[i]));
    if (partner >= 0) {
        items[i].code = HidCode;
        items[static_cast<size_t>(partner)].code = HidCode;
    }
    save();
    return true;
}

bool TMacroList::MacroDeleteMacroItem(const QString& macroId, int k)
{
    TMACRO* macro = macroWithStep(macroId, k);
    if (!macro)
        return false;
    auto& items = macro->items;
    const size_t i = static_cast<size_t>(k);
    if (isKeyOrButton(items[i])) {
        // A key or button step goes only together with its partner; a lone one stays.
        const int partner =
            partnerOf(items, i, items[i].itemType == mitKey ? sameKey(items[i]) : sameButton(items[i]));
        if (partner >= 0) {
            const auto other = static_cast<std::ptrdiff_t>(partner);
            const auto self = static_cast<std::ptrdiff_t>(i);
            items.erase(items.begin() + std::max(other, self)); // the later one first keeps the index valid
            items.erase(items.begin() + std::min(other, self));
            // The stored count drops by the two removed steps, never below 0.
            macro->itemsSize = std::max(macro->itemsSize - 2, 0);
        }
    } else {
        // Steps that are not keys or buttons are removed alone.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        macro->itemsSize = std::max(macro->itemsSize - 1, 0);
    }
    save();
    return true;
}
