/*
 * Exercises TMacroClass against a macro library file in a temporary data folder. The tests cover
 * loading and id assignment, lookups, creating, renaming and deleting macros, step edits that keep
 * press and release together, and export and import of single macro files. The fixture writes the
 * library file directly and reads it back with uJson::DeserializeMacros, so each test checks both
 * the in-memory library and what was saved. A TMacroClass constructed after writeLibrary sees that
 * file. Several tests delete the file before an edit so that its reappearance shows whether the
 * edit saved.
 */
#include "uFiles.h"
#include "uJson.h"
#include "uMacro.h"

#include "MacroSteps.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <limits>

using testsupport::button;
using testsupport::delay;
using testsupport::key;

namespace {

// Key codes and the press/release items shared by the cases; a press and its release with the same
// code form the pair that step edits keep together.
constexpr int A = 4, B = 5, C = 6;
const TMACROITEM pA = key(A, 1), rA = key(A, 0), pB = key(B, 1), rB = key(B, 0);

// Sets itemsSize to the item count, as in a consistent stored macro; tests that need a mismatch
// change it afterwards.
TMACRO macroOf(const QString& id, const std::vector<TMACROITEM>& items = {}, const QString& name = "m")
{
    TMACRO macro;
    macro.id = id;
    macro.name = name;
    macro.items = items;
    macro.itemsSize = static_cast<int32_t>(items.size());
    return macro;
}

// Matches a braced GUID in upper-case hex groups of 8-4-4-4-12, the form the library gives new
// ids.
bool isGuidText(const QString& text)
{
    static const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    return guid.match(text).hasMatch();
}

class MacroLibrary : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    QString data = QString::fromStdString(folder.path());
    QString libraryPath = data + kMacroLibraryFileName;

    // Bypasses TMacroClass so that each test starts from a known file. A failed assertion here
    // ends only this helper, not the calling test.
    void writeLibrary(const std::vector<TMACRO>& macros)
    {
        TMACROS library;
        library.macroList = macros;
        library.macroCount = static_cast<int32_t>(macros.size());
        ASSERT_TRUE(WriteFileReplacing(libraryPath, uJson::Serialize(library)));
    }

    QByteArray libraryFile() const
    {
        QByteArray bytes;
        ReadWholeFile(libraryPath, bytes);
        return bytes;
    }

    // Ids in library order, for checking where insertions land.
    static QStringList idsOf(const TMacroClass& library)
    {
        QStringList ids;
        for (const TMACRO& macro : library.macros().macroList)
            ids.append(macro.id);
        return ids;
    }
};

} // namespace

// Without a library file the library still counts as loaded. The first MacroNew creates the file,
// and a second instance reading it back shows that the saved items reached the file.
TEST_F(MacroLibrary, FirstNewMacroWithoutLibraryFileCreatesItAndCanBeEditedAtOnce)
{
    TMacroClass library;
    EXPECT_TRUE(library.isLoaded());
    EXPECT_FALSE(QFile::exists(libraryPath));

    ASSERT_TRUE(library.MacroNew(macroOf("{M1}"), QString()));
    ASSERT_TRUE(QFile::exists(libraryPath));
    ASSERT_TRUE(library.MacroSaveItems("{M1}", {pA, rA}, 2));

    TMacroClass reread;
    ASSERT_EQ(reread.macros().macroCount, 1);
    EXPECT_EQ(reread.findMacro("{M1}").items, (std::vector<TMACROITEM>{pA, rA}));
    EXPECT_EQ(reread.findMacro("{M1}").itemsSize, 2);
}

// Loading gives a GUID to the macro with no id, resets its itemsSize from 9 to the 2 items it
// holds, and saves at once, so the new id lasts across loads.
TEST_F(MacroLibrary, LoadGivesMissingIdsAndRewritesTheFile)
{
    TMACRO oversized = macroOf("", {pA, rA});
    oversized.itemsSize = 9; // claims more steps than it holds
    writeLibrary({macroOf("{KEEP}"), oversized});

    TMacroClass library;
    ASSERT_EQ(library.macros().macroCount, 2);
    const TMACRO given = library.macros().macroList[1];
    EXPECT_TRUE(isGuidText(given.id)) << given.id.toStdString();
    EXPECT_EQ(given.itemsSize, 2);
    EXPECT_EQ(library.findMacro("{KEEP}").id, "{KEEP}");

    const TMACROS onDisk = uJson::DeserializeMacros(libraryFile());
    ASSERT_EQ(onDisk.macroList.size(), 2u);
    EXPECT_EQ(onDisk.macroList[1].id, given.id);
}

