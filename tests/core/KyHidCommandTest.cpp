// The keyboard command protocol against the simulated keyboard: what reaches the keyboard, the
// acknowledgement gates, the replies and the faults.

#include "KyLinkFixture.h"

#include <cerrno>

namespace {

using Keyboard = testsupport::SimulatedKeyboard;
using namespace std::chrono_literals;

// The fixture's SetUp attaches the wired keyboard before each test. The link is made later, by
// start() or makeLinkAndWaitReady(), so a test can set faults and timings first.
class KyHidCommandTest : public KyLinkFixture {
protected:
    void SetUp() override
    {
        attachWired();
    }

    // Waits past ready for the first battery reply, so later counts of writes and log lines do not
    // race the startup query. Tests whose keyboard never replies call makeLinkAndWaitReady()
    // instead, because no battery reply would come.
    void start()
    {
        makeLinkAndWaitReady();
        // The first battery query is answered before the test starts.
        ASSERT_TRUE(waitFor([this] { return !batteryReports.empty(); }));
    }

    // Counts the writes to the wired keyboard whose command byte is the given one.
    size_t writesOfCommand(uint8_t command) const { return writesOf(*wired, command).size(); }

    // Starts from default faults and lets the lambda set only the fields a test needs. This keeps
    // each fault set to one expression, so it fits inside the table initialisers below.
    static Keyboard::Faults faultsWith(const std::function<void(Keyboard::Faults&)>& set)
    {
        Keyboard::Faults faults;
        set(faults);
        return faults;
    }

    // Injects an input report on the wired collection as if the keyboard had answered. Tests use
    // it to open a gate by hand or to feed replies the simulated keyboard would not send.
    void sendReply(std::vector<uint8_t> reply) { bus.sendInputReport(Keyboard::wiredCollection(), std::move(reply)); }
};

TEST_F(KyHidCommandTest, SingleRequestsReachTheKeyboard)
{
    start();
    TKEYMAP combo;
    combo.comboKey1 = 0xE1;
    combo.comboKey2 = 0x04;
    TKEYMAP macroKey;
    macroKey.macroExcutionWay = mewTimes;
    macroKey.macroExcutionTimes = 3;
    TLIGHTMODE surface;
    surface.mode = 4;
    surface.LightUp = 1;
    surface.H = 100;
    surface.S = 200;
    surface.V = 150;
    surface.speed = 9;
    TLIGHTMODE back = surface;
    back.mode = 12;

    // Sends one request of each single kind. The gated ones go out in order, since each reply
    // reopens the gate for the next.
    link->SetMode(0);
    link->SetConfigIndex(3);
    link->SetCombo(2, combo);
    link->SetMacroPlayWay(3, 5, macroKey, TMACRO{});
    link->SetLight(0, surface);
    // The surface write closes the lighting gate, and only the back-lighting reply reopens it. So
    // the test waits for the surface to land, then opens the gate by hand before sending the back
    // lighting.
    ASSERT_TRUE(waitFor([this] { return wired->state().surface.effect == 4; }));
    link->ClearLightSyncEventWaiting();
    link->SetLight(1, back);

    ASSERT_TRUE(waitFor([this] {
        const Keyboard::State state = wired->state();
        return state.back.effect == 12 && state.playWays.size() == 1 && state.combos.size() == 1 &&
               state.profileSlot == 0x73 && state.mode == 0;
    }));
    const Keyboard::State state = wired->state();
    EXPECT_EQ(state.mode, 0);
    // Profile index n arrives as slot 0x70 + n: 3 gives 0x73.
    EXPECT_EQ(state.profileSlot, 0x73);
    EXPECT_EQ(state.combos.at(0xC1), (std::array<uint8_t, 4>{0xE1, 0x04, 0, 0}));
    // The play way is keyed by profile slot and key code. Index 3 again maps to 0x73, and the
    // value 0x43 comes from the arguments 3 and 5 and the macro key's count of 3.
    EXPECT_EQ((state.playWays.at({0x73, 0x7E})), 0x43);
    // Lighting holds effect, H, S, V and speed. LightUp is not part of the stored state.
    EXPECT_EQ(state.surface, (Keyboard::Lighting{4, 100, 200, 150, 9}));
    EXPECT_EQ(state.back, (Keyboard::Lighting{12, 100, 200, 150, 9}));
    // Every write is padded to the collection's default output report length of 65.
    for (const auto& w : wired->writes())
        EXPECT_EQ(w.size(), 65u);

    for (const char* line : {"SetMode success", "SetConfigIndex success", "SetMacroPlayWay success",
                             "APP_RGB_LIGHT_CONFIG ACK ", "ACK: SUCCESS(APP_SET_COMPOS_KEY)"})
        EXPECT_TRUE(waitFor([&] { return log.contains(line); })) << line;
    // The expected text ends in a literal backslash and n, not a newline. Three lines match the
    // three requests that write through their own handle: mode, profile index and play way.
    EXPECT_EQ(log.count("writefileEx DummyWriteCompletion\\n"), 3u);
}

TEST_F(KyHidCommandTest, SecondGatedRequestWaitsForTheFirstOnesAcknowledgement)
{
    // The keyboard stays silent only for combo commands, so the first combo's gate is never
    // reopened by the keyboard itself.
    wired->setFaults(faultsWith([](auto& f) { f.silentCommands = {APP_SET_COMPOS_KEY}; }));
    start();
    link->SetCombo(1, TKEYMAP{});
    link->SetCombo(2, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return writesOfCommand(APP_SET_COMPOS_KEY) == 1; }));
    // Gives the second combo 20 ms to show that it is held, not merely slow.
    testsupport::processEventsFor(20ms);
    EXPECT_EQ(writesOfCommand(APP_SET_COMPOS_KEY), 1u);

    // A status byte of 0 is a success acknowledgement, and it releases the waiting combo.
    sendReply({APP_SET_COMPOS_KEY, 0, 0});
    ASSERT_TRUE(waitFor([this] { return writesOfCommand(APP_SET_COMPOS_KEY) == 2; }));
    EXPECT_TRUE(log.contains("APP_SET_COMPOS_KEY ACK "));
}

