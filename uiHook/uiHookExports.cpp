// The four exports of the input hook library (platform/hookApi.h) for Linux. No program may watch
// every key of the desktop there without privileges, and a macro is recorded while the configurator
// has the focus, so the library hooks the process that loads it: an event filter on the application
// object (hookEventFilter.h) sees what reaches that process's windows.
//
// The filter is made and installed by the first Enable, which must run on the application's main
// thread (it returns 0 elsewhere, or when the process has no application object), and stays
// installed, doing nothing while no hook is set, until the library is unloaded.

#include "hookApi.h"
#include "hookEventFilter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <cstdio>
#include <mutex>

#define KY_HOOK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class HookLibrary {
public:
    ~HookLibrary()
    {
        // Unloading: no callback may reach code that is about to go away.
        delete FFilter.data();
    }

    // The filter, installed on the application object; null when that cannot be done from here.
    THookEventFilter* InstalledFilter()
    {
        std::lock_guard lock(FLock);
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread()) {
            std::fprintf(stderr, "uiHook: hooks are enabled on the application's main thread only\n");
            return nullptr;
        }
        if (!FFilter) {
            FFilter = new THookEventFilter;
            application->installEventFilter(FFilter);
        }
        return FFilter;
    }

    // The filter when it exists, for removing a hook.
    THookEventFilter* Filter()
    {
        std::lock_guard lock(FLock);
        return FFilter;
    }

private:
    std::mutex FLock;
    QPointer<THookEventFilter> FFilter;
};

HookLibrary& library()
{
    static HookLibrary instance;
    return instance;
}

// Sets one hook of the filter, made and installed first when needed.
template <class Proc>
int32_t enable(void (THookEventFilter::*set)(Proc, void*), Proc callback, void* owner)
{
    THookEventFilter* filter = library().InstalledFilter();
    if (!filter)
        return 0;
    (filter->*set)(callback, owner);
    return 1;
}

template <class Proc>
void disable(void (THookEventFilter::*set)(Proc, void*))
{
    if (THookEventFilter* filter = library().Filter())
        (filter->*set)(nullptr, nullptr);
}

} // namespace

KY_HOOK_EXPORT int32_t EnableKeyboardHook(KyKeyboardHookProc callback, void* owner, uint32_t)
{
    return enable(&THookEventFilter::SetKeyboardHook, callback, owner);
}

KY_HOOK_EXPORT void DisableKeyboardHook(void)
{
    disable(&THookEventFilter::SetKeyboardHook);
}

KY_HOOK_EXPORT int32_t EnableMouseHook(KyMouseHookProc callback, void* owner, uint32_t)
{
    return enable(&THookEventFilter::SetMouseHook, callback, owner);
}

KY_HOOK_EXPORT void DisableMouseHook(void)
{
    disable(&THookEventFilter::SetMouseHook);
}
