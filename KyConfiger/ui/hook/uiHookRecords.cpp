/*
 * Looks up the display text of a recorded mouse button by a linear search of a fixed seven-entry
 * table. BUTTON_NONE and the BUTTONX buttons have no entry and get an empty string.
 */
#include "hook/uiHookRecords.h"

#include <array>

QString MouseButtonText(TMouseButtons button)
{
    // Built once, on the first call. Every later call searches the same table.
    static const std::array<TMouseButtonString, 7> texts{{
        {LCLICK, QStringLiteral("Mouse Click")},
        {RCLICK, QStringLiteral("Mouse Right Click")},
        {MCLICK, QStringLiteral("Mouse Middle Click")},
        {XCLICK4, QStringLiteral("Backward(Mouse) ")},
        {XCLICK5, QStringLiteral("Forward(Mouse)")},
        {WHEELUP, QStringLiteral("Wheel up(Mouse)")},
        {WHEELDOWN, QStringLiteral("Wheel Down(Mouse)")},
    }};
    for (const TMouseButtonString& text : texts) {
        if (text.MouseButton == button)
            return text.ButtonDescription;
    }
    return QString();
}
