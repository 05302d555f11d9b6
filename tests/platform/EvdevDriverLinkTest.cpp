// The key-mapping driver done in user space, on a keyboard and a virtual keyboard made of pipes: the
// key map applied to what the keyboard sends, reported keys completed as key events, and the grab
// given back on every way out.

#include "evdevDriverLink.h"

#include "FakeInputDevices.h"
#include "InputEventWords.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

using namespace platform;
using testsupport::FakeEventDevice;
using testsupport::FakeInputDevices;
using testsupport::FakeVirtualDevice;
using testsupport::inputEventWords;
using testsupport::keyWords;

namespace {

constexpr UsbDeviceId kWiredKeyboard{0x0483, 0x5B12};
constexpr UsbDeviceId kReceiver{0x1915, 0x4346};

constexpr KeymapEntry kAtoB{0x04, kKindRemap, 0x05};
constexpr KeymapEntry kCDisabled{0x06, kKindDisable, 0};
constexpr KeymapEntry kDReported{0x07, kKindReport, 0};

class EvdevDriverLinkTest : public ::testing::Test {
protected:
    ~EvdevDriverLinkTest() override
    {
        control.reset();
        reader.reset();
    }

    std::shared_ptr<DriverHandle> open(DriverOpenMode mode)
    {
        int error = 0;
        auto handle = link->open(mode, &error);
        EXPECT_TRUE(handle) << "open failed with " << error;
        return handle;
    }

    // Opens both handles as the controller does and sets the key map.
    void start(std::vector<KeymapEntry> keymap = {kAtoB, kCDisabled, kDReported})
    {
        control = open(DriverOpenMode::Synchronous);
        reader = open(DriverOpenMode::Overlapped);
        ASSERT_TRUE(control && reader);
        ASSERT_EQ(control->control(IOCTL_SET_KEYMAP, encodeKeymapBuffer(keymap)), kDriverSuccess);
    }

    FakeVirtualDevice& output() const
    {
        auto device = devices.virtualDevice(remappedKeyboardSpec().name);
        EXPECT_TRUE(device);
        return *device;
    }
    std::vector<std::string> sent(std::size_t events) const { return inputEventWords(output().read(events)); }

    // Issues an event read; its status.
    int read() { return reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, buffer, request); }
    // Waits for the outstanding read and gives the reported keys it completed with.
    std::vector<std::uint8_t> completedKeys()
    {
        EXPECT_TRUE(completion.wait(std::chrono::seconds(10)));
        return reportedIn(buffer);
    }
    static std::vector<std::uint8_t> reportedIn(const KeyEventBytes& bytes)
    {
        std::vector<std::uint8_t> hidcodes;
        for (const KeymapEntry& slot : decodeKeyEvent(bytes).slots) {
            if (slot.hidcode != 0) {
                EXPECT_EQ(slot.kind, kKindReport);
                hidcodes.push_back(slot.hidcode);
            }
        }
        return hidcodes;
    }

    FakeInputDevices devices;
    std::shared_ptr<FakeEventDevice> keyboard = devices.plug("/dev/input/event7");
    std::unique_ptr<PassThroughDriverLink> link = makeEvdevDriverLink(devices, {kWiredKeyboard, kReceiver});
    std::shared_ptr<DriverHandle> control;
    std::shared_ptr<DriverHandle> reader;
    WaitableEvent completion{WaitableEvent::Reset::Automatic};
    DriverRequest request{completion};
    KeyEventBytes buffer{};
};

TEST_F(EvdevDriverLinkTest, RemappedKeyPressRepeatAndRelease)
{
    start();
    EXPECT_TRUE(keyboard->grabbed());
    keyboard->press(KEY_A);
    keyboard->key(KEY_A, 2);
    keyboard->key(KEY_A, 2);
    keyboard->release(KEY_A);
    EXPECT_EQ(sent(8), keyWords({{KEY_B, 1}, {KEY_B, 2}, {KEY_B, 2}, {KEY_B, 0}}));
    EXPECT_EQ(devices.askedIds().size(), 2u);
}

TEST_F(EvdevDriverLinkTest, DisabledKeyIsDroppedAndOtherKeysPassUnchanged)
{
    start();
    keyboard->press(KEY_C);
    keyboard->key(KEY_C, 2);
    keyboard->release(KEY_C);
    keyboard->press(KEY_X);
    keyboard->release(KEY_X);
    EXPECT_EQ(sent(4), keyWords({{KEY_X, 1}, {KEY_X, 0}}));
}

