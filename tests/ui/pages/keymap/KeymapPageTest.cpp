// The key-mapping page: working mode, profile list and menu, keys and layers, the key hint, the report
// of the background program, and what reaches the keyboard link and the background program.
#include "pages/keymap/keymapUnit.h"

#include "ProfileFixtures.h"
#include "QtEventLoop.h"
#include "RecordingKeymapLink.h"
#include "SimulatedKeyboard.h"
#include "app/MainWindowFixture.h"
#include "app/frmMain.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinLabel.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "controls/uiSwitchButton.h"
#include "kyReport.h"
#include "messageEndpoint.h"
#include "CProfile.h"
#include "pages/keymap/keymapFuncKeymap.h"
#include "pages/keymap/keymapFuncText.h"
#include "pages/keymap/keymapProfileList.h"
#include "pages/keymap/keymapSetting.h"
#include "pages/settings/keyMapHint.h"
#include "pages/settings/setting.h"
#include "pictures/TavKeyboardDefaultLayout.h"
#include "pictures/TavKeyboardFNLayout.h"
#include "pictures/uKeyPositions.h"
#include "uGlobalKits.h"
#include "uMacro.h"
#include "uProfile.h"
#include "windowMessages.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <map>
#include <utility>

using namespace testsupport;

namespace {

// Product id under which the tests store and read the working mode; setStoredMode and
// GetWorkingMode must both use it, or a test's read would not see its own write.
constexpr int kPid = 0x5B12;

// Fixture with a main window on the simulated bus, a monitor endpoint opened with the background
// program's window class and title that collects what is posted to it, and a page whose services
// only record what they are asked.
class KeymapPageTest : public MainWindowFixture {
protected:
    // The window must exist before the page, because enter() hands the page window->FrameSETTING1;
    // the monitor is opened before any visit so no post is missed, and ASSERT_TRUE ends the test
    // at once if it could not be opened.
    void SetUp() override
    {
        window = std::make_unique<TTavrondCFG>(simulatedBus());
        monitor = platform::MessageEndpoint::open(platform::kMonitorWindowClass, platform::kMonitorWindowTitle);
        ASSERT_TRUE(monitor);
        // No Qt parent is given, so the unique_ptr alone owns the page and decides when it is
        // destroyed.
        page = std::make_unique<TFrameKeymap>(nullptr, services());
    }

    // Each service is a lambda on this fixture that appends a line to log or asked, so tests can
    // compare both what happened and in what order, e.g. "bar 1" before "SetKeyMap ...".
    TFrameKeymapServices services()
    {
        TFrameKeymapServices s;
        // Ownership of the link passes to the page through the returned unique_ptr; recordingLink
        // is only an observing pointer to it.
        s.makeLink = [this] {
            auto link = std::make_unique<RecordingKeymapLink>(log);
            recordingLink = link.get();
            return link;
        };
        // Records "title|name" and calls back only when answer is not null, so leaving answer null
        // acts like a cancelled dialog; with answer "STORAGE-1_copy" the page goes on to create
        // that profile.
        s.askProfileName = [this](QWidget*, const QString& title, const QString&, const QString& name,
                                  TFormNotifyEvent callback) {
            asked << title + "|" + name;
            if (!answer.isNull())
                callback(answer);
        };
        // Records the file filter and returns chosenFile; tests read asked.last() to see which
        // package type the page asked for.
        s.openFile = [this](QWidget*, const QString&, const QString&, const QString& filter, const QString&) {
            asked << filter;
            return chosenFile;
        };
        // Export and import share one lambda, so an export writes to the very path a later import
        // reads.
        s.saveFile = s.openFile;
        // Besides logging, runs duringPause when it is set, which lets a test inspect the page in
        // the middle of a write.
        s.pause = [this](int ms) {
            log << QString("pause %1").arg(ms);
            if (duringPause)
                duringPause();
        };
        // Message pumping and the progress bar only leave lines in log ("pump", "bar N", "bar
        // hidden").
        s.pumpMessages = [this] { log << "pump"; };
        s.showProgress = [this](int percent) { log << QString("bar %1").arg(percent); };
        s.hideProgress = [this] { log << "bar hidden"; };
        return s;
    }

