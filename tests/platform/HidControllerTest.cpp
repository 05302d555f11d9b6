/*
 * Tests the HID layer two ways: the real hidapi controller on a machine with no devices, and
 * HidDevice over a simulated bus. The simulated bus hands out a controller, and a HidDevice built
 * on that controller and a collection's info sends its writes to the simulated device attached
 * with that info, which sees every report.
 */
#include "HidController.h"
#include "HidDevice.h"
#include "SimulatedHidController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace std::chrono_literals;

namespace {

// No hidraw devices exist on the build machines: the backend must still enumerate, watch and stop.
TEST(HidapiControllerTest, EnumeratesAndStopsWithoutDevices)
{
    auto controller = platform::createHidapiController(10ms);
    const auto collections = controller->enumerate();
    for (const auto& c : collections)
        EXPECT_FALSE(c.path.empty());
    controller->watch({}, [](std::function<void()> event) { event(); });
    int error = 0;
    // Opening a path that does not exist must return null and set a non-zero code through the
    // error pointer.
    EXPECT_EQ(controller->open({"/dev/no-such-hidraw", 1, 2, 3, 4, 65, ""}, &error), nullptr);
    EXPECT_NE(error, 0);
}

// Counts the writes that overlap; a correct device never lets two run at once.
class OverlapCounter : public testsupport::SimulatedHidDevice {
public:
    // Each write holds active_ raised for its 1 ms sleep, so a second write entering in that time
    // sees a count above 1 and marks the overlap.
    testsupport::SimulatedWriteOutcome onWrite(std::span<const uint8_t>) override
    {
        if (++active_ > 1)
            overlapped_ = true;
        std::this_thread::sleep_for(1ms);
        --active_;
        ++writes_;
        return {};
    }
    std::atomic<int> active_ = 0;
    std::atomic<int> writes_ = 0;
    std::atomic<bool> overlapped_ = false;
};

TEST(HidDeviceTest, SerialisesWritesFromManyThreads)
{
    testsupport::SimulatedHidBus bus;
    const platform::HidCollectionInfo info{"/sim/a", 1, 2, 3, 4, 65, "a"};
    auto counter = std::make_shared<OverlapCounter>();
    bus.attach(info, counter);
    auto controller = bus.makeController();
    platform::HidDevice device(*controller, info);

    std::vector<std::thread> writers;
    const std::vector<uint8_t> report(65, 0);
    // Eight threads each write one 65-byte report with a 100 ms timeout; all eight must land, and
    // none may overlap another.
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([&] { EXPECT_TRUE(device.write(report, 100ms).written()); });
    for (auto& t : writers)
        t.join();
    EXPECT_EQ(counter->writes_, 8);
    EXPECT_FALSE(counter->overlapped_);
}

TEST(HidDeviceTest, WriteToDetachedCollectionFailsWithTheOpenCode)
{
    testsupport::SimulatedHidBus bus;
    const platform::HidCollectionInfo info{"/sim/a", 1, 2, 3, 4, 65, "a"};
    auto controller = bus.makeController();
    // Nothing is attached to the bus for this path, so the write fails and carries ENODEV as its
    // code.
    platform::HidDevice device(*controller, info);
    const std::vector<uint8_t> report(65, 0);
    const platform::HidWriteResult result = device.write(report, 100ms);
    EXPECT_EQ(result.status, platform::HidWriteStatus::Failed);
    EXPECT_EQ(result.errorCode, ENODEV);
}

} // namespace
