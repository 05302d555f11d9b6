// The key-function editors: what Save stores and returns, Back, Undo, Default, the notification of
// the background program by working mode, and each editor's own rules.
#include "pages/keymap/KeymapFixture.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinComboBox.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncApp.h"
#include "pages/keymap/keymapFuncDisable.h"
#include "pages/keymap/keymapFuncKeymap.h"
#include "pages/keymap/keymapFuncMacro.h"
#include "pages/keymap/keymapFuncMouse.h"
#include "pages/keymap/keymapFuncMultimedia.h"
#include "pages/keymap/keymapFuncSwitchProfile.h"
#include "pages/keymap/keymapFuncText.h"
#include "pages/keymap/keymapKeyPicker.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

constexpr int kKeyA = 4;
constexpr int kLocationA = 31;
// F1's code and the location the default and FN-layer tests expect a save to keep.
constexpr int kKeyF1 = 58;
constexpr int kLocationFnF1 = 76;
// Ids of the library's macros; the macro list shows Alpha at index 0 and Beta at index 1.
const QString kAlpha = QStringLiteral("{00000000-0000-0000-0000-00000000000A}");
const QString kBeta = QStringLiteral("{00000000-0000-0000-0000-00000000000B}");

// The fixture's store, macro library and post counter back every test here; the helpers are public
// so the case table's lambdas can call them.
class KeymapEditors : public KeymapFixture {
public:
    // Saves `editor` after `edit` and checks that the file holds exactly what the editor returned.
    TKEYMAP saveAndCompare(TKeymapFuncFrame& editor, Returned& returned)
    {
        editor.onSAVE();
        EXPECT_EQ(returned.calls, 1);
        EXPECT_FALSE(returned.isCancel);
        EXPECT_EQ(returned.sender, &editor);
        // The entry is looked up by the returned record's hidcode, so a save stored under another
        // key fails here.
        const auto stored = storedEntry(returned.keyMap.hidcode);
        EXPECT_TRUE(stored.has_value());
        // The guard turns an absent entry into one failure instead of a dereference of nothing.
        if (stored) {
            EXPECT_EQ(*stored, returned.keyMap);
        }
        return returned.keyMap;
    }

    // Only type and code are set, as a picker returns them; the remap editor takes the target from
    // keyCode.
    TKEYMAP pickedKey(int code)
    {
        TKEYMAP picked;
        picked.keymapType = 1;
        picked.keyCode = code;
        return picked;
    }
};

// ---- one case per editor: an edit, what Save stores, and whether it posts in each mode ----

struct EditorCase {
    const char* name;
    // Makes the editor, binds it to A in `mode` and makes its edit.
    std::function<std::unique_ptr<TKeymapFuncFrame>(KeymapEditors&, int mode, TKeyMapNotifyEvent)> editAndBind;
    // Checks the fields the editor's kind of assignment sets on the saved record.
    std::function<void(const TKEYMAP&)> expectStored;
    // True for Text, App and Multimedia, whose binding takes no mode and which post in play mode
    // too.
    bool postsInPlayMode;
};

// Test names and messages show the case by its name.
void PrintTo(const EditorCase& editorCase, std::ostream* os)
{
    *os << editorCase.name;
}

