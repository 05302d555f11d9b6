// The background program on the Linux backends, with the keyboard and uinput made of pipes: HID
// output reports become events of the virtual device, a text is typed on it, and the key-map
// controller remaps and acts on keys of the grabbed keyboard.

#include "CHidOutput.h"
#include "CKyCtrl.h"
#include "evdevDriverLink.h"
#include "usLayoutTyping.h"
#include "virtualHidController.h"
#include "virtualInputDevice.h"

#include "FakeInputDevices.h"
#include "InputEventWords.h"
#include "KyCtrlHarness.h"
#include "LogCapture.h"
#include "SimulatedHidController.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;
using testsupport::FakeInputDevices;
using testsupport::FakeVirtualDevice;
using testsupport::inputEventWords;
using testsupport::keyWords;

namespace {

using Words = std::vector<std::string>;

// Tests the Linux backends end to end on fake devices: a virtual HID controller turns keyboard,
// mouse and consumer action reports into events of a faked uinput device; US-layout typing taps
// keys for text; and CKyCtrl grabs a fake keyboard, sending remapped keys to one virtual device
// and actions to another. Expected output is built as event words and compared with what
// inputEventWords makes of the events read. The fixtures declare devices before everything that
// writes to them, so members are torn down writers first. KyCtrlOnLinuxTest builds its controller
// only after all its backends exist and destroys it before any of them.
std::string rel(int code, int value)
{
    return "rel " + std::to_string(code) + " " + std::to_string(value);
}
// Word for one EV_KEY event with no "syn" after it; keyWords gives a key word plus "syn" per
// entry, since keyWords({{KEY_A, 1}}) matches read(2).
std::string key(int code, int value)
{
    return "key " + std::to_string(code) + " " + std::to_string(value);
}
// The left side is taken by value and the right appended to it, so expected sequences chain as a +
// b + c without changing either operand.
Words operator+(Words a, const Words& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The keys and buttons that the events leave down.
std::vector<int> leftDown(const std::vector<input_event>& events)
{
    // The map keeps only the last value seen for each code, and being ordered it returns the codes
    // sorted; an autorepeat value of 2 counts as down because only 0 is treated as up.
    std::map<int, int> state;
    for (const input_event& event : events)
        if (event.type == EV_KEY)
            state[event.code] = event.value;
    std::vector<int> down;
    for (const auto& [code, value] : state)
        if (value != 0)
            down.push_back(code);
    return down;
}

// Members are built in declaration order, each from the ones above it; destruction runs in
// reverse, so hid goes before the device it writes to and device before devices.
class VirtualHidOutputTest : public ::testing::Test {
protected:
    // The uinput device made for the virtual HID device (the `count`th one), once it is there.
    std::shared_ptr<FakeVirtualDevice> uinput(std::size_t count = 1) const
    {
        // count picks the count-th device of that name, so uinput(2) is the one made after the
        // first was lost; EXPECT rather than ASSERT because gtest's ASSERT macros only work in
        // functions returning void.
        auto device = devices.waitForVirtualDevice(virtualHidDeviceSpec().name, count);
        EXPECT_TRUE(device);
        return device;
    }

    FakeInputDevices devices;
    VirtualInputDevice device{devices};
    testsupport::SimulatedHidBus bus;
    std::unique_ptr<testsupport::SimulatedHidController> system = bus.makeController();
    std::unique_ptr<HidController> hid = makeVirtualHidController(*system, device);
    std::shared_ptr<LockLights> lights = std::make_shared<LockLights>();
};

TEST_F(VirtualHidOutputTest, AReportSequenceBecomesEventsWithNothingStuck)
{
    // The block ends output's life after the read, so the check below can see that its end adds no
    // events.
    std::vector<input_event> events;
    {
        CHidOutput output(*hid);
        output.send(ActionReport::keyboard(0x02, {0x04}));       // Shift + A
        output.send(ActionReport::keyboard(0x02, {0x04, 0x05})); // + B
        // Modifiers 0 with only B: A and Shift both go up here, A first, since modifiers go up
        // after the other keys.
        output.send(ActionReport::keyboard(0x00, {0x05}));       // A and Shift up, B still down
        output.send(ActionReport::keyboard(0x00, {}));
        // The first mouse argument holds button bits: 1 gives BTN_LEFT and 3 adds BTN_RIGHT, as
        // the expected words show.
        output.send(ActionReport::mouse(1, 0, 0, 0));
        output.send(ActionReport::mouse(3, -5, 2, 0));
        // Buttons 0 releases both held buttons in one frame; a wheel step of -1 gives REL_WHEEL -1
        // and REL_WHEEL_HI_RES -120.
        output.send(ActionReport::mouse(0, 0, 0, -1));
        output.send(ActionReport::consumer(0xE9));
        // 27 events: six key changes with a syn each make 12, the mouse frames 2 + 4 + 5 make 11,
        // and the consumer tap makes 4.
        events = uinput()->read(27);
    }
    const Words expected =
        keyWords({{KEY_LEFTSHIFT, 1}, {KEY_A, 1}, {KEY_B, 1}, {KEY_A, 0}, {KEY_LEFTSHIFT, 0}, {KEY_B, 0}}) +
        Words{key(BTN_LEFT, 1), "syn"} + Words{key(BTN_RIGHT, 1), rel(REL_X, -5), rel(REL_Y, 2), "syn"} +
        Words{key(BTN_LEFT, 0), key(BTN_RIGHT, 0), rel(REL_WHEEL, -1), rel(REL_WHEEL_HI_RES, -120), "syn"} +
        keyWords({{KEY_VOLUMEUP, 1}, {KEY_VOLUMEUP, 0}});
    EXPECT_EQ(inputEventWords(events), expected);
    EXPECT_TRUE(leftDown(events).empty());
    // Every key and button was already released by the reports, so output's end leaves nothing to
    // send.
    EXPECT_TRUE(uinput()->readAvailable().empty());

    const VirtualDeviceSpec& spec = uinput()->spec;
    // The device must advertise codes from the keyboard, consumer and mouse ranges, or events of
    // those kinds would not get through.
    for (int code : {KEY_A, KEY_RIGHTMETA, KEY_VOLUMEUP, KEY_BACK, BTN_LEFT, BTN_EXTRA})
        EXPECT_NE(std::find(spec.keys.begin(), spec.keys.end(), code), spec.keys.end()) << code;
}

TEST_F(VirtualHidOutputTest, ModifierKeysGoDownBeforeAndUpAfterTheOtherKeys)
{
    CHidOutput output(*hid);
    // A combination: Ctrl + C pressed in one report and released in the next.
    output.send(ActionReport::keyboard(0x01, {0x06}));
    output.send(ActionReport::keyboard(0x00, {}));
    // Macro playback puts a modifier usage among the keys.
    output.send(ActionReport::keyboard(0x00, {0xE1}));
    output.send(ActionReport::keyboard(0x00, {}));
    // 12 words: six key changes with a syn each; usage 0xE1 among the keys comes out as
    // KEY_LEFTSHIFT.
    EXPECT_EQ(inputEventWords(uinput()->read(12)),
              keyWords({{KEY_LEFTCTRL, 1}, {KEY_C, 1}, {KEY_C, 0}, {KEY_LEFTCTRL, 0}, {KEY_LEFTSHIFT, 1},
                        {KEY_LEFTSHIFT, 0}}));
}

TEST_F(VirtualHidOutputTest, TheEndOfTheDeviceReleasesWhatReportsHold)
{
    auto held = std::make_unique<VirtualInputDevice>(devices);
    ASSERT_TRUE(held->open(nullptr));
    // A keyboard report holding usage 0x04 (A), written straight to the device with no CHidOutput
    // in between.
    std::array<std::uint8_t, 65> report{0x40, 9, kVirtualReportKeyboard, 0x00, 0, 0x04};
    EXPECT_TRUE(held->writeReport(report).written());
    // Button bit 0x04 comes out as BTN_MIDDLE in the expected words.
    report = {0x40, 5, kVirtualReportMouse, 0x04};
    EXPECT_TRUE(held->writeReport(report).written());
    // Destroying the device while A and the middle button are held releases both, then destroys
    // the uinput device: 8 events in all.
    held.reset();
    const auto events = devices.virtualDevices().back()->read(8);
    const Words expected = keyWords({{KEY_A, 1}}) + Words{key(BTN_MIDDLE, 1), "syn"} + keyWords({{KEY_A, 0}}) +
                           Words{key(BTN_MIDDLE, 0), "syn"};
    EXPECT_EQ(inputEventWords(events), expected);
    EXPECT_TRUE(devices.virtualDevices().back()->destroyed());
}

TEST_F(VirtualHidOutputTest, FailedWritesDropTheReportAndOutputResumesOnANewDevice)
{
    CHidOutput output(*hid);
    output.send(ActionReport::keyboard(0, {0x04}));
    ASSERT_EQ(inputEventWords(uinput()->read(2)), keyWords({{KEY_A, 1}}));
    const auto first = uinput();

    // An unknown report type is refused; the device stays.
    ActionReport unknown;
    unknown.bytes[0] = 3;
    output.send(unknown);
    // The uinput device goes away: the report is lost, and the next one goes to a new device.
    first->failWrites(ENODEV);
    // This release of A goes to the failing device and is lost, so A's release never shows on
    // either device.
    output.send(ActionReport::keyboard(0, {}));
    output.send(ActionReport::consumer(0xCD));
    // The consumer report makes a second device, the only events of which are the play/pause tap.
    const auto events = uinput(2)->read(4);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(inputEventWords(events), keyWords({{KEY_PLAYPAUSE, 1}, {KEY_PLAYPAUSE, 0}}));
}

TEST_F(VirtualHidOutputTest, WithoutUinputReportsAreDroppedUntilItIsThere)
{
    devices.failCreates(EACCES);
    CHidOutput output(*hid);
    output.send(ActionReport::consumer(0xE2));
    output.send(ActionReport::consumer(0xE2));
    // One attempt at the start and one for each report: both reports are dropped.
    ASSERT_TRUE(devices.waitForCreateAttempts(3));
    // All creates failed, so no device is open after the dropped reports.
    EXPECT_FALSE(output.isDeviceOpen());
    devices.failCreates(0);
    output.send(ActionReport::consumer(0xB5));
    // With creates working again, the next report opens a device and is sent rather than dropped.
    const Words events = inputEventWords(uinput()->read(4));
    EXPECT_EQ(events, keyWords({{KEY_NEXTSONG, 1}, {KEY_NEXTSONG, 0}}));
}

TEST(UsLayout, KeysOfCharacters)
{
    struct Case {
        char16_t unit;
        int code;
        bool shifted;
    };
    const Case cases[] = {{u'a', KEY_A, false}, {u'Z', KEY_Z, true},        {u'0', KEY_0, false},
                          {u'!', KEY_1, true},  {u'"', KEY_APOSTROPHE, true}, {u' ', KEY_SPACE, false},
                          {u'~', KEY_GRAVE, true}, {u'\\', KEY_BACKSLASH, false}, {u'\t', KEY_TAB, false}};
    for (const Case& c : cases) {
        const auto key = usLayoutKeyOf(c.unit);
        // usLayoutKeyOf yields nothing for a character with no key, so the key must be there
        // before its fields are read.
        ASSERT_TRUE(key) << static_cast<int>(c.unit);
        EXPECT_EQ(key->code, c.code) << static_cast<int>(c.unit);
        EXPECT_EQ(key->shifted, c.shifted) << static_cast<int>(c.unit);
    }
    // Non-ASCII, CR, LF, NUL, DEL and a lone UTF-16 surrogate unit all have no key, though tab
    // does.
    for (char16_t unit : {u'é', u'\u4e2d', u'\r', u'\n', u'\0', u'\x7f', char16_t(0xD83D)})
        EXPECT_FALSE(usLayoutKeyOf(unit)) << static_cast<int>(unit);
    // Every printable ASCII character has a key.
    for (char16_t unit = 0x20; unit < 0x7F; ++unit)
        EXPECT_TRUE(usLayoutKeyOf(unit)) << static_cast<int>(unit);
}

TEST_F(VirtualHidOutputTest, TypingTapsKeysAndLogsWhatTheLayoutCannotType)
{
    std::vector<std::chrono::milliseconds> pauses;
    // The pause callback records pauses instead of sleeping, so the test runs fast and can count
    // them.
    const auto typing = makeUsLayoutTyping(device, lights, [&](std::chrono::milliseconds d) { pauses.push_back(d); });
    testsupport::LogCapture log;
    const auto target = typing->focusWindow();
    ASSERT_TRUE(target);
    target->sendChar(u'h');
    target->sendChar(u'I');
    target->sendChar(u'é');
    target->postKeyDown(13);
    // 16 words: eight key changes with a syn each; é is skipped and postKeyDown(13) taps Enter.
    EXPECT_EQ(inputEventWords(uinput()->read(16)),
              keyWords({{KEY_H, 1}, {KEY_H, 0}, {KEY_LEFTSHIFT, 1}, {KEY_I, 1}, {KEY_I, 0}, {KEY_LEFTSHIFT, 0},
                        {KEY_ENTER, 1}, {KEY_ENTER, 0}}));
    EXPECT_TRUE(log.contains("text typing: U+00E9 has no key on a US layout and is skipped"));
    EXPECT_EQ(pauses.size(), 3u);
}

TEST(UsLayoutTyping, NoFocusWindowWithoutUinput)
{
    FakeInputDevices devices;
    devices.failCreates(EACCES);
    VirtualInputDevice device(devices);
    // focusWindow gives no target when the uinput device cannot be created.
    EXPECT_FALSE(makeUsLayoutTyping(device, std::make_shared<LockLights>())->focusWindow());
}

TEST_F(VirtualHidOutputTest, TypedTextComesOutAsWrittenWhateverTheReportsHold)
{
    const auto typing = makeUsLayoutTyping(device, lights, [](std::chrono::milliseconds) {});
    const auto target = typing->focusWindow();
    ASSERT_TRUE(target);
    // A combination's or a macro's report holds `modifiers` (and `key`) while a character is typed.
    auto typeWhileHeld = [&](std::uint8_t modifiers, std::uint8_t key, char16_t unit, std::size_t events) {
        std::array<std::uint8_t, 65> report{0x40, 9, kVirtualReportKeyboard, modifiers, 0, key};
        EXPECT_TRUE(device.writeReport(report).written());
        target->sendChar(unit);
        report = {0x40, 9, kVirtualReportKeyboard};
        EXPECT_TRUE(device.writeReport(report).written());
        return inputEventWords(uinput()->read(2 * events));
    };
    struct Case {
        std::uint8_t modifiers;
        int modifierKey;
        char16_t unit;
        int key;
    };
    const Case cases[] = {{0x01, KEY_LEFTCTRL, u'c', KEY_C}, {0x02, KEY_LEFTSHIFT, u'a', KEY_A},
                          {0x04, KEY_LEFTALT, u'f', KEY_F}};
    for (const Case& c : cases) {
        // The held modifier goes up before the tap and down again after it, then up for the empty
        // report; with Shift let go, 'a' comes out lowercase.
        EXPECT_EQ(typeWhileHeld(c.modifiers, 0, c.unit, 6),
                  keyWords({{c.modifierKey, 1}, {c.modifierKey, 0}, {c.key, 1}, {c.key, 0}, {c.modifierKey, 1},
                            {c.modifierKey, 0}}))
            << static_cast<char>(c.unit);
    }
    // A Shift already held is kept for 'A', so only four key changes come out.
    EXPECT_EQ(typeWhileHeld(0x02, 0, u'A', 4),
              keyWords({{KEY_LEFTSHIFT, 1}, {KEY_A, 1}, {KEY_A, 0}, {KEY_LEFTSHIFT, 0}}));
    // A key that a report holds is let go for the tap and pressed again after it.
    EXPECT_EQ(typeWhileHeld(0x01, 0x06, u'c', 10),
              keyWords({{KEY_LEFTCTRL, 1}, {KEY_C, 1}, {KEY_C, 0}, {KEY_LEFTCTRL, 0}, {KEY_C, 1}, {KEY_C, 0},
                        {KEY_LEFTCTRL, 1}, {KEY_C, 1}, {KEY_C, 0}, {KEY_LEFTCTRL, 0}}));
}

TEST_F(VirtualHidOutputTest, WithCapsLockOnTypedTextComesOutAsWritten)
{
    const input_event capsLock = inputEvent(EV_LED, LED_CAPSL, 1);
    // takeIn sets the Caps Lock state from an LED event before the typing is made, so the typist
    // types against it.
    ASSERT_TRUE(lights->takeIn(std::span(&capsLock, 1)));
    const auto typing = makeUsLayoutTyping(device, lights, [](std::chrono::milliseconds) {});
    const auto target = typing->focusWindow();
    ASSERT_TRUE(target);
    for (char16_t unit : std::u16string_view(u"Hello!"))
        target->sendChar(unit);
    const Words shiftedE = keyWords({{KEY_LEFTSHIFT, 1}, {KEY_E, 1}, {KEY_E, 0}, {KEY_LEFTSHIFT, 0}});
    const Words shiftedL = keyWords({{KEY_LEFTSHIFT, 1}, {KEY_L, 1}, {KEY_L, 0}, {KEY_LEFTSHIFT, 0}});
    const Words shiftedO = keyWords({{KEY_LEFTSHIFT, 1}, {KEY_O, 1}, {KEY_O, 0}, {KEY_LEFTSHIFT, 0}});
    const Words bang = keyWords({{KEY_LEFTSHIFT, 1}, {KEY_1, 1}, {KEY_1, 0}, {KEY_LEFTSHIFT, 0}});
    // With Caps Lock on, H is tapped bare and lowercase letters take Shift; '!' still takes Shift
    // because Caps Lock changes only letters.
    const Words expected = keyWords({{KEY_H, 1}, {KEY_H, 0}}) + shiftedE + shiftedL + shiftedL + shiftedO + bang;
    EXPECT_EQ(inputEventWords(uinput()->read(expected.size())), expected);
}

// Stands for the keyboard that passes the user's keys on.
class RecordingHeldModifiers : public HeldModifiers {
public:
    // Logs each call into a list owned by the test, so its order among the pauses can be checked.
    explicit RecordingHeldModifiers(std::vector<std::string>& log) : log_(log) {}
    bool suspend() override
    {
        log_.push_back("suspend");
        return true;
    }
    void resume() override { log_.push_back("resume"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(VirtualHidOutputTest, TheOtherKeyboardsModifiersAreLetGoFromTheFirstKeyToTheEndOfTheText)
{
    std::vector<std::string> log;
    RecordingHeldModifiers otherKeyboard(log);
    const auto typing =
        makeUsLayoutTyping(device, lights, otherKeyboard, [&](std::chrono::milliseconds) { log.push_back("pause"); });
    // Nothing typed, nothing let go.
    for (const std::u16string_view text : {u"", u"\u00e9"}) {
        auto target = typing->focusWindow();
        ASSERT_TRUE(target);
        for (char16_t unit : text)
            target->sendChar(unit);
    }
    EXPECT_TRUE(log.empty());
    {
        auto target = typing->focusWindow();
        ASSERT_TRUE(target);
        target->sendChar(u'a');
        target->postKeyDown(13);
        // suspend comes before the first pause, and resume is not yet logged while the target
        // lives.
        EXPECT_EQ(log, (Words{"suspend", "pause", "pause", "pause"}));
    }
    // resume is logged when the target of the block is destroyed.
    EXPECT_EQ(log.back(), "resume");
    EXPECT_EQ(inputEventWords(uinput()->read(8)), keyWords({{KEY_A, 1}, {KEY_A, 0}, {KEY_ENTER, 1}, {KEY_ENTER, 0}}));
}

// The key-map controller on the grabbed keyboard: the whole road from a key of the keyboard to the
// events of the two virtual devices.
class KyCtrlOnLinuxTest : public ::testing::Test {
protected:
    KyCtrlOnLinuxTest()
    {
        // Built in the body, after every member it uses exists; the destructor resets it first,
        // before those members are destroyed.
        harness.ctrl = std::make_unique<CKyCtrl>(KyCtrlSystem{*link, *hid, *typing});
    }
    ~KyCtrlOnLinuxTest() override { harness.ctrl.reset(); }

    // Does not wait for the device, unlike output(); it is called only after events have been sent
    // to it.
    std::shared_ptr<FakeVirtualDevice> remapped() const { return devices.virtualDevice(remappedKeyboardSpec().name); }
    std::shared_ptr<FakeVirtualDevice> output() const { return devices.waitForVirtualDevice(virtualHidDeviceSpec().name); }

    FakeInputDevices devices;
    std::shared_ptr<testsupport::FakeEventDevice> keyboard = devices.plug("/dev/input/event3");
    std::shared_ptr<LockLights> lights = std::make_shared<LockLights>();
    // The evdev link is given one USB vendor and product pair as the keyboards to grab, and shares
    // lights with the typing.
    std::unique_ptr<PassThroughDriverLink> link = makeEvdevDriverLink(devices, {{0x0483, 0x5B12}}, lights);
    VirtualInputDevice device{devices};
    testsupport::SimulatedHidBus bus;
    std::unique_ptr<testsupport::SimulatedHidController> system = bus.makeController();
    std::unique_ptr<HidController> hid = makeVirtualHidController(*system, device);
    std::unique_ptr<TextTyping> typing = makeUsLayoutTyping(device, lights, *link, [](std::chrono::milliseconds) {});
    kymontest::KyCtrlHarness harness;
};

TEST_F(KyCtrlOnLinuxTest, ReportedKeysReachTheControllerAndRemappedKeysTheSystem)
{
    using kymontest::keymapJson;
    const auto profile = harness.writeProfile(
        "STORAGE-1.ky", "{7A1B2C3D-0000-4000-8000-000000000001}",
        kymontest::Json::array({keymapJson(2, 0x04, {{"mouseButton", 1}}),   // A: left button
                                keymapJson(1, 0x05, {{"keyCode", 0x06}}),    // B -> C
                                keymapJson(0, 0x39),                         // Caps Lock dead
                                keymapJson(8, 0x07, {{"textContent", "Ok\r\n"}}), // D types a text
                                keymapJson(3, 0x08, {{"multimediaCode", 0xE2}})})); // E: mute
    // 1 is the success result of StartMon here; a grabbed keyboard is checked right after.
    ASSERT_EQ(harness.ctrl->StartMon(profile), 1);
    ASSERT_TRUE(keyboard->grabbed());

    // Each key goes up once its press has been acted on: the controller's two read threads may take
    // a press and its release in either order, and a release taken first counts only at the next event.
    keyboard->press(KEY_A);
    EXPECT_EQ(inputEventWords(output()->read(2)), (Words{key(BTN_LEFT, 1), "syn"}));
    keyboard->release(KEY_A);
    EXPECT_EQ(inputEventWords(output()->read(2)), (Words{key(BTN_LEFT, 0), "syn"}));

    keyboard->press(KEY_CAPSLOCK);
    keyboard->release(KEY_CAPSLOCK);
    keyboard->press(KEY_B);
    keyboard->release(KEY_B);
    // Caps Lock is mapped dead and sends nothing, so the first events on the remapped device are
    // B's as C.
    EXPECT_EQ(inputEventWords(remapped()->read(4)), keyWords({{KEY_C, 1}, {KEY_C, 0}}));

    keyboard->press(KEY_D);
    // 16 words: Shift+O, K and one Enter for the CR LF pair, eight key changes with a syn each.
    EXPECT_EQ(inputEventWords(output()->read(16)),
              keyWords({{KEY_LEFTSHIFT, 1}, {KEY_O, 1}, {KEY_O, 0}, {KEY_LEFTSHIFT, 0}, {KEY_K, 1}, {KEY_K, 0},
                        {KEY_ENTER, 1}, {KEY_ENTER, 0}}));
    keyboard->release(KEY_D);
    keyboard->press(KEY_E);
    EXPECT_EQ(inputEventWords(output()->read(4)), keyWords({{KEY_MUTE, 1}, {KEY_MUTE, 0}}));
    keyboard->release(KEY_E);

    harness.ctrl->StopMon();
    EXPECT_FALSE(keyboard->grabbed());
}

TEST_F(KyCtrlOnLinuxTest, ATextTypedWhileTheUserHoldsCtrlComesOutAsWritten)
{
    const auto profile = harness.writeProfile(
        "STORAGE-1.ky", "{7A1B2C3D-0000-4000-8000-000000000001}",
        kymontest::Json::array({kymontest::keymapJson(8, 0x07, {{"textContent", "c"}})})); // D types a text
    ASSERT_EQ(harness.ctrl->StartMon(profile), 1);
    ASSERT_TRUE(keyboard->grabbed());
    keyboard->press(KEY_LEFTCTRL);
    EXPECT_EQ(inputEventWords(remapped()->read(2)), keyWords({{KEY_LEFTCTRL, 1}}));

    // The typist is stopped at the c: by then Ctrl has gone up on the virtual keyboard, and only then.
    output()->holdWrites();
    keyboard->press(KEY_D);
    ASSERT_TRUE(output()->waitForHeldWriter());
    // Ctrl has gone up on the remapped device before the text, and nothing else has come since.
    EXPECT_EQ(inputEventWords(remapped()->read(2)), keyWords({{KEY_LEFTCTRL, 0}}));
    EXPECT_TRUE(remapped()->readAvailable().empty());
    output()->resumeWrites();
    EXPECT_EQ(inputEventWords(output()->read(4)), keyWords({{KEY_C, 1}, {KEY_C, 0}}));
    // The user still holds Ctrl: it goes down again after the text.
    EXPECT_EQ(inputEventWords(remapped()->read(2)), keyWords({{KEY_LEFTCTRL, 1}}));

    keyboard->release(KEY_D);
    keyboard->release(KEY_LEFTCTRL);
    EXPECT_EQ(inputEventWords(remapped()->read(2)), keyWords({{KEY_LEFTCTRL, 0}}));
    harness.ctrl->StopMon();
}

TEST_F(KyCtrlOnLinuxTest, CapsLockLightsTheGrabbedKeyboardAndATextKeyTypesAsWritten)
{
    const auto profile = harness.writeProfile(
        "STORAGE-1.ky", "{7A1B2C3D-0000-4000-8000-000000000001}",
        kymontest::Json::array({kymontest::keymapJson(8, 0x07, {{"textContent", "Hi"}})})); // D types a text
    ASSERT_EQ(harness.ctrl->StartMon(profile), 1);
    ASSERT_TRUE(keyboard->grabbed());

    // Caps Lock goes through the virtual keyboard; the desktop then sets the light on it.
    keyboard->press(KEY_CAPSLOCK);
    keyboard->release(KEY_CAPSLOCK);
    EXPECT_EQ(inputEventWords(remapped()->read(4)), keyWords({{KEY_CAPSLOCK, 1}, {KEY_CAPSLOCK, 0}}));
    // The light set on the remapped device is passed on to the grabbed keyboard and into the
    // shared lights.
    remapped()->setLight(LED_CAPSL, true);
    ASSERT_TRUE(keyboard->waitForLight(LED_CAPSL, true));

    keyboard->press(KEY_D);
    // With Caps Lock on, "Hi" comes out as a bare H and Shift+I, as written.
    EXPECT_EQ(inputEventWords(output()->read(12)),
              keyWords({{KEY_H, 1}, {KEY_H, 0}, {KEY_LEFTSHIFT, 1}, {KEY_I, 1}, {KEY_I, 0}, {KEY_LEFTSHIFT, 0}}));
    keyboard->release(KEY_D);

    remapped()->setLight(LED_CAPSL, false);
    // Turning the light off is passed on to the grabbed keyboard as well.
    EXPECT_TRUE(keyboard->waitForLight(LED_CAPSL, false));
    harness.ctrl->StopMon();
}

} // namespace