// A zero-length file opens as an empty, loaded library rather than as damage.
TEST_F(MacroLibrary, EmptyFileIsAnEmptyLibrary)
{
    QFile(libraryPath).open(QIODevice::WriteOnly);
    TMacroClass library;
    EXPECT_TRUE(library.isLoaded());
    EXPECT_TRUE(library.loadMacros(libraryPath));
    EXPECT_EQ(library.macros().macroCount, 0);
    EXPECT_TRUE(library.macros().macroList.empty());
}

// A file that fails to parse leaves the library unloaded, and the constructor does not throw.
// Every edit is refused and the file keeps its bytes; SetMacroDelayType has no result, so only
// those bytes show its refusal. An explicit loadMacros() does throw EJsonError.
TEST_F(MacroLibrary, DamagedLibraryFileIsNeverOverwritten)
{
    const QByteArray damaged = "{ \"macroList\": [ { \"name\": ";
    ASSERT_TRUE(WriteFileReplacing(libraryPath, damaged));

    TMacroClass library; // does not throw
    EXPECT_FALSE(library.isLoaded());
    EXPECT_FALSE(library.MacroNew(macroOf("{NEW}"), QString()));
    EXPECT_FALSE(library.saveMacros());
    library.SetMacroDelayType("{NEW}", mdtNone, 0);
    EXPECT_EQ(libraryFile(), damaged);

    EXPECT_THROW(library.loadMacros(), EJsonError);
    EXPECT_FALSE(library.isLoaded());
}

// Ids compare case-sensitively. With two "{AB}" entries the first wins for both findMacro and
// findMacroIndex. An unknown or empty id yields a macro whose id is empty.
TEST_F(MacroLibrary, LookupsCompareIdsExactly)
{
    writeLibrary({macroOf("{ab}", {}, "first"), macroOf("{AB}", {}, "second"), macroOf("{AB}", {}, "third")});
    TMacroClass library;
    EXPECT_EQ(library.findMacro("{AB}").name, "second");
    EXPECT_EQ(library.getMacro("{ab}").name, "first");
    EXPECT_EQ(library.findMacroIndex("{AB}"), 1);
    EXPECT_EQ(library.findMacroIndex("{Ab}"), -1);
    EXPECT_TRUE(library.findMacro("").id.isEmpty());
}

// Inserts before the macro with the given id, appends when no macro has that id, and refuses a
// macro whose own id is empty. Each accepted insert is saved.
TEST_F(MacroLibrary, NewMacroTakesThePlaceOfTheNamedMacro)
{
    writeLibrary({macroOf("{1}"), macroOf("{2}"), macroOf("{3}")});
    TMacroClass library;

    ASSERT_TRUE(library.MacroNew(macroOf("{N}"), "{2}"));
    EXPECT_EQ(idsOf(library), (QStringList{"{1}", "{N}", "{2}", "{3}"}));
    ASSERT_TRUE(library.MacroNew(macroOf("{END}"), "{unknown}"));
    EXPECT_EQ(idsOf(library).last(), "{END}");
    EXPECT_EQ(library.macros().macroCount, 5);
    EXPECT_FALSE(library.MacroNew(macroOf(""), QString()));
    EXPECT_EQ(uJson::DeserializeMacros(libraryFile()).macroList.size(), 5u);
}

// A delay type outside those accepted (7, -1) becomes 0 with delay 50, whatever delay was given.
// Type 1 with delay 0 gets 50. Other delays are kept, including 0 for type 0.
TEST_F(MacroLibrary, NewMacroDelaySettingsAreNormalised)
{
    struct Case {
        int delayType, defaultDelay, storedType, storedDelay;
    };
    const Case cases[] = {{7, 0, 0, 50}, {-1, 30, 0, 50}, {1, 0, 1, 50}, {1, 20, 1, 20}, {0, 0, 0, 0}, {2, 30, 2, 30}};
    TMacroClass library;
    int n = 0;
    for (const Case& c : cases) {
        TMACRO macro = macroOf(QString("{%1}").arg(++n));
        macro.delayType = c.delayType;
        macro.defaultDelay = c.defaultDelay;
        ASSERT_TRUE(library.MacroNew(macro, QString()));
        const TMACRO stored = library.findMacro(macro.id);
        EXPECT_EQ(stored.delayType, c.storedType) << "delayType " << c.delayType;
        EXPECT_EQ(stored.defaultDelay, c.storedDelay) << "delayType " << c.delayType;
    }
}