    // Shows the page as the settings page does, and lets the hand-off after INIT run.
    void enter()
    {
        // processEvents lets queued work started by INIT finish, so checks after enter() see the
        // visit's final state.
        page->INIT(window->FrameSETTING1);
        QCoreApplication::processEvents();
    }

    // The messages the background program received since the last call.
    std::vector<std::pair<uint32_t, uint64_t>> posted()
    {
        // Drains the monitor until receive() comes back empty, so each call returns only what
        // arrived since the previous one; tests call it once just to discard older posts.
        std::vector<std::pair<uint32_t, uint64_t>> messages;
        while (const auto message = monitor->receive())
            messages.emplace_back(message->message, message->wParam);
        return messages;
    }

    TGlobalKits& kit() { return *window->GetGL(); }
    TProfileClass& store() { return *kit().ProfileClass(); }
    QString dataFolder() const { return QString::fromStdString(data.path()); }
    QString playPath(int n) const { return TProfileClass::PlayModeProfilePath(n); }

    // The page reads this value on its next INIT, so tests call it before enter().
    void setStoredMode(int mode) { kit().SetWorkingMode(kPid, mode); }

    // Row texts of the profile list, top to bottom.
    QStringList listItems() const
    {
        QStringList items;
        for (int i = 0; i < page->kyprofileLIST->count(); ++i)
            items << page->kyprofileLIST->itemText(i);
        return items;
    }

    // Badges the default layer's picture shows.
    int badgesShown() const
    {
        // Only flags that exist and are not hidden count; entries that are null or hidden are
        // skipped.
        const auto& flags = page->TTavKeyboardDefaultLayout1->FlagList();
        return int(std::count_if(flags.begin(), flags.end(),
                                 [](const auto* flag) { return flag && !flag->isHidden(); }));
    }

    // A user's choice of a row of the profile list.
    void choose(int row) { page->kyprofileLIST->setCurrentIndex(row); }

