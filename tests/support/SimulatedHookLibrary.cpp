/*
 * Simulates the input hook library in process, with one static HookLibrary holding the installed
 * keyboard and mouse callbacks and their owners, a log of export calls, a queue of posted events
 * and one answer slot per event. The first post starts a delivery thread that takes events in
 * order, runs the current callback and stores its answer at the next delivered index. Direct calls
 * run a callback on the caller's thread through the same call path. One mutex guards all state and
 * is never held while a callback or the disable observer runs, so either may call back into the
 * library.
 */
#include "SimulatedHookLibrary.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

struct KeyboardPost {
    int32_t hookCode;
    uint32_t message;
    KyKeyboardHookEvent event;
};

struct MousePost {
    int32_t hookCode;
    uint32_t message;
    KyMouseHookEvent event;
};

using Post = std::variant<KeyboardPost, MousePost>;

// The library's state and its delivery thread, which is stopped when the library is unloaded.
class HookLibrary {
public:
    // stopping_ is set under the lock before the notify so the delivery thread's wait predicate
    // sees it. The thread then returns at its next wake even with events still queued, and join
    // waits for a callback that is already running to return.
    ~HookLibrary()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    int32_t enableKeyboard(KyKeyboardHookProc callback, void* owner)
    {
        std::lock_guard lock(mutex_);
        // An enable replaces any earlier callback and owner, and it always reports success with 1.
        calls_.emplace_back(KY_HOOK_ENABLE_KEYBOARD);
        keyboard_ = callback;
        keyboardOwner_ = owner;
        return 1;
    }

    int32_t enableMouse(KyMouseHookProc callback, void* owner)
    {
        std::lock_guard lock(mutex_);
        calls_.emplace_back(KY_HOOK_ENABLE_MOUSE);
        mouse_ = callback;
        mouseOwner_ = owner;
        return 1;
    }

    // The observer runs before the hook is removed, outside the lock, so it may call back in here.
    void disable(const char* exportName, bool keyboard)
    {
        // The export name is logged and the observer copied under the lock. The observer then runs
        // unlocked while the hook is still installed, so it can, for example, call
        // SimHook_CallKeyboardNow and reach the old callback. The callback is cleared only
        // afterwards, and the owner pointer is left as it was.
        SimHookDisableObserver observer;
        void* context;
        {
            std::lock_guard lock(mutex_);
            calls_.emplace_back(exportName);
            observer = observer_;
            context = observerContext_;
        }
        if (observer)
            observer(exportName, context);
        std::lock_guard lock(mutex_);
        if (keyboard)
            keyboard_ = nullptr;
        else
            mouse_ = nullptr;
    }

    void reset()
    {
        // Sequence numbers restart at 0 because answers_ and delivered_ are cleared together. The
        // queue, the installed callbacks and the running count are kept.
        std::lock_guard lock(mutex_);
        calls_.clear();
        answers_.clear();
        delivered_ = 0;
        observer_ = nullptr;
        observerContext_ = nullptr;
    }

    int callCount()
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(calls_.size());
    }

    const char* callName(int index)
    {
        std::lock_guard lock(mutex_);
        // An index out of range yields an empty string instead of failing.
        return index >= 0 && index < static_cast<int>(calls_.size()) ? calls_[index].c_str() : "";
    }

    bool keyboardHooked()
    {
        std::lock_guard lock(mutex_);
        return keyboard_ != nullptr;
    }

    bool mouseHooked()
    {
        std::lock_guard lock(mutex_);
        return mouse_ != nullptr;
    }

    int post(Post post)
    {
        std::lock_guard lock(mutex_);
        // The thread is started lazily and under the lock, so two first posts cannot start it
        // twice.
        if (!thread_.joinable())
            thread_ = std::thread([this] { deliverPosts(); });
        queue_.push_back(post);
        // -1 marks "not delivered yet". The returned sequence is this slot's index, so the first
        // post after a reset returns 0 and the next returns 1. Delivery is first in, first out, so
        // answers_[delivered_] is always the slot of the event being finished.
        answers_.push_back(-1);
        wake_.notify_all();
        return static_cast<int>(answers_.size()) - 1;
    }

    int deliveredCount()
    {
        std::lock_guard lock(mutex_);
        return delivered_;
    }

    int answer(int sequence)
    {
        std::lock_guard lock(mutex_);
        return sequence >= 0 && sequence < static_cast<int>(answers_.size()) ? answers_[sequence] : -1;
    }

    int callbacksRunning()
    {
        std::lock_guard lock(mutex_);
        return running_;
    }

    // Calls the installed callback on this thread: 1 swallowed, 0 passed on, -1 without a hook.
    int call(const Post& post)
    {
        // swallow starts at 0, so a callback that never writes it passes the event on.
        int32_t swallow = 0;
        // The guard is built before the hook lookup, so even a call that finds no hook and returns
        // -1 counts as running for its short span.
        const RunningCallback counted(*this);
        if (const auto* key = std::get_if<KeyboardPost>(&post)) {
            KyKeyboardHookProc callback;
            void* owner;
            {
                // The callback and owner are copied under the lock and invoked unlocked; a
                // concurrent disable may clear keyboard_ while this call still uses its copy.
                std::lock_guard lock(mutex_);
                callback = keyboard_;
                owner = keyboardOwner_;
            }
            if (!callback)
                return -1;
            callback(owner, key->hookCode, key->message, &key->event, &swallow);
        } else {
            const auto& mouse = std::get<MousePost>(post);
            KyMouseHookProc callback;
            void* owner;
            {
                std::lock_guard lock(mutex_);
                callback = mouse_;
                owner = mouseOwner_;
            }
            if (!callback)
                return -1;
            callback(owner, mouse.hookCode, mouse.message, &mouse.event, &swallow);
        }
        // Any nonzero value the callback leaves in swallow maps to 1.
        return swallow != 0 ? 1 : 0;
    }

    void setObserver(SimHookDisableObserver observer, void* context)
    {
        std::lock_guard lock(mutex_);
        observer_ = observer;
        observerContext_ = context;
    }

