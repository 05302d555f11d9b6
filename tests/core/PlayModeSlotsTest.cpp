/*
 * Checks how TPlayModeSlots numbers the combination and macro keys of the loaded profile and of
 * the profiles its switch keys name, and which profile files it rewrites. Each case writes profile
 * files from a short key spec, loads "A" through TProfileClass and runs one of three update
 * methods. It then compares the saved numbering, the files that must keep their bytes, and the
 * profile held in memory. The query tests read single numbers back after an update and check the
 * -1 answers for what is missing.
 */
#include "uMacro.h"
#include "uPlayModeSlots.h"
#include "uProfile.h"

#include "ProfileFixtures.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <map>

using namespace testsupport;

namespace {

// Which of the three update methods a case runs.
enum class Numbering { Family, CombosOnly, MacrosOnly };

// The numbering of a profile's combination and macro keys, in key order, as "1 2 -2".
QString slotsOf(const TPROFILE& profile)
{
    // Reads only the first mode's key maps.
    QStringList numbering;
    for (const TKEYMAP& key : profile.modes[0].keymaps) {
        if (key.keymapType == kmtCombination)
            numbering << QString::number(key.comboKeyIndex);
        else if (key.keymapType == kmtMacro)
            numbering << QString::number(key.macroIndex);
    }
    return numbering.join(' ');
}

// repeated("-2", 1, 3) gives "1 2 3 -2"; trimming drops the stray space when the suffix or the
// range is empty.
QString repeated(const char* numbering, int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QString::number(n);
    return (list.join(' ') + " " + numbering).trimmed();
}

struct SlotCase {
    const char* what;
    std::map<QString, QString> profiles; // name -> key spec; "A" is the loaded profile
    Numbering kind;
    std::map<QString, QString> expected; // name -> numbering in the saved file ("" when no such keys)
    QStringList unsaved;                 // profiles whose file must stay byte for byte
};

// Lets gtest show a case by its description instead of its raw bytes.
void PrintTo(const SlotCase& c, std::ostream* os)
{
    *os << c.what;
}

class PlayModeSlots : public ::testing::TestWithParam<SlotCase> {
protected:
    TempDataFolder folder;
    QString data = QString::fromStdString(folder.path());
};

} // namespace

TEST_P(PlayModeSlots, NumbersAndSavesAsExpected)
{
    const SlotCase& c = GetParam();
    // Bytes are taken before anything loads, so unsaved files can be compared exactly.
    std::map<QString, QByteArray> before;
    for (const auto& [name, spec] : c.profiles)
        before[name] = fileBytes(writeProfileFixture(data, name, spec));

    TProfileClass store;
    store.LoadProfileList();
    ASSERT_TRUE(store.loadProfile(data + "A.ky"));
    TMacroClass library;
    TPlayModeSlots numbering(store, &library);
    switch (c.kind) {
    case Numbering::Family: numbering.updateAllPlayModeProfile(); break;
    case Numbering::CombosOnly: numbering.updateAllPlayModeComboIndex(); break;
    case Numbering::MacrosOnly: numbering.updateAllPlayModeMacroIndex(); break;
    }

    for (const auto& [name, slotText] : c.expected)
        EXPECT_EQ(slotsOf(readProfileFixture(data + name + ".ky")), slotText) << c.what << ": " << name.toStdString();
    for (const QString& name : c.unsaved)
        EXPECT_EQ(fileBytes(data + name + ".ky"), before[name]) << c.what << ": " << name.toStdString();
    // The profile held in memory must carry the same numbering as its saved file.
    EXPECT_EQ(slotsOf(store.profile()), c.expected.at("A")) << c.what;
}