    // What the page's services record; declared first, so they outlive the page.
    QStringList log;
    QStringList asked;
    QString answer;
    QString chosenFile;
    // Empty unless a test sets it; the pause service checks it before calling.
    std::function<void()> duringPause;
    std::unique_ptr<TTavrondCFG> window;
    std::unique_ptr<platform::MessageEndpoint> monitor;
    // Members are destroyed in reverse order, so the page goes before the window whose settings
    // frame it was given; recordingLink becomes invalid once the page is gone.
    std::unique_ptr<TFrameKeymap> page;
    RecordingKeymapLink* recordingLink = nullptr;
};

using Posted = std::vector<std::pair<uint32_t, uint64_t>>;

// The position of a key on the default layer's picture.
int keyLocationOf(int hidcode)
{
    // Only default-layer locations are scanned, since FN-layer locations start at kFnLayerOffset;
    // the first match wins and -1 means the code has no key there.
    for (int location = 0; location < kFnLayerOffset; ++location) {
        if (HidCodeOfKeyLocation(location) == hidcode)
            return location;
    }
    return -1;
}

// The assignment types of a profile's keys, by HID code.
std::map<int, int> typesOf(const TPROFILE& profile)
{
    // Reads mode 0 only; if a HID code appears twice, the later entry's type wins.
    std::map<int, int> types;
    for (const TKEYMAP& key : profile.modes[0].keymaps)
        types[key.hidcode] = key.keymapType;
    return types;
}

// Only these four fields are set; everything else keeps TKEYMAP's defaults.
TKEYMAP keyOf(int keymapType, int hidcode, int keyLocation = 0, int keyCode = 0)
{
    TKEYMAP key;
    key.keymapType = keymapType;
    key.hidcode = hidcode;
    key.KeyLocation = keyLocation;
    key.keyCode = keyCode;
    return key;
}

// The first visit moves to key A on the FN layer; the posts and log of that visit are then
// discarded, so the checks see only the second visit, which must return to HID 41 at location 0 on
// layer 1 and send mode 1 to both the link and the background program.
TEST_F(KeymapPageTest, EveryVisitResetsKeyAndLayerAndSendsTheStoredMode)
{
    setStoredMode(kWorkModeNormal);
    enter();
    page->OnDefLayoutKeySelectReturn(nullptr, keyOf(kmtRemap, 4, 31), false);
    page->ONGOFNLAYOUT();
    EXPECT_EQ(page->CurrentKeyMap().hidcode, 4);
    posted();
    log.clear();

    enter();
    EXPECT_EQ(page->CurrentKeyMap().hidcode, 41);
    EXPECT_EQ(page->CurrentKeyMap().KeyLocation, 0);
    EXPECT_EQ(page->LayoutMode(), 1);
    EXPECT_TRUE(page->BTNGODEFAULTLAYOUT->Down());
    EXPECT_TRUE(log.contains("SetMode 1"));
    EXPECT_EQ(posted(), Posted({{platform::WM_WORKING_MODE_CHANGED, 1}}));
    EXPECT_FALSE(page->SBTNMODE->Checked());
}

// Rows are zero-based and profiles one-based: choosing row 2 loads Play-3 and selects slot 2 on
// the keyboard; only the first six log lines are compared, because the write continues after them.
TEST_F(KeymapPageTest, PlayModeListsTheTenProfilesAndChoosingOneSyncsItsSlot)
{
    setStoredMode(kWorkModePlay);
    enter();
    EXPECT_EQ(listItems(), QStringList({"Play-1", "Play-2", "Play-3", "Play-4", "Play-5", "Play-6", "Play-7",
                                        "Play-8", "Play-9", "Play-10"}));
    EXPECT_TRUE(page->SBTNMODE->Checked());
    EXPECT_FALSE(page->profileMenuNew->isVisible());
    EXPECT_TRUE(page->profileMenuSync->isVisible());

    writeProfileFixture(dataFolder() + "PlayMode/", "Play-3", "K K");
    posted();
    log.clear();
    choose(2);
    EXPECT_EQ(store().getActiveProfilePath(), playPath(3));
    EXPECT_EQ(log.mid(0, 6), QStringList({"SetConfigIndex 2", "bar 1", "SetApp progress", "ClearSyncEventWaiting",
                                          "SetKeyMap 2 [4:1]", "pump"}));
    QString id;
    QString path;
    kit().GetCurrentProfilePath(kWorkModePlay, id, path);
    EXPECT_EQ(path, playPath(3));
    EXPECT_EQ(posted(), Posted{}); // play mode tells the keyboard, not the background program
}

// "Gone.ky" is never written, so no row matches the stored current profile; the page must then
// fall back to row 0 and load its file.
TEST_F(KeymapPageTest, AnUnmatchedCurrentProfileSelectsAndLoadsTheFirstEntry)
{
    writeProfileFixture(dataFolder(), "Alpha", "K");
    writeProfileFixture(dataFolder(), "Beta", "K K");
    store().SetCurrentProfilePath(kWorkModeNormal, "{Gone}", dataFolder() + "Gone.ky");
    setStoredMode(kWorkModeNormal);
    enter();
    ASSERT_GE(listItems().size(), 2);
    EXPECT_EQ(page->kyprofileLIST->currentIndex(), 0);
    EXPECT_EQ(store().getActiveProfilePath(), store().profileList().at(0));
}

// The FN layer is opened in play mode first, so the test can check that switching to normal mode
// hides it again and stores the new mode under kPid.
TEST_F(KeymapPageTest, SwitchingToNormalModeBringsBackTheDefaultLayer)
{
    setStoredMode(kWorkModePlay);
    enter();
    page->ONGOFNLAYOUT();
    EXPECT_TRUE(page->TTavKeyboardFNLayout1->isVisibleTo(page.get()));
    log.clear();

    page->SBTNMODE->setChecked(false);
    page->SBTNMODEChange();
    EXPECT_EQ(page->WorkingMode(), kWorkModeNormal);
    EXPECT_EQ(page->LayoutMode(), 1);
    EXPECT_FALSE(page->TTavKeyboardFNLayout1->isVisibleTo(page.get()));
    EXPECT_TRUE(log.contains("SetMode 1"));
    int mode = -1;
    kit().GetWorkingMode(kPid, mode);
    EXPECT_EQ(mode, kWorkModeNormal);
    EXPECT_TRUE(page->profileMenuNew->isVisible());
    EXPECT_FALSE(page->profileMenuSync->isVisible());
}

// The proposed name is the current row's name with "_copy" appended; the file is created in the
// data folder and also becomes the current profile for normal mode, announced with
// WM_PROFILE_CHANGED and wParam 1.
TEST_F(KeymapPageTest, NewProposesACopyNameAndMakesItTheCurrentProfile)
{
    setStoredMode(kWorkModeNormal);
    enter();
    ASSERT_EQ(page->kyprofileLIST->currentText(), "STORAGE-1");
    posted();
    answer = "STORAGE-1_copy";
    page->profileMenuNewClick();
    EXPECT_EQ(asked, QStringList({page->profileMenuNew->text() + "|STORAGE-1_copy"}));
    const QString created = dataFolder() + "STORAGE-1_copy.ky";
    EXPECT_TRUE(QFileInfo::exists(created));
    EXPECT_EQ(page->kyprofileLIST->currentText(), "STORAGE-1_copy");
    QString id;
    QString path;
    kit().GetCurrentProfilePath(kWorkModeNormal, id, path);
    EXPECT_EQ(path, created); // the background program applies the profile the list shows
    EXPECT_EQ(posted(), Posted({{platform::WM_PROFILE_CHANGED, 1}}));
}

// Four rejected names: one already taken, one that climbs out of the folder, one with a separator
// and an empty one; none may post anything, and the taken file must keep exactly its earlier
// bytes.
TEST_F(KeymapPageTest, NewNeverReplacesAProfileOrLeavesTheDataFolder)
{
    writeProfileFixture(dataFolder(), "Taken", "K K");
    const QByteArray before = fileBytes(dataFolder() + "Taken.ky");
    setStoredMode(kWorkModeNormal);
    enter();
    posted();
    for (const QString& name : {QString("Taken"), QString("../Outside"), QString("a/b"), QString()}) {
        page->CreateProfileNamed(name);
        EXPECT_EQ(posted(), Posted{}) << name.toStdString();
    }
    EXPECT_EQ(fileBytes(dataFolder() + "Taken.ky"), before);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "../Outside.ky"));
}