TEST_F(EvdevDriverLinkTest, ModifiersHeldAcrossARemap)
{
    start();
    keyboard->press(KEY_LEFTSHIFT);
    keyboard->press(KEY_A);
    keyboard->release(KEY_A);
    keyboard->release(KEY_LEFTSHIFT);
    EXPECT_EQ(sent(8), keyWords({{KEY_LEFTSHIFT, 1}, {KEY_B, 1}, {KEY_B, 0}, {KEY_LEFTSHIFT, 0}}));
}

TEST_F(EvdevDriverLinkTest, HeldModifiersGoUpWhileSuspendedAndThoseStillHeldDownAfter)
{
    constexpr KeymapEntry kCapsLockToRightCtrl{0x39, kKindRemap, 0xE4};
    start({kCapsLockToRightCtrl});
    keyboard->press(KEY_LEFTSHIFT);
    keyboard->press(KEY_CAPSLOCK);
    keyboard->press(KEY_X);
    EXPECT_EQ(sent(6), keyWords({{KEY_LEFTSHIFT, 1}, {KEY_RIGHTCTRL, 1}, {KEY_X, 1}}));

    // What the virtual keyboard sends goes up, a key that is no modifier stays down.
    EXPECT_TRUE(link->suspend());
    EXPECT_EQ(sent(4), keyWords({{KEY_LEFTSHIFT, 0}, {KEY_RIGHTCTRL, 0}}));
    // Meanwhile modifier events are held back and other keys go on; Y shows the rest was handled.
    keyboard->key(KEY_LEFTSHIFT, 2);
    keyboard->release(KEY_LEFTSHIFT);
    keyboard->press(KEY_LEFTALT);
    keyboard->key(KEY_X, 2);
    keyboard->press(KEY_Y);
    EXPECT_EQ(sent(4), keyWords({{KEY_X, 2}, {KEY_Y, 1}}));

    // Only the modifiers still held go down again.
    link->resume();
    EXPECT_EQ(sent(4), keyWords({{KEY_RIGHTCTRL, 1}, {KEY_LEFTALT, 1}}));
    keyboard->release(KEY_LEFTALT);
    EXPECT_EQ(sent(2), keyWords({{KEY_LEFTALT, 0}}));
    EXPECT_TRUE(output().readAvailable().empty());
}

TEST_F(EvdevDriverLinkTest, SuspensionsNestAndNothingHeldIsNothingLetGo)
{
    start();
    EXPECT_FALSE(link->suspend());
    link->resume();
    keyboard->press(KEY_LEFTMETA);
    EXPECT_EQ(sent(2), keyWords({{KEY_LEFTMETA, 1}}));
    EXPECT_TRUE(link->suspend());
    EXPECT_FALSE(link->suspend());
    EXPECT_EQ(sent(2), keyWords({{KEY_LEFTMETA, 0}}));
    link->resume();
    keyboard->press(KEY_X); // once X is out, the first resume has been seen to send nothing
    EXPECT_EQ(sent(2), keyWords({{KEY_X, 1}}));
    link->resume();
    EXPECT_EQ(sent(2), keyWords({{KEY_LEFTMETA, 1}}));
    testsupport::LogCapture log;
    link->resume();
    EXPECT_TRUE(log.contains("key-mapping link: modifiers resumed that were not suspended"));
    EXPECT_TRUE(output().readAvailable().empty());
}

