/*
 * Keeps the oldest unfinished ticket under one mutex; done moves it forward and wakes every waiter
 * to check its own turn again.
 */
#include "ReadOrder.h"

#include <algorithm>

bool ReadOrder::waitForTurn(Ticket ticket, std::chrono::milliseconds patience)
{
    std::unique_lock lock(mutex_);
    return turnChanged_.wait_for(lock, patience, [&] { return due_ >= ticket; });
}

void ReadOrder::done(Ticket ticket)
{
    {
        std::lock_guard lock(mutex_);
        // A ticket finished ahead of due_ is parked. For example, with due_ at 3, done(5) parks 5;
        // done(3) and then done(4) move due_ to 6.
        if (ticket != due_) {
            doneEarly_.push_back(ticket);
            return;
        }
        ++due_;
        for (auto early = std::find(doneEarly_.begin(), doneEarly_.end(), due_); early != doneEarly_.end();
             early = std::find(doneEarly_.begin(), doneEarly_.end(), due_)) {
            doneEarly_.erase(early);
            ++due_;
        }
    }
    turnChanged_.notify_all();
}