// After the delete, the stored current profile, the store's active file and the row text must all
// name the same remaining profile, and the two posts arrive in this order.
TEST_F(KeymapPageTest, DeleteLoadsTheNextProfileAndMakesItCurrent)
{
    writeProfileFixture(dataFolder(), "Alpha", "K");
    writeProfileFixture(dataFolder(), "Beta", "K K");
    setStoredMode(kWorkModeNormal);
    enter();
    choose(static_cast<int>(store().profileList().indexOf(dataFolder() + "Alpha.ky")));
    posted();
    page->profileMenuDeleteClick();
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "Alpha.ky"));
    EXPECT_FALSE(listItems().contains("Alpha"));
    QString id;
    QString path;
    kit().GetCurrentProfilePath(kWorkModeNormal, id, path);
    EXPECT_EQ(path, store().getActiveProfilePath());
    EXPECT_EQ(page->kyprofileLIST->currentText(), ProfileListItemText(path));
    EXPECT_EQ(posted(), Posted({{platform::WM_PROFILE_CHANGED, 1}, {platform::WM_KEYMAP_CHANGED, 0}}));
}

// The export runs first so the import has a real package to read; in play mode the chosen file
// does not exist, which makes the import fail.
TEST_F(KeymapPageTest, ImportTellsTheBackgroundProgramOnlyInNormalMode)
{
    setStoredMode(kWorkModeNormal);
    enter();
    chosenFile = dataFolder() + "export.kypkg";
    page->profileMenuExportClick();
    ASSERT_TRUE(QFileInfo::exists(chosenFile));
    posted();
    page->profileMenuImportClick();
    EXPECT_EQ(posted(), Posted({{platform::WM_KEYMAP_CHANGED, 0}}));
    EXPECT_EQ(asked.last(), "Tavrond Profile package (*.kypkg)");

    setStoredMode(kWorkModePlay);
    enter();
    posted();
    chosenFile = dataFolder() + "missing.playpkg";
    page->profileMenuImportClick(); // a failed import shows and posts nothing
    EXPECT_EQ(posted(), Posted{});
    EXPECT_EQ(asked.last(), "Tavrond Play Profile package (*.playpkg)");
}