std::vector<EditorCase> editorCases()
{
    return {
        {"Macro",
         [](KeymapEditors& t, int mode, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncMacro>();
             editor->SETCALLBACK(mode, t.key(kKeyA, kLocationA), std::move(event));
             // Way 1 is the one that takes a count, so 3 is kept as macroExcutionTimes.
             editor->edExcutionTimes->setValue(3);
             KeymapFixture::choose(editor->cbMacroExcutionWay, 1);
             KeymapFixture::choose(editor->kylist, 1);
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 5);
             EXPECT_EQ(k.macroId, kBeta);
             EXPECT_EQ(k.macroExcutionWay, 1);
             EXPECT_EQ(k.macroExcutionTimes, 3);
         },
         false},
        {"Remap",
         [](KeymapEditors& t, int mode, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFrameKeymapFuncKeymap>();
             editor->SETCALLBACK(mode, 1, t.key(kKeyA, kLocationA), std::move(event));
             // keyName stays the bound key's name A, while keyCode holds the target 5.
             editor->onKEYPICKED(nullptr, t.pickedKey(5), false);
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 1);
             EXPECT_EQ(k.keyCode, 5);
             EXPECT_EQ(k.keyName, QStringLiteral("A"));
         },
         false},
        {"Mouse",
         [](KeymapEditors& t, int mode, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncMouse>();
             editor->SETCALLBACK(mode, t.key(kKeyA, kLocationA), std::move(event));
             // Index 1 carries value 2 in the list 1, 2, 4, 64, 128.
             KeymapFixture::choose(editor->mouselist, 1);
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 2);
             EXPECT_EQ(k.mouseButton, 2);
             EXPECT_EQ(k.mouseX, 0);
             EXPECT_EQ(k.mouseWheel, 0);
         },
         false},
        {"Text",
         [](KeymapEditors& t, int, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncText>();
             editor->SETCALLBACK(t.key(kKeyA, kLocationA), std::move(event));
             // A plain line break is stored as CR LF.
             editor->KYTEXT->setPlainText(QStringLiteral("ab\ncd"));
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 8);
             EXPECT_EQ(k.textContent, QStringLiteral("ab\r\ncd"));
         },
         true},
        {"App",
         [](KeymapEditors& t, int, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncApp>();
             // The file dialog is replaced by a function returning a path with a space, which must
             // be stored whole.
             editor->setOpenFileDialog([](QWidget*, const QString&) { return QStringLiteral("/opt/tools/run me"); });
             editor->SETCALLBACK(t.key(kKeyA, kLocationA), std::move(event));
             editor->onSELECTAPPFILE();
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 6);
             EXPECT_EQ(k.appPath, QStringLiteral("/opt/tools/run me"));
         },
         true},
        {"Disable",
         [](KeymapEditors& t, int mode, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncDisable>();
             editor->SETCALLBACK(mode, t.key(kKeyA, kLocationA), std::move(event));
             // No edit is made: binding alone turns the record into a disabled key.
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) { EXPECT_EQ(k.keymapType, 0); },
         false},
        {"SwitchProfile",
         [](KeymapEditors& t, int mode, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncSwitchProfile>();
             editor->SETCALLBACK(mode, t.key(kKeyA, kLocationA), std::move(event));
             // Index 0 is the default profile, whose id is read from the file itself.
             KeymapFixture::choose(editor->profilelist, 0);
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 7);
             EXPECT_EQ(k.profilePath, getDataFolder() + kDefaultProfileFileName);
             EXPECT_EQ(k.profileID, TProfileClass::getProfileIdFromProfile(k.profilePath));
             EXPECT_FALSE(k.profileID.isEmpty());
             EXPECT_EQ(k.profileIndex, 0);
         },
         false},
        {"Multimedia",
         [](KeymapEditors& t, int, TKeyMapNotifyEvent event) {
             auto editor = std::make_unique<TFramekeymapFuncMultimedia>();
             editor->SETCALLBACK(t.key(kKeyA, kLocationA), std::move(event));
             // Index 8 of the multimedia list carries code 0xEA.
             KeymapFixture::choose(editor->kylist, 8);
             return std::unique_ptr<TKeymapFuncFrame>(std::move(editor));
         },
         [](const TKEYMAP& k) {
             EXPECT_EQ(k.keymapType, 3);
             EXPECT_EQ(k.multimediaCode, 0xEA);
         },
         true},
    };
}

class EachEditor : public KeymapEditors, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(EachEditor, SaveStoresExactlyTheAssignmentAndReturnsIt)
{
    // Both modes run on one fixture; the entry is removed at the end of each pass, so the next
    // pass starts from no entry.
    for (const int mode : {kNormalMode, kPlayMode}) {
        Returned returned;
        auto editor = GetParam().editAndBind(*this, mode, recordInto(returned));
        // Drains posts made while binding, so the count below covers only Save.
        postedKeyMapChanges();
        const TKEYMAP saved = saveAndCompare(*editor, returned);
        GetParam().expectStored(saved);
        EXPECT_EQ(saved.hidcode, kKeyA);
        EXPECT_EQ(saved.KeyLocation, kLocationA);
        EXPECT_EQ(editor->UndoCount(), 0);
        EXPECT_FALSE(editor->BUNDO->isEnabled());
        // Normal mode posts once; play mode posts nothing, except the editors that take no mode.
        EXPECT_EQ(postedKeyMapChanges(), mode == kNormalMode || GetParam().postsInPlayMode ? 1 : 0) << "mode " << mode;
        store().SaveCurrentKeyMap(TProfileClass::GetDefaultKeyMap(kKeyA)); // back to no entry
    }
}

