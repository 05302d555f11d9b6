// Editing the shown macro's steps one at a time: the property panel of the selected step (key, mouse
// button or delay), delete, clear and move. Edits of a step's content are announced to the background
// program; deleting, clearing and moving are not.
#include "pages/macro/macro.h"

#include "controls/mlSkin/MlSkinPanel.h"
#include "uMacro.h"
#include "uiKeyCode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Shows `text` in a box, leaving the box (and its cursor) alone when it already shows it.
void showText(QLineEdit& box, const QString& text)
{
    // Calling setText with an unchanged string would still reset the cursor, so the box is only
    // written when its text differs.
    if (box.text() != text)
        box.setText(text);
}

} // namespace

bool TFrameMacro::StepEditAllowed() const
{
    // Besides needing a selected macro, a selected step and a library, edits are refused while
    // FMacroItemPropUpdating is set. This keeps handlers from writing back values the page itself
    // is filling in.
    return !FSelectMacroId.isEmpty() && FSelectMacroItemIndex >= 0 && Library() && !FMacroItemPropUpdating;
}

// The list is rebuilt first, so the reselection below checks the index against the new row count.
void TFrameMacro::ShowEditedStep()
{
    RefreshItemList();
    ONRECITEMSEL(FSelectMacroItemIndex);
}

void TFrameMacro::ONRECITEMSEL(int row)
{
    // Any row outside the list, including -1 from a cleared selection, becomes -1 and hides the
    // property panel.
    FSelectMacroItemIndex = row >= 0 && row < RECLIST->count() ? row : -1;
    if (FSelectMacroItemIndex == -1) {
        RECPROP->hide();
        return;
    }
    RECPROP->show();
    // The step is read fresh from the library, not from the list, so the panel shows the stored
    // values.
    const TMACROITEM step = Library() ? Library()->MacroGetMacroItem(FSelectMacroId, FSelectMacroItemIndex) : TMACROITEM();
    switch (step.itemType) {
    case mitKey:
        CKKBEVENT->setChecked(true);
        CKMSEVENT->setChecked(false);
        showText(*EDRECKEYNAME, KeyNameOfHidCode(step.code, false));
        // All four editors are re-enabled here because the delay and mouse cases disable them.
        for (QWidget* editor : {static_cast<QWidget*>(EDRECKEYNAME), static_cast<QWidget*>(CKKBEVENT),
                                static_cast<QWidget*>(CKMSEVENT), static_cast<QWidget*>(mamouselist)})
            editor->setEnabled(true);
        EDRECKEYNAME->show();
        mamouselist->hide();
        EDRECDELAY->clear();
        EDRECDELAY->setEnabled(false);
        break;
    case mitMouseButton:
    case mitMouseReport: {
        CKMSEVENT->setChecked(true);
        CKKBEVENT->setChecked(false);
        EDRECKEYNAME->clear();
        EDRECKEYNAME->setEnabled(false);
        CKKBEVENT->setEnabled(false);
        CKMSEVENT->setEnabled(false);
        mamouselist->setEnabled(true);
        mamouselist->show();
        EDRECKEYNAME->hide();
        // The entry whose UserRole data equals the step's button is chosen; the last match wins.
        // With no match the row stays -1 and nothing is current.
        int entry = -1;
        for (int i = 0; i < mamouselist->count(); ++i)
            if (mamouselist->item(i)->data(Qt::UserRole).toInt() == step.mouseButton)
                entry = i;
        mamouselist->setCurrentRow(entry); // a choice made here is not the user's: no handler runs
        EDRECDELAY->clear();
        EDRECDELAY->setEnabled(false);
        break;
    }
    case mitDelay:
        CKKBEVENT->setChecked(false);
        CKMSEVENT->setChecked(false);
        CKKBEVENT->setEnabled(false);
        CKMSEVENT->setEnabled(false);
        // The delay box is only rewritten when its text changes, so typing in it is not disturbed
        // by this refresh.
        showText(*EDRECDELAY, QString::number(step.delayms));
        EDRECDELAY->setEnabled(true);
        EDRECKEYNAME->setEnabled(false);
        mamouselist->setEnabled(false);
        break;
    default:
        EDRECDELAY->clear();
        EDRECDELAY->setEnabled(false);
        break;
    }
}