// The typist lets go of the modifiers on a key-action thread while the reader passes the user's
// modifier keys on: each pair of the virtual keyboard's state and what it is sent is taken under the
// link's lock, so the keyboard is never sent a press of a key it holds down or a release of one it
// does not, and nothing stays down. (Without the lock, ThreadSanitizer reports the race on the held keys.)
TEST_F(EvdevDriverLinkTest, SuspendingWhileTheReaderPassesModifiersOnLeavesThemConsistent)
{
    start();
    constexpr int kRounds = 100; // what the virtual keyboard is sent stays within its pipe
    std::thread typist([&] {
        for (int round = 0; round < kRounds; ++round) {
            link->suspend();
            link->resume();
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        keyboard->press(round % 2 == 0 ? KEY_LEFTCTRL : KEY_RIGHTSHIFT);
        keyboard->release(round % 2 == 0 ? KEY_LEFTCTRL : KEY_RIGHTSHIFT);
    }
    typist.join();
    keyboard->press(KEY_X); // the last event: once it is out, everything before it was handled

    std::map<int, int> down;
    for (;;) {
        const auto events = output().read(1);
        ASSERT_EQ(events.size(), 1u) << "X never came out";
        const input_event& event = events.front();
        if (event.type != EV_KEY)
            continue;
        if (event.code == KEY_X)
            break;
        ASSERT_NE(event.value, down[event.code]) << "key " << event.code << " sent " << event.value << " twice";
        down[event.code] = event.value;
    }
    for (const auto& [code, value] : down)
        EXPECT_EQ(value, 0) << "key " << code << " stays down";
}

TEST_F(EvdevDriverLinkTest, ReportedKeyCompletesTheOutstandingReadAsAKeyEvent)
{
    start();
    ASSERT_EQ(read(), kDriverIoPending);
    keyboard->press(KEY_D);
    EXPECT_EQ(completedKeys(), std::vector<std::uint8_t>{0x07});
    std::size_t bytes = 0;
    EXPECT_EQ(reader->requestResult(request, &bytes), kDriverSuccess);
    EXPECT_EQ(bytes, kKeyEventSize);

    // A repeat changes nothing; the release comes as an event without keys.
    ASSERT_EQ(read(), kDriverIoPending);
    keyboard->key(KEY_D, 2);
    keyboard->release(KEY_D);
    EXPECT_EQ(completedKeys(), std::vector<std::uint8_t>{});
    // The reported key went nowhere else.
    keyboard->press(KEY_X);
    EXPECT_EQ(sent(2), keyWords({{KEY_X, 1}}));
}

TEST_F(EvdevDriverLinkTest, AChangeWithoutAReadWaitingIsKeptForTheNextRead)
{
    start();
    keyboard->press(KEY_D);
    keyboard->press(KEY_X); // once X is out, D has been handled
    sent(2);
    EXPECT_EQ(read(), kDriverSuccess);
    EXPECT_EQ(reportedIn(buffer), std::vector<std::uint8_t>{0x07});
    EXPECT_EQ(read(), kDriverIoPending);
}

TEST_F(EvdevDriverLinkTest, APressAndItsReleaseReadTogetherAreTwoKeyEvents)
{
    start();
    // The reader is held while it sends X, so D goes down and up before it reads again.
    output().holdWrites();
    keyboard->press(KEY_X);
    ASSERT_TRUE(output().waitForHeldWriter());
    keyboard->press(KEY_D);
    keyboard->release(KEY_D);
    output().resumeWrites();
    keyboard->release(KEY_X);
    EXPECT_EQ(sent(4), keyWords({{KEY_X, 1}, {KEY_X, 0}}));
    EXPECT_EQ(read(), kDriverSuccess);
    EXPECT_EQ(reportedIn(buffer), std::vector<std::uint8_t>{0x07});
    EXPECT_EQ(read(), kDriverSuccess);
    EXPECT_EQ(reportedIn(buffer), std::vector<std::uint8_t>{});
}

TEST_F(EvdevDriverLinkTest, ClearGivesTheKeyboardBackAndReleasesHeldKeys)
{
    start();
    keyboard->press(KEY_A);
    keyboard->press(KEY_X);
    EXPECT_EQ(sent(4), keyWords({{KEY_B, 1}, {KEY_X, 1}}));
    ASSERT_EQ(read(), kDriverIoPending);

    EXPECT_EQ(control->control(IOCTL_CLEAR_KEYMAP, {}), kDriverSuccess);
    EXPECT_FALSE(keyboard->grabbed());
    EXPECT_EQ(sent(4), keyWords({{KEY_B, 0}, {KEY_X, 0}}));
    EXPECT_FALSE(completion.isSet()) << "the reads wait for the next key map";

    // The next key map grabs the keyboard again.
    EXPECT_EQ(control->control(IOCTL_SET_KEYMAP, encodeKeymapBuffer(std::vector{kAtoB})), kDriverSuccess);
    EXPECT_TRUE(keyboard->grabbed());
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));
}

