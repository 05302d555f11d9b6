/*
 * Drives a key-map controller on simulated parts and checks what each kind of key map produces:
 * mouse and wheel reports, consumer reports, timed combinations, remapped taps, typed text,
 * launched programs, profile switches and lighting writes. Each test writes a profile, starts the
 * controller and feeds whole key states through keysDown. Because keysDown returns only once both
 * driver reads are pending again, the event's actions have run by then. The test then compares the
 * described virtual-device reports, the typed text, the posts or the log lines.
 */
#include "KyCtrlHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kymontest;

namespace {

class KeyActions : public ::testing::Test, public KyCtrlHarness {
protected:
    void startWithKeys(Json keymaps)
    {
        make();
        startWith(writeProfile("actions.ky", "{ACTIONS}", std::move(keymaps)));
    }
    // A full tap: the key alone down, then no key down, each step waiting for the event's actions
    // to finish.
    void press(uint8_t hidcode)
    {
        keysDown({hidcode});
        keysDown({});
    }
};

} // namespace

TEST_F(KeyActions, MouseButtonsAreHeldTogetherAndTheWheelReleasesThem)
{
    startWithKeys(Json::array({keymapJson(2, 0x04, {{"mouseButton", 1}}), keymapJson(2, 0x05, {{"mouseButton", 2}}),
                               keymapJson(2, 0x06, {{"mouseButton", 64}}), keymapJson(2, 0x07, {{"mouseButton", 128}})}));
    // Each call gives the whole set of keys down, not a change. Buttons 1 and 2 together give b=3,
    // and 0x05 alone gives b=2. mouseButton 64 on 0x06 shows as a wheel step of +1 with b=0, and
    // 128 on 0x07 as -1.
    keysDown({0x04});
    keysDown({0x04, 0x05});
    keysDown({0x05});
    keysDown({0x05, 0x06});
    keysDown({});
    press(0x07);
    // reports returns every write, not just the first eight, so the equality also proves that no
    // ninth report came.
    EXPECT_EQ(reports(8), (std::vector<std::string>{
                              "mouse b=1 x=0 y=0 w=0", "mouse b=3 x=0 y=0 w=0", "mouse b=2 x=0 y=0 w=0",
                              "mouse b=0 x=0 y=0 w=1", // the wheel step lets go of the held button
                              "mouse b=0 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=-1",
                              "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(KeyActions, MultimediaKeySendsOneConsumerReport)
{
    startWithKeys(Json::array({keymapJson(3, 0x3A, {{"multimediaCode", 0x1E9}})}));
    press(0x3A);
    // A single element shows that the key-up sends nothing. describeReport prints byte 4 before
    // byte 3, so 0x1E9 goes out low byte first.
    EXPECT_EQ(reports(1), std::vector<std::string>{"consumer 01e9"});
}

TEST_F(KeyActions, CombinationPressesHolds250msAndReleases)
{
    startWithKeys(Json::array({keymapJson(4, 0x3B, {{"comboKeyModifier", 2}, {"comboKey1", 0xE1}, {"comboKey2", 0x04}}),
                               keymapJson(4, 0x3C, {{"comboKeyModifier", 5}, {"comboKey1", 0xE0}})}));
    std::vector<std::string> writtenAtHold;
    // Runs on the pausing thread. Before the n-th 250 ms hold (n from 0) it waits for 2n+1 writes,
    // that is 1 and then 3, and records the newest one. This proves each combination's press is
    // written before its hold and its release only after.
    whenPausing = [&](std::chrono::milliseconds duration) {
        if (duration == 250ms) {
            virtualDevice->waitForWrites(2 * writtenAtHold.size() + 1);
            writtenAtHold.push_back(describeReport(virtualDevice->writes().back()));
        }
    };
    // Modifier 2 with 0xE1 and 0x04 gives m=02 with only 04 in the key slots, since 0xE1 is a
    // modifier usage.
    press(0x3B);
    press(0x3C); // only modifiers
    EXPECT_EQ(reports(4), (std::vector<std::string>{"key m=02 04", "key m=00", "key m=05", "key m=00"}));
    EXPECT_EQ(writtenAtHold, (std::vector<std::string>{"key m=02 04", "key m=05"}));
}

TEST_F(KeyActions, ReportedKeyWhoseFirstKeyMapIsARemapTapsTheNewCode)
{
    startWithKeys(Json::array({keymapJson(1, 0x04, {{"keyCode", 0x05}}), keymapJson(2, 0x04, {{"mouseButton", 1}}),
                               keymapJson(3, 0x07, {{"multimediaCode", 0xE9}})}));
    // 0x04 has both a remap to 0x05 and a mouse map. The remap listed first wins, so the press
    // taps 0x05 as a press report and a release report, and no mouse report follows.
    press(0x04);
    press(0x07); // nothing else came from the release of 0x04
    EXPECT_EQ(reports(3), (std::vector<std::string>{"key m=00 05", "key m=00", "consumer 00e9"}));
}

TEST_F(KeyActions, TextIsTypedWithEnterForCarriageReturn)
{
    // "\r\n" becomes one Enter keydown (13) with nothing for the \n, and the other characters go
    // out as char units. The second map has no textContent.
    startWithKeys(Json::array({keymapJson(8, 0x3D, {{"textContent", "ab\r\ncd"}}), keymapJson(8, 0x3E)}));
    const size_t pausesBefore = pauses().size();
    press(0x3D);
    press(0x3E); // empty text
    EXPECT_EQ(typing.typed, (std::vector<std::string>{"char 97", "char 98", "keydown 13", "char 99", "char 100"}));
    // Only the non-empty text adds a pause, one of 10 ms, so the empty text neither types nor
    // waits.
    EXPECT_EQ(pauses().size(), pausesBefore + 1);
    EXPECT_EQ(pauses().back(), 10ms);

    typing.hasFocusWindow = false;
    press(0x3D);
    EXPECT_EQ(typing.typed.size(), 5u);
}

TEST_F(KeyActions, ProgramKeyLaunchesTheFileItself)
{
    // The blank in the name checks that the path reaches the launcher whole. The script touches
    // the marker, so the test sees that the program really ran.
    const std::string program = path("tool with blanks");
    const std::string marker = path("launched");
    writeFile("tool with blanks", "#!/bin/sh\ntouch '" + marker + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    startWithKeys(Json::array({keymapJson(6, 0x3F, {{"appPath", program}}),
                               keymapJson(6, 0x40, {{"appPath", path("missing")}})}));
    press(0x40);
    EXPECT_FALSE(logged("RunShellExecuteEx CreateProcess = 2"));
    press(0x3F);
    EXPECT_TRUE(logged("RunShellExecuteEx CreateProcess = 0"));
    // The launch is not awaited, so the marker is polled for up to 10 s (1000 × 10 ms).
    for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(KeyActions, ProfileSwitchOnKeyUpWritesTheSettingsBeforeItPosts)
{
    // settingsProfileId records what the file held at post time, so "{second}" there proves the
    // settings were rewritten before the post. The map spells the id in lower case while the
    // profile's id is "{SECOND}", so the lookup ignores case.
    writeFile("tavron_user.ini", "[Tavrond]\ncurrentProfileId={FIRST}\n");
    writeProfile("second.ky", "{SECOND}", Json::array({keymapJson(3, 0x07, {{"multimediaCode", 0xE2}})}));
    make();
    // The scan runs before first.ky is written, so the listing the switch searches holds second.ky
    // but not first.ky.
    ctrl->scanFolder(wide(folder.path()));
    startWith(writeProfile("first.ky", "{FIRST}", Json::array({keymapJson(7, 0x41, {{"profileID", "{second}"}})})));

    keysDown({0x41});
    EXPECT_TRUE(posts().empty()) << "the switch comes with the key up";
    keysDown({});
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].message, platform::WM_DEVICE_PROFILE_INDEX_CHANGED);
    EXPECT_EQ(posts()[0].wParam, 1u);
    EXPECT_EQ(posts()[0].settingsProfileId, "{second}");

    // The new key map is in force and the switching thread reads on.
    ASSERT_TRUE(driver.waitForPendingReads(2));
    press(0x07);
    EXPECT_EQ(reports(1), std::vector<std::string>{"consumer 00e2"});
}

TEST_F(KeyActions, ProfileSwitchToAnUnknownProfileDoesNothing)
{
    startWithKeys(Json::array({keymapJson(7, 0x41, {{"profileID", "{NONE}"}})}));
    const size_t calls = driver.calls().size();
    press(0x41);
    EXPECT_TRUE(posts().empty());
    // An unknown id adds only the two reads that follow the press and the release; nothing else
    // reaches the driver.
    EXPECT_EQ(driver.calls().size(), calls + 2) << "only the two reads of the press and the release";
}

TEST_F(KeyActions, ProfileSwitchNeedsAPathLongerThanTenCharacters)
{
    // Profiles listed from a folder named relative to the working folder have short paths.
    std::filesystem::create_directory(path("s"));
    // The working folder moves to the data folder so that scanning "s/" lists short relative paths
    // such as "s/abcde.ky". It is put back at the end.
    const auto previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    writeProfile("s/abcde.ky", "{TEN}", Json::array());                                      // 10 characters
    writeProfile("s/abcdef.ky", "{ELEVEN}", Json::array({keymapJson(3, 0x07, {{"multimediaCode", 0xE2}})})); // 11
    make();
    ctrl->scanFolder(u"s/");
    startWith(writeProfile("first.ky", "{FIRST}", Json::array({keymapJson(7, 0x41, {{"profileID", "{TEN}"}}),
                                                               keymapJson(7, 0x42, {{"profileID", "{ELEVEN}"}})})));
    keysDown({0x41});
    keysDown({});
    EXPECT_TRUE(posts().empty());
    keysDown({0x42});
    keysDown({});
    EXPECT_EQ(posts().size(), 1u);
    ASSERT_TRUE(driver.waitForPendingReads(2));
    keysDown({0x07});
    EXPECT_EQ(reports(1), std::vector<std::string>{"consumer 00e2"}) << "the eleven-character profile is in force";
    std::filesystem::current_path(previousFolder);
}

TEST_F(KeyActions, LightingWritesTheBlockToTheKeyboard)
{
    // off has LightUp 0, so its mode goes out as 0, while on's mode 0x105 goes out as its low byte
    // 0x05. In both writes, bytes 3 to 5 carry H, S and V (10, 20, 30). Byte 1 is 9 for
    // surfacelight at index 0 and 11 for backfacelight at index 1.
    const Json off = {{"mode", 7}, {"brightness", 99}, {"speed", 0x1FF}, {"LightUp", 0}, {"R", 1},
                      {"G", 2},    {"B", 3},           {"H", 10},       {"S", 20},     {"V", 30}, {"L", 40}};
    Json on = off;
    on["LightUp"] = 1;
    on["mode"] = 0x105;
    make();
    ASSERT_EQ(ctrl->loadProfileAndStart(
                  writeProfile("l.ky", "{L}", Json::array(), {{"surfacelight", off}, {"backfacelight", on}}), 0),
              1);
    ctrl->applyLighting(0);
    ctrl->applyLighting(1);
    const auto writes = keyboard->writes();
    ASSERT_EQ(writes.size(), 2u);
    const auto head = [&](size_t write) { return std::vector<uint8_t>(writes[write].begin(), writes[write].begin() + 8); };
    EXPECT_EQ(head(0), (std::vector<uint8_t>{0, 9, 0, 10, 20, 30, 0xFF, 0})) << "LightUp 0 sends mode 0";
    EXPECT_EQ(head(1), (std::vector<uint8_t>{0, 11, 0x05, 10, 20, 30, 0xFF, 0})) << "the low byte of the mode";
    EXPECT_EQ(writes[0].size(), 65u);
}

TEST(KeyActionHelpers, ModifierUsages)
{
    // Modifier usages are 0xE0 to 0xE7; 0xDF and 0xE8 check both edges.
    EXPECT_EQ(isModifierUsage(0xDF), 0);
    EXPECT_EQ(isModifierUsage(0xE0), 1);
    EXPECT_EQ(isModifierUsage(0xE7), 1);
    EXPECT_EQ(isModifierUsage(0xE8), 0);
}