// This only switches which editor is visible; the stored step changes only once a key is pressed
// in the key box.
void TFrameMacro::OnItemTypeKBEvent()
{
    CKKBEVENT->setChecked(true);
    CKMSEVENT->setChecked(false);
    mamouselist->hide();
    EDRECKEYNAME->show();
}

// Like the keyboard switch, this changes only the visible editor, not the stored step.
void TFrameMacro::OnItemTypeMSEvent()
{
    CKMSEVENT->setChecked(true);
    CKKBEVENT->setChecked(false);
    mamouselist->show();
    EDRECKEYNAME->hide();
}

void TFrameMacro::EDRECKEYNAMEKeyUp(int vkCode, int extended)
{
    // The key box is the one editor that also works while the list is being refilled.
    if (FSelectMacroId.isEmpty() || FSelectMacroItemIndex < 0 || !Library())
        return;
    // The virtual key is first passed through KeypadKeyOfVirtualKey with its extended flag, then
    // turned into a HID code.
    const int hidCode = KeyboardHidCodeOfVirtualKey(KeypadKeyOfVirtualKey(vkCode, extended), extended);
    // A zero code leaves the step unchanged.
    if (hidCode == 0)
        return; // no key a macro can play
    Library()->MacroChangeMacroItemKeyName(FSelectMacroId, FSelectMacroItemIndex, hidCode);
    ShowEditedStep();
    Notify();
}

void TFrameMacro::ONRECMOUSEEVENTITEMCHANGE(int row)
{
    if (!StepEditAllowed() || row < 0 || row >= mamouselist->count())
        return;
    TMACROITEM button;
    button.itemType = mitMouseButton;
    // The button value is the entry's UserRole data, not its row. The step becomes a mouse-button
    // step whatever its kind was before.
    button.mouseButton = mamouselist->item(row)->data(Qt::UserRole).toInt();
    Library()->MacroChangeMacroItemToMouseEvent(FSelectMacroId, FSelectMacroItemIndex, button);
    ShowEditedStep();
    Notify();
}

void TFrameMacro::ONRECDELAYCHANGE()
{
    if (!StepEditAllowed())
        return;
    bool ok = false;
    // Text that does not parse, such as "abc" or an empty box, counts as 0.
    long long value = EDRECDELAY->text().toLongLong(&ok);
    if (!ok)
        value = 0;
    // Values above the limit are clamped to kLargestStepDelay, and so are negative ones: "-5"
    // becomes kLargestStepDelay, not 0.
    if (value > kLargestStepDelay || value < 0)
        value = kLargestStepDelay;
    Library()->MacroChangeMacroItemDelayValue(FSelectMacroId, FSelectMacroItemIndex, uint32_t(value));
    ShowEditedStep();
    Notify();
}

void TFrameMacro::ONRECDEL()
{
    if (!StepEditAllowed())
        return;
    Library()->MacroDeleteMacroItem(FSelectMacroId, FSelectMacroItemIndex);
    // The same index is reselected. If the last step was deleted, for example index 3 of four, the
    // refreshed list has three rows, so index 3 is out of range and the panel is hidden.
    ShowEditedStep();
}

void TFrameMacro::ONRECCLEAR()
{
    if (!StepEditAllowed())
        return;
    Library()->MacroClearMacroItems(FSelectMacroId);
    // The index is reset before the refresh so that no step of the emptied macro stays selected.
    FSelectMacroItemIndex = -1;
    RefreshItemList();
}

void TFrameMacro::ONRECMOVEDOWN()
{
    // The library reports whether the step moved; when it did not, the list and selection stay as
    // they are.
    if (!StepEditAllowed() || !Library()->MacroMoveDownMacroItem(FSelectMacroId, FSelectMacroItemIndex))
        return;
    RefreshItemList();
    // The selection follows the moved step: moving index 1 of three steps down selects index 2.
    if (FSelectMacroItemIndex < RECLIST->count() - 1)
        RECLIST->setCurrentRow(++FSelectMacroItemIndex);
    ONRECITEMSEL(FSelectMacroItemIndex);
}

void TFrameMacro::ONRECMOVEUP()
{
    if (!StepEditAllowed() || !Library()->MacroMoveUpMacroItem(FSelectMacroId, FSelectMacroItemIndex))
        return;
    RefreshItemList();
    // The selection follows the step upward: moving index 2 up selects index 1.
    if (FSelectMacroItemIndex > 0)
        RECLIST->setCurrentRow(--FSelectMacroItemIndex);
    ONRECITEMSEL(FSelectMacroItemIndex);
}