TEST_F(EvdevDriverLinkTest, AKeyHeldAtTheStartIsGivenBackBeforeTheGrab)
{
    // The system saw Enter go down; it must see it go up.
    keyboard->setKeysDown({KEY_ENTER});
    testsupport::LogCapture log;
    start();
    EXPECT_FALSE(keyboard->grabbed());
    EXPECT_TRUE(log.contains("key-mapping link: /dev/input/event7 has keys down; grabbed once they are up"));

    keyboard->setKeysDown({});
    keyboard->release(KEY_ENTER);
    EXPECT_TRUE(keyboard->waitUntilGrabbed(true));
    keyboard->press(KEY_A); // at once: from the grab on, every key is the link's
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}})) << "the release of Enter went to the system, not through the link";
}

TEST_F(EvdevDriverLinkTest, UnplugMidPressReleasesItsKeys)
{
    start();
    ASSERT_EQ(read(), kDriverIoPending);
    keyboard->press(KEY_D);
    EXPECT_EQ(completedKeys(), std::vector<std::uint8_t>{0x07});
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));

    ASSERT_EQ(read(), kDriverIoPending);
    keyboard->unplug();
    EXPECT_EQ(completedKeys(), std::vector<std::uint8_t>{}) << "the reported key went up";
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 0}}));
    EXPECT_FALSE(keyboard->grabbed());

    // Plugged in again: the next start finds it.
    devices.unlist(keyboard->node);
    const auto again = devices.plug("/dev/input/event9");
    control.reset();
    reader.reset();
    start();
    EXPECT_TRUE(again->grabbed());
    again->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));
}

TEST_F(EvdevDriverLinkTest, KeysWhoseReleaseWasLostAreReleasedAtTheNextReport)
{
    start();
    ASSERT_EQ(read(), kDriverIoPending);
    keyboard->press(KEY_A);
    keyboard->press(KEY_D);
    keyboard->press(KEY_X);
    EXPECT_EQ(completedKeys(), std::vector<std::uint8_t>{0x07});
    EXPECT_EQ(sent(4), keyWords({{KEY_B, 1}, {KEY_X, 1}}));

    // The kernel's buffer overflowed: A and D went up meanwhile, X is still down.
    ASSERT_EQ(read(), kDriverIoPending);
    keyboard->setKeysDown({KEY_X});
    keyboard->send(EV_SYN, SYN_DROPPED, 0);
    keyboard->send(EV_KEY, KEY_Y, 1); // part of the lost stretch: not acted on
    keyboard->send(EV_SYN, SYN_REPORT, 0);
    EXPECT_EQ(completedKeys(), std::vector<std::uint8_t>{});
    keyboard->release(KEY_X);
    EXPECT_EQ(sent(4), keyWords({{KEY_B, 0}, {KEY_X, 0}}));
}

TEST_F(EvdevDriverLinkTest, KeysThatWentDownInAnOverflowArePressedAtTheNextReport)
{
    start();
    keyboard->press(KEY_B);
    // The kernel's buffer overflowed while X went down.
    keyboard->setKeysDown({KEY_B, KEY_X});
    keyboard->send(EV_SYN, SYN_DROPPED, 0);
    keyboard->send(EV_SYN, SYN_REPORT, 0);
    EXPECT_EQ(sent(4), keyWords({{KEY_B, 1}, {KEY_X, 1}}));

    keyboard->setKeysDown({});
    keyboard->release(KEY_X);
    keyboard->release(KEY_B);
    EXPECT_EQ(sent(4), keyWords({{KEY_X, 0}, {KEY_B, 0}}));
}

// A key event that no keyboard sends: a code beyond the kernel's key table or a value that is no
// release, press or repeat.
struct MalformedKey {
    std::uint16_t code;
    std::int32_t value;
};

void PrintTo(const MalformedKey& key, std::ostream* out)
{
    *out << "code " << key.code << ", value " << key.value;
}

class MalformedKeyEvent : public EvdevDriverLinkTest, public ::testing::WithParamInterface<MalformedKey> {};

