/* The interface of the input hook library: a shared library, loaded by name at run time, that installs
 * and removes a system-wide low-level keyboard hook and a low-level mouse hook and calls back for every
 * event. Plain C, so that a library written in any language can offer it.
 *
 * Contract of the library:
 * - Each Enable function installs its hook with one callback and owner; the library then calls the
 *   callback with that owner for every event until the matching Disable function returns. Callers
 *   disable a hook before enabling it again, so a hook has at most one callback at a time.
 * - A callback may be called on any thread. It returns with *swallow non-zero to withhold the event
 *   from the other applications; *swallow is 0 on entry.
 * - A Disable function does not wait for a callback that is running: after it returns no new callback
 *   starts. Before the library is unloaded its own threads are stopped (at unload of the library). */
#ifndef KY_PLATFORM_HOOK_API_H
#define KY_PLATFORM_HOOK_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One low-level keyboard event. */
typedef struct KyKeyboardHookEvent {
    uint32_t vkCode;   /* virtual-key code */
    uint32_t scanCode; /* hardware scan code */
    uint32_t flags;    /* KY_LLKHF_EXTENDED, KY_LLKHF_UP */
    uint32_t time;     /* time stamp in ms */
    uintptr_t dwExtraInfo;
} KyKeyboardHookEvent;

/* One low-level mouse event. */
typedef struct KyMouseHookEvent {
    int32_t x;          /* pointer position in screen coordinates */
    int32_t y;
    uint32_t mouseData; /* high word: signed wheel delta, or X button 1 or 2 */
    uint32_t flags;     /* KY_LLMHF_INJECTED */
    uint32_t time;      /* time stamp in ms */
    uintptr_t dwExtraInfo;
} KyMouseHookEvent;

#define KY_LLKHF_EXTENDED 0x01u /* keyboard flags: an extended key */
#define KY_LLKHF_UP 0x80u       /* keyboard flags: the key goes up */
#define KY_LLMHF_INJECTED 0x01u /* mouse flags: made by a program, not by the device */

/* The message of a keyboard event. */
#define KY_WM_KEYDOWN 0x100u
#define KY_WM_KEYUP 0x101u
#define KY_WM_SYSKEYDOWN 0x104u
#define KY_WM_SYSKEYUP 0x105u

/* The message of a mouse event. */
#define KY_WM_MOUSEMOVE 0x200u
#define KY_WM_LBUTTONDOWN 0x201u
#define KY_WM_LBUTTONUP 0x202u
#define KY_WM_RBUTTONDOWN 0x204u
#define KY_WM_RBUTTONUP 0x205u
#define KY_WM_MBUTTONDOWN 0x207u
#define KY_WM_MBUTTONUP 0x208u
#define KY_WM_MOUSEWHEEL 0x20Au
#define KY_WM_XBUTTONDOWN 0x20Bu
#define KY_WM_XBUTTONUP 0x20Cu

/* The callbacks: the owner given to Enable, the hook code (0 for an event to act on), the event's
 * message, the event and the swallow flag. */
typedef void (*KyKeyboardHookProc)(void* owner, int32_t hookCode, uint32_t message,
                                   const KyKeyboardHookEvent* event, int32_t* swallow);
typedef void (*KyMouseHookProc)(void* owner, int32_t hookCode, uint32_t message, const KyMouseHookEvent* event,
                                int32_t* swallow);

/* The four exports. Enable returns non-zero when the hook is installed; `reserved` is 0. */
typedef int32_t (*KyEnableKeyboardHookFn)(KyKeyboardHookProc callback, void* owner, uint32_t reserved);
typedef int32_t (*KyEnableMouseHookFn)(KyMouseHookProc callback, void* owner, uint32_t reserved);
typedef void (*KyDisableHookFn)(void);

#define KY_HOOK_ENABLE_KEYBOARD "EnableKeyboardHook"
#define KY_HOOK_DISABLE_KEYBOARD "DisableKeyboardHook"
#define KY_HOOK_ENABLE_MOUSE "EnableMouseHook"
#define KY_HOOK_DISABLE_MOUSE "DisableMouseHook"

#ifdef __cplusplus
}
#endif

#endif /* KY_PLATFORM_HOOK_API_H */
