#include "waitableEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::WaitableEvent;
using platform::waitForAny;
using namespace std::chrono_literals;

TEST(WaitableEvent, ManualStaysSetAutomaticIsTakenByOneWait)
{
    WaitableEvent manual(WaitableEvent::Reset::Manual);
    WaitableEvent automatic(WaitableEvent::Reset::Automatic);
    EXPECT_FALSE(manual.wait(0ms));

    manual.set();
    automatic.set();
    EXPECT_TRUE(manual.wait(0ms));
    EXPECT_TRUE(manual.wait(0ms));
    EXPECT_TRUE(automatic.wait(0ms));
    EXPECT_FALSE(automatic.wait(0ms));

    manual.reset();
    EXPECT_FALSE(manual.isSet());
}

TEST(WaitableEvent, WaitForAnyReturnsTheFirstSetEventInListOrder)
{
    WaitableEvent quit(WaitableEvent::Reset::Manual);
    WaitableEvent stop(WaitableEvent::Reset::Manual);
    WaitableEvent done(WaitableEvent::Reset::Automatic);
    EXPECT_EQ(waitForAny({&quit, &stop, &done}, 0ms), platform::kWaitTimedOut);

    done.set();
    stop.set();
    EXPECT_EQ(waitForAny({&quit, &stop, &done}), 1u);
    EXPECT_TRUE(done.isSet()) << "only the returned event is taken";
    quit.set();
    EXPECT_EQ(waitForAny({&quit, &stop, &done}), 0u);
}

TEST(WaitableEvent, SetFromAnotherThreadWakesAWaiterOfSeveralEvents)
{
    WaitableEvent first(WaitableEvent::Reset::Manual);
    WaitableEvent second(WaitableEvent::Reset::Automatic);
    std::size_t woken = platform::kWaitTimedOut;
    std::thread waiter([&] { woken = waitForAny({&first, &second}); });
    second.set();
    waiter.join();
    EXPECT_EQ(woken, 1u);
    EXPECT_FALSE(second.isSet());
}
