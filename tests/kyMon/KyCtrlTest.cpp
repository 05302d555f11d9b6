#include "KyCtrlHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace kymontest;
using platform::IOCTL_CLEAR_KEYMAP;
using platform::IOCTL_SET_KEYMAP;

namespace {

// Left and right mouse buttons on keys 0x04 and 0x05, a disabled key 0x06.
Json mouseKeys()
{
    return Json::array({keymapJson(2, 0x04, {{"mouseButton", 1}}), keymapJson(2, 0x05, {{"mouseButton", 2}}),
                        keymapJson(0, 0x06)});
}

class KyCtrl : public ::testing::Test, public KyCtrlHarness {};

} // namespace

TEST_F(KyCtrl, KeymapBufferHoldsOneEntryPerKeyMapOfEveryType)
{
    Json keymaps = Json::array();
    keymaps.push_back(keymapJson(0, 0x04, {{"keyCode", 0x05}}));
    keymaps.push_back(keymapJson(1, 0x29, {{"keyCode", 0x139}})); // low byte of the code
    for (int type = 2; type <= 8; ++type)
        keymaps.push_back(keymapJson(type, 0x10 + type, {{"keyCode", 0x22}}));
    keymaps.push_back(keymapJson(9, 0x30, {{"keyCode", 0x22}}));
    keymaps.push_back(keymapJson(-1, 0x31));
    make();
    ASSERT_EQ(ctrl->StartMon(writeProfile("p.ky", "{P}", keymaps)), 1);

    const auto sets = driver.callsWithCode(IOCTL_SET_KEYMAP);
    ASSERT_EQ(sets.size(), 1u);
    std::vector<uint8_t> expected = {11, 0, 0, 0};
    auto entry = [&](uint8_t hidcode, uint8_t kind, uint8_t keyCode) {
        const uint8_t bytes[12] = {hidcode, 0, 0, 0, kind, 0, 0, 0, keyCode, 0, 0, 0};
        expected.insert(expected.end(), std::begin(bytes), std::end(bytes));
    };
    entry(0x04, 0, 0x05);
    entry(0x29, 1, 0x39);
    for (int type = 2; type <= 8; ++type)
        entry(static_cast<uint8_t>(0x10 + type), 2, 0);
    entry(0, 0, 0);
    entry(0, 0, 0);
    EXPECT_EQ(sets[0].input, expected);
    EXPECT_EQ(sets[0].mode, platform::DriverOpenMode::Synchronous);
    EXPECT_TRUE(driver.waitForPendingReads(2));
    EXPECT_TRUE(logged("CKyCtrl::StartMon success IOCTL_SET_KEYMAP"));
    EXPECT_TRUE(logged("CKyCtrl::StartMon SUCCESS"));
}

TEST_F(KyCtrl, KeysGoDownOnceAndAnEmptyEventReleasesThemInPressOrder)
{
    make();
    startWith(writeProfile("p.ky", "{P}", mouseKeys()));

    keysDown({0x05});
    keysDown({0x05, 0x04, 0x04}); // a key in two slots goes down once
    keysDown({0x05, 0x04});       // still down: nothing
    keysDown({});
    EXPECT_EQ(reports(4), (std::vector<std::string>{"mouse b=2 x=0 y=0 w=0", "mouse b=3 x=0 y=0 w=0",
                                                    "mouse b=1 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=0"}));
    EXPECT_TRUE(logged("ProcessKeyMapEvent code :00(05)00(04)00(04)00(00)00(00)00(00)"));
}