// A package that holds the loaded profile replaces its file: the page shows the imported keys, and
// what is saved and written afterwards builds on them, never on the copy held before the import.
TEST_F(KeymapPageTest, ImportingTheLoadedProfileKeepsTheImportThroughTheNextSave)
{
    // Each mode starts with its own visit, so the page state from the earlier loop pass is reset.
    for (const int mode : {kWorkModeNormal, kWorkModePlay}) {
        SCOPED_TRACE(mode);
        setStoredMode(mode);
        enter();
        // Remembered before the import, to check later which slot the sync writes to.
        const int slot = page->kyprofileLIST->currentIndex();
        store().SaveCurrentKeyMap(keyOf(kmtDisabled, 4, 31)); // A
        chosenFile = dataFolder() + (mode == kWorkModePlay ? "keys.playpkg" : "keys.kypkg");
        page->profileMenuExportClick();
        // A goes back to its default in the store, so only the import can make A disabled again.
        store().SaveCurrentKeyMap(TProfileClass::GetDefaultKeyMap(4));
        page->profileMenuImportClick();
        EXPECT_EQ(badgesShown(), 1); // A's

        page->OnDefLayoutKeySelectReturn(nullptr, keyOf(kmtRemap, 5, keyLocationOf(5)), false); // B
        TFrameKeymapSetting* chooser = page->FrameKeyMapSetting1;
        chooser->ONFUNCSELECT(chooser->FunctionButton(TFrameKeymapSetting::tagDisable));
        chooser->OpenedEditor(TFrameKeymapSetting::tagDisable)->onSAVE();
        const TPROFILE saved = readProfileFixture(store().getActiveProfilePath());
        // Both keys disabled shows that the chooser's save built on the imported profile; building
        // on the copy from before the import would have saved A at its default.
        EXPECT_EQ(typesOf(saved), (std::map<int, int>{{4, kmtDisabled}, {5, kmtDisabled}}));

        // Only play mode syncs keys to the keyboard; each key of the saved profile must show up as
        // one SetKeyMap line for the remembered slot.
        if (mode == kWorkModePlay) {
            log.clear();
            page->profileMenuSyncClick();
            EXPECT_TRUE(log.contains(QString("SetKeyMap %1 [4:0]").arg(slot))) << log.join(", ").toStdString();
            EXPECT_TRUE(log.contains(QString("SetKeyMap %1 [5:0]").arg(slot))) << log.join(", ").toStdString();
        }
    }
}

// Normal mode follows the background program's switch without posting anything back; play mode
// ignores it and leaves both the active file and the log untouched.
TEST_F(KeymapPageTest, TheBackgroundProgramsSwitchIsFollowedOnlyInNormalMode)
{
    writeProfileFixture(dataFolder(), "Alpha", "K");
    setStoredMode(kWorkModeNormal);
    // Sent before any INIT; the test only needs it to cause no failure before the first visit.
    page->ON_WM_DEVICE_PROFILE_INDEX_CHANGED(1); // before the first visit: nothing
    enter();
    posted();
    store().SetCurrentProfilePath(kWorkModeNormal, "{Alpha}", dataFolder() + "Alpha.ky");
    emit window->DeviceProfileIndexChanged(1);
    EXPECT_EQ(page->kyprofileLIST->currentText(), "Alpha");
    EXPECT_EQ(store().getActiveProfilePath(), dataFolder() + "Alpha.ky");
    EXPECT_EQ(posted(), Posted{});

    setStoredMode(kWorkModePlay);
    enter();
    const QString before = store().getActiveProfilePath();
    store().SetCurrentProfilePath(kWorkModePlay, "{x}", playPath(5));
    log.clear();
    page->ON_WM_DEVICE_PROFILE_INDEX_CHANGED(1);
    EXPECT_EQ(store().getActiveProfilePath(), before);
    EXPECT_TRUE(log.isEmpty());
}