// With family numbering, 33 macro keys get 1..32 and the extra key gets -2, while one-kind
// numbering stops at 31. Combination and macro counters run apart, and a related profile continues
// A's counters. B is numbered once despite duplicate switches, and switches to A itself are
// ignored. C, reached only through B, keeps 0 and its file. Runs with no keys of the numbered kind
// save nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayModeSlots,
    ::testing::Values(
        SlotCase{"33 macro keys, family numbering: 1..32 then -2",
                 {{"A", "M*33"}}, Numbering::Family, {{"A", repeated("-2", 1, 32)}}, {}},
        SlotCase{"33 macro keys, one kind: 1..31 then -2",
                 {{"A", "M*33"}}, Numbering::MacrosOnly, {{"A", repeated("-2 -2", 1, 31)}}, {}},
        SlotCase{"combination and macro numbering are counted apart",
                 {{"A", "C M C K M"}}, Numbering::Family, {{"A", "1 1 2 2"}}, {}},
        SlotCase{"related profile continues the counters; both saved",
                 {{"A", "C C C >B"}, {"B", "C C"}}, Numbering::Family, {{"A", "1 2 3"}, {"B", "4 5"}}, {}},
        SlotCase{"duplicate and self switches: B numbered once; only one level followed",
                 {{"A", "C >B >A >B"}, {"B", "C C >C"}, {"C", "C"}}, Numbering::Family,
                 {{"A", "1"}, {"B", "2 3"}, {"C", "0"}}, {"C"}},
        SlotCase{"unknown related id is skipped",
                 {{"A", ">Z C"}}, Numbering::Family, {{"A", "1"}}, {}},
        SlotCase{"no combination or macro keys: nothing saved",
                 {{"A", "K >B"}, {"B", "K"}}, Numbering::Family, {{"A", ""}, {"B", ""}}, {"A", "B"}},
        SlotCase{"one-kind numbering leaves the other kind and related profiles alone",
                 {{"A", "C M C >B"}, {"B", "C"}}, Numbering::CombosOnly, {{"A", "1 0 2"}, {"B", "0"}}, {"B"}},
        SlotCase{"one-kind numbering without keys of the kind: not saved",
                 {{"A", "C K"}}, Numbering::MacrosOnly, {{"A", "0"}}, {"A"}}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return "case" + std::to_string(info.index); });

namespace {

class PlayModeSlotQueries : public ::testing::Test {
protected:
    TempDataFolder folder;
    QString data = QString::fromStdString(folder.path());
};

} // namespace

// Before a profile is loaded, both queries give -1 and an update writes no file. A macro index
// needs the key and the macro id to match, with ids compared exactly, and a null library gives -1.
TEST_F(PlayModeSlotQueries, AnswerMinusOneForWhatIsNotThere)
{
    TMACROS library;
    TMACRO macro;
    macro.id = "{MACRO}";
    library.macroList.push_back(macro);
    library.macroCount = 1;
    ASSERT_TRUE(WriteFileReplacing(data + "Macros.ma", uJson::Serialize(library)));
    TMacroClass macros;

    TProfileClass store;
    TPlayModeSlots numbering(store, &macros);
    EXPECT_EQ(numbering.getPlayModeComboIndex(4), -1); // nothing loaded
    EXPECT_EQ(numbering.getPlayModeMacroIndex(4, "{MACRO}"), -1);
    numbering.updateAllPlayModeProfile(); // does nothing, writes nothing
    EXPECT_FALSE(FileExists(data + "STORAGE-1.ky"));

    writeProfileFixture(data, "A", "C M >B >A >B >C");
    store.LoadProfileList();
    ASSERT_TRUE(store.loadProfile(data + "A.ky"));
    numbering.updateAllPlayModeProfile();
    EXPECT_EQ(numbering.getPlayModeComboIndex(4), 1);
    EXPECT_EQ(numbering.getPlayModeComboIndex(99), -1);
    EXPECT_EQ(numbering.getPlayModeMacroIndex(5, "{MACRO}"), 1);
    EXPECT_EQ(numbering.getPlayModeMacroIndex(5, "{macro}"), -1); // ids compare exactly
    EXPECT_EQ(numbering.getPlayModeMacroIndex(5, "{OTHER}"), -1);
    EXPECT_EQ(numbering.getPlayModeMacroIndex(99, "{MACRO}"), -1);
    EXPECT_EQ(TPlayModeSlots(store, nullptr).getPlayModeMacroIndex(5, "{MACRO}"), -1);

    // Related ids are appended after what the list already holds: B once although switched to
    // twice, and A itself not at all. A null list is accepted.
    QStringList ids{"{C}"};
    numbering.getAllPlayModeRelativeProfileList(&ids);
    EXPECT_EQ(ids, QStringList({"{C}", "{B}"}));
    numbering.getAllPlayModeRelativeProfileList(nullptr);
}

// A related file that fails to parse is skipped and keeps its bytes, and numbering carries on into
// D with the next number.
TEST_F(PlayModeSlotQueries, DamagedRelatedProfileIsSkipped)
{
    writeProfileFixture(data, "A", "C >B >D");
    ASSERT_TRUE(WriteFileReplacing(data + "B.ky", "{ not json"));
    writeProfileFixture(data, "D", "C");
    TProfileClass store;
    store.LoadProfileList();
    ASSERT_TRUE(store.loadProfile(data + "A.ky"));
    TPlayModeSlots(store, nullptr).updateAllPlayModeProfile();
    EXPECT_EQ(fileBytes(data + "B.ky"), "{ not json");
    EXPECT_EQ(slotsOf(readProfileFixture(data + "A.ky")), "1");
    EXPECT_EQ(slotsOf(readProfileFixture(data + "D.ky")), "2"); // listed after the damaged file
}
