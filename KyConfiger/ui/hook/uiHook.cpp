#include "hook/uiHook.h"

#include "debugLog.h"
#include "hookLibrary.h"
#include "hook/uiHookHandOver.h"
#include "uiKeyCode.h"

#include <QMessageBox>
#include <QWidget>

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

// The components alive in the process, by the key each gives the library as its callbacks' owner.
// A callback looks its component up and is counted while it runs, so a component that goes away
// first waits for the callbacks inside it and later ones find nothing: the library may call back
// after a hook was disabled without reaching a component that is gone.
class LiveHooks {
public:
    void* Add(TuiHook* hook)
    {
        std::lock_guard lock(mutex_);
        const uintptr_t key = ++lastKey_;
        hooks_[key] = Entry{hook, 0};
        return reinterpret_cast<void*>(key);
    }

    // The component of `owner`, counted as busy until Leave; null when it is gone.
    TuiHook* Enter(void* owner)
    {
        std::lock_guard lock(mutex_);
        const auto found = hooks_.find(reinterpret_cast<uintptr_t>(owner));
        if (found == hooks_.end() || found->second.removed)
            return nullptr;
        ++found->second.callbacksInside;
        return found->second.hook;
    }

    void Leave(void* owner)
    {
        std::lock_guard lock(mutex_);
        --hooks_.at(reinterpret_cast<uintptr_t>(owner)).callbacksInside;
        left_.notify_all();
    }

    // Lets no further callback in.
    void Remove(void* owner)
    {
        std::lock_guard lock(mutex_);
        hooks_.at(reinterpret_cast<uintptr_t>(owner)).removed = true;
    }

    // Waits until no callback is inside the removed component any more, then forgets it.
    void WaitUntilLeft(void* owner)
    {
        std::unique_lock lock(mutex_);
        const uintptr_t key = reinterpret_cast<uintptr_t>(owner);
        left_.wait(lock, [&] { return hooks_.at(key).callbacksInside == 0; });
        hooks_.erase(key);
    }

private:
    struct Entry {
        TuiHook* hook = nullptr;
        int callbacksInside = 0;
        bool removed = false;
    };
    std::mutex mutex_;
    std::condition_variable left_;
    std::map<uintptr_t, Entry> hooks_;
    uintptr_t lastKey_ = 0;
};

LiveHooks& liveHooks()
{
    static LiveHooks hooks;
    return hooks;
}

TShowHookError& showHookError()
{
    static TShowHookError show = [](QWidget* owner, const QString& title, const QString& text) {
        QMessageBox::critical(owner, title, text);
    };
    return show;
}

} // namespace

TuiHook::TuiHook(QObject* owner) : QObject(owner), FHandOver(std::make_unique<THookHandOver>())
{
    if (auto* form = qobject_cast<QWidget*>(owner); form && form->isWindow())
        FOwner = form;
    FOwnerKey = liveHooks().Add(this);
    FDLLLoaded = LoadHookLibrary();
}

TuiHook::~TuiHook()
{
    // Callbacks still waiting for the main thread are let go first, so that none is left inside
    // the component while the hooks are removed and the library unloaded.
    liveHooks().Remove(FOwnerKey);
    FHandOver->Close();
    liveHooks().WaitUntilLeft(FOwnerKey);
    DisableKeyboard();
    DisableMouse();
    UnloadHookLibrary();
    FHandOver.reset();
    ClearKeyTables();
}

TShowHookError TuiHook::SetShowHookError(TShowHookError show)
{
    std::swap(showHookError(), show);
    return show;
}

bool TuiHook::LoadHookLibrary()
{
    switch (platform::loadHookLibrary()) {
    case platform::HookLibraryLoad::Loaded:
        return true;
    case platform::HookLibraryLoad::LibraryMissing:
        if (showHookError())
            showHookError()(FOwner, QStringLiteral("Error"), QStringLiteral("uiHook.dll can not be found!"));
        return false;
    case platform::HookLibraryLoad::ExportMissing:
        return false;
    }
    return false;
}

void TuiHook::UnloadHookLibrary()
{
    if (!FDLLLoaded)
        return;
    platform::unloadHookLibrary();
    FDLLLoaded = false;
}

void TuiHook::EnableKeyboard(KeyboardProc proc)
{
    DisableKeyboard();
    if (!FDLLLoaded)
        return;
    FKeyboardProc = proc;
    FKeysDown.fill(false);
    if (!platform::hookEntryPoints().EnableKeyboardHook(&TuiHook::KeyboardCallback, FOwnerKey, 0))
        platform::debugLog("uiHook: the keyboard hook could not be installed");
}

void TuiHook::DisableKeyboard()
{
    if (!FDLLLoaded)
        return;
    platform::hookEntryPoints().DisableKeyboardHook();
    FKeyboardProc = nullptr;
    ++FKeyboardGeneration;
}

void TuiHook::EnableMouse(MouseProc proc)
{
    DisableMouse();
    if (!FDLLLoaded)
        return;
    FMouseProc = proc;
    if (!platform::hookEntryPoints().EnableMouseHook(&TuiHook::MouseCallback, FOwnerKey, 0))
        platform::debugLog("uiHook: the mouse hook could not be installed");
}

void TuiHook::DisableMouse()
{
    if (!FDLLLoaded)
        return;
    platform::hookEntryPoints().DisableMouseHook();
    FMouseProc = nullptr;
    ++FMouseGeneration;
}

