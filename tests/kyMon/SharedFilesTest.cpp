// The background program reads what the configurator's own writers save.

#include "CMacroStore.h"
#include "CProfile.h"
#include "wideTestText.h"

#include "LogCapture.h"
#include "TempDataFolder.h"
#include "uMacro.h"
#include "uProfile.h"
#include "uiKeyCode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <set>

namespace {

// QString holds UTF-16 code units and size() counts units, so surrogate pairs are copied whole.
std::u16string wideOfQ(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// Fills every field with a value other than its default, including non-ASCII text and, in
// textContent, quotes and CRLF, so that the writer's escaping is read back as well.
TKEYMAP keyOfEveryKind(int32_t hidcode)
{
    TKEYMAP key;
    key.keyName = "A";
    key.keymapType = kmtTypeText;
    key.KeyLocation = 12;
    key.hidcode = hidcode;
    key.keyCode = 5;
    key.mouseButton = mbWheelDown;
    key.mouseX = 1;
    key.multimediaCode = 0xE9;
    key.comboKeyModifier = cmCtrl | cmAlt;
    key.comboKeyCode = 9;
    key.comboKey1 = 4;
    key.comboKey2 = 5;
    key.comboKey3 = 6;
    key.comboKey4 = 7;
    key.comboKeyIndex = -2;
    key.macroId = "{6F1C2D3E-0000-4000-8000-00000000ABCD}";
    key.macroExcutionWay = mewTimes;
    key.macroExcutionTimes = 3;
    key.appPath = "C:\\Program Files\\工具\\app.exe";
    key.profileID = "{11111111-2222-3333-4444-555555555555}";
    key.profilePath = "p.ky";
    key.textContent = "line \"one\"\r\nzwei – 三";
    return key;
}

// Compares only the fields the reader keeps. keyName, KeyLocation, mouseX, comboKeyIndex and
// profilePath are not checked.
void expectSameKey(const KeymapRecord& read, const TKEYMAP& written)
{
    EXPECT_EQ(read.keymapType, written.keymapType);
    EXPECT_EQ(read.hidcode, written.hidcode);
    EXPECT_EQ(read.keyCode, written.keyCode);
    EXPECT_EQ(read.mouseButton, written.mouseButton);
    EXPECT_EQ(read.multimediaCode, written.multimediaCode);
    EXPECT_EQ(read.comboKeyModifier, written.comboKeyModifier);
    EXPECT_EQ(read.comboKeyCode, written.comboKeyCode);
    EXPECT_EQ(read.comboKey1, written.comboKey1);
    EXPECT_EQ(read.comboKey2, written.comboKey2);
    EXPECT_EQ(read.comboKey3, written.comboKey3);
    EXPECT_EQ(read.comboKey4, written.comboKey4);
    EXPECT_EQ(wideOf(read.macroId), wideOfQ(written.macroId));
    EXPECT_EQ(read.macroExcutionWay, written.macroExcutionWay);
    EXPECT_EQ(read.macroExcutionTimes, written.macroExcutionTimes);
    EXPECT_EQ(wideOf(read.appPath), wideOfQ(written.appPath));
    EXPECT_EQ(wideOf(read.profileID), wideOfQ(written.profileID));
    EXPECT_EQ(wideOf(read.textContent), wideOfQ(written.textContent));
}

TMACRO macroWithSteps()
{
    TMACRO macro;
    macro.name = "复制 copy";
    macro.id = "{6F1C2D3E-0000-4000-8000-00000000ABCD}";
    macro.delayType = mdtRecorded;
    // Item fields in order: itemType, code, delayms, keyState, mouseButton, mouseX, mouseY,
    // mouseWheel, the same order expectSameMacro uses to build MacroItem.
    macro.items = {{mitKey, 6, 0, 1, 0, 0, 0, 0},
                   {mitDelay, 0, 120, 0, 0, 0, 0, 0},
                   {mitMouseButton, 0, 0, 0, mbRight, 0, 0, 0},
                   {mitMouseReport, 0, 0, 0, 0, -5, 7, -1}};
    macro.itemsSize = static_cast<int32_t>(macro.items.size());
    return macro;
}

void expectSameMacro(const MacroRecord& read, const TMACRO& written)
{
    EXPECT_EQ(wideOf(read.name), wideOfQ(written.name));
    EXPECT_EQ(wideOf(read.id), wideOfQ(written.id));
    // ASSERT ends the check here if the counts differ, so the loop never indexes past the items
    // that were read.
    ASSERT_EQ(read.itemCount, static_cast<int32_t>(written.items.size()));
    for (size_t i = 0; i < written.items.size(); ++i) {
        const TMACROITEM& step = written.items[i];
        EXPECT_EQ(read.items[i], (MacroItem{step.itemType, step.code, step.delayms, step.keyState, step.mouseButton,
                                            step.mouseX, step.mouseY, step.mouseWheel}))
            << "step " << i;
    }
}

} // namespace

TEST(SharedFiles, ProfileSavedByTheConfiguratorReadsBackFieldForField)
{
    testsupport::TempDataFolder folder;
    // The file name mixes Latin and CJK text, so both programs have to agree on how non-ASCII
    // paths are encoded.
    const QString path = QString::fromStdString(folder.path()) + "Gaming 配置.ky";

    TProfileClass store;
    TPROFILE& written = store.profile();
    written.id = "{ABCDEF01-2345-6789-ABCD-EF0123456789}";
    written.name = "Gaming 配置";
    written.modes[0].keymaps = {keyOfEveryKind(4), keyOfEveryKind(30)};
    // The second key differs in type from the first, so getKeymap(30) below shows that the right
    // entry was returned.
    written.modes[0].keymaps[1].keymapType = kmtMouse;
    written.modes[0].macros = {macroWithSteps()};
    written.modes[1].keymaps = {keyOfEveryKind(50)};
    written.surfacelight = {3, 200, 10, 1, 255, 128, 0, 20, 255, 200, 200};
    written.backfacelight = {28, 1, 255, 0, 0, 0, 0, 0, 0, 1, 1};
    store.WriteProfileTo(path);

    CProfile profile;
    ASSERT_EQ(profile.loadProfile(wideOfQ(path)), 1);
    EXPECT_EQ(wideOf(profile.id), wideOfQ(written.id));
    EXPECT_EQ(wideOf(profile.name), wideOfQ(written.name));
    EXPECT_EQ(profile.activeMode, 0);
    for (size_t m = 0; m < 2; ++m) {
        ASSERT_EQ(profile.modes[m].keymapCount, static_cast<int32_t>(written.modes[m].keymaps.size()));
        for (size_t k = 0; k < written.modes[m].keymaps.size(); ++k)
            expectSameKey(profile.modes[m].keymaps[k], written.modes[m].keymaps[k]);
    }
    ASSERT_EQ(profile.modes[0].macroCount, 1);
    expectSameMacro(profile.modes[0].macros[0], written.modes[0].macros[0]);
    const TLIGHTMODE& s = written.surfacelight;
    EXPECT_EQ(profile.surfacelight, (LightBlock{s.mode, s.brightness, s.speed, s.LightUp, s.R, s.G, s.B, s.H, s.S, s.V, s.L}));
    const TLIGHTMODE& b = written.backfacelight;
    EXPECT_EQ(profile.backfacelight, (LightBlock{b.mode, b.brightness, b.speed, b.LightUp, b.R, b.G, b.B, b.H, b.S, b.V, b.L}));
    // Hidcode 30 is in mode 0, the active mode, which is why getKeymap finds it.
    EXPECT_EQ(profile.getKeymap(30).keymapType, kmtMouse);

    profile.scanFolder(wide(folder.path()));
    // Lowercasing the id checks that the lookup ignores case on a file saved by the configurator.
    EXPECT_EQ(wideOf(profile.findProfileById(u"{abcdef01-2345-6789-abcd-ef0123456789}").path), wideOfQ(path));
}

// The background program cuts a mode's key entries to a bound; the configurator keeps one entry per
// key code, so a profile with every code of its key-code table mapped, in both modes, stays whole.
TEST(SharedFiles, ProfileWithEveryKeyCodeMappedReadsBackWhole)
{
    testsupport::TempDataFolder folder;
    const QString path = QString::fromStdString(folder.path()) + "every key.ky";
    // The key tables are built before they are read. The set removes codes found in both tables,
    // and it sorts them so that rbegin() gives the largest code.
    BuildKeyTables();
    std::set<int32_t> codes;
    for (const auto* table : {&MainKeyTable(), &ExtendedKeyTable()}) {
        for (const TKeyboardInfoTable& row : *table) {
            if (row.HIDCode > 0)
                codes.insert(row.HIDCode);
        }
    }
    TProfileClass store;
    for (TSETTINGMODE& mode : store.profile().modes) {
        for (int32_t code : codes)
            mode.keymaps.push_back(keyOfEveryKind(code));
    }
    store.WriteProfileTo(path);

    testsupport::LogCapture log;
    CProfile profile;
    ASSERT_EQ(profile.loadProfile(wideOfQ(path)), 1);
    for (const ProfileMode& mode : profile.modes) {
        ASSERT_EQ(mode.keymapCount, static_cast<int32_t>(codes.size()));
        // The last entry holding the largest code shows that nothing at the end of the mode was
        // cut off.
        EXPECT_EQ(mode.keymaps.back().hidcode, *codes.rbegin());
    }
    // Only the success line is logged, so no "left out" message means no entry was dropped.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"CProfile::loadProfile Success"});
}

TEST(SharedFiles, MacroLibrarySavedByTheConfiguratorReadsBackFieldForField)
{
    testsupport::TempDataFolder folder;
    TMacroClass library;
    TMACRO empty;
    empty.name = "empty";
    empty.id = "{00000000-0000-4000-8000-000000000001}";
    ASSERT_TRUE(library.MacroNew(macroWithSteps(), QString()));
    ASSERT_TRUE(library.MacroNew(empty, QString()));
    const TMACROS& written = library.macros();
    const QString path = TMacroClass::getDefaultmacroPath();

    CMacroStore store;
    // The test reads the library from the configurator's default macro path, where the MacroNew
    // calls are expected to have saved it.
    ASSERT_EQ(store.load(wideOfQ(path)), 1);
    ASSERT_EQ(store.macroCount, 2);
    for (size_t i = 0; i < written.macroList.size(); ++i)
        expectSameMacro(store.macros[i], written.macroList[i]);
    // The lowercased id checks that find ignores case.
    const auto found = store.find(wideOfQ(written.macroList[1].id.toLower()));
    ASSERT_TRUE(found);
    EXPECT_EQ(wideOf(found->name), u"empty");
}

// Both programs read a file of zero length as an empty profile named after the file, and an empty
// macro library as one without macros; the background program used to refuse both.
TEST(SharedFiles, ZeroLengthFilesReadAsEmptyInBothPrograms)
{
    testsupport::TempDataFolder folder;
    const QString data = QString::fromStdString(folder.path());
    // Each temporary QFile creates the file, writes nothing and closes it when destroyed, which
    // leaves zero-length files.
    QFile(data + "Leer 空.ky").open(QIODevice::WriteOnly);
    QFile(data + "Macros.ma").open(QIODevice::WriteOnly);

    TProfileClass store;
    ASSERT_TRUE(store.loadProfile(data + "Leer 空.ky"));
    CProfile profile;
    ASSERT_EQ(profile.loadProfile(wideOfQ(data + "Leer 空.ky")), 1);
    EXPECT_EQ(wideOf(profile.name), wideOfQ(store.profile().name));
    // The name comes from the file name without its .ky ending.
    EXPECT_EQ(wideOf(profile.name), u"Leer 空");
    for (size_t m = 0; m < 2; ++m) {
        EXPECT_EQ(profile.modes[m].keymapCount, store.profile().modes[m].keyMapCount);
        EXPECT_TRUE(profile.modes[m].keymaps.empty());
    }
    EXPECT_EQ(wideOf(profile.path), wideOfQ(data + "Leer 空.ky"));

    TMacroClass library;
    CMacroStore macros;
    ASSERT_EQ(macros.load(wideOfQ(TMacroClass::getDefaultmacroPath())), 1);
    EXPECT_TRUE(library.isLoaded());
    EXPECT_EQ(macros.macroCount, library.macros().macroCount);
}