TEST_P(EachEditor, BackStoresNothingAndABindStartsAgainFromTheStoredAssignment)
{
    Returned returned;
    auto editor = GetParam().editAndBind(*this, kNormalMode, recordInto(returned));
    // Taken before Back, to rebind with the record the editor started from.
    const TKEYMAP initial = editor->InitialKeyMap();
    editor->onGOBACK();
    EXPECT_EQ(returned.calls, 1);
    EXPECT_TRUE(returned.isCancel);
    EXPECT_EQ(storedEntryCount(), 0u);
    EXPECT_EQ(postedKeyMapChanges(), 0);

    // A rebind must empty the undo list, whatever edits came before.
    editor->BindToKey(kNormalMode, 1, initial, recordInto(returned));
    EXPECT_EQ(editor->UndoCount(), 0);
    EXPECT_FALSE(editor->BUNDO->isEnabled());
    if (GetParam().name != std::string("Disable")) { // the disable editor's copy is a disabled key at once
        EXPECT_EQ(editor->EditKeyMap(), initial);
    }
}

TEST_P(EachEditor, DefaultThenSaveRemovesTheEntryAndKeepsTheFnKeysLocation)
{
    // F1 at its FN location is stored remapped to 5 first, so Default has an entry to remove.
    TKEYMAP stored = key(kKeyF1, kLocationFnF1);
    stored.keymapType = 1;
    stored.keyCode = 5;
    store().SaveCurrentKeyMap(stored);
    ASSERT_TRUE(storedEntry(kKeyF1));

    Returned returned;
    auto editor = GetParam().editAndBind(*this, kPlayMode, recordInto(returned));
    // Rebinding to F1 with layout type 2 in play mode puts the editor on the FN-layer key.
    editor->BindToKey(kPlayMode, 2, key(kKeyF1, kLocationFnF1), recordInto(returned));
    editor->onDEFAULT();
    if (returned.calls == 0) // the disable and profile-switch editors store their default at once
        editor->onSAVE();
    EXPECT_EQ(returned.calls, 1);
    EXPECT_FALSE(storedEntry(kKeyF1));
    // The default returned is a remap to code 0 that keeps F1's location and name.
    EXPECT_EQ(returned.keyMap.keymapType, 1);
    EXPECT_EQ(returned.keyMap.keyCode, 0);
    EXPECT_EQ(returned.keyMap.KeyLocation, kLocationFnF1);
    EXPECT_EQ(returned.keyMap.keyName, QStringLiteral("F1"));
}

