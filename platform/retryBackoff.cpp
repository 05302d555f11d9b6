/*
 * refused sets the next due time, take consumes it, and succeeded clears it together with
 * refusing_.
 */
#include "retryBackoff.h"

#include <algorithm>

namespace platform {

bool RetryBackoff::take(Clock::time_point now)
{
    if (retryAt_ && now < *retryAt_)
        return false;
    retryAt_.reset();
    return true;
}

bool RetryBackoff::refused(Clock::time_point now)
{
    const bool first = !refusing_;
    refusing_ = true;
    // With first 100 ms and longest 1 s, refusals in a row wait 100, 200, 400, 800, 1000, 1000 ms.
    wait_ = first ? delays_.first : std::min(wait_ * 2, delays_.longest);
    retryAt_ = now + wait_;
    return first;
}

void RetryBackoff::succeeded()
{
    refusing_ = false;
    retryAt_.reset();
}

} // namespace platform