private:
    // Counts a callback as running for the time of a call.
    class RunningCallback {
    public:
        // The guard takes the library's non-recursive mutex itself, so it must be built while that
        // mutex is not held, which is why call() holds no lock at entry. The destructor undoes the
        // count on every return path.
        explicit RunningCallback(HookLibrary& library) : library_(library)
        {
            std::lock_guard lock(library_.mutex_);
            ++library_.running_;
        }
        ~RunningCallback()
        {
            std::lock_guard lock(library_.mutex_);
            --library_.running_;
        }
        RunningCallback(const RunningCallback&) = delete;
        RunningCallback& operator=(const RunningCallback&) = delete;

    private:
        HookLibrary& library_;
    };

    void deliverPosts()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // stopping_ is checked before the queue, so destruction abandons whatever is still
            // queued.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            // The event is copied and popped before unlocking, so post can append while the
            // callback runs.
            const Post next = queue_.front();
            queue_.pop_front();
            lock.unlock();
            const int answer = call(next);
            lock.lock();
            // A -1 from a missing hook is stored as 0, so only events not yet delivered read as
            // -1.
            answers_[delivered_] = answer < 0 ? 0 : answer;
            ++delivered_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> calls_;
    KyKeyboardHookProc keyboard_ = nullptr;
    void* keyboardOwner_ = nullptr;
    KyMouseHookProc mouse_ = nullptr;
    void* mouseOwner_ = nullptr;
    SimHookDisableObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
    std::deque<Post> queue_;
    std::vector<int> answers_; // one per posted event, by sequence number
    int delivered_ = 0;
    int running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

HookLibrary& library()
{
    // A function-local static is created on first use and destroyed at exit or unload, which stops
    // the delivery thread.
    static HookLibrary instance;
    return instance;
}

} // namespace

extern "C" {

// The third argument is ignored.
int32_t EnableKeyboardHook(KyKeyboardHookProc callback, void* owner, uint32_t)
{
    return library().enableKeyboard(callback, owner);
}

void DisableKeyboardHook(void)
{
    library().disable(KY_HOOK_DISABLE_KEYBOARD, true);
}

int32_t EnableMouseHook(KyMouseHookProc callback, void* owner, uint32_t)
{
    return library().enableMouse(callback, owner);
}

#ifndef SIMHOOK_WITHOUT_DISABLE_MOUSE
// This export is compiled out when SIMHOOK_WITHOUT_DISABLE_MOUSE is defined.
void DisableMouseHook(void)
{
    library().disable(KY_HOOK_DISABLE_MOUSE, false);
}
#endif

void SimHook_Reset(void)
{
    library().reset();
}

int SimHook_CallCount(void)
{
    return library().callCount();
}

const char* SimHook_CallName(int index)
{
    return library().callName(index);
}

int SimHook_KeyboardHooked(void)
{
    return library().keyboardHooked() ? 1 : 0;
}

int SimHook_MouseHooked(void)
{
    return library().mouseHooked() ? 1 : 0;
}

int SimHook_PostKeyboard(int32_t hookCode, uint32_t message, KyKeyboardHookEvent event)
{
    return library().post(KeyboardPost{hookCode, message, event});
}

int SimHook_PostMouse(int32_t hookCode, uint32_t message, KyMouseHookEvent event)
{
    return library().post(MousePost{hookCode, message, event});
}

int SimHook_DeliveredCount(void)
{
    return library().deliveredCount();
}

int SimHook_Swallowed(int sequence)
{
    return library().answer(sequence);
}

int SimHook_CallKeyboardNow(int32_t hookCode, uint32_t message, KyKeyboardHookEvent event)
{
    // This call bypasses the queue, leaves answers_ and delivered_ untouched, and returns -1 when
    // no hook is installed.
    return library().call(KeyboardPost{hookCode, message, event});
}

int SimHook_CallMouseNow(int32_t hookCode, uint32_t message, KyMouseHookEvent event)
{
    return library().call(MousePost{hookCode, message, event});
}

int SimHook_CallbacksRunning(void)
{
    return library().callbacksRunning();
}

void SimHook_SetDisableObserver(SimHookDisableObserver observer, void* context)
{
    library().setObserver(observer, context);
}

} // extern "C"
