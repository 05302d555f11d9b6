/*
 * Tests events that reset by hand or automatically, and waits over several events at once. A
 * manual event stays set until reset, while an automatic one is cleared by the wait that takes it.
 * waitForAny returns the index of the first set event in list order, or kWaitTimedOut, and takes
 * only that event. waitForAnyUntil waits until a steady-clock time point. Other threads set events
 * to check that waiters wake.
 */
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
    // A zero wait only looks: it returns false at once while the event is unset.
    EXPECT_FALSE(manual.wait(0ms));

    manual.set();
    automatic.set();
    EXPECT_TRUE(manual.wait(0ms));
    EXPECT_TRUE(manual.wait(0ms));
    EXPECT_TRUE(automatic.wait(0ms));
    // The wait just before took the automatic event, so it is unset now.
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
    // stop (index 1) and done (index 2) are both set; list order, not the order they were set in,
    // picks 1.
    EXPECT_EQ(waitForAny({&quit, &stop, &done}), 1u);
    EXPECT_TRUE(done.isSet()) << "only the returned event is taken";
    quit.set();
    // stop is manual and still set, but quit at index 0 now comes first.
    EXPECT_EQ(waitForAny({&quit, &stop, &done}), 0u);
}

TEST(WaitableEvent, SetFromAnotherThreadWakesAWaiterOfSeveralEvents)
{
    WaitableEvent first(WaitableEvent::Reset::Manual);
    WaitableEvent second(WaitableEvent::Reset::Automatic);
    // Starting at kWaitTimedOut makes the check fail if the waiter never stored an index.
    std::size_t woken = platform::kWaitTimedOut;
    // The set may come before the waiter starts waiting; the automatic event stays set until a
    // wait takes it.
    std::thread waiter([&] { woken = waitForAny({&first, &second}); });
    second.set();
    waiter.join();
    EXPECT_EQ(woken, 1u);
    EXPECT_FALSE(second.isSet());
}

TEST(WaitableEvent, WaitUntilAPointInTimeEndsThereOrAtTheEvent)
{
    using Clock = std::chrono::steady_clock;
    WaitableEvent stop(WaitableEvent::Reset::Manual);
    const auto deadline = Clock::now() + 20ms;
    EXPECT_EQ(platform::waitForAnyUntil({&stop}, deadline), platform::kWaitTimedOut);
    EXPECT_GE(Clock::now(), deadline);
    // A time point already passed with nothing set returns at once with kWaitTimedOut.
    EXPECT_EQ(platform::waitForAnyUntil({&stop}, Clock::time_point::min()), platform::kWaitTimedOut);

    std::thread setter([&] { stop.set(); });
    EXPECT_EQ(platform::waitForAnyUntil({&stop}, Clock::now() + 1h), 0u);
    setter.join();
    EXPECT_EQ(platform::waitForAnyUntil({&stop}, Clock::time_point::min()), 0u) << "a passed point still looks";
}

TEST(WaitableEvent, WaitersStayRegisteredAcrossWaitsAndThreads)
{
    // A thread that waited on an event before and now waits on others is woken by neither mistake nor
    // loss: each set wakes the thread that waits on that event.
    WaitableEvent quit(WaitableEvent::Reset::Manual);
    WaitableEvent ping(WaitableEvent::Reset::Automatic);
    WaitableEvent pong(WaitableEvent::Reset::Automatic);
    constexpr int kRounds = 2000;
    std::thread player([&] {
        for (int i = 0; i < kRounds; ++i) {
            // ping is automatic, so each round's set is taken by exactly this wait; 2000 rounds
            // repeat the register-and-wake path between threads.
            ASSERT_EQ(waitForAny({&quit, &ping}), 1u);
            pong.set();
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ping.set();
        // The 10 s bound turns a lost wakeup into a failure rather than a hang.
        ASSERT_TRUE(pong.wait(10s));
    }
    player.join();
    // Threads that have ended leave their registrations behind harmlessly.
    for (int i = 0; i < 20; ++i)
        std::thread([&] { EXPECT_FALSE(quit.wait(0ms)); }).join();
    quit.set();
    EXPECT_TRUE(quit.wait());
}