// A is remapped to key code 5 and shown as "B"; the macro key shows the chooser's Macro button
// caption; passing false hides the hint, and a key left at its default shows none.
TEST_F(KeymapPageTest, TheKeyHintNamesWhatAKeyDoes)
{
    setStoredMode(kWorkModeNormal);
    enter();
    const TKEYMAP remapped = keyOf(kmtRemap, 4, 31, 5);
    TKEYMAP macro = keyOf(kmtMacro, 6, 33);
    macro.macroId = "{M}";
    store().SaveCurrentKeyMap(remapped);
    store().SaveCurrentKeyMap(macro);
    TFrameSETTING* settings = window->FrameSETTING1;

    page->OnShowKeymap(nullptr, 4, 31, 10, 10, 48, 48, true);
    ASSERT_NE(settings->KeyMapHint(), nullptr);
    EXPECT_EQ(settings->KeyMapHint()->LBLCONTENT->Caption(), "B");
    page->OnShowKeymap(nullptr, 6, 33, 10, 10, 48, 48, true);
    EXPECT_EQ(settings->KeyMapHint()->LBLCONTENT->Caption(),
              page->FrameKeyMapSetting1->FunctionButton(TFrameKeymapSetting::tagMacro)->Caption());
    page->OnShowKeymap(nullptr, 6, 33, 0, 0, 0, 0, false);
    EXPECT_FALSE(settings->KeyMapHint()->isVisible());
    page->OnShowKeymap(nullptr, 7, 34, 10, 10, 48, 48, true); // at its default: no hint
    EXPECT_FALSE(settings->KeyMapHint()->isVisible());
}

// An FN-layer button is enabled exactly when its location plus kFnLayerOffset has a nonzero HID
// code; a returned key with HID code 0 is ignored, so the current key stays HID 41.
TEST_F(KeymapPageTest, FnKeysWithoutACodeCannotBePicked)
{
    setStoredMode(kWorkModePlay);
    enter();
    for (const TKeyButtonPlace& place : KeyButtonPlaces()) {
        const bool hasCode = HidCodeOfKeyLocation(place.position + kFnLayerOffset) != 0;
        EXPECT_EQ(page->TTavKeyboardFNLayout1->keyButton(place.position)->isEnabled(), hasCode) << place.position;
    }
    page->OnFNLayoutKeySelectReturn(nullptr, keyOf(kmtRemap, 0, 75 + 20), false);
    EXPECT_EQ(page->CurrentKeyMap().hidcode, 41);
}

// In normal mode a setting change only refreshes badges and calls no service; in play mode, with
// slot 1 chosen, it writes just that key between showing and hiding the progress bar.
TEST_F(KeymapPageTest, NormalModeSavesRefreshBadgesOnlyAndPlayModeWritesTheKey)
{
    setStoredMode(kWorkModeNormal);
    enter();
    log.clear();
    const TKEYMAP disabled = keyOf(kmtDisabled, 4, 31);
    store().SaveCurrentKeyMap(disabled);
    page->onKeyMapSettingChanged(nullptr, disabled);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_NE(page->TTavKeyboardDefaultLayout1->FlagList().size(), 0u);

    setStoredMode(kWorkModePlay);
    enter();
    choose(1);
    log.clear();
    store().SaveCurrentKeyMap(disabled);
    page->onKeyMapSettingChanged(nullptr, disabled);
    EXPECT_EQ(log, QStringList({"bar 1", "SetApp progress", "SetKeyMap 1 [4:0]", "bar hidden"}));
}

// Text and App are not play-mode functions: switching to play mode while their editor is open takes
// the chooser back to its buttons, storing nothing, so neither the editor's Save nor its message can
// reach a play-mode profile.
TEST_F(KeymapPageTest, SwitchingToPlayModeLeavesAnEditorPlayModeDoesNotOffer)
{
    // Text gets unsaved input so the test proves the typed text is thrown away; afterwards mode 0
    // of the profile file must still have no entries, and the current key is back to the remap
    // type.
    for (const int tag : {TFrameKeymapSetting::tagText, TFrameKeymapSetting::tagApp}) {
        SCOPED_TRACE(tag);
        setStoredMode(kWorkModeNormal);
        enter();
        TFrameKeymapSetting* chooser = page->FrameKeyMapSetting1;
        chooser->ONFUNCSELECT(chooser->FunctionButton(tag));
        if (tag == TFrameKeymapSetting::tagText)
            static_cast<TFramekeymapFuncText*>(chooser->OpenedEditor(tag))->KYTEXT->setPlainText("typed");
        posted();

        page->SBTNMODE->setChecked(true);
        page->SBTNMODEChange();
        EXPECT_EQ(chooser->CurrentFrame(), -1);
        EXPECT_TRUE(chooser->OpenedEditor(tag)->isHidden());
        EXPECT_FALSE(chooser->PANFUNC->isHidden());
        EXPECT_EQ(posted(), Posted({{platform::WM_WORKING_MODE_CHANGED, kWorkModePlay}}));
        EXPECT_TRUE(readProfileFixture(store().getActiveProfilePath()).modes[0].keymaps.empty());
        EXPECT_EQ(page->CurrentKeyMap().keymapType, kmtRemap);
    }
}

