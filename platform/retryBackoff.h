#pragma once
// When to try again something the system refused: the first wait after a refusal, twice as long after
// each further refusal in a row, at most the longest; a success starts over. Each try that is due is
// taken once, so a caller that polls does not try again before the next refusal sets a new time.

#include <chrono>
#include <optional>

namespace platform {

struct RetryDelays {
    std::chrono::milliseconds first;
    std::chrono::milliseconds longest;
};

class RetryBackoff {
public:
    using Clock = std::chrono::steady_clock;

    explicit RetryBackoff(RetryDelays delays) : delays_(delays) {}

    // Whether a try may be made at `now`; true uses up a pending retry time.
    bool take(Clock::time_point now);
    // Records a refusal at `now`; true when it is the first since the last success.
    bool refused(Clock::time_point now);
    void succeeded();
    // When the next try is due; none while no refusal waits for its retry.
    std::optional<Clock::time_point> retryAt() const { return retryAt_; }

private:
    const RetryDelays delays_;
    bool refusing_ = false; // refused since the last success
    std::chrono::milliseconds wait_{0};
    std::optional<Clock::time_point> retryAt_;
};

} // namespace platform