// Each case is named after its editor.
INSTANTIATE_TEST_SUITE_P(Editors, EachEditor, ::testing::ValuesIn(editorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- showing a stored assignment is no edit ----

TEST_F(KeymapEditors, ShowingAStoredAssignmentRecordsNoEdit)
{
    TKEYMAP macroKey = key(kKeyA, kLocationA);
    macroKey.keymapType = 5;
    macroKey.macroId = kBeta;
    macroKey.macroExcutionWay = 1;
    macroKey.macroExcutionTimes = 7;
    TFramekeymapFuncMacro macroEditor;
    macroEditor.SETCALLBACK(kNormalMode, macroKey, {});
    // Binding alone selects Beta and way 1, which shows the count field holding the stored 7.
    EXPECT_EQ(macroEditor.kylist->currentIndex(), 1);
    EXPECT_EQ(macroEditor.cbMacroExcutionWay->currentIndex(), 1);
    EXPECT_FALSE(macroEditor.edExcutionTimes->isHidden());
    EXPECT_EQ(macroEditor.edExcutionTimes->value(), 7);
    EXPECT_EQ(macroEditor.EditKeyMap(), macroKey);

    TKEYMAP mouseKey = key(kKeyA, kLocationA);
    mouseKey.keymapType = 2;
    mouseKey.mouseButton = 0x80;
    TFramekeymapFuncMouse mouseEditor;
    mouseEditor.SETCALLBACK(kNormalMode, mouseKey, {});
    // 0x80 is 128, the fifth value of the list, so index 4.
    EXPECT_EQ(mouseEditor.mouselist->currentIndex(), 4);

    TKEYMAP textKey = key(kKeyA, kLocationA);
    textKey.keymapType = 8;
    textKey.textContent = QStringLiteral("one\r\ntwo");
    TFramekeymapFuncText textEditor;
    textEditor.SETCALLBACK(textKey, {});
    // Stored CR LF shows as a plain line break, and the record reads back unchanged.
    EXPECT_EQ(textEditor.KYTEXT->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(textEditor.EditKeyMap(), textKey);

    for (const TKeymapFuncFrame* editor : {static_cast<TKeymapFuncFrame*>(&macroEditor),
                                           static_cast<TKeymapFuncFrame*>(&mouseEditor),
                                           static_cast<TKeymapFuncFrame*>(&textEditor)}) {
        // None of the three bindings counts as an edit.
        EXPECT_EQ(editor->UndoCount(), 0) << editor->objectName().toStdString();
        EXPECT_FALSE(editor->BUNDO->isEnabled());
    }
}

// ---- macro assignment editor ----

TEST_F(KeymapEditors, MacroUndoStepsBackThroughMacroAndWayWithBothListsFollowing)
{
    TFramekeymapFuncMacro editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), {});
    choose(editor.cbMacroExcutionWay, 2);
    choose(editor.kylist, 0);
    choose(editor.cbMacroExcutionWay, 3);
    choose(editor.cbMacroExcutionWay, 3); // the same way again records again
    // Four entries: way 2, macro Alpha, way 3, and way 3 again.
    EXPECT_EQ(editor.UndoCount(), 4);
    EXPECT_TRUE(editor.BUNDO->isEnabled());

    editor.onUNDO(); // the second choice of way 3
    editor.onUNDO(); // back to the macro chosen with the earlier way
    EXPECT_EQ(editor.EditKeyMap().macroId, kAlpha);
    EXPECT_EQ(editor.EditKeyMap().macroExcutionWay, 2);
    EXPECT_EQ(editor.kylist->currentIndex(), 0);
    EXPECT_EQ(editor.cbMacroExcutionWay->currentIndex(), 2);

    editor.onUNDO(); // before the macro: a way without a macro
    EXPECT_TRUE(editor.EditKeyMap().macroId.isEmpty());
    EXPECT_EQ(editor.EditKeyMap().keymapType, 5);
    // Undo clears the macro list's selection along with the macro.
    EXPECT_EQ(editor.kylist->currentIndex(), -1);
    EXPECT_EQ(editor.cbMacroExcutionWay->currentIndex(), 2);

    editor.onUNDO(); // the key as bound
    EXPECT_EQ(editor.EditKeyMap(), editor.InitialKeyMap());
    EXPECT_EQ(editor.cbMacroExcutionWay->currentIndex(), -1);
    EXPECT_FALSE(editor.BUNDO->isEnabled());
    editor.onUNDO(); // nothing left
    EXPECT_EQ(editor.EditKeyMap(), editor.InitialKeyMap());
}

TEST_F(KeymapEditors, MacroSaveWithoutAMacroStoresNothingAndKeepsTheEdits)
{
    Returned returned;
    TFramekeymapFuncMacro editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), recordInto(returned));
    // Way 0 with no macro sets keymapType 5 but leaves macroId empty.
    choose(editor.cbMacroExcutionWay, 0); // keymapType 5 without a macro
    editor.onSAVE();
    // Save refuses: there is no callback, entry or post, and the edit stays on the undo list.
    EXPECT_EQ(returned.calls, 0);
    EXPECT_EQ(storedEntryCount(), 0u);
    EXPECT_EQ(postedKeyMapChanges(), 0);
    EXPECT_EQ(editor.UndoCount(), 1);
}