// While a write runs, the profile list, the menu and the mode switch take no input, so nothing can
// load another profile into the store or select another slot until the write has ended.
TEST_F(KeymapPageTest, NoSelectionWhileAWriteRuns)
{
    // Starts as true so the test also fails if pause is never called; the hook stores both enabled
    // states at the moment the write pauses.
    setStoredMode(kWorkModePlay);
    enter();
    bool listEnabledDuringWrite = true;
    duringPause = [&] { listEnabledDuringWrite = page->kyprofileLIST->isEnabled() && page->SBTNMODE->isEnabled(); };
    page->SyncProfileToDevice();
    EXPECT_FALSE(listEnabledDuringWrite);
    EXPECT_TRUE(page->kyprofileLIST->isEnabled());
    EXPECT_TRUE(page->SBTNMODE->isEnabled());
}

} // namespace

namespace {

// A key remapped in the window is what the background program reads back from the profile file, and
// the background program is told to reload it.
TEST_F(KeymapPageTest, ARemapMadeInTheWindowIsReadBackByTheBackgroundProgram)
{
    // The key is picked with a real mouse click on location 31 rather than a direct call, so the
    // layout's own click handling is tested too.
    setStoredMode(kWorkModeNormal);
    enter();
    posted();
    QTest::mouseClick(page->TTavKeyboardDefaultLayout1->keyButton(31), Qt::LeftButton, {}, QPoint(10, 10)); // A
    ASSERT_EQ(page->CurrentKeyMap().hidcode, 4);
    TFrameKeymapSetting* chooser = page->FrameKeyMapSetting1;
    chooser->ONFUNCSELECT(chooser->FunctionButton(TFrameKeymapSetting::tagRemap));
    auto* editor = static_cast<TFrameKeymapFuncKeymap*>(chooser->OpenedEditor(TFrameKeymapSetting::tagRemap));
    ASSERT_NE(editor, nullptr);
    TKEYMAP picked = page->CurrentKeyMap();
    picked.keymapType = kmtRemap;
    picked.keyCode = 5; // B
    editor->onKEYPICKED(nullptr, picked, false);
    editor->onSAVE();
    EXPECT_EQ(posted(), Posted({{platform::WM_KEYMAP_CHANGED, 0}}));

    // A separate CProfile reader loads the file on its own; loadProfile must return 1 for the
    // read-back to count.
    CProfile reader;
    const QString path = store().getActiveProfilePath();
    ASSERT_EQ(reader.loadProfile(path.toStdU16String()), 1);
    const KeymapRecord key = reader.getKeymap(4);
    EXPECT_EQ(key.keymapType, kmtRemap);
    EXPECT_EQ(key.keyCode, 5);
    EXPECT_FALSE(page->TTavKeyboardDefaultLayout1->FlagList().empty()); // the badge shows
}

} // namespace

namespace {

// The page on the main window's own keyboard link, with a simulated keyboard behind it, pausing in real
// time as in the configurator.
class KeymapPageOnAKeyboardTest : public MainWindowFixture {
protected:
    using Keyboard = testsupport::SimulatedKeyboard;

    // The macro library is written in an inner block, so the object that wrote it is gone before
    // the window is built and loads it.
    void SetUp() override
    {
        {
            TMacroClass library;
            TMACRO macro;
            macro.id = "{MACRO}";
            macro.name = "M1";
            macro.items = {TMACROITEM{mitKey, 4, 0, 1}, TMACROITEM{mitKey, 4, 0, 0}};
            macro.itemsSize = 2;
            ASSERT_TRUE(library.MacroNew(macro, QString()));
        }
        // mkpath creates the play folder (and any missing parents) so the Play-1 fixture can be
        // written into it.
        const QString playFolder = QString::fromStdString(data.path()) + "PlayMode/";
        ASSERT_TRUE(QDir().mkpath(playFolder));
        // A numbered macro key: a key without a slot of its own is never written to the keyboard.
        const QString play1 = writeProfileFixture(playFolder, "Play-1", "M");
        TPROFILE numbered = readProfileFixture(play1);
        numbered.modes[0].keymaps[0].macroIndex = 1;
        ASSERT_TRUE(WriteProfileFile(play1, numbered));
        // The keyboard is attached before the window is built, and setup waits until the window's
        // device set is not empty; an ASSERT stops the test if the device never appears.
        bus.attach(Keyboard::wiredCollection(), keyboard);
        window = std::make_unique<TTavrondCFG>(simulatedBus(), fastTimings());
        ASSERT_TRUE(processEventsUntil([this] { return !window->DeviceSet().empty(); }));
        window->GetGL()->SetWorkingMode(kPid, kWorkModePlay);

        // Only the pause is replaced: std::exchange clears duringPause before calling it, so a
        // pause reached again from inside the visit does not run the visit a second time; then it
        // really sleeps.
        TFrameKeymapServices services = DefaultKeymapServices();
        services.pause = [this](int ms) {
            if (const auto visit = std::exchange(duringPause, {}))
                visit();
            TGlobalKits::SleepMs(QCoreApplication::instance(), ms);
        };
        page = std::make_unique<TFrameKeymap>(nullptr, services);
    }