TEST_P(MalformedKeyEvent, IsIgnoredWithOneLogLine)
{
    const MalformedKey malformed = GetParam();
    testsupport::LogCapture log;
    start();
    keyboard->press(KEY_X);
    for (int i = 0; i < 2; ++i) {
        keyboard->send(EV_KEY, malformed.code, malformed.value);
        keyboard->send(EV_SYN, SYN_REPORT, 0);
    }
    // An overflow makes the link compare the keys it holds with those of the device.
    keyboard->setKeysDown({KEY_X});
    keyboard->send(EV_SYN, SYN_DROPPED, 0);
    keyboard->send(EV_SYN, SYN_REPORT, 0);
    keyboard->release(KEY_X);
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(6), keyWords({{KEY_X, 1}, {KEY_X, 0}, {KEY_B, 1}}));
    EXPECT_TRUE(keyboard->grabbed());
    EXPECT_EQ(log.count("key-mapping link: /dev/input/event7 sends malformed key events (code " +
                        std::to_string(malformed.code) + ", value " + std::to_string(malformed.value) +
                        "); they are ignored"),
              1u);
}

INSTANTIATE_TEST_SUITE_P(EvdevDriverLink, MalformedKeyEvent,
                         ::testing::Values(MalformedKey{KEY_CNT, 1}, MalformedKey{0xFFFF, 1}, MalformedKey{KEY_X, 3},
                                           MalformedKey{KEY_X, -1}));

constexpr const char* kGrabRefused = "key-mapping link: cannot grab /dev/input/event7: Device or resource busy";

TEST_F(EvdevDriverLinkTest, ARefusedGrabIsLoggedOnceAndNotTriedAgainAtEveryKey)
{
    link = makeEvdevDriverLink(devices, {kWiredKeyboard}, std::make_shared<LockLights>(),
                               {std::chrono::hours(1), std::chrono::hours(1)});
    keyboard->holdElsewhere(true);
    testsupport::LogCapture log;
    start();
    for (int stroke = 0; stroke < 3; ++stroke) {
        keyboard->press(KEY_X);
        ASSERT_TRUE(keyboard->waitUntilRead());
        keyboard->release(KEY_X);
        ASSERT_TRUE(keyboard->waitUntilRead());
    }
    // The reader handles what it has read before it lets go of the link.
    EXPECT_EQ(control->control(IOCTL_CLEAR_KEYMAP, {}), kDriverSuccess);
    EXPECT_EQ(keyboard->grabAttempts(), 1);
    EXPECT_EQ(log.count(kGrabRefused), 1u);
}

TEST_F(EvdevDriverLinkTest, ARefusedGrabIsTriedAgainUntilTheOtherProgramLetsGo)
{
    link = makeEvdevDriverLink(devices, {kWiredKeyboard}, std::make_shared<LockLights>(),
                               {std::chrono::milliseconds(1), std::chrono::milliseconds(4)});
    keyboard->holdElsewhere(true);
    testsupport::LogCapture log;
    start();
    // No key needs to be pressed for the next tries.
    ASSERT_TRUE(keyboard->waitForGrabAttempts(4));
    keyboard->holdElsewhere(false);
    EXPECT_TRUE(keyboard->waitUntilGrabbed(true));
    EXPECT_EQ(log.count(kGrabRefused), 1u);
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));
}

// A fault of the reader thread (an exception) and a virtual keyboard that takes no more events.
class ReaderFailure : public EvdevDriverLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReaderFailure, GivesTheKeyboardBackAndFailsReadsUntilTheNextKeyMap)
{
    const bool throws = GetParam();
    start();
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));
    ASSERT_EQ(read(), kDriverIoPending);

    if (throws)
        output().throwOnWrite();
    else
        output().failWrites(EIO);
    testsupport::LogCapture log;
    keyboard->press(KEY_X);
    EXPECT_TRUE(completion.wait(std::chrono::seconds(10)));
    EXPECT_EQ(reader->requestResult(request, nullptr), kDriverCancelled);
    EXPECT_FALSE(keyboard->grabbed());
    EXPECT_TRUE(output().destroyed()) << "the system releases what a removed device held";
    if (throws) {
        EXPECT_EQ(sent(2), keyWords({{KEY_B, 0}})) << "the releases are sent when the device still takes them";
    }
    EXPECT_EQ(read(), kDriverDeviceFailure);
    EXPECT_FALSE(log.lines().empty());

    // The controller opens again and sets its key map: remapping goes on with a new virtual keyboard.
    control.reset();
    reader.reset();
    start();
    EXPECT_EQ(devices.virtualDevices().size(), 2u);
    EXPECT_TRUE(keyboard->grabbed());
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));
}