TEST_F(KeymapEditors, MacroIsTakenByItsIdWhenTheLibraryChangesMeanwhile)
{
    Returned returned;
    TFramekeymapFuncMacro editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), recordInto(returned));
    choose(editor.kylist, 1); // Beta
    // A macro put in front of the others moves Beta down the library.
    ASSERT_TRUE(library().MacroNew(macro("Gamma", "{00000000-0000-0000-0000-00000000000C}"), kAlpha));
    // Gamma moves Beta's list index, but the editor holds Beta's id, which is what gets stored.
    editor.onSAVE();
    ASSERT_EQ(returned.calls, 1);
    EXPECT_EQ(storedEntry(kKeyA)->macroId, kBeta);

    // A macro deleted meanwhile is refused.
    editor.SETCALLBACK(kNormalMode, key(kKeyF1, 13), recordInto(returned));
    ASSERT_EQ(editor.kylist->itemText(1), QStringLiteral("Alpha")); // Gamma, Alpha, Beta
    choose(editor.kylist, 1);
    ASSERT_TRUE(library().MacroDelete(kAlpha));
    // A macro id the library no longer has is refused: calls stays at 1 and F1 gets no entry.
    editor.onSAVE();
    EXPECT_EQ(returned.calls, 1);
    EXPECT_FALSE(storedEntry(kKeyF1));
}

TEST_F(KeymapEditors, MacroWayOfManyTimesTakesTheCountAndOtherWaysResetIt)
{
    TFramekeymapFuncMacro editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), {});
    choose(editor.cbMacroExcutionWay, 1);
    // Way 1 shows the count field, and its value goes straight into the record.
    EXPECT_FALSE(editor.edExcutionTimes->isHidden());
    editor.edExcutionTimes->setValue(12);
    EXPECT_EQ(editor.EditKeyMap().macroExcutionTimes, 12);
    const int undo = editor.UndoCount();
    editor.edExcutionTimes->setValue(13); // no undo entry for the count
    EXPECT_EQ(editor.UndoCount(), undo);
    // Way 3 hides the field and puts the count back to 1, in both the record and the field.
    choose(editor.cbMacroExcutionWay, 3);
    EXPECT_TRUE(editor.edExcutionTimes->isHidden());
    EXPECT_EQ(editor.EditKeyMap().macroExcutionTimes, 1);
    EXPECT_EQ(editor.edExcutionTimes->value(), 1);
}

// ---- remap editor ----

TEST_F(KeymapEditors, RemapPickingTheCurrentTargetRecordsNothingAndTheKeysOwnCodeStoresTheDefault)
{
    Returned returned;
    TFrameKeymapFuncKeymap editor;
    editor.SETCALLBACK(kNormalMode, 1, key(kKeyA, kLocationA), recordInto(returned));
    EXPECT_EQ(editor.EDKEYNAME->text(), QString());
    // Picking 5 shows the target's name B; picking it again adds no second undo entry.
    editor.onKEYPICKED(nullptr, pickedKey(5), false);
    EXPECT_EQ(editor.EDKEYNAME->text(), QStringLiteral("B"));
    editor.onKEYPICKED(nullptr, pickedKey(5), false);
    EXPECT_EQ(editor.UndoCount(), 1);
    // Picking A's own code makes the remap the key's default, so Save returns it but stores no
    // entry.
    editor.onKEYPICKED(nullptr, pickedKey(kKeyA), false);
    editor.onSAVE();
    EXPECT_EQ(returned.calls, 1);
    EXPECT_EQ(returned.keyMap.keyCode, kKeyA);
    EXPECT_FALSE(storedEntry(kKeyA));
}

TEST_F(KeymapEditors, RemapShowsTheFnPickerOnlyForAnFnKeyInPlayMode)
{
    struct Row {
        int mode;
        int layoutType;
        bool fnPicker;
    };
    TFrameKeymapFuncKeymap editor;
    // Only play mode with layout type 2 shows the FN-layer picker; every other row shows the
    // all-keys picker.
    for (const Row row : {Row{kPlayMode, 2, true}, Row{kNormalMode, 2, false}, Row{kPlayMode, 1, false},
                          Row{kNormalMode, 1, false}}) {
        editor.SETCALLBACK(row.mode, row.layoutType, key(kKeyF1, kLocationFnF1), {});
        EXPECT_EQ(!editor.TFrameAllKeyboardLayoutFN1->isHidden(), row.fnPicker) << row.mode << "/" << row.layoutType;
        EXPECT_EQ(!editor.FrameAllKeyboardLayout1->isHidden(), !row.fnPicker);
        EXPECT_EQ(editor.LayoutType(), row.layoutType);
    }
}