TEST_F(KyHidCommandTest, GatedRequestWithoutAcknowledgementIsDroppedWithTheTimeoutLine)
{
    wired->setFaults(faultsWith([](auto& f) { f.noReply = true; }));
    // A short gate wait makes the dropped request time out quickly.
    timings.gateWait = 5;
    makeLinkAndWaitReady();
    link->SetCombo(1, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return writesOfCommand(APP_SET_COMPOS_KEY) == 1; }));
    link->SetCombo(2, TKEYMAP{});
    // The gated request is dropped, not sent late: the write count stays at one after the timeout
    // line.
    ASSERT_TRUE(waitFor([this] { return log.contains("WAITING Prev OP!!! SetCombo(6) timeout"); }));
    EXPECT_EQ(writesOfCommand(APP_SET_COMPOS_KEY), 1u);

    // Opening the gate by hand lets the next one through.
    link->ClearSyncEventWaiting();
    link->SetConfigIndex(2);
    ASSERT_TRUE(waitFor([this] { return wired->state().profileSlot == 0x72; }));
    // SetConfigIndex got no reply, so the gate is closed again. The play-way request below times
    // out on it, but SelDevicePID logs no timeout line.
    link->SelDevicePID(0x5B12); // closed again by the last request, and no receiver: not sent at all
    link->SetMacroPlayWay(0, 1, TKEYMAP{}, TMACRO{});
    ASSERT_TRUE(waitFor([this] { return log.contains("WAITING Prev OP!!! SetMacroPlayWay(5) timeout"); }));
    EXPECT_FALSE(log.contains("WAITING Prev OP!!! SelDevicePID(13) timeout"));
}

TEST_F(KyHidCommandTest, SetModeWaitsOnTheCommandGateButLeavesItOpen)
{
    wired->setFaults(faultsWith([](auto& f) { f.noReply = true; }));
    timings.gateWait = 5;
    makeLinkAndWaitReady();
    link->SetMode(1);
    // The mode is written although no acknowledgement ever comes.
    ASSERT_TRUE(waitFor([this] { return wired->state().mode == 1; }));
    link->SetConfigIndex(4); // does not wait for the mode's acknowledgement
    ASSERT_TRUE(waitFor([this] { return wired->state().profileSlot == 0x74; }));
    link->SetMode(0); // the gate is closed now: dropped
    ASSERT_TRUE(waitFor([this] { return log.contains("WAITING Prev OP!!! SetMode(8) timeout"); }));
    EXPECT_EQ(wired->state().mode, 1);
}

