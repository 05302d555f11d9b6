/*
 * Renders the two all-keys pickers and the combination editor, each on its own window-coloured
 * host sized to that widget, and hands every host to the caller's saver under a name ending in the
 * suffix. Each picture is built in its own block, so its host and the widget parented to it are
 * destroyed before the next one is made. The results are and-ed together, so one failed write
 * makes the whole result false while the later pictures are still attempted.
 */
#include "KeymapPickerShots.h"
#include "PointerEvents.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiColor.h"
#include "pages/keymap/allKeyboardLayout.h"
#include "pages/keymap/allKeyboardLayoutFN.h"
#include "pages/keymap/keymapFuncComboKey.h"
#include "uiKeyCode.h"

#include <QWidget>

namespace {

// A window-coloured host, as the pages around the pickers and editors are.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QSize size)
    {
        resize(size);
        setAutoFillBackground(true);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, colorFromTColor(clWindowBack));
        setPalette(shade);
    }
};

} // namespace

bool saveKeymapPickerShots(const TShotSaver& save, const QString& suffix)
{
    bool saved = true;
    {
        Backdrop host(QSize(TAllKeysPicker::kWidth, TAllKeysPicker::kHeight));
        auto* picker = new TFrameAllKeyboardLayout(&host);
        // Key buttons are reached by index; faking the pointer's entry puts that key in its hover
        // look for the picture.
        pointerEnters(picker->keyButton(70)); // Enter framed as under the mouse
        saved &= save(host, QStringLiteral("keymap_all_keys_picker_%1.png").arg(suffix));
    }
    {
        Backdrop host(QSize(TAllKeysPicker::kWidth, TAllKeysPicker::kHeight));
        auto* picker = new TFrameAllKeyboardLayoutFN(&host);
        pointerEnters(picker->keyButton(104));
        saved &= save(host, QStringLiteral("keymap_fn_keys_picker_%1.png").arg(suffix));
    }
    {
        Backdrop host(QSize(TKeymapFuncFrame::kWidth, TKeymapFuncFrame::kHeight));
        auto* editor = new TFramekeymapFuncComboKey(&host);
        TKEYMAP escape;
        escape.hidcode = 41;
        escape.keyName = KeyNameOfHidCode(41, false);
        escape.keymapType = 1;
        // The editor is bound to Esc first; the three picks that follow then fill the combination
        // it shows.
        editor->SETCALLBACK(1, escape, {});
        for (const int32_t code : {224, 225, 4}) { // left Ctrl, left Shift, A
            TKEYMAP picked;
            picked.keyCode = code;
            editor->onKEYPICKED(nullptr, picked, false);
        }
        saved &= save(host, QStringLiteral("keymap_combo_editor_%1.png").arg(suffix));
    }
    return saved;
}