INSTANTIATE_TEST_SUITE_P(ThrowOrWriteFailure, ReaderFailure, ::testing::Bool());

TEST_F(EvdevDriverLinkTest, TheEndOfTheLinkGivesEverythingBack)
{
    start();
    keyboard->press(KEY_A);
    EXPECT_EQ(sent(2), keyWords({{KEY_B, 1}}));
    ASSERT_EQ(read(), kDriverIoPending);
    auto virtualKeyboard = devices.virtualDevice(remappedKeyboardSpec().name);
    control.reset();
    reader.reset();
    EXPECT_TRUE(completion.isSet()) << "closing the handle cancelled its read";

    link.reset();
    EXPECT_FALSE(keyboard->grabbed());
    EXPECT_EQ(inputEventWords(virtualKeyboard->read(2)), keyWords({{KEY_B, 0}}));
    EXPECT_TRUE(virtualKeyboard->destroyed());
}

TEST(EvdevDriverLink, OpenFailsLikeTheDriversDevice)
{
    struct Case {
        const char* what;
        std::function<void(FakeInputDevices&)> arrange;
        int status;
    };
    const Case cases[] = {
        {"no keyboard", [](FakeInputDevices& machine) { machine.unlist("/dev/input/event7"); }, kDriverNotFound},
        {"event device not ours", [](FakeInputDevices& machine) { machine.failOpens(EACCES); }, kDriverAccessDenied},
        {"no uinput", [](FakeInputDevices& machine) { machine.failCreates(ENOENT); }, kDriverNotFound},
        {"uinput not ours", [](FakeInputDevices& machine) { machine.failCreates(EACCES); }, kDriverAccessDenied},
    };
    for (const Case& c : cases) {
        FakeInputDevices machine;
        machine.plug("/dev/input/event7");
        c.arrange(machine);
        const auto link = makeEvdevDriverLink(machine, {kWiredKeyboard});
        int error = 0;
        EXPECT_FALSE(link->open(DriverOpenMode::Synchronous, &error)) << c.what;
        EXPECT_EQ(error, c.status) << c.what;
    }
}

TEST_F(EvdevDriverLinkTest, RequestsOnTheWrongHandleOrWithAShortBuffer)
{
    start();
    std::array<std::uint8_t, kKeyEventSize - 1> shortBuffer{};
    EXPECT_EQ(reader->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, shortBuffer, request), kDriverInsufficientBuffer);
    EXPECT_EQ(control->controlOverlapped(IOCTL_GET_KEYMAP_EVENT, buffer, request), kDriverInvalidParameter);
    EXPECT_EQ(control->control(IOCTL_GET_KEYMAP_EVENT, {}), kDriverInvalidParameter);
    const std::uint8_t damaged[] = {2, 0, 0, 0, 1};
    EXPECT_EQ(control->control(IOCTL_SET_KEYMAP, damaged), kDriverInvalidParameter);
    control->close();
    EXPECT_EQ(control->control(IOCTL_CLEAR_KEYMAP, {}), kDriverInvalidHandle);
    EXPECT_TRUE(keyboard->grabbed()) << "a closed handle changes nothing";
}

} // namespace

TEST(EvdevDriverLink, TheVirtualKeyboardHasEveryKeyAndNoButton)
{
    const VirtualDeviceSpec spec = remappedKeyboardSpec();
    auto has = [&](int code) { return std::find(spec.keys.begin(), spec.keys.end(), code) != spec.keys.end(); };
    for (int code : {KEY_ESC, KEY_A, KEY_RIGHTMETA, KEY_VOLUMEUP, KEY_OK, KEY_MAX})
        EXPECT_TRUE(has(code)) << code;
    // Buttons would make the system take it for a mouse or a joystick.
    for (int code : {BTN_LEFT, BTN_SOUTH, BTN_DPAD_UP, BTN_TRIGGER_HAPPY1})
        EXPECT_FALSE(has(code)) << code;
    EXPECT_TRUE(spec.relativeAxes.empty());
    EXPECT_FALSE(spec.autoRepeat) << "the keyboard's own repeats are passed on";
}
