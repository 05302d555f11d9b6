/*
 * The macro editor offers a list of the library's macros, each carrying its id, and a list of play
 * ways. A spin box for the play count appears only for the count way. Choosing a macro rebuilds
 * the edit copy from the key's default, while choosing a way or count changes only those fields.
 * Save checks the macro id against the library before storing and keeps the undo stack when it
 * refuses. REFRESHVIEW shows the edit copy with signals blocked, so redrawing never loops back
 * into the handlers.
 */
#include "pages/keymap/keymapFuncMacro.h"

#include "controls/mlSkin/MlSkinComboBox.h"
#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "uiKeyCode.h"

#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kMacroIdRole = Qt::UserRole + 2;

// The way list's texts, by way code.
constexpr const char* kWayTexts[TFramekeymapFuncMacro::kWayCount] = {
    "播放一次",
    "播放多次",
    "按下播放，再按停止",
    "播放直到松开",
};

} // namespace

// A left width of 640 is above the narrow limit, so the three action buttons sit in one row.
TFramekeymapFuncMacro::TFramekeymapFuncMacro(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFramekeymapFuncMacro", 640, TNotifyRule::OutsidePlayMode)
{
    kylist = MakeSkinList(PANFUNCKMLEFT, "kylist");
    kylist->setGeometry(0, 115, 240, 30);
    connect(kylist, &QComboBox::activated, this, [this] { onSELECTMACRO(); });

    LBLEXCUTIONWAY = MakeCaption(PANFUNCKMLEFT, "LBLEXCUTIONWAY", 10, clTextGrey);
    LBLEXCUTIONWAY->setGeometry(260, 90, 250, 22);
    cbMacroExcutionWay = MakeSkinList(PANFUNCKMLEFT, "cbMacroExcutionWay");
    cbMacroExcutionWay->setGeometry(260, 115, 260, 30);
    // Each way code gets an empty item so that Retranslate can set texts by index; an item's index
    // is its way code.
    for (int code = 0; code < kWayCount; ++code)
        cbMacroExcutionWay->addItem(QString());
    connect(cbMacroExcutionWay, &QComboBox::activated, this, [this] { cbMacroExcutionWayChange(); });

    edExcutionTimes = new QSpinBox(PANFUNCKMLEFT);
    edExcutionTimes->setObjectName(QStringLiteral("edExcutionTimes"));
    edExcutionTimes->setRange(1, 1000);
    edExcutionTimes->setValue(1);
    edExcutionTimes->setStyleSheet(QString::fromLatin1("QSpinBox { %1 }").arg(QString::fromLatin1(EditStyleSheet())));
    edExcutionTimes->setGeometry(530, 115, 90, 30);
    // The spin box stays hidden until the count way is chosen.
    edExcutionTimes->hide();
    // Changing the count records no undo entry.
    connect(edExcutionTimes, &QSpinBox::valueChanged, this, [this] { onChangeExcutionTimes(); });

    Retranslate();
}

const char* TFramekeymapFuncMacro::TitleSource() const
{
    return "宏设置";
}

const char* TFramekeymapFuncMacro::PromptSource() const
{
    return "指定宏";
}

void TFramekeymapFuncMacro::Retranslate()
{
    // The shared texts come first, then this editor's own.
    TKeymapFuncFrame::Retranslate();
    LBLEXCUTIONWAY->setCaption(Text("执行方式"));
    for (int code = 0; code < kWayCount; ++code)
        cbMacroExcutionWay->setItemText(code, Text(kWayTexts[code]));
}

void TFramekeymapFuncMacro::BindToKey(int mode, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(mode, KEYMAP, std::move(callback));
}

void TFramekeymapFuncMacro::SETCALLBACK(int Mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    FMode = Mode;
    FillMacroList();
    // Only a key already set to a macro preselects one; any other key starts with nothing
    // selected.
    if (FEditKEYMAP.keymapType == kmtMacro)
        SelectMacro(FEditKEYMAP.macroId);
    SizeKeyNameByLength();
    REFRESHVIEW();
}

void TFramekeymapFuncMacro::FillMacroList()
{
    // The list's signals stay blocked while it is rebuilt.
    const QSignalBlocker detached(kylist);
    kylist->clear();
    const TMacroClass* library = FGlobalKit ? FGlobalKit->MacroClass() : nullptr;
    if (!library)
        return;
    // Each item keeps its macro's id, so the choice holds even when the library changes meanwhile.
    for (const TMACRO& macro : library->macros().macroList)
        kylist->addItem(macro.name, macro.id);
    // After filling, no macro is selected.
    kylist->setCurrentIndex(-1);
}

void TFramekeymapFuncMacro::SelectMacro(const QString& macroId)
{
    const QSignalBlocker detached(kylist);
    // findData gives -1 for an id that is not in the list, which leaves nothing selected.
    kylist->setCurrentIndex(kylist->findData(macroId, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TFramekeymapFuncMacro::ShowTimes(bool shown)
{
    edExcutionTimes->setVisible(shown);
}

void TFramekeymapFuncMacro::REFRESHVIEW()
{
    if (FEditKEYMAP.keymapType == kmtMacro) {
        SelectMacro(FEditKEYMAP.macroId);
        const int way = FEditKEYMAP.macroExcutionWay;
        {
            const QSignalBlocker detached(cbMacroExcutionWay);
            // A way outside the codes, for example 4, shows no selection.
            cbMacroExcutionWay->setCurrentIndex(way >= 0 && way < kWayCount ? way : -1);
        }
        const QSignalBlocker detached(edExcutionTimes);
        // Only the count way shows the stored count; the other ways reset the spin box to 1 and
        // hide it.
        if (way == kWayTimes) {
            edExcutionTimes->setValue(FEditKEYMAP.macroExcutionTimes);
            ShowTimes(true);
        } else {
            edExcutionTimes->setValue(1);
            ShowTimes(false);
        }
    } else {
        // A copy that is not a macro clears both lists.
        const QSignalBlocker macros(kylist);
        const QSignalBlocker ways(cbMacroExcutionWay);
        kylist->setCurrentIndex(-1);
        cbMacroExcutionWay->setCurrentIndex(-1);
    }
    RefreshUndoButton();
}

void TFramekeymapFuncMacro::onSELECTMACRO()
{
    const int item = kylist->currentIndex();
    if (item < 0)
        return;
    RecordUndo();
    // Starting from the default drops any remap or combination data. The way and count are then
    // taken from the controls only when a way is selected.
    FEditKEYMAP = DefaultKeyMap();
    FEditKEYMAP.keymapType = kmtMacro;
    FEditKEYMAP.macroId = kylist->itemData(item).toString();
    const int way = cbMacroExcutionWay->currentIndex();
    if (way >= 0) {
        FEditKEYMAP.macroExcutionWay = way;
        if (way == kWayTimes)
            FEditKEYMAP.macroExcutionTimes = edExcutionTimes->value();
    }
    RefreshUndoButton();
}

void TFramekeymapFuncMacro::cbMacroExcutionWayChange()
{
    const int way = cbMacroExcutionWay->currentIndex();
    // With no way selected, nothing is recorded.
    if (way < 0)
        return;
    RecordUndo();
    // Choosing a way alone marks the copy as a macro even before a macro is chosen;
    // CompleteForSave then refuses until a macro id is present.
    FEditKEYMAP.keymapType = kmtMacro;
    FEditKEYMAP.macroExcutionWay = way;
    if (way == kWayTimes) {
        ShowTimes(true);
        FEditKEYMAP.macroExcutionTimes = edExcutionTimes->value();
    } else {
        ShowTimes(false);
        const QSignalBlocker detached(edExcutionTimes);
        edExcutionTimes->setValue(1);
        // Every way other than the count way holds a count of 1.
        FEditKEYMAP.macroExcutionTimes = 1;
    }
    RefreshUndoButton();
}

void TFramekeymapFuncMacro::onChangeExcutionTimes()
{
    // The count is written directly, without an undo entry and without changing keymapType.
    FEditKEYMAP.macroExcutionTimes = edExcutionTimes->value();
}

bool TFramekeymapFuncMacro::LibraryHasMacro(const QString& macroId) const
{
    const TMacroClass* library = FGlobalKit ? FGlobalKit->MacroClass() : nullptr;
    // This is false when there is no kit or no library, so a save is refused in that case.
    return library && library->findMacroIndex(macroId) >= 0;
}

bool TFramekeymapFuncMacro::CompleteForSave()
{
    // A copy that is not a macro passes unchecked.
    if (FEditKEYMAP.keymapType != kmtMacro)
        return true;
    // The macro is taken by its id, and only while the library still holds it.
    if (FEditKEYMAP.macroId.isEmpty() || !LibraryHasMacro(FEditKEYMAP.macroId)) {
        // Focus moves to the control the user has to correct.
        kylist->setFocus();
        return false;
    }
    if (FEditKEYMAP.macroExcutionWay < 0 || FEditKEYMAP.macroExcutionWay >= kWayCount) {
        cbMacroExcutionWay->setFocus();
        return false;
    }
    // A count of zero or less becomes 1.
    if (FEditKEYMAP.macroExcutionWay == kWayTimes && FEditKEYMAP.macroExcutionTimes <= 0)
        FEditKEYMAP.macroExcutionTimes = 1;
    return true;
}

void TFramekeymapFuncMacro::onSAVE()
{
    // A failed check keeps the edits and their undo entries: the stack is emptied only once stored.
    if (!CompleteForSave() || !StoreEditKeyMap())
        return;
    ClearUndo();
    RefreshUndoButton();
    ReturnToHost(FEditKEYMAP, false);
}

void TFramekeymapFuncMacro::onGOBACK()
{
    // Here Back hands the host the edit copy, not the initial one, and still flags it as
    // cancelled.
    ReturnToHost(FEditKEYMAP, true);
}

void TFramekeymapFuncMacro::UNINIT()
{
    // The base frees the undo stack first; ClearKeyTables then runs as well.
    TKeymapFuncFrame::UNINIT();
    ClearKeyTables();
}