// Switching to mdtFixed with a zero delay stores 50, and the unknown type 9 changes nothing. The
// call saves the file even when no macro has the id.
TEST_F(MacroLibrary, DelayTypeChanges)
{
    writeLibrary({macroOf("{M}")});
    TMacroClass library;

    library.SetMacroDelayType("{M}", mdtFixed, 0);
    EXPECT_EQ(library.findMacro("{M}").delayType, mdtFixed);
    EXPECT_EQ(library.findMacro("{M}").defaultDelay, 50);

    library.SetMacroDelayType("{M}", 9, 10); // unknown type: nothing happens
    EXPECT_EQ(library.findMacro("{M}").delayType, mdtFixed);

    library.SetMacroDelayType("{M}", mdtRecorded, 0);
    EXPECT_EQ(library.findMacro("{M}").defaultDelay, 0);

    QFile::remove(libraryPath);
    library.SetMacroDelayType("{unknown}", mdtNone, 0);
    EXPECT_TRUE(QFile::exists(libraryPath)) << "saves even when no macro has the id";
}

// The count chooses how many of the given steps are kept: 2 of 3 keeps the first two, 5 of 1 keeps
// the one, and 0 empties the macro. itemsSize follows, the file is saved each time, and an unknown
// id is refused.
TEST_F(MacroLibrary, SaveItemsTakesTheStepsGivenAndAlwaysSaves)
{
    writeLibrary({macroOf("{M}", {pA, rA})});
    TMacroClass library;

    ASSERT_TRUE(library.MacroSaveItems("{M}", {pB, rB, delay(10)}, 2));
    EXPECT_EQ(library.findMacro("{M}").items, (std::vector<TMACROITEM>{pB, rB}));

    ASSERT_TRUE(library.MacroSaveItems("{M}", {pA}, 5)); // count beyond the steps given
    EXPECT_EQ(library.findMacro("{M}").items, (std::vector<TMACROITEM>{pA}));
    EXPECT_EQ(library.findMacro("{M}").itemsSize, 1);

    ASSERT_TRUE(library.MacroSaveItems("{M}", {pA, rA}, 0)); // empties, and the file follows
    EXPECT_EQ(library.findMacro("{M}").itemsSize, 0);
    EXPECT_TRUE(uJson::DeserializeMacros(libraryFile()).macroList[0].items.empty());

    EXPECT_FALSE(library.MacroSaveItems("{unknown}", {pA}, 1));
}

// Rename, clear and delete save on success. With the file removed, each failing call with an
// unknown or empty id leaves it absent, so a failed edit writes nothing.
TEST_F(MacroLibrary, RenameClearAndDelete)
{
    writeLibrary({macroOf("{1}", {pA, rA}), macroOf("{2}"), macroOf("{3}")});
    TMacroClass library;

    EXPECT_TRUE(library.MacroChangeMacroName("{1}", "renamed"));
    EXPECT_EQ(library.findMacro("{1}").name, "renamed");
    EXPECT_TRUE(library.MacroClearMacroItems("{1}"));
    EXPECT_TRUE(library.findMacro("{1}").items.empty());
    EXPECT_TRUE(library.MacroDelete("{2}"));
    EXPECT_EQ(idsOf(library), (QStringList{"{1}", "{3}"}));
    EXPECT_EQ(library.macros().macroCount, 2);

    const TMACROS onDisk = uJson::DeserializeMacros(libraryFile());
    EXPECT_EQ(onDisk.macroCount, 2);
    EXPECT_EQ(onDisk.macroList[0].name, "renamed");

    QFile::remove(libraryPath);
    EXPECT_FALSE(library.MacroChangeMacroName("{2}", "x"));
    EXPECT_FALSE(library.MacroClearMacroItems(""));
    EXPECT_FALSE(library.MacroDelete("{2}"));
    EXPECT_FALSE(QFile::exists(libraryPath)) << "failed edits save nothing";
}

