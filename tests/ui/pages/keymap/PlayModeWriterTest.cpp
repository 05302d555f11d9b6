// The play-mode writes: which requests reach the keyboard link, in which order, with which pauses.
#include "pages/keymap/keymapPlayModeWriter.h"

#include "ProfileFixtures.h"
#include "RecordingKeymapLink.h"
#include "TempDataFolder.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "uPlayModeSlots.h"
#include "uProfile.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

using namespace testsupport;

namespace {

// Each test gets a temporary data folder, initialised kits with the ten play profiles and one
// two-item macro M1; the link and the hooks append every request, pause, pump and bar change to
// one log, so a test can compare the whole order.
class PlayModeWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit.Init();
        store().LoadProfileListByWorkMode(kWorkModePlay); // creates Play-1..Play-10
        TMACRO macro;
        macro.id = "{MACRO}";
        macro.name = "M1";
        // Two key items for code 4; itemsSize has to match the number of items.
        macro.items = {TMACROITEM{mitKey, 4, 0, 1}, TMACROITEM{mitKey, 4, 0, 0}};
        macro.itemsSize = 2;
        ASSERT_TRUE(kit.MacroClass()->MacroNew(macro, QString()));
    }

    TProfileClass& store() { return *kit.ProfileClass(); }
    // The path is joined without a separator, so data.path() has to end with one.
    QString playFolder() const { return QString::fromStdString(data.path()) + "PlayMode/"; }

    // Writes Play-n with the keys of `spec` and loads it.
    void loadPlayProfile(int n, const QString& spec)
    {
        // The list is reloaded after the file is written so the store knows of it before it
        // becomes the current profile.
        writeProfileFixture(playFolder(), QString("Play-%1").arg(n), spec);
        store().LoadProfileListByWorkMode(kWorkModePlay);
        ASSERT_TRUE(store().loadProfile(TProfileClass::PlayModeProfilePath(n)));
    }

    TKEYMAP storedKey(int hidcode)
    {
        TKEYMAP key;
        key.hidcode = hidcode;
        // The hid code is set first so the returned map carries it; the second argument is passed
        // as 0.
        store().getCurrentKeyMap(hidcode, 0, key);
        return key;
    }

    TempDataFolder data;
    TGlobalKits kit;
    QStringList log;
    RecordingKeymapLink link{log};
    // In order: pauses, message pumps, bar percentages and bar hiding are logged; the fifth hook
    // is left empty.
    TPlayModeWriterHooks hooks{
        [this](int ms) { log << QString("pause %1").arg(ms); },
        [this] { log << "pump"; },
        [this](int percent) { log << QString("bar %1").arg(percent); },
        [this] { log << "bar hidden"; },
        {},
    };
    // The last argument, a callback taking an int, does nothing in these tests.
    TPlayModeWriter writer{kit, link, hooks, [](int) {}};
};

TEST_F(PlayModeWriterTest, PlainKeysGoAsOneKeyMapToTheSlot)
{
    loadPlayProfile(2, "K");
    // Disabled, remap and mouse keys need only their key map: one SetKeyMap into slot 1, wrapped
    // in the bar and the progress state.
    for (int type : {kmtDisabled, kmtRemap, kmtMouse}) {
        log.clear();
        TKEYMAP key = storedKey(4);
        key.keymapType = type;
        writer.WriteKey(1, key);
        EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", QString("SetKeyMap 1 [4:%1]").arg(type), "bar hidden"}))
            << "type " << type;
    }
}

TEST_F(PlayModeWriterTest, FunctionsTheKeyboardCannotHoldSendNothing)
{
    loadPlayProfile(2, "K");
    // Multimedia, launch-program and type-text keys still show and hide the bar but send no
    // request about the key.
    for (int type : {kmtMultimedia, kmtLaunchProgram, kmtTypeText}) {
        log.clear();
        TKEYMAP key = storedKey(4);
        key.keymapType = type;
        writer.WriteKey(1, key);
        EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "bar hidden"})) << "type " << type;
    }
}

TEST_F(PlayModeWriterTest, MacroKeyGoesWithItsContentAndPlayWayAndThePauses)
{
    loadPlayProfile(2, "M");
    writer.WriteKey(1, storedKey(4));
    // The macro key (type 5) sends its map, then M1 into macro slot 1 and its play way, with
    // pauses of 50, 500 and 200 ms between; the bar is hidden twice.
    EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "SetKeyMap 1 [4:5]", "pause 50", "SetMacro 1 M1",
                                "pause 500", "SetApp none", "SetMacroPlayWay 1 1 key 4", "pause 200",
                                "bar hidden", "bar hidden"}));
}

TEST_F(PlayModeWriterTest, CombinationWithoutNumberIsNumberedFirst)
{
    loadPlayProfile(2, "C C");
    // Key 5 is the second combination in "C C"; having no stored number it gets 2, which is sent
    // and also written back to the profile.
    writer.WriteKey(1, storedKey(5));
    EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "SetKeyMap 1 [5:4]", "SetCombo 2 key 5", "bar hidden"}));
    EXPECT_EQ(storedKey(5).comboKeyIndex, 2); // the numbering was saved
}

