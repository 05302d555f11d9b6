// The macro page's state: initialisation, the macro list and the macro shown.
#include "pages/macro/macro.h"

#include "app/frmMain.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "virtualKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>

namespace {

// The values of the mouse list's entries, in its order.
constexpr int kMouseButtonValues[] = {mbLeft, mbRight, mbMiddle, mbWheelUp, mbWheelDown};

} // namespace

// Each mouse-list entry i gets kMouseButtonValues[i] as its data. CreatePropertyArea makes five
// entries, which matches the five values.
void TFrameMacro::INIT(QWidget*)
{
    FKIT = MainFormGlobalKits();
    // -1 means that no step is selected.
    FSelectMacroItemIndex = -1;
    FSelectMacroId.clear();
    for (int i = 0; i < mamouselist->count(); ++i)
        mamouselist->item(i)->setData(Qt::UserRole, kMouseButtonValues[i]);
    FRECMacroItems.clear();
    FRECMacroItemSize = 0;
    RefreshMacroList();
}

// This returns null before INIT or without a kit, so every caller checks it first.
TMacroClass* TFrameMacro::Library() const
{
    return FKIT ? FKIT->MacroClass() : nullptr;
}

void TFrameMacro::Notify()
{
    if (FKIT)
        FKIT->NotifyProfileChange(0);
}

void TFrameMacro::RefreshMacroList()
{
    MALIST->clear();
    FMacroIdList.clear();
    if (const TMacroClass* library = Library()) {
        const TMACROS& macros = library->macros();
        // The row count is limited by both the stored count and the real list. A macroCount of 5
        // with 3 entries gives 3 rows; a negative count gives 0.
        const int count = std::min(int(macros.macroList.size()), std::max(0, int(macros.macroCount)));
        for (int i = 0; i < count; ++i) {
            MALIST->addItem(macros.macroList[size_t(i)].name);
            FMacroIdList.append(macros.macroList[size_t(i)].id);
        }
    }
    // With no selection, the first macro is picked and shown. When a selection survives, the
    // refill does not highlight its row again, so callers do that with SelectMacroById.
    if (FSelectMacroId.isEmpty() && !FMacroIdList.isEmpty()) {
        MALIST->setCurrentRow(0);
        FSelectMacroId = FMacroIdList.first();
        ShowMacro(FSelectMacroId);
        RefreshItemList();
    } else if (FSelectMacroId.isEmpty()) {
        RefreshItemList(); // nothing left to show: no steps of a macro that is gone
    }
}

void TFrameMacro::SelectMacroById(const QString& id)
{
    // An id that is not in the list leaves both the row and FSelectMacroId unchanged.
    const int row = FMacroIdList.indexOf(id);
    if (row < 0)
        return;
    MALIST->setCurrentRow(row);
    FSelectMacroId = id;
}

void TFrameMacro::ShowMacro(const QString& id)
{
    const TMacroClass* library = Library();
    if (id.isEmpty() || !library)
        return;
    const TMACRO macro = library->findMacro(id);
    EDMACRONAME->setText(macro.name);
    ShowDelayType(macro.delayType);
    // Step properties stay hidden until a step of the newly shown macro is picked.
    RECPROP->hide();
    RefreshItemList();
}

void TFrameMacro::ShowDelayType(int type)
{
    FDelayType = type;
    switch (type) {
    case mdtFixed:
        CKDefaultDelay->setChecked(true);
        eddefdelay->setEnabled(true);
        // For a fixed delay, the value is read from the box as it stands.
        FDelayValue = DefaultDelayBoxValue();
        break;
    case mdtRecorded:
        // For a recorded delay, FDelayValue keeps whatever value it already had.
        CKRECORDDELAY->setChecked(true);
        eddefdelay->setEnabled(false);
        break;
    default:
        // Any unknown type is shown and stored as mdtNone with a delay of 0.
        CKNODELAY->setChecked(true);
        eddefdelay->setEnabled(false);
        FDelayValue = 0;
        FDelayType = mdtNone;
        break;
    }
}

int TFrameMacro::DefaultDelayBoxValue() const
{
    bool ok = false;
    const int value = eddefdelay->text().toInt(&ok);
    // For example, an empty box gives kDefaultFixedDelayMs.
    return ok ? value : kDefaultFixedDelayMs;
}

void TFrameMacro::RefreshItemList()
{
    // The flag stays set for the whole refill, from the clear to the last row.
    FMacroItemPropUpdating = true;
    RECLIST->clear();
    const TMacroClass* library = Library();
    const TMACRO macro = library && !FSelectMacroId.isEmpty() ? library->findMacro(FSelectMacroId) : TMACRO();
    // A macro's step count comes from a file: never more steps than it holds.
    const int count = macro.id.isEmpty() ? 0 : std::clamp(int(macro.itemsSize), 0, int(macro.items.size()));
    // For example, an itemsSize of 7 with 5 stored items copies 5 steps; a negative itemsSize
    // copies none.
    FRECMacroItems.assign(macro.items.begin(), macro.items.begin() + count);
    FRECMacroItemSize = count;
    for (int i = 0; i < count; ++i)
        RECLIST->addItem(QStringLiteral("item%1").arg(i));
    // The previous step selection is kept only if it is still inside the new list.
    if (FSelectMacroItemIndex >= 0 && FSelectMacroItemIndex < RECLIST->count())
        RECLIST->setCurrentRow(FSelectMacroItemIndex);
    if (RECLIST->count() == 0)
        RECPROP->hide();
    FMacroItemPropUpdating = false;
}

void TFrameMacro::ClearItemSelection()
{
    FSelectMacroItemIndex = -1;
    RECPROP->hide();
    RECLIST->clear();
}

bool TFrameMacro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == eddefdelay && event->type() == QEvent::FocusIn) {
        // Entering the delay box stores its current value, as typing does.
        eddefdelayEnter();
    } else if (watched == EDRECKEYNAME && event->type() == QEvent::KeyPress) {
        return true; // typing is suppressed: the released key is taken
    } else if (watched == EDRECKEYNAME && event->type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Auto-repeat releases are ignored, so each physical release sets the key once, with
        // extended passed as 1 or 0.
        if (!key.isAutoRepeat()) {
            const TVirtualKey released = VirtualKeyOfKeyEvent(key);
            EDRECKEYNAMEKeyUp(int(released.vkCode), released.extended ? 1 : 0);
        }
        return true;
    }
    return TMacroSubPage::eventFilter(watched, event);
}