// The lighting gate and the command gate are separate. A surface reply opens only the command
// gate.
TEST_F(KyHidCommandTest, LightingGateOpensOnlyForTheBackLightingReplyOrByHand)
{
    timings.gateWait = 5;
    start();
    TLIGHTMODE light;
    light.mode = 2;
    light.LightUp = 1;
    link->SetLight(0, light);
    ASSERT_TRUE(waitFor([this] { return log.contains("APP_RGB_MATRIX_CONFIG ACK "); }));

    light.mode = 3;
    // The first surface write closed the lighting gate, and its own reply left it closed, so this
    // one times out and the surface keeps effect 2.
    link->SetLight(0, light); // the surface reply opened the command gate, not the lighting gate
    ASSERT_TRUE(waitFor([this] { return log.contains("WAITING Prev OP!!! SetLight(11) timeout"); }));
    EXPECT_EQ(wired->state().surface.effect, 2);

    link->ClearLightSyncEventWaiting();
    // Index 5, like index 1 in the first test, is answered with the back-lighting reply, which
    // reopens the lighting gate.
    link->SetLight(5, light);
    ASSERT_TRUE(waitFor([this] { return log.contains("APP_RGB_LIGHT_CONFIG ACK "); }));
    link->SetLight(0, light); // the back-lighting reply opened it
    ASSERT_TRUE(waitFor([this] { return wired->state().surface.effect == 3; }));
    // Only the one earlier timeout appears, which proves the last surface write passed the gate.
    EXPECT_EQ(log.count("WAITING Prev OP!!! SetLight(11) timeout"), 1u);
}

TEST_F(KyHidCommandTest, RepliesWithBit7AndEachStatus)
{
    // Every reply gets bit 7 set and status 3, except the profile-index reply, which gets status
    // 1.
    wired->setFaults(faultsWith([](auto& f) {
        f.setBit7 = true;
        f.status = 3;
        f.commandStatus[SET_CONFIG_INDEX] = 1;
    }));
    start();
    link->SetCombo(1, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return log.contains("ACK: DEVICE_BUSY(APP_SET_COMPOS_KEY)"); }));
    link->SetCombo(2, TKEYMAP{}); // the reply with bit 7 opened the gate
    ASSERT_TRUE(waitFor([this] { return writesOfCommand(APP_SET_COMPOS_KEY) == 2; }));
    ASSERT_TRUE(waitFor([this] { return log.count("ACK: DEVICE_BUSY(APP_SET_COMPOS_KEY)") == 2; }));
    // A non-success status still counts as the acknowledgement that opens the gate.
    link->SetConfigIndex(5); // a status changes nothing: the reply still opens the gate
    ASSERT_TRUE(waitFor([this] { return log.contains("ACK: DEVICE_DISCONNECTED(SET_CONFIG_INDEX)"); }));
    link->SetCombo(3, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return writesOfCommand(APP_SET_COMPOS_KEY) == 3; }));

    // Status decoding: 0 gives SUCCESS, 1 DEVICE_DISCONNECTED, 2 ERROR, 3 DEVICE_BUSY and 4 OTHER.
    // Other statuses are ignored. The command byte has bit 7 masked off, so 0x80 reads as command
    // 0. Reports under three bytes are ignored.
    const struct {
        std::vector<uint8_t> reply;
        const char* line;
    } replies[] = {
        {{SET_CONFIG_INDEX, 0, 0}, "ACK: SUCCESS(SET_CONFIG_INDEX)"},
        {{APP_SET_MODE, 1, 0}, "ACK: DEVICE_DISCONNECTED(APP_SET_MODE)"},
        {{APP_KEYMAP_MODIFY, 2, 0}, "ACK: ERROR(APP_KEYMAP_MODIFY)"},
        {{APP_RGB_MATRIX_CUSTOM, 4, 0}, "ACK: OTHER(APP_RGB_MATRIX_CUSTOM)"},
        {{APP_SET_MICROS, 9, 0}, "Acknowledgement status 9 of APP_SET_MICROS is unknown: ignored"},
        {{14, 0, 0}, "Input report with unknown command 14: ignored"},
        {{0x80, 0, 0}, "Input report with unknown command 0: ignored"},
        {{APP_SET_MODE, 0}, "Input report of 2 bytes is too short: ignored"},
    };
    // Each reply is injected by hand and checked by its log line.
    for (const auto& r : replies) {
        sendReply(r.reply);
        EXPECT_TRUE(waitFor([&] { return log.contains(r.line); })) << r.line;
    }
}

TEST_F(KyHidCommandTest, ShortRepliesAreIgnoredAndLeaveTheGateClosed)
{
    // The keyboard answers with two-byte reports, which are too short to acknowledge anything or
    // to carry a battery level.
    wired->setFaults(faultsWith([](auto& f) { f.shortReplies = true; }));
    timings.gateWait = 5;
    makeLinkAndWaitReady();
    link->SetCombo(1, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return log.contains("Input report of 2 bytes is too short: ignored"); }));
    link->SetCombo(2, TKEYMAP{});
    ASSERT_TRUE(waitFor([this] { return log.contains("WAITING Prev OP!!! SetCombo(6) timeout"); }));
    EXPECT_TRUE(batteryReports.empty());
}

