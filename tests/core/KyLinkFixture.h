#pragma once
// A keyboard link on a simulated HID bus with a wired keyboard and a receiver at hand, fast intervals,
// and records of every device-status and battery callback.

#include "kyHid.h"

#include "LogCapture.h"
#include "QtEventLoop.h"
#include "SimulatedKeyboard.h"

#include <gtest/gtest.h>

#include <memory>

class KyLinkFixture : public ::testing::Test {
protected:
    using Keyboard = testsupport::SimulatedKeyboard;

    KyLinkFixture() { testsupport::coreApplication(); }
    ~KyLinkFixture() override { link.reset(); }

    // Intervals short enough that nothing waits in real time; a gate waits long, so only a fault
    // (no acknowledgement) ever reaches its end.
    static TKyHidTimings fastTimings()
    {
        TKyHidTimings t;
        t.deviceDetect = 1;
        t.wirelessFirst = 1;
        t.wirelessRepeat = 60000;
        t.deviceRemove = 1;
        t.deviceArrival = 1;
        t.battyFirst = 1;
        t.battyRepeat = 60000;
        t.gateWait = 5000;
        t.writeCompletion = 300;
        return t;
    }

    void attachWired(uint16_t outputReportLength = 65)
    {
        bus.attach(Keyboard::wiredCollection(outputReportLength), wired);
    }
    void attachReceiver() { bus.attach(Keyboard::receiverCollection(), receiver); }

    void makeLink()
    {
        link = std::make_unique<TKyHID>(nullptr, [this] { return bus.makeController(); }, timings);
        link->setDeviceStatusCallBack([this](TKyActiveDeviceInfoSet set) { statusReports.push_back(std::move(set)); });
        link->SetBattyDataCallback([this](int status, int value) { batteryReports.emplace_back(status, value); });
    }

    bool waitFor(const std::function<bool()>& done) { return testsupport::processEventsUntil(done); }

    // Makes the link and waits until the device-status callback reports a ready entry.
    void makeLinkAndWaitReady()
    {
        makeLink();
        ASSERT_TRUE(waitFor([this] { return !statusReports.empty() && !statusReports.back().empty(); }));
    }

    // The reports of one command the keyboard received.
    static std::vector<std::vector<uint8_t>> writesOf(const Keyboard& keyboard, uint8_t command)
    {
        std::vector<std::vector<uint8_t>> found;
        for (auto& w : keyboard.writes())
            if (w.size() > 1 && w[1] == command)
                found.push_back(w);
        return found;
    }

    testsupport::LogCapture log;
    testsupport::SimulatedHidBus bus;
    std::shared_ptr<Keyboard> wired = std::make_shared<Keyboard>(Keyboard::Kind::Wired);
    std::shared_ptr<Keyboard> receiver = std::make_shared<Keyboard>(Keyboard::Kind::Receiver);
    TKyHidTimings timings = fastTimings();
    std::unique_ptr<TKyHID> link;
    std::vector<TKyActiveDeviceInfoSet> statusReports;
    std::vector<std::pair<int, int>> batteryReports;
};