    void enter()
    {
        page->INIT(window->FrameSETTING1);
        QCoreApplication::processEvents();
    }

    // The commands the keyboard received from report `from` on.
    std::vector<int> commandsFrom(size_t from) const
    {
        // Byte 1 of each report is taken as its command; reports shorter than two bytes count as
        // -1.
        std::vector<int> commands;
        const auto writes = keyboard->writes();
        for (size_t i = from; i < writes.size(); ++i)
            commands.push_back(writes[i].size() > 1 ? writes[i][1] : -1);
        return commands;
    }

    size_t countOf(int command, size_t from) const
    {
        const std::vector<int> commands = commandsFrom(from);
        return size_t(std::count(commands.begin(), commands.end(), command));
    }

    // Shared, because the bus holds the keyboard while the fixture reads back what it was sent.
    std::shared_ptr<Keyboard> keyboard = std::make_shared<Keyboard>(Keyboard::Kind::Wired);
    std::function<void()> duringPause;
    std::unique_ptr<TTavrondCFG> window;
    std::unique_ptr<TFrameKeymap> page;
};

// Leaving the page and coming back while a play-mode write pauses: the visit's mode, gate and slot
// commands wait until the write has ended, so none lands between the write's reports.
TEST_F(KeymapPageOnAKeyboardTest, AVisitDuringAWriteSendsItsCommandsAfterTheWrite)
{
    // The first visit's own APP_SET_MICRO_PLAY is awaited, and the write count is taken after it,
    // so only the later commands are checked.
    enter();
    ASSERT_TRUE(processEventsUntil([this] { return countOf(APP_SET_MICRO_PLAY, 0) == 1; }))
        << ::testing::PrintToString(commandsFrom(0));
    const size_t before = keyboard->writeCount();
    Keyboard::Faults slow;
    // Slow writes make the write last across its pauses, so the visit set in duringPause really
    // falls inside it.
    slow.writeTime = std::chrono::milliseconds(10);
    keyboard->setFaults(slow);

    duringPause = [this] { enter(); };
    TKEYMAP macroKey;
    macroKey.hidcode = 4;
    // Fills macroKey with the stored entry for HID 4 at location 0, which is Play-1's macro key.
    window->GetGL()->ProfileClass()->getCurrentKeyMap(4, 0, macroKey);
    page->onKeyMapSettingChanged(nullptr, macroKey);
    // duringPause is empty only if the pause service consumed it, which proves the visit ran
    // during the write.
    EXPECT_FALSE(duringPause); // the visit came during the write
    ASSERT_TRUE(processEventsUntil([&] { return countOf(APP_SET_MICRO_PLAY, before) == 2; }));

    // At least five commands are expected: the write's three, followed by the visit's mode and
    // slot commands, each exactly once.
    const std::vector<int> commands = commandsFrom(before);
    ASSERT_GE(commands.size(), 5u);
    EXPECT_EQ(std::vector<int>(commands.begin(), commands.begin() + 3),
              std::vector<int>({APP_KEYMAP_MODIFY, APP_SET_MICROS, APP_SET_MICRO_PLAY}))
        << "the write's own reports come first";
    EXPECT_EQ(countOf(APP_SET_MODE, before), 1u);
    EXPECT_EQ(countOf(SET_CONFIG_INDEX, before), 1u);
}

} // namespace
