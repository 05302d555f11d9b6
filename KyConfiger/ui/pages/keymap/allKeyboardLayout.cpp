/*
 * Builds the all-keys picker: a TAllKeysPicker whose panel sits 6 pixels from the left and holds a
 * button for every key number. Leave events are not logged.
 */
#include "pages/keymap/allKeyboardLayout.h"

#include "pages/keymap/allLayoutKeys.h"

#include <numeric>

namespace {

std::vector<int> everyKey()
{
    std::vector<int> numbers(kAllLayoutKeyCount);
    // Fills in 0..117, so every entry of AllLayoutKeyPlaces gets a button.
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

} // namespace

TFrameAllKeyboardLayout::TFrameAllKeyboardLayout(QWidget* parent)
    : TAllKeysPicker(parent, QStringLiteral("PanelKEYBOARDALLLAYOUT"), 6, QStringLiteral("keyboardlayoutall_640_180"),
                     everyKey(), false)
{
    setObjectName(QStringLiteral("FrameAllKeyboardLayout"));
    // The same panel that panel() returns.
    PanelKEYBOARDALLLAYOUT = panel();
}

TKeymapKeyPicker* NewFrameAllKeyboardLayout(QWidget* parent)
{
    auto* picker = new TFrameAllKeyboardLayout(parent);
    // The factory renames the picker after construction. Callers therefore find it as
    // FrameAllKeyboardLayout1, not by the constructor's name.
    picker->setObjectName(QStringLiteral("FrameAllKeyboardLayout1"));
    return picker;
}