TEST_F(KeymapEditors, RemapSizesTheKeyNameFontByTheTargetsName)
{
    TFrameKeymapFuncKeymap editor;
    const int width = editor.KEYNAME->width();
    struct Row {
        int target;
        int points;
    };
    // "A" has 1 character; "Caps Lock" 9; "Scroll Lock" 11 (names of the key-code table).
    for (const Row row : {Row{kKeyA, 8}, Row{57, 11}, Row{71, 8}}) {
        // F1 at place 13 is remapped to each row's target, whose name sets the font size.
        TKEYMAP remapped = key(kKeyF1, 13);
        remapped.keyCode = row.target;
        editor.SETCALLBACK(kNormalMode, 1, remapped, {});
        // Font and hot font take the same size, while the label's width stays fixed.
        EXPECT_EQ(editor.KEYNAME->Font().face.pointSize(), row.points) << editor.EDKEYNAME->text().toStdString();
        EXPECT_EQ(editor.KEYNAME->HotFont().face.pointSize(), row.points);
        EXPECT_EQ(editor.KEYNAME->width(), width);
    }
}

// ---- mouse editor ----

TEST_F(KeymapEditors, MouseListValuesAndChoosingTheCurrentFunctionAgainRecordsNothing)
{
    TFramekeymapFuncMouse editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), {});
    // The values the list carries in order; the stored mouseButton is the chosen item's value.
    const int values[] = {1, 2, 4, 64, 128};
    ASSERT_EQ(editor.mouselist->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(editor.mouselist->ItemValue(i), values[i]);
    choose(editor.mouselist, 3);
    EXPECT_EQ(editor.EditKeyMap().mouseButton, 64);
    // Choosing the current function again adds no undo entry.
    choose(editor.mouselist, 3);
    EXPECT_EQ(editor.UndoCount(), 1);
    choose(editor.mouselist, 4);
    EXPECT_EQ(editor.EditKeyMap().mouseButton, 128);
    EXPECT_EQ(editor.UndoCount(), 2);
    // Undo returns the list to index 3 as well as the record.
    editor.onUNDO();
    EXPECT_EQ(editor.mouselist->currentIndex(), 3);
}

// ---- profile-switch editor ----

TEST_F(KeymapEditors, ProfileListTakesEveryProfileHoweverMany)
{
    for (int i = 1; i <= 24; ++i) {
        TProfileClass extra;
        // arg(i, 2, 10, '0') zero-pads to two digits, giving P01.ky to P24.ky; with the default
        // profile that makes 25.
        ASSERT_TRUE(extra.createProfile(getDataFolder() + QStringLiteral("P%1.ky").arg(i, 2, 10, QLatin1Char('0'))));
    }
    store().LoadProfileListByWorkMode(kNormalMode);
    ASSERT_EQ(store().profileList().size(), 25);

    Returned returned;
    TFramekeymapFuncSwitchProfile editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), recordInto(returned));
    ASSERT_EQ(editor.profilelist->count(), 25);
    // The editor lists the same paths as the store, in the same order.
    EXPECT_EQ(editor.ProfilePaths(), store().profileList());
    EXPECT_TRUE(editor.profilelist->itemText(24).endsWith(QStringLiteral(".ky")));
    // The last of the 25, so the list must be complete for the choice to land.
    choose(editor.profilelist, 24);
    EXPECT_EQ(editor.EditKeyMap().profileIndex, 24);
    EXPECT_EQ(editor.EditKeyMap().profilePath, store().profileList().at(24));
    choose(editor.profilelist, 24); // the same profile again
    EXPECT_EQ(editor.UndoCount(), 1);
}

