#pragma once
// A key-map controller that only writes down what the shell asks of it, from any thread, and lets a
// test wait until a call has come.

#include "IMonController.h"
#include "wideText.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The calls in the order they came, shared with the test so it outlives the controller.
class CallJournal {
public:
    void add(std::string call)
    {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        changed_.notify_all();
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    size_t count(const std::string& call) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // Waits until `call` has come; false when it did not come within a generous deadline.
    bool waitFor(const std::string& call) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return std::find(calls_.begin(), calls_.end(), call) != calls_.end(); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> calls_;
};

class FakeMonController : public IMonController {
public:
    explicit FakeMonController(std::shared_ptr<CallJournal> journal) : journal_(std::move(journal)) {}
    ~FakeMonController() override { journal_->add("destroyed"); }

    // What StartMon returns, one result per call; 1 once they are used up.
    std::vector<int32_t> startResults;
    // What currentProfileInForce answers.
    bool profileInForce = false;

    int32_t StartMon() override
    {
        journal_->add("StartMon");
        std::lock_guard lock(mutex_);
        if (startResults.empty())
            return 1;
        const int32_t result = startResults.front();
        startResults.erase(startResults.begin());
        return result;
    }
    void StopMon() override { journal_->add("StopMon"); }
    int32_t loadProfileAndStart(std::u16string_view path, int32_t start) override
    {
        journal_->add("loadProfileAndStart " + utf8(path) + " " + std::to_string(start));
        return 1;
    }
    void reloadCurrentProfile() override { journal_->add("reloadCurrentProfile"); }
    bool currentProfileInForce() override
    {
        journal_->add("currentProfileInForce");
        return profileInForce;
    }
    void scanFolder(std::u16string_view folder) override { journal_->add("scanFolder " + utf8(folder)); }
    void applyLighting(int32_t which) override { journal_->add("applyLighting " + std::to_string(which)); }

private:
    static std::string utf8(std::u16string_view text)
    {
        std::string out;
        encodeUtf8(text, out);
        return out;
    }

    std::shared_ptr<CallJournal> journal_;
    std::mutex mutex_;
};