// Every write that fails, cannot open its collection or never completes is logged as a failure.
TEST_F(KyHidCommandTest, FailedWritesAreLoggedAsFailures)
{
    // Each row pairs a fault with the errno expected in the failure line. A write that never
    // completes is reported as ETIMEDOUT.
    const struct {
        const char* name;
        Keyboard::Faults faults;
        int code;
    } faults[] = {
        {"failed open", faultsWith([](auto& f) { f.openError = EACCES; }), EACCES},
        {"failed write", faultsWith([](auto& f) { f.writeError = EIO; }), EIO},
        {"write never completes", faultsWith([](auto& f) { f.writesNeverComplete = true; }), ETIMEDOUT},
    };
    start();
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        wired->setFaults(f.faults);
        const std::pair<const char*, std::function<void()>> requests[] = {
            {"SetMode", [this] { link->SetMode(1); }},
            {"SetCombo", [this] { link->SetCombo(1, TKEYMAP{}); }},
            {"SetLight", [this] { link->SetLight(0, TLIGHTMODE{}); }},
            {"GetBatty", [this] { link->GetBatty(); }},
        };
        for (const auto& [operation, request] : requests) {
            // Both gates are opened before each request, so a gate left closed by the previous
            // failed request cannot drop this one with a timeout line instead of its error line.
            link->ClearSyncEventWaiting();
            link->ClearLightSyncEventWaiting();
            request();
            // The expected line is the operation name, " error:", then the errno, for example
            // "SetMode error:" followed by the value of EIO.
            const std::string line = std::string(operation) + " error:" + std::to_string(f.code);
            EXPECT_TRUE(waitFor([&] { return log.contains(line); })) << line;
        }
        // Faults are cleared before the next row sets its own.
        wired->setFaults({});
    }
    EXPECT_FALSE(log.contains("SetMode success"));
    // The battery keeps being polled after a failed query.
    const size_t before = writesOfCommand(APP_GET_BATT_LEVEL);
    link->GetBatty();
    ASSERT_TRUE(waitFor([&] { return writesOfCommand(APP_GET_BATT_LEVEL) > before; }));
}

TEST_F(KyHidCommandTest, WritesTakeTheCollectionsOutputReportLength)
{
    // The default collection is replaced by one with a 33-byte output report, and every write must
    // match that length.
    bus.detach(Keyboard::wiredCollection());
    attachWired(33);
    start();
    link->SetConfigIndex(1);
    ASSERT_TRUE(waitFor([this] { return wired->state().profileSlot == 0x71; }));
    for (const auto& w : wired->writes())
        EXPECT_EQ(w.size(), 33u);
}

TEST_F(KyHidCommandTest, SubProductIdListIsReadOnlyToItsEnd)
{
    bus.detach(Keyboard::wiredCollection());
    // With an empty list the receiver is attached but never becomes ready, though a status report
    // still arrives.
    receiver->setSubProductIds({});
    attachReceiver();
    makeLink();
    ASSERT_TRUE(waitFor([this] { return !statusReports.empty(); })); // the empty list: the receiver stays not ready
    EXPECT_EQ(link->DeviceSet().at(0).Status, 0);

    // An odd last byte is no id; a list without its zero ends with the report.
    const auto device = link->DeviceSet().at(0).HIDDEV;
    // Ids follow the command byte as low byte then high byte: 0x12, 0x5B gives 0x5B12 and 0x14,
    // 0x5B gives 0x5B14. The trailing 0x13 has no partner, so it is dropped.
    const uint8_t list[] = {APP_GET_PID, 0x12, 0x5B, 0x14, 0x5B, 0x13};
    link->HandleInputReport(device, 0, list, sizeof list);
    const TKyActiveDeviceInfoSet& set = link->DeviceSet();
    ASSERT_EQ(set.size(), 2u);
    // The receiver's entry, 0x5B12, is named in a reply and becomes ready. 0x5B14 is listed for
    // the first time, so it stays not ready and is reached through the receiver's device.
    EXPECT_EQ(set[0].Status, 1);
    EXPECT_EQ(set[1].SubPID, 0x5B14);
    EXPECT_EQ(set[1].Status, 0);
    EXPECT_EQ(set[1].HIDDEV, device);
}

} // namespace
