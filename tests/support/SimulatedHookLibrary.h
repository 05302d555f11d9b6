/* The simulated input hook library, a shared library with the four exports of hookApi.h that the
 * configurator loads through dlopen, plus the controls below for tests. It records every call of the
 * four exports and delivers the events a test posts from its own delivery thread, as a system-wide
 * hook does; a test may also call a callback at once on its own thread.
 * Built twice: complete, and without "DisableMouseHook" (SIMHOOK_WITHOUT_DISABLE_MOUSE). */
#ifndef KY_TESTS_SIMULATED_HOOK_LIBRARY_H
#define KY_TESTS_SIMULATED_HOOK_LIBRARY_H

#include "hookApi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the recorded calls, the delivered events and the observer. Call while no event is pending. */
void SimHook_Reset(void);

/* The calls of the four exports, oldest first, by export name. */
int SimHook_CallCount(void);
const char* SimHook_CallName(int index);

int SimHook_KeyboardHooked(void);
int SimHook_MouseHooked(void);

/* Queues an event for the delivery thread; returns its sequence number (0, 1, ... since the reset). */
int SimHook_PostKeyboard(int32_t hookCode, uint32_t message, KyKeyboardHookEvent event);
int SimHook_PostMouse(int32_t hookCode, uint32_t message, KyMouseHookEvent event);
/* How many posted events are delivered: their callback has returned, or no hook was installed. */
int SimHook_DeliveredCount(void);
/* The answer for a posted event: 1 swallowed, 0 passed on (also when no hook was installed),
 * -1 not delivered yet. */
int SimHook_Swallowed(int sequence);

/* How many callbacks are running now (called and not yet returned). */
int SimHook_CallbacksRunning(void);

/* Calls the installed callback at once on the calling thread; the answer as above, -1 without a hook. */
int SimHook_CallKeyboardNow(int32_t hookCode, uint32_t message, KyKeyboardHookEvent event);
int SimHook_CallMouseNow(int32_t hookCode, uint32_t message, KyMouseHookEvent event);

/* Called by each Disable export before it removes its hook; null for none. */
typedef void (*SimHookDisableObserver)(const char* exportName, void* context);
void SimHook_SetDisableObserver(SimHookDisableObserver observer, void* context);

#ifdef __cplusplus
}
#endif

#endif /* KY_TESTS_SIMULATED_HOOK_LIBRARY_H */