TEST_F(KyCtrl, AnEventThatCompletesTheReadAtOnceIsProcessedLikeALaterOne)
{
    make();
    const auto profile = writeProfile("p.ky", "{P}", mouseKeys());
    driver.setKeysDown({testsupport::SimulatedDriver::reportedKey(0x04)}); // before any read is issued
    startWith(profile);
    keysDown({});
    EXPECT_EQ(reports(2), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(KyCtrl, EventsAreIgnoredWhileNoProfileIsLoaded)
{
    make();
    writeFile("broken.ky", "{ not json");
    ASSERT_EQ(ctrl->loadProfileAndStart(wide(path("broken.ky")), 0), 0);
    // Without a profile there is no key map: remapping is idle, so drive the event directly.
    ctrl->ProcessKeyMapEvent(platform::decodeKeyEvent(platform::encodeKeyEvent({0, {{{0x04, 2, 0}}}})));
    EXPECT_TRUE(logged("ProcessKeyMapEvent code :"));
    EXPECT_FALSE(logged("ProcessKeyMapEvent code :00(04)00(00)00(00)00(00)00(00)00(00)"));
}

TEST_F(KyCtrl, ProfileWithoutKeyMapsClearsTheDriverAndStaysIdle)
{
    make();
    ASSERT_EQ(ctrl->StartMon(writeProfile("p.ky", "{P}", Json::array())), 1);
    EXPECT_EQ(driver.callsWithCode(IOCTL_CLEAR_KEYMAP).size(), 1u);
    EXPECT_TRUE(driver.callsWithCode(IOCTL_SET_KEYMAP).empty());
    EXPECT_EQ(driver.openHandles(), 0);
    EXPECT_EQ(driver.pendingReads(), 0u);
    EXPECT_TRUE(logged("CKyCtrl::StartMon No KeyMap Setted, Clear KyCtrl and do not start mon!"));
    EXPECT_TRUE(logged("CKyCtrl::StartMon SUCCESS,But not run because no keymap was setted!"));
}

TEST_F(KyCtrl, NoDriverIsAFailedStart)
{
    driver.setPresent(false);
    make();
    EXPECT_EQ(ctrl->StartMon(writeProfile("p.ky", "{P}", mouseKeys())), 0);
    EXPECT_TRUE(logged("Failed open kyctrl device: 2"));
    EXPECT_TRUE(logged("CKyCtrl::openKyCtrl Failed open kyctrl device"));
    EXPECT_TRUE(logged("CKyCtrl::StartMon FAILED"));
    EXPECT_TRUE(driver.calls().empty());
}

TEST_F(KyCtrl, AKeyMapTheDriverRefusesIsAFailedStart)
{
    make();
    driver.failNextCall(IOCTL_SET_KEYMAP, platform::kDriverDeviceFailure);
    EXPECT_EQ(ctrl->StartMon(writeProfile("p.ky", "{P}", mouseKeys())), 0);
    EXPECT_EQ(driver.pendingReads(), 0u);
    EXPECT_TRUE(logged("CKyCtrl::StartMon FAILED"));
    // The retry of the shell then succeeds.
    ctrl->StopMon();
    EXPECT_EQ(ctrl->StartMon(), 1);
}

TEST_F(KyCtrl, StopMonClearsTheKeyMapEvenAfterAReadErrorClosedTheHandles)
{
    make();
    startWith(writeProfile("p.ky", "{P}", mouseKeys()));
    keysDown({0x04});
    EXPECT_EQ(reports(1).front(), "mouse b=1 x=0 y=0 w=0");

    // Both next reads fail: each thread closes both handles and waits for the next start.
    driver.failNextCall(platform::IOCTL_GET_KEYMAP_EVENT, platform::kDriverDeviceFailure);
    driver.failNextCall(platform::IOCTL_GET_KEYMAP_EVENT, platform::kDriverDeviceFailure);
    driver.setKeysDown({testsupport::SimulatedDriver::reportedKey(0x04)});
    ASSERT_TRUE(driver.waitForPendingReads(0));
    for (int i = 0; i < 1000 && driver.openHandles() != 0; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(driver.openHandles(), 0);
    EXPECT_FALSE(driver.keymap().empty());

    ctrl->StopMon();
    EXPECT_TRUE(driver.keymap().empty());
    EXPECT_EQ(driver.openHandles(), 0);
}

TEST_F(KyCtrl, AReadHandleThatCannotBeOpenedAgainEndsTheReadsUntilTheNextStart)
{
    make();
    startWith(writeProfile("p.ky", "{P}", mouseKeys()));

    // One read fails and closes the handles; the other thread's read ends with them, and its open of a
    // new read handle fails.
    driver.failNextCall(platform::IOCTL_GET_KEYMAP_EVENT, platform::kDriverDeviceFailure);
    driver.failNextOpen(platform::DriverOpenMode::Overlapped, platform::kDriverNotFound);
    driver.setKeysDown({});
    const std::string failedOpen = "CKyCtrl::openKyCtrlRead Failed open KyCtrlRead device";
    for (int i = 0; i < 10000 && !logged(failedOpen); ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(logged(failedOpen));
    EXPECT_EQ(driver.pendingReads(), 0u);
    EXPECT_EQ(driver.openHandles(), 0);

    startWith();
    keysDown({0x04});
    EXPECT_EQ(reports(1), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0"}));
}

TEST_F(KyCtrl, StopMonLetsGoOfHeldButtonsAndForgetsHeldKeys)
{
    make();
    startWith(writeProfile("p.ky", "{P}", mouseKeys()));
    keysDown({0x04, 0x05});
    ctrl->StopMon();
    EXPECT_EQ(ctrl->heldButtonsNow(), 0);
    EXPECT_EQ(sent().back(), "mouse b=0 x=0 y=0 w=0") << "released before StopMon returned";
    startWith();
    keysDown({0x04}); // down again after the restart
    keysDown({});
    EXPECT_EQ(reports(5), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0", "mouse b=3 x=0 y=0 w=0",
                                                    "mouse b=0 x=0 y=0 w=0", "mouse b=1 x=0 y=0 w=0",
                                                    "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(KyCtrl, AReleaseNeverOvertakesItsPressOnTheOtherReadThread)
{
    // Each press and its release complete the two outstanding reads back to back, so the two read
    // threads handle them at the same moment.
    make();
    startWith(writeProfile("p.ky", "{P}", mouseKeys()));
    for (int pair = 0; pair < 3000; ++pair) {
        driver.setKeysDown({testsupport::SimulatedDriver::reportedKey(0x04)});
        driver.setKeysDown({});
        ASSERT_TRUE(driver.waitForPendingReads(2));
        ASSERT_EQ(ctrl->heldButtonsNow(), 0) << "pair " << pair;
    }
    keysDown({0x05}); // the left button is not in the pressed-key list either
    EXPECT_EQ(ctrl->heldButtonsNow(), 2);
}

TEST_F(KyCtrl, AKeyWhoseDownWaitsBehindALongActionStillGoesDownBeforeItGoesUp)
{
    // A combination key (0x07) and the left-button key go down in one event: the read thread that
    // takes it holds the combination for its 250 ms, and the button's down waits behind it there.
    // Meanwhile the other read thread takes the release of both keys. The button's up must wait for
    // its down on that thread: run ahead, it lets go of nothing and the button then stays held.
    Json keymaps = mouseKeys();
    keymaps.push_back(keymapJson(4, 0x07, {{"comboKey1", 0x1D}}));
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    whenPausing = [opened](std::chrono::milliseconds duration) {
        // The limit only keeps a broken build from hanging the test.
        if (duration == 250ms) {
            EXPECT_EQ(opened.wait_for(10s), std::future_status::ready);
        }
    };
    make();
    startWith(writeProfile("p.ky", "{P}", keymaps));
    driver.setKeysDown({testsupport::SimulatedDriver::reportedKey(0x07), testsupport::SimulatedDriver::reportedKey(0x04)});
    ASSERT_TRUE(driver.waitForPendingReads(1));
    driver.setKeysDown({});
    ASSERT_TRUE(driver.waitForPendingReads(1)); // the other thread took the release and reads again
    gate.set_value();
    ASSERT_TRUE(driver.waitForPendingReads(2));

    EXPECT_EQ(ctrl->heldButtonsNow(), 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"key m=00 1d", "key m=00", "mouse b=1 x=0 y=0 w=0",
                                               "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(KyCtrl, HeldButtonsChangeWithTheirReportsAsOneStep)
{
    // The two read threads press and release two buttons at the same time. Without the lock that
    // covers the mask and its report, a change is lost (and ThreadSanitizer reports the race).
    make();
    ASSERT_EQ(ctrl->loadProfileAndStart(writeProfile("p.ky", "{P}", mouseKeys()), 0), 1);
    const KeymapRecord left = [&] {
        KeymapRecord record{};
        record.keymapType = 2;
        record.hidcode = 0x04;
        record.mouseButton = 1;
        return record;
    }();
    KeymapRecord right = left;
    right.hidcode = 0x05;
    right.mouseButton = 2;
    std::atomic<int> ready{0};
    const auto hammer = [&](const KeymapRecord& record) {
        ++ready;
        while (ready.load() < 2) {
        }
        for (int i = 0; i < 20000; ++i) {
            ctrl->onKeyDown({static_cast<uint8_t>(record.hidcode), platform::kKindReport, 0});
            ctrl->onKeyUp(record);
        }
    };
    std::thread first(hammer, left);
    std::thread second(hammer, right);
    first.join();
    second.join();
    EXPECT_EQ(ctrl->heldButtonsNow(), 0);
    // Every report changes one button against the one sent before it.
    const auto reports = sent();
    int previous = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const int buttons = std::stoi(reports[i].substr(reports[i].find("b=") + 2));
        ASSERT_EQ(__builtin_popcount(static_cast<unsigned>(buttons ^ previous)), 1) << "report " << i;
        previous = buttons;
    }
    EXPECT_EQ(previous, 0);
}

TEST_F(KyCtrl, TheCurrentProfileIsInForceOnlyWhileRemappingRunsWithItUnchanged)
{
    writeProfile("STORAGE-1.ky", "{DEFAULT}", mouseKeys());
    writeProfile("b.ky", "{B}", mouseKeys());
    make();
    EXPECT_FALSE(ctrl->currentProfileInForce()) << "nothing runs";
    ctrl->reloadCurrentProfile();
    startWith();
    EXPECT_TRUE(ctrl->currentProfileInForce());

    writeFile("tavron_user.ini", "[Tavrond]\ncurrentProfileId={B}\n");
    EXPECT_FALSE(ctrl->currentProfileInForce()) << "the settings name another file with the same content";
    ctrl->reloadCurrentProfile();
    startWith();
    EXPECT_TRUE(ctrl->currentProfileInForce());

    writeProfile("b.ky", "{B}", Json::array({keymapJson(2, 0x04, {{"mouseButton", 4}})}));
    EXPECT_FALSE(ctrl->currentProfileInForce()) << "the same file with another content";
    ctrl->reloadCurrentProfile();
    startWith();
    EXPECT_TRUE(ctrl->currentProfileInForce());
    ctrl->StopMon();
    EXPECT_FALSE(ctrl->currentProfileInForce());
}

TEST_F(KyCtrl, DestroyingTheControllerClearsTheKeyMapAndEndsItsThreads)
{
    make();
    startWith(writeProfile("p.ky", "{P}", mouseKeys()));
    ctrl.reset();
    EXPECT_TRUE(driver.keymap().empty());
    EXPECT_EQ(driver.openHandles(), 0);
    EXPECT_EQ(driver.pendingReads(), 0u);

    const size_t calls = driver.calls().size();
    make(); // never started: the driver is not touched
    ctrl.reset();
    EXPECT_EQ(driver.calls().size(), calls);
}

TEST_F(KyCtrl, ReloadLoadsTheProfileTheSettingsFileNames)
{
    writeProfile("STORAGE-1.ky", "{DEFAULT}", mouseKeys());
    writeProfile("b.ky", "{B}", Json::array({keymapJson(3, 0x07, {{"multimediaCode", 0xE9}})}));
    make();
    ctrl->reloadCurrentProfile();
    startWith();
    keysDown({0x04});
    keysDown({});

    writeFile("tavron_user.ini", "[Tavrond]\ncurrentProfileId={b}\n");
    ctrl->reloadCurrentProfile();
    startWith();
    keysDown({0x07});
    EXPECT_EQ(reports(3), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=0",
                                                    "consumer 00e9"}));
}

TEST_F(KyCtrl, ARestartWhileAReadThreadIsClosingItsHandleKeepsTheNewHandleOpen)
{
    const auto profile = writeProfile("a.ky", "{A}", mouseKeys());
    make();
    startWith(profile);

    // The restart's stop wakes both reads; one of them is held before it closes the handle it read on
    // until the restart has opened the new read handle, and even until a key went down on it.
    readGate.holdNext(ReadStep::Close);
    whenPausing = [this](std::chrono::milliseconds) { EXPECT_TRUE(readGate.waitUntilHeld()); };
    ASSERT_EQ(ctrl->StartMon(), 1);
    whenPausing = nullptr;
    ASSERT_TRUE(driver.waitForPendingReads(1));
    driver.setKeysDown({testsupport::SimulatedDriver::reportedKey(0x04)});
    ASSERT_TRUE(driver.waitForPendingReads(1));
    readGate.letGo();

    // The held thread closes only the old handle: both read on the new one, and the key stays down.
    ASSERT_TRUE(driver.waitForPendingReads(2));
    EXPECT_EQ(sent(), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0"}));
    keysDown({});
    EXPECT_EQ(reports(2), (std::vector<std::string>{"mouse b=1 x=0 y=0 w=0", "mouse b=0 x=0 y=0 w=0"}));
}

TEST_F(KyCtrl, ARestartWhileAReadThreadIsTakingItsHandleKeepsTheRemapping)
{
    const auto profile = writeProfile("a.ky", "{A}", mouseKeys());
    make();
    startWith(profile);

    // A read thread back from an event is held before it takes its handle for the next read; it goes
    // on once the restart has closed the old handles and before it opens the new ones.
    readGate.holdNext(ReadStep::TakeHandle);
    driver.setKeysDown({});
    ASSERT_TRUE(readGate.waitUntilHeld());
    whenPausing = [this](std::chrono::milliseconds duration) {
        if (duration != 5ms)
            return;
        readGate.letGo();
        EXPECT_TRUE(readGate.waitUntilLetGoReaches({ReadStep::Reopen, ReadStep::Read}));
    };
    ASSERT_EQ(ctrl->StartMon(), 1);
    whenPausing = nullptr;

    // Both reads go on with the handles the restart opened, and the control handle stays open.
    ASSERT_TRUE(driver.waitForPendingReads(2));
    EXPECT_EQ(driver.openHandles(), 2);
    keysDown({0x05});
    EXPECT_EQ(reports(1), (std::vector<std::string>{"mouse b=2 x=0 y=0 w=0"}));
}

TEST_F(KyCtrl, ControlOperationsFromSeveralThreadsNeitherOverlapNorDeadlock)
{
    // Key 0x41 switches between two profiles on key up; each profile has the switch key to the other.
    writeFile("tavron_user.ini", "[Tavrond]\ncurrentProfileId={ONE}\n");
    writeProfile("two.ky", "{TWO}", Json::array({keymapJson(7, 0x41, {{"profileID", "{ONE}"}})}));
    const auto one = writeProfile("one.ky", "{ONE}", Json::array({keymapJson(7, 0x41, {{"profileID", "{TWO}"}})}));
    make();
    ctrl->scanFolder(wide(folder.path()));
    startWith(one);

    std::thread shell([&] {
        for (int i = 0; i < 20; ++i) {
            ctrl->StartMon();
            ctrl->reloadCurrentProfile();
            ctrl->StopMon();
        }
    });
    for (int i = 0; i < 20; ++i) {
        driver.setKeysDown({testsupport::SimulatedDriver::reportedKey(0x41)});
        driver.setKeysDown({});
    }
    shell.join();

    startWith();
    keysDown({0x41});
    keysDown({});
    EXPECT_FALSE(posts().empty());
    EXPECT_FALSE(driver.keymap().empty());
    EXPECT_EQ(driver.openHandles(), 2);
}
