// The waits before something the system refused is tried again.

#include "retryBackoff.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

TEST(RetryBackoff, WaitsGrowToTheLongestAndASuccessStartsOver)
{
    // Waits of 100 ms, then 300 ms; each call is given its time point, so the test sets the time
    // from a zero epoch.
    RetryBackoff backoff({100ms, 300ms});
    const RetryBackoff::Clock::time_point start{};
    EXPECT_TRUE(backoff.take(start)) << "nothing refused yet";

    // refused returns true only for the first refusal since the start or the last success; later
    // refusals return false.
    EXPECT_TRUE(backoff.refused(start)) << "the first refusal";
    EXPECT_FALSE(backoff.take(start + 99ms));
    EXPECT_TRUE(backoff.take(start + 100ms));
    EXPECT_FALSE(backoff.retryAt()) << "a due try is taken once";

    EXPECT_FALSE(backoff.refused(start + 100ms));
    EXPECT_EQ(backoff.retryAt(), start + 300ms);
    // This refusal at 300 ms is due 300 ms later, at 600 ms: the last wait in the list repeats.
    EXPECT_FALSE(backoff.refused(start + 300ms));
    EXPECT_EQ(backoff.retryAt(), start + 600ms) << "at most the longest wait";

    backoff.succeeded();
    EXPECT_TRUE(backoff.take(start + 300ms));
    // After succeeded, a refusal at 1 s again waits the first 100 ms and is due at 1.1 s.
    EXPECT_TRUE(backoff.refused(start + 1s));
    EXPECT_EQ(backoff.retryAt(), start + 1100ms);
}