int TuiHook::CallbacksWaiting() const
{
    return FHandOver ? FHandOver->CallersWaiting() : 0;
}

void TuiHook::RunCallback(void* owner, std::atomic<uint32_t> TuiHook::*generation, int32_t* swallow,
                          const std::function<void(TuiHook&, uint32_t, bool&)>& dispatch)
{
    TuiHook* hook = liveHooks().Enter(owner);
    if (!hook)
        return;
    // The hook's number as the callback starts: a later removal of the hook makes the call stale.
    const uint32_t callbackGeneration = hook->*generation;
    bool swallowed = *swallow != 0;
    hook->FHandOver->Run([&] { dispatch(*hook, callbackGeneration, swallowed); });
    *swallow = swallowed ? 1 : 0;
    liveHooks().Leave(owner);
}

void TuiHook::KeyboardCallback(void* owner, int32_t hookCode, uint32_t, const KyKeyboardHookEvent* event,
                               int32_t* swallow)
{
    const KyKeyboardHookEvent key = *event;
    RunCallback(owner, &TuiHook::FKeyboardGeneration, swallow,
                [&](TuiHook& hook, uint32_t generation, bool& swallowed) {
                    hook.DispatchKeyboard(generation, hookCode, key, swallowed);
                });
}

void TuiHook::MouseCallback(void* owner, int32_t, uint32_t message, const KyMouseHookEvent* event, int32_t* swallow)
{
    const KyMouseHookEvent mouse = *event;
    RunCallback(owner, &TuiHook::FMouseGeneration, swallow, [&](TuiHook& hook, uint32_t generation, bool& swallowed) {
        hook.DispatchMouse(generation, message, mouse, swallowed);
    });
}

void TuiHook::DispatchKeyboard(uint32_t generation, int32_t hookCode, const KyKeyboardHookEvent& key,
                               bool& swallow)
{
    if (generation != FKeyboardGeneration || !FKeyboardProc)
        return;
    if (key.vkCode < FKeysDown.size())
        FKeysDown[key.vkCode] = (key.flags & KY_LLKHF_UP) == 0;
    (this->*FKeyboardProc)(hookCode, key, swallow);
}

void TuiHook::DispatchMouse(uint32_t generation, uint32_t message, const KyMouseHookEvent& mouse, bool& swallow)
{
    if (generation != FMouseGeneration || !FMouseProc)
        return;
    (this->*FMouseProc)(message, mouse, swallow);
}

void TuiHook::StartHookKeyboard()
{
    EnableKeyboard(&TuiHook::HookKeyboardProc);
}

void TuiHook::StopHookKeyboard()
{
    DisableKeyboard();
}

void TuiHook::StartHookMouse()
{
    EnableMouse(&TuiHook::HookMouseProc);
}

void TuiHook::StopHookMouse()
{
    DisableMouse();
}

void TuiHook::RecordKeyboardSingleKey()
{
    EnableKeyboard(&TuiHook::RecordSingleKeyProc);
}

void TuiHook::StopRecordKeyboardSingleKey()
{
    DisableKeyboard();
}

void TuiHook::RecordKeyboardComboKey()
{
    FLastTimeKeyboardCombo = 0;
    EnableKeyboard(&TuiHook::RecordComboKeyProc);
}

void TuiHook::StopRecordKeyboardComboKey()
{
    FLastTimeKeyboardCombo = 0;
    DisableKeyboard();
}

void TuiHook::RecordKeyboardMacroKey()
{
    FMacroKeyList.Clear();
    FLastTimeKeyboardMacro = 0;
    EnableKeyboard(&TuiHook::RecordMacroKeyProc);
}

void TuiHook::RecordKeyboardMacroKeyEx()
{
    FLastMacroKey.reset();
    FTotalMacroTime = 0;
    FAllKeyState = {};
    FMacroKeyList.Clear();
    EnableKeyboard(&TuiHook::RecordMacroKeyExProc);
}

void TuiHook::StopRecordKeyboardMacroKey()
{
    DisableKeyboard();
    if (OnStopRecordKeyboardMacroKey)
        OnStopRecordKeyboardMacroKey(FMacroKeyList);
    FMacroKeyList.Clear();
}

void TuiHook::StopRecordKeyboardMacroKeyEx()
{
    StopRecordKeyboardMacroKey();
}

void TuiHook::RecordMouseMacro()
{
    FMouseMacroKeyList.Clear();
    EnableMouse(&TuiHook::RecordMouseMacroProc);
    FLastTimeMouseMacro = 0;
}

void TuiHook::StopRecordMouseMacro()
{
    DisableMouse();
    if (OnStopRecordMouseMacroKey)
        OnStopRecordMouseMacroKey(FMouseMacroKeyList);
}

void TuiHook::AddKeyboardHookObject(std::unique_ptr<TKeyBoardHookDetailObject> object)
{
    const QString text = QString::number(object->FKeyBoardHookDetail.KeyboardVKKey);
    FKeyboardHookObjectList.AddObject(text, std::move(object));
}

void TuiHook::RemoveAllKeyboardHookObject()
{
    FKeyboardHookObjectList.Clear();
}

void TuiHook::AddMouseHookObject(std::unique_ptr<TMouseHookDetailObject> object)
{
    const QString text = QString::number(object->FMouseHookDetail.MouseButton);
    FMouseHookObjectList.AddObject(text, std::move(object));
}

void TuiHook::RemoveAllMouseHookObject()
{
    FMouseHookObjectList.Clear();
}