TEST_F(KeymapEditors, ProfileSwitchDefaultStoresAndReturnsLikeASave)
{
    for (const int mode : {kPlayMode, kNormalMode}) {
        TKEYMAP switching = key(kKeyA, kLocationA);
        switching.keymapType = 7;
        switching.profilePath = getDataFolder() + kDefaultProfileFileName;
        store().SaveCurrentKeyMap(switching);
        // Drains the post from the store write above.
        postedKeyMapChanges();

        Returned returned;
        TFramekeymapFuncSwitchProfile editor;
        editor.SETCALLBACK(mode, key(kKeyA, kLocationA), recordInto(returned));
        EXPECT_EQ(editor.profilelist->currentIndex(), 0);
        // Default here stores and answers at once, with no Save.
        editor.onDEFAULT();
        EXPECT_FALSE(storedEntry(kKeyA));
        ASSERT_EQ(returned.calls, 1);
        EXPECT_FALSE(returned.isCancel);
        EXPECT_EQ(returned.keyMap.keymapType, 1);
        EXPECT_TRUE(returned.keyMap.profilePath.isEmpty());
        EXPECT_EQ(returned.keyMap.KeyLocation, kLocationA);
        EXPECT_EQ(postedKeyMapChanges(), mode == kNormalMode ? 1 : 0) << "mode " << mode;
    }
}

TEST_F(KeymapEditors, ProfileThatCannotBeReadIsNotTakenAsTarget)
{
    QFile damaged(getDataFolder() + QStringLiteral("Damaged.ky"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Content cut short, which cannot be read as a profile.
    damaged.write("[1, 2");
    damaged.close();
    store().LoadProfileListByWorkMode(kNormalMode);
    // The damaged file is still listed.
    const int index = int(store().profileList().indexOf(damaged.fileName()));
    ASSERT_GE(index, 0);

    TFramekeymapFuncSwitchProfile editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), {});
    // Choosing it leaves the record as bound, clears the selection and adds no undo entry.
    choose(editor.profilelist, index);
    EXPECT_EQ(editor.EditKeyMap(), editor.InitialKeyMap());
    EXPECT_EQ(editor.profilelist->currentIndex(), -1);
    EXPECT_EQ(editor.UndoCount(), 0);
}

// ---- program-launch editor ----

TEST_F(KeymapEditors, CancelledProgramDialogChangesNothing)
{
    QString filter;
    TFramekeymapFuncApp editor;
    // Replaces the file dialog: it records the filter asked for and returns an empty path, as a
    // cancelled dialog does.
    editor.setOpenFileDialog([&filter](QWidget*, const QString& asked) {
        filter = asked;
        return QString();
    });
    TKEYMAP launching = key(kKeyA, kLocationA);
    launching.keymapType = 6;
    launching.appPath = QStringLiteral("/usr/bin/env");
    editor.SETCALLBACK(launching, {});
    EXPECT_EQ(editor.EDAPPPATH->text(), launching.appPath);
    editor.onSELECTAPPFILE();
    // The dialog is asked with the editor's program filter.
    EXPECT_EQ(filter, QString::fromLatin1(TFramekeymapFuncApp::kProgramFilter));
    EXPECT_EQ(editor.EditKeyMap(), launching);
    EXPECT_EQ(editor.EDAPPPATH->text(), launching.appPath);
}

// ---- text editor ----

TEST_F(KeymapEditors, TextIsStoredWithCrLfAndHeldTo4000StoredCharacters)
{
    Returned returned;
    TFramekeymapFuncText editor;
    editor.SETCALLBACK(key(kKeyA, kLocationA), recordInto(returned));
    // 3990 characters, then 7 lines whose breaks each take two stored characters.
    editor.KYTEXT->setPlainText(QString(3990, QLatin1Char('x')));
    QTextCursor end = editor.KYTEXT->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\n"));
    // Worked: 3990 x's plus "a\r\nb\r\nc\r\nd" is 3990 + 10 = 4000, so the text is cut after d, in
    // the middle of the insertion.
    EXPECT_EQ(editor.MemoText().size(), 4000);
    EXPECT_TRUE(editor.MemoText().endsWith(QStringLiteral("a\r\nb\r\nc\r\nd")));
    editor.onSAVE();
    ASSERT_EQ(returned.calls, 1);
    EXPECT_EQ(storedEntry(kKeyA)->textContent.size(), 4000);
    EXPECT_EQ(storedEntry(kKeyA)->textContent, editor.MemoText());
}