// The 32nd key of a kind finds no slot left: nothing of it is sent, so slot 1 keeps what it holds.
TEST_F(PlayModeWriterTest, KeyWithNoSlotLeftIsNotSentOverSlotOne)
{
    const struct {
        const char* spec;
        int keymapType;
    } rows[] = {{"C*32", kmtCombination}, {"M*32", kmtMacro}};
    for (const auto& row : rows) {
        log.clear();
        loadPlayProfile(2, row.spec);
        // Keys start at hid code 4, so 4 + 31 is the 32nd key of the kind.
        writer.WriteKey(1, storedKey(4 + 31));
        EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "bar hidden"})) << row.spec;
        EXPECT_EQ(storedKey(4 + 31).keymapType, row.keymapType) << row.spec; // the file keeps the key
    }
}

// A stored number past the last slot is no slot either: the single-key write numbers the profile again
// and sends the key to the slot it then has.
TEST_F(PlayModeWriterTest, KeyStoredPastTheLastSlotIsNumberedAgain)
{
    const struct {
        const char* spec;
        int32_t TKEYMAP::*slot;
        QStringList expected;
    } rows[] = {
        {"C*3", &TKEYMAP::comboKeyIndex,
         {"bar 1", "SetApp progress", "SetKeyMap 1 [6:4]", "SetCombo 3 key 6", "bar hidden"}},
        {"M*3", &TKEYMAP::macroIndex,
         {"bar 1", "SetApp progress", "SetKeyMap 1 [6:5]", "pause 50", "SetMacro 3 M1", "pause 500", "SetApp none",
          "SetMacroPlayWay 1 3 key 6", "pause 200", "bar hidden", "bar hidden"}},
    };
    for (const auto& row : rows) {
        log.clear();
        loadPlayProfile(2, row.spec);
        TKEYMAP last = storedKey(6);
        // One past kLastPlayModeSlot is stored by hand; the write must renumber, giving the third
        // key of the kind slot 3.
        last.*row.slot = kLastPlayModeSlot + 1;
        store().SaveCurrentKeyMap(last);
        writer.WriteKey(1, storedKey(6));
        EXPECT_EQ(log, row.expected) << row.spec;
        EXPECT_EQ(storedKey(6).*row.slot, 3) << row.spec;
    }
}

// The whole-profile writes send the slots stored in the key maps. A key whose stored number is not a
// slot (-2 for the 32nd key of a kind after the one-kind numbering, or a number past the last slot) is
// left out by both, and every other key is still written.
TEST_F(PlayModeWriterTest, WholeProfileWritesLeaveOutKeysWithoutASlot)
{
    const struct {
        const char* spec;
        void (TGlobalKits::*numbering)();
        int32_t TKEYMAP::*slot;
        int lastKeySlot; // set by hand over the numbering when not 0
    } rows[] = {
        {"C*32", &TGlobalKits::updateAllPlayModeComboIndex, &TKEYMAP::comboKeyIndex, 0},
        {"M*32", &TGlobalKits::updateAllPlayModeMacroIndex, &TKEYMAP::macroIndex, 0},
        {"C*3", &TGlobalKits::updateAllPlayModeComboIndex, &TKEYMAP::comboKeyIndex, kLastPlayModeSlot + 1},
        {"M*3", &TGlobalKits::updateAllPlayModeMacroIndex, &TKEYMAP::macroIndex, kLastPlayModeSlot + 1},
    };
    // Both whole-profile paths run on the same numbered profile: syncing slot 1 from the store and
    // sending the stored profile to slot 1.
    const std::function<void(int)> paths[] = {
        [this](int slot) { writer.SyncProfile(slot); },
        [this](int slot) { writer.SendProfileToSlot(slot, store().profile()); },
    };
    for (const auto& row : rows) {
        loadPlayProfile(2, row.spec);
        (kit.*row.numbering)();
        const int keyCount = static_cast<int>(store().profile().modes[0].keymaps.size());
        const int lastKey = 4 + keyCount - 1;
        if (row.lastKeySlot != 0) {
            TKEYMAP last = storedKey(lastKey);
            last.*row.slot = row.lastKeySlot;
            store().SaveCurrentKeyMap(last);
        }
        // The row tests nothing unless the last key really ends up without a slot.
        ASSERT_FALSE(IsPlayModeSlot(storedKey(lastKey).*row.slot)) << row.spec;
        for (size_t path = 0; path < std::size(paths); ++path) {
            log.clear();
            link.tableSlots.clear();
            paths[path](1);
            const std::string where = std::string(row.spec) + ", path " + std::to_string(path);
            for (int slot : link.tableSlots)
                EXPECT_TRUE(IsPlayModeSlot(slot)) << where << ": slot " << slot;
            QStringList keyMaps;
            // Every key before the last must be written in hid-code order, and the last one's
            // SetKeyMap must be absent.
            for (int hidcode = 4; hidcode < lastKey; ++hidcode)
                keyMaps << QString("SetKeyMap 1 [%1:%2]").arg(hidcode).arg(storedKey(hidcode).keymapType);
            EXPECT_EQ(log.filter("SetKeyMap"), keyMaps) << where;
            // Each combination or macro key sends one slot request, so keyCount - 1 of them means
            // only the last key was left out.
            EXPECT_EQ(log.filter(QRegularExpression("^SetCombo |^SetMacroPlayWay ")).size(), keyCount - 1) << where;
        }
    }
}