// One table for the step edits: the pair rules, the boundaries and what is saved.
namespace {

// One member for each step-editing method that runEdit calls.
enum class StepEdit { MoveDown, MoveUp, Delete, KeyName, ToMouse, Delay };

// k is the step index, result the expected return and after the expected steps afterwards; value
// is read only by the Delay edit.
struct StepCase {
    const char* what;
    std::vector<TMACROITEM> items;
    StepEdit edit;
    int k;
    bool result;
    std::vector<TMACROITEM> after;
    int64_t value = 0;
};

// Keeps the step's code and key state but makes it a mouse-button step. It builds the expected
// results and a step that must not pair with a key of the same code.
TMACROITEM asButton(TMACROITEM step, int mask)
{
    step.itemType = mitMouseButton;
    step.mouseButton = mask;
    return step;
}

// A press may not move past its release, nor a release before its press, while delays move freely.
// Deleting either half removes its partner too, pairing a press with the first later release of
// the same item type and code. Key-name and mouse changes apply to both halves. A delay above the
// int32 maximum is stored as that maximum, and an index outside the steps is refused.
const StepCase kStepCases[] = {
    {"press stays before its release", {pA, rA, pB, rB}, StepEdit::MoveDown, 0, false, {pA, rA, pB, rB}},
    {"release A and press B swap", {pA, rA, pB, rB}, StepEdit::MoveDown, 1, true, {pA, pB, rA, rB}},
    {"last step cannot move down", {pA, rA}, StepEdit::MoveDown, 1, false, {pA, rA}},
    {"release stays after its press", {pA, rA}, StepEdit::MoveUp, 1, false, {pA, rA}},
    {"first step cannot move up", {pA, rA}, StepEdit::MoveUp, 0, false, {pA, rA}},
    {"press B moves before release A", {pA, rA, pB}, StepEdit::MoveUp, 2, true, {pA, pB, rA}},
    {"delay moves freely", {pA, delay(5), rA}, StepEdit::MoveUp, 1, true, {delay(5), pA, rA}},
    {"release deletes its press", {pA, rA, pB, rB}, StepEdit::Delete, 3, true, {pA, rA}},
    {"press deletes the first release after it", {pA, delay(1), pA, rA}, StepEdit::Delete, 0, true, {delay(1), pA}},
    {"button pair deleted", {button(2, 1), pA, button(2, 0)}, StepEdit::Delete, 2, true, {pA}},
    {"key release does not pair with a button of the same code", {asButton(pA, 2), rA}, StepEdit::Delete, 1, true,
     {asButton(pA, 2), rA}},
    {"lone press stays", {pA}, StepEdit::Delete, 0, true, {pA}},
    {"delay deleted alone", {pA, delay(5), rA}, StepEdit::Delete, 1, true, {pA, rA}},
    {"key name changes both halves", {pA, delay(1), rA}, StepEdit::KeyName, 2, true, {pB, delay(1), rB}},
    {"lone press keeps its key", {pA, rB}, StepEdit::KeyName, 0, true, {pA, rB}},
    {"delay has no key name", {delay(30)}, StepEdit::KeyName, 0, false, {delay(30)}},
    {"pair becomes a mouse button", {pA, rA}, StepEdit::ToMouse, 0, true, {asButton(pA, 2), asButton(rA, 2)}},
    {"lone press stays a key", {pA}, StepEdit::ToMouse, 0, true, {pA}},
    {"delay is no mouse step", {delay(3)}, StepEdit::ToMouse, 0, false, {delay(3)}},
    {"delay value stored", {delay(30)}, StepEdit::Delay, 0, true, {delay(80)}, 80},
    {"delay kept within its field", {delay(30)}, StepEdit::Delay, 0, true,
     {delay(std::numeric_limits<int32_t>::max())}, 0xFFFFFFFFLL},
    {"key step has no delay", {pA, rA}, StepEdit::Delay, 0, false, {pA, rA}, 80},
    {"index past the steps", {pA, rA}, StepEdit::Delete, 2, false, {pA, rA}},
    {"negative index", {pA, rA}, StepEdit::MoveDown, -1, false, {pA, rA}},
};

// Every case edits "{M}". Key-name edits always set B, and mouse edits pass button(2, 1), which
// the expected steps show as the pair turned into mask-2 buttons. The 64-bit value narrows to
// uint32_t, so 0xFFFFFFFF arrives as the largest uint32_t.
bool runEdit(TMacroClass& library, const StepCase& c)
{
    switch (c.edit) {
    case StepEdit::MoveDown:
        return library.MacroMoveDownMacroItem("{M}", c.k);
    case StepEdit::MoveUp:
        return library.MacroMoveUpMacroItem("{M}", c.k);
    case StepEdit::Delete:
        return library.MacroDeleteMacroItem("{M}", c.k);
    case StepEdit::KeyName:
        return library.MacroChangeMacroItemKeyName("{M}", c.k, B);
    case StepEdit::ToMouse:
        return library.MacroChangeMacroItemToMouseEvent("{M}", c.k, button(2, 1));
    case StepEdit::Delay:
        return library.MacroChangeMacroItemDelayValue("{M}", c.k, static_cast<uint32_t>(c.value));
    }
    return false;
}

} // namespace