TEST_F(KeymapEditors, TextTypedInTheMiddleOverTheLimitIsCutWhereItWasTyped)
{
    TFramekeymapFuncText editor;
    editor.SETCALLBACK(key(kKeyA, kLocationA), {});
    // 1999 + 1999 = 3998 characters, 2 short of the limit.
    editor.KYTEXT->setPlainText(QString(1999, QLatin1Char('x')) + QString(1999, QLatin1Char('y')));
    QTextCursor middle(editor.KYTEXT->document());
    middle.setPosition(1999);
    // Only "12" fits; the rest of the insertion is dropped at the cursor, and the trailing y's
    // stay.
    middle.insertText(QStringLiteral("12345"));
    EXPECT_EQ(editor.MemoText(), QString(1999, QLatin1Char('x')) + QStringLiteral("12") + QString(1999, QLatin1Char('y')));
}

// ---- disable editor ----

TEST_F(KeymapEditors, DisableSaveClearsEveryOtherFieldAndDefaultCloses)
{
    TKEYMAP macroKey = key(kKeyA, kLocationA);
    macroKey.keymapType = 5;
    macroKey.macroId = kAlpha;
    macroKey.macroExcutionWay = 2;
    // A stored macro assignment, whose fields Save must not carry over.
    store().SaveCurrentKeyMap(macroKey);

    Returned returned;
    TFramekeymapFuncDisable editor;
    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), recordInto(returned));
    editor.onSAVE();
    TKEYMAP expected;
    expected.hidcode = kKeyA;
    expected.keyName = QStringLiteral("A");
    expected.KeyLocation = kLocationA;
    expected.keymapType = 0;
    // Only hidcode, name, location and type 0 remain; the macro id and way are cleared.
    EXPECT_EQ(returned.keyMap, expected);
    EXPECT_EQ(*storedEntry(kKeyA), expected);

    editor.SETCALLBACK(kNormalMode, key(kKeyA, kLocationA), recordInto(returned));
    postedKeyMapChanges();
    // Default removes the entry and answers as a save would, posting once.
    editor.onDEFAULT();
    EXPECT_EQ(returned.calls, 2);
    EXPECT_FALSE(returned.isCancel);
    EXPECT_FALSE(storedEntry(kKeyA));
    EXPECT_EQ(postedKeyMapChanges(), 1);
}

// ---- multimedia editor ----

TEST_F(KeymapEditors, MultimediaListOffersTheSeventeenBrowserAndMediaKeys)
{
    TFramekeymapFuncMultimedia editor;
    editor.SETCALLBACK(key(kKeyA, kLocationA), {});
    // Seventeen items with their codes; 0x192 is not among them.
    ASSERT_EQ(editor.kylist->count(), 17);
    EXPECT_EQ(editor.kylist->itemText(0), QStringLiteral("BROWSER_BACK"));
    EXPECT_EQ(editor.kylist->ItemValue(0), 0x224);
    EXPECT_EQ(editor.kylist->itemText(16), QStringLiteral("LAUNCH_APP1"));
    EXPECT_EQ(editor.kylist->ItemValue(16), 0x194);
    EXPECT_EQ(editor.kylist->IndexOfValue(0x192), -1);
    EXPECT_EQ(editor.LBLKEYFUNCTYPE->Caption(), QStringLiteral("多媒体设置"));
}

// ---- key name width ----

TEST(KeymapKeyNameWidth, RoundsHalvesToEven)
{
    struct Row {
        int length;
        int width;
    };
    // The rows fit 12.5 per character plus 10 from seven characters on, with lengths up to six
    // held at 75; odd lengths then fall on a half and take the even neighbour, so 7 gives 97.5 →
    // 98, 9 gives 122.5 → 122 and 11 gives 147.5 → 148.
    for (const Row row : {Row{0, 75}, Row{6, 75}, Row{7, 98}, Row{8, 110}, Row{9, 122}, Row{11, 148}, Row{12, 160}})
        EXPECT_EQ(TKeymapFuncFrame::KeyNameWidth(row.length), row.width) << row.length;
}

} // namespace