TEST_F(PlayModeWriterTest, SwitchKeyWritesEveryRelatedProfileToItsOwnSlot)
{
    // Play-2 switches to Play-5 and Play-7; Play-5 lands in slot 4 and Play-7 in slot 6, one below
    // each profile's number.
    writeProfileFixture(playFolder(), "Play-5", "K");
    writeProfileFixture(playFolder(), "Play-7", "M >Play-2");
    loadPlayProfile(2, ">Play-5 >Play-7");
    writer.WriteKey(1, storedKey(4));
    EXPECT_EQ(log, QStringList({
                       "bar 1", "SetApp progress", "SetKeyMap 1 [4:7]", "pause 50",
                       // Play-5 into slot 4
                       "bar 1", "SetApp progress", "SetKeyMap 4 [4:1]", "pause 50", "bar 99", "pause 500",
                       "bar hidden",
                       // Play-7 into slot 6: its switch key is not followed
                       "bar 1", "SetApp progress", "SetKeyMap 6 [4:5]", "SetMacro 1 M1", "pause 500",
                       "SetMacroPlayWay 6 1 key 4", "pause 50", "pause 50", "bar 99", "pause 500", "bar hidden",
                       "bar hidden"}));
}

TEST_F(PlayModeWriterTest, SyncSendsTheStoredSlotsOfTheWholeProfile)
{
    loadPlayProfile(3, "K C M");
    TKEYMAP combo = storedKey(5);
    combo.comboKeyIndex = 7;
    TKEYMAP macro = storedKey(6);
    macro.macroIndex = 9;
    store().SaveCurrentKeyMap(combo);
    store().SaveCurrentKeyMap(macro);
    writer.SyncProfile(2);
    // A sync clears the event waiting first and pumps messages after each request; the combination
    // and the macro go to the stored slots 7 and 9 without renumbering.
    EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "ClearSyncEventWaiting", "SetKeyMap 2 [4:1]", "pump",
                                "SetKeyMap 2 [5:4]", "pump", "SetCombo 7 key 5", "pump", "SetKeyMap 2 [6:5]",
                                "SetMacro 9 M1", "pump", "SetMacroPlayWay 2 9 key 6", "pump", "bar 99",
                                "pause 500", "bar hidden"}));
}

TEST_F(PlayModeWriterTest, NothingIsWrittenWithoutASlot)
{
    loadPlayProfile(2, "K");
    // -1 means no slot: none of the three entry points logs anything, not even the bar.
    writer.WriteKey(-1, storedKey(4));
    writer.SyncProfile(-1);
    writer.SendProfileToSlot(-1, store().profile());
    EXPECT_TRUE(log.isEmpty());
}

// A selection made while a write pumps messages: its sync runs after the first one, with its own slot
// and its own profile, never interleaved with the first.
TEST_F(PlayModeWriterTest, AWriteAskedForDuringAnotherWaitsItsTurn)
{
    loadPlayProfile(2, "K");
    writeProfileFixture(playFolder(), "Play-4", "K K");
    bool selected = false;
    TPlayModeWriter* writer2 = nullptr;
    std::vector<bool> writing;
    TPlayModeWriterHooks selecting = hooks;
    // The first pump of the first sync loads Play-4 and asks the same writer for a sync into slot
    // 3; that sync must wait until the first one has hidden its bar.
    selecting.pumpMessages = [&] {
        log << "pump";
        if (!selected) {
            selected = true;
            store().loadProfile(TProfileClass::PlayModeProfilePath(4));
            writer2->SyncProfile(3);
        }
    };
    selecting.writingChanged = [&](bool on) { writing.push_back(on); };
    TPlayModeWriter second(kit, link, selecting, [](int) {});
    writer2 = &second;
    second.SyncProfile(1);
    EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "ClearSyncEventWaiting", "SetKeyMap 1 [4:1]", "pump",
                                "bar 99", "pause 500", "bar hidden",
                                "bar 1", "SetApp progress", "ClearSyncEventWaiting", "SetKeyMap 3 [4:1]", "pump",
                                "SetKeyMap 3 [5:1]", "pump", "bar 99", "pause 500", "bar hidden"}));
    // The writing state turns on once and off once across both syncs, and is off at the end.
    EXPECT_EQ(writing, std::vector<bool>({true, false}));
    EXPECT_FALSE(second.isWriting());
}

} // namespace
