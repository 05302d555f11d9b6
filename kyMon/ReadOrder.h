#pragma once
// Puts the key events of the two driver-read threads back in the order the driver completed them.
// Each event is the whole set of keys down, so a later picture must never be applied before an
// earlier one: a press handled after its release would leave the key down.
//
// The driver completes outstanding reads in the order they were issued, so each read takes a ticket
// as it is issued, and its event is applied only when every read with an earlier ticket has been
// applied or abandoned. A read that is abandoned (the reads stop, the controller quits, the request
// fails) gives its turn up at once.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class ReadOrder {
public:
    using Ticket = uint64_t;

    // Runs `issue` (which issues one read) and returns the read's ticket; tickets follow the order in
    // which the reads were issued.
    template <typename Issue>
    Ticket issue(Issue&& issue)
    {
        std::lock_guard lock(mutex_);
        std::forward<Issue>(issue)();
        return nextTicket_++;
    }

    // Waits until every read issued before `ticket` is done. A driver that broke the order would hold
    // the event up only for `patience`, then it is applied out of turn: false.
    bool waitForTurn(Ticket ticket, std::chrono::milliseconds patience);

    // The read of `ticket` is done: applied, or abandoned without an event.
    void done(Ticket ticket);

private:
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    Ticket nextTicket_ = 0;
    Ticket due_ = 0;                 // the oldest ticket not done yet
    std::vector<Ticket> doneEarly_;  // done out of turn, waiting for `due_` to reach them
};
