#pragma once
// Macro steps as tests write them: a key press or release, a mouse-button step, a delay.

#include "uConst.h"

namespace testsupport {

inline TMACROITEM key(int code, int keyState)
{
    TMACROITEM step;
    step.itemType = mitKey;
    step.code = code;
    step.keyState = keyState;
    return step;
}

inline TMACROITEM button(int mask, int keyState)
{
    TMACROITEM step;
    step.itemType = mitMouseButton;
    step.mouseButton = mask;
    step.keyState = keyState;
    return step;
}

inline TMACROITEM delay(int ms)
{
    TMACROITEM step;
    step.itemType = mitDelay;
    step.delayms = ms;
    return step;
}

} // namespace testsupport
