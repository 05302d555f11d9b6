// The macro page's commands on whole macros: new, copy, rename, delete, import, export, select, and
// the delay type.
#include "pages/macro/macro.h"

#include "debugLog.h"
#include "uGlobalKits.h"
#include "uGuid.h"
#include "uJson.h"
#include "uMacro.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

const QString kMacroFileFilter = QStringLiteral("Macro file (*.macro)");
const QString kMacroFileSuffix = QStringLiteral("macro");

// Uses the injected dialog when one is set, otherwise a modal QFileDialog. Returns an empty string
// on cancel or when no file is selected.
QString askFileName(const TFrameMacro::TFileNameDialog& dialog, QWidget* parent, const QString& title, bool save)
{
    if (dialog)
        return dialog(parent, title, kMacroFileFilter, kMacroFileSuffix);
    QFileDialog files(parent, title, QString(), kMacroFileFilter);
    files.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening needs an existing file, while saving accepts a new name. QFileDialog adds the suffix
    // when the name has none.
    files.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    files.setDefaultSuffix(kMacroFileSuffix);
    return files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty() ? files.selectedFiles().first()
                                                                                 : QString();
}

} // namespace

void TFrameMacro::AddNewMacro(const TMACRO& macro)
{
    // Library() is not checked here, so callers must check it first. If MacroNew fails, the list
    // is not refreshed and nothing is selected.
    if (!Library()->MacroNew(macro, FSelectMacroId))
        return;
    RefreshMacroList();
    // The new macro becomes the selection only if its id is in the refilled list.
    SelectMacroById(macro.id);
}

void TFrameMacro::ONNEWMACRO()
{
    if (!Library())
        return;
    // An empty name creates nothing; the focus moves to the box so a name can be typed.
    if (EDMACRONAME->text().isEmpty()) {
        EDMACRONAME->setFocus();
        return;
    }
    TMACRO macro;
    macro.id = NewGuidText();
    macro.name = EDMACRONAME->text();
    FEdingMacroId = macro.id;
    AddNewMacro(macro); // takes the selected macro's row; that macro moves one row down
    Notify();
}

void TFrameMacro::ONCOPYMACRO()
{
    if (!Library() || FSelectMacroId.isEmpty())
        return;
    TMACRO copy = Library()->findMacro(FSelectMacroId);
    // An empty id means the selected macro was not found in the library.
    if (copy.id.isEmpty())
        return;
    copy.id = NewGuidText();
    // For example, "Macro1" becomes "Macro1 COPY".
    copy.name += QString::fromLatin1(kCopySuffix);
    AddNewMacro(copy);
    FEdingMacroId = copy.id;
    Notify();
}

void TFrameMacro::ONRENAMEMACRO()
{
    if (!Library())
        return;
    RenameSelectedMacro(EDMACRONAME->text());
    // The refill does not highlight a surviving selection, so it is selected again on the next
    // line.
    RefreshMacroList();
    SelectMacroById(FSelectMacroId); // the renamed macro stays highlighted
    Notify();
}

void TFrameMacro::RenameSelectedMacro(const QString& name)
{
    // With an empty name or no selection, nothing is renamed, but the list is still refilled and
    // the change is still announced.
    if (!FSelectMacroId.isEmpty() && !name.isEmpty())
        Library()->MacroChangeMacroName(FSelectMacroId, name);
}

void TFrameMacro::ONDELMACRO()
{
    if (!Library() || FSelectMacroId.isEmpty())
        return;
    Library()->MacroDelete(FSelectMacroId);
    // Clearing the selection first lets RefreshMacroList pick the first remaining macro, or empty
    // the step list when no macro is left.
    FSelectMacroId.clear();
    RefreshMacroList();
    Notify();
}

void TFrameMacro::ONIMPORT()
{
    if (!Library())
        return;
    const QString file = askFileName(FOpenFileDialog, this, QStringLiteral("Import Macro from file"), false);
    if (file.isEmpty())
        return;
    QString id;
    try {
        id = Library()->MacroImportFromFile(file, FSelectMacroId);
    } catch (const EJsonError& error) {
        // A JSON error is logged and leaves the list, the selection and the background program
        // untouched.
        platform::debugLog("macro file %s not imported: %s", qPrintable(file), error.what());
        return;
    }
    if (id.isEmpty())
        return; // neither an id nor a step: not a macro
    RefreshMacroList();
    SelectMacroById(id);
    FEdingMacroId = id;
    Notify();
}

void TFrameMacro::ONEXPORT()
{
    if (!Library() || FSelectMacroId.isEmpty())
        return;
    const TMACRO macro = Library()->findMacro(FSelectMacroId);
    // A macro that is no longer found is never offered for export.
    if (macro.id.isEmpty())
        return;
    const QString file = askFileName(FSaveFileDialog, this, QStringLiteral("Export Macro to file"), true);
    if (file.isEmpty())
        return;
    // A failed write is only logged.
    if (!Library()->MacrosaveMacroTofile(macro, file))
        platform::debugLog("macro file %s not written", qPrintable(file));
}

void TFrameMacro::ONSELMACROITEM(int row)
{
    // Rows outside the list, such as -1, are ignored.
    if (row < 0 || row >= FMacroIdList.size())
        return;
    FSelectMacroId = FMacroIdList.at(row);
    ShowMacro(FSelectMacroId);
    // Repaints the list so its delegate draws the new selection.
    MALIST->viewport()->update();
}

void TFrameMacro::ONCHECKDELAYTYPE()
{
    if (CKNODELAY->isChecked()) {
        FDelayType = mdtNone;
        FDelayValue = 0;
        eddefdelay->setEnabled(false);
    } else if (CKRECORDDELAY->isChecked()) {
        FDelayType = mdtRecorded;
        FDelayValue = 0;
        eddefdelay->setEnabled(false);
    } else {
        FDelayType = mdtFixed;
        eddefdelay->setEnabled(true);
        FDelayValue = DefaultDelayBoxValue();
    }
    // The page's delay state is updated even without a library; only storing it and announcing the
    // change need one.
    if (!Library())
        return;
    Library()->SetMacroDelayType(FSelectMacroId, FDelayType, FDelayValue);
    Notify();
}

void TFrameMacro::eddefdelayChange()
{
    if (!Library())
        return; // before INIT took the global kit
    FDelayValue = DefaultDelayBoxValue();
    // Typing stores the value but does not call Notify, unlike changing the delay type.
    Library()->SetMacroDelayType(FSelectMacroId, FDelayType, FDelayValue);
}

void TFrameMacro::eddefdelayEnter()
{
    eddefdelayChange();
}
