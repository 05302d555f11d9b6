#pragma once
// A main window's surroundings for tests: a private data and runtime folder and a simulated HID bus
// that the window's keyboard link looks at.
#include "SimulatedHidController.h"
#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"
#include "kyHid.h"

#include <gtest/gtest.h>

class MainWindowFixture : public ::testing::Test {
protected:
    // The keyboard link of the window under test looks at a simulated HID bus.
    THidControllerFactory simulatedBus()
    {
        return [this] { return bus.makeController(); };
    }

    static TKyHidTimings fastTimings()
    {
        TKyHidTimings timings;
        timings.deviceDetect = 1;
        timings.deviceArrival = 1;
        timings.deviceRemove = 1;
        timings.battyFirst = 60000;
        timings.battyRepeat = 60000;
        return timings;
    }

    testsupport::TempDataFolder data;
    testsupport::TempRuntimeFolder runtime;
    testsupport::SimulatedHidBus bus;
};