// Each case gets a fresh file and a fresh library. Deleting the file first means the file exists
// afterwards exactly when the edit saved, and that must match a true return.
TEST_F(MacroLibrary, StepEditsKeepPressAndReleasePairsTogether)
{
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.what);
        writeLibrary({macroOf("{M}", c.items)});
        TMacroClass library;
        QFile::remove(libraryPath); // shows whether the edit saved

        EXPECT_EQ(runEdit(library, c), c.result);
        const TMACRO macro = library.findMacro("{M}");
        EXPECT_EQ(macro.items, c.after);
        EXPECT_EQ(macro.itemsSize, static_cast<int32_t>(c.after.size()));
        EXPECT_EQ(QFile::exists(libraryPath), c.result);
        if (c.result) {
            EXPECT_EQ(uJson::DeserializeMacros(libraryFile()).macroList[0].items, c.after);
        }
    }
}

// itemsSize, not the stored item count, bounds the indexes. Index 2 reads as an empty item
// although a third item is stored, and step 1 counts as the last one, so it cannot move down.
TEST_F(MacroLibrary, GetMacroItemChecksTheIndex)
{
    TMACRO shortened = macroOf("{M}", {pA, rA, pB});
    shortened.itemsSize = 2; // the steps beyond itemsSize are not addressed
    writeLibrary({shortened});
    TMacroClass library;
    EXPECT_EQ(library.MacroGetMacroItem("{M}", 1), rA);
    EXPECT_EQ(library.MacroGetMacroItem("{M}", 2), TMACROITEM{});
    EXPECT_EQ(library.MacroGetMacroItem("{M}", -1), TMACROITEM{});
    EXPECT_EQ(library.MacroGetMacroItem("{X}", 0), TMACROITEM{});
    EXPECT_FALSE(library.MacroMoveDownMacroItem("{M}", 1));
}

// An exported file loads back equal. Import inserts the macro under a fresh GUID before the given
// id, keeping its name and steps. A blank macro imports as nothing, writing into a missing folder
// fails, and a malformed file throws EJsonError.
TEST_F(MacroLibrary, MacroFilesExportAndImportUnderANewId)
{
    writeLibrary({macroOf("{1}"), macroOf("{2}")});
    TMacroClass library;
    TMACRO exported = macroOf("{1}", {pA, rA}, "exported");
    const QString file = data + "one.macro";
    ASSERT_TRUE(library.MacrosaveMacroTofile(exported, file));

    EXPECT_EQ(library.MacroloadMacroFromfile(file), exported);
    EXPECT_TRUE(library.MacroloadMacroFromfile(data + "missing.macro").id.isEmpty());

    const QString newId = library.MacroImportFromFile(file, "{2}");
    ASSERT_TRUE(isGuidText(newId));
    EXPECT_EQ(idsOf(library), (QStringList{"{1}", newId, "{2}"}));
    EXPECT_EQ(library.findMacro(newId).items, exported.items);
    EXPECT_EQ(library.findMacro(newId).name, "exported");

    ASSERT_TRUE(library.MacrosaveMacroTofile(TMACRO{}, data + "blank.macro"));
    EXPECT_TRUE(library.MacroImportFromFile(data + "blank.macro", QString()).isEmpty());
    EXPECT_EQ(library.macros().macroCount, 3);

    EXPECT_FALSE(library.MacrosaveMacroTofile(exported, data + "no-such-folder/x.macro"));
    ASSERT_TRUE(WriteFileReplacing(data + "bad.macro", "[1, 2"));
    EXPECT_THROW(library.MacroImportFromFile(data + "bad.macro", QString()), EJsonError);
}
