// Renders the key-function chooser per working mode and layer, and each key-function editor, to PNG
// files for a look (called by ky_screenshot once per language, with the main window in place).
#include "KeymapScreenshots.h"

#include "controls/mlSkin/MlSkinComboBox.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "pages/keymap/keymapFuncKeymap.h"
#include "pages/keymap/keymapFuncMacro.h"
#include "pages/keymap/keymapFuncMouse.h"
#include "pages/keymap/keymapFuncMultimedia.h"
#include "pages/keymap/keymapFuncText.h"
#include "pages/keymap/keymapSetting.h"
#include "uiKeyCode.h"

#include "ScreenshotSave.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <cstdio>

namespace {

// Fills only hid code, type 1, key location and the name looked up from the hid code; every other
// field keeps TKEYMAP's default.
TKEYMAP keyOf(int hidcode, int keyLocation)
{
    TKEYMAP keyMap;
    keyMap.hidcode = hidcode;
    keyMap.keymapType = 1;
    keyMap.KeyLocation = keyLocation;
    keyMap.keyName = KeyNameOfHidCode(hidcode, false);
    return keyMap;
}

// A backdrop in the page's colour, as the chooser sits on the key-mapping page.
class ChooserBackdrop : public TMlSkinPanel {
public:
    // The panel is 20 pixels larger each way than the chooser, which is moved to (10, 10), leaving
    // a 10-pixel margin on every side.
    ChooserBackdrop()
    {
        setColor(0x1E1E1E);
        setBorderAlpha(0);
        resize(TFrameKeymapSetting::kWidth + 20, TFrameKeymapSetting::kHeight + 20);
    }
};

} // namespace

bool SaveKeymapScreenshots(const QDir& folder, const QString& suffix)
{
    bool saved = true;
    const auto file = [&suffix](const char* name) { return QStringLiteral("keymap_%1_%2.png").arg(QLatin1String(name), suffix); };

    ChooserBackdrop backdrop;
    // Parented to the backdrop, so Qt deletes the chooser together with the backdrop when the
    // function returns.
    auto* chooser = new TFrameKeymapSetting(&backdrop);
    chooser->move(10, 10);
    chooser->INIT();
    backdrop.show();

    // Each row binds a working mode, layer and key and names its picture; by those names, mode 0
    // is play and layer 2 is the FN layer.
    const struct {
        int mode;
        int layer;
        TKEYMAP key;
        const char* name;
    } views[] = {
        {1, 1, keyOf(57, 30), "chooser_normal"},
        {0, 1, keyOf(41, 0), "chooser_play"},
        {1, 2, keyOf(58, 76), "chooser_normal_fn"},
    };
    for (const auto& view : views) {
        // The binding is given before the key is shown, and the empty callback means nothing is
        // reported back while the pictures are taken.
        chooser->SETCALLBACK(view.mode, view.layer, view.key, {});
        chooser->CurrentKeyMapChange(view.mode, view.layer, view.key);
        saved &= saveWidget(backdrop, folder, file(view.name));
    }

    // Every editor is opened over the same key, A (hid code 4), in mode 1 on layer 1.
    chooser->SETCALLBACK(1, 1, keyOf(4, 31), {});
    chooser->CurrentKeyMapChange(1, 1, keyOf(4, 31));
    const struct {
        int tag;
        const char* name;
    } editors[] = {
        {TFrameKeymapSetting::tagMacro, "editor_macro"},     {TFrameKeymapSetting::tagRemap, "editor_remap"},
        {TFrameKeymapSetting::tagCombo, "editor_combo"},     {TFrameKeymapSetting::tagMouse, "editor_mouse"},
        {TFrameKeymapSetting::tagText, "editor_text"},       {TFrameKeymapSetting::tagApp, "editor_app"},
        {TFrameKeymapSetting::tagDisable, "editor_disable"}, {TFrameKeymapSetting::tagProfile, "editor_profile"},
    };
    for (const auto& editor : editors) {
        // Pressing the function's button opens its editor; the cases below put a value in some
        // editors so the picture shows content rather than an empty form.
        chooser->ONFUNCSELECT(chooser->FunctionButton(editor.tag));
        switch (editor.tag) {
        case TFrameKeymapSetting::tagMacro:
            chooser->FramekeymapFuncMacro1->cbMacroExcutionWay->setCurrentIndex(1);
            // The change handler is called right after the index is set, so the editor shows the
            // second execution way.
            chooser->FramekeymapFuncMacro1->cbMacroExcutionWayChange();
            break;
        case TFrameKeymapSetting::tagRemap: {
            TKEYMAP picked;
            picked.keyCode = 57;
            // The remap target arrives as a key picker would report it: key code 57 and no sender.
            chooser->FrameKeymapFuncKeymap1->onKEYPICKED(nullptr, picked, false);
            break;
        }
        case TFrameKeymapSetting::tagMouse:
            chooser->FramekeymapFuncMouse1->mouselist->setCurrentIndex(3);
            chooser->FramekeymapFuncMouse1->onMouseButtonChange();
            break;
        case TFrameKeymapSetting::tagText:
            chooser->FramekeymapFuncText1->KYTEXT->setPlainText(QStringLiteral("Hello,\nworld"));
            break;
        default: break;
        }
        saved &= saveWidget(backdrop, folder, file(editor.name));
        // Going back hides the editor and shows the function list again, so the next button is
        // pressed from the chooser.
        chooser->EditorOfTag(editor.tag)->onGOBACK();
    }

    // No chooser opens the multimedia editor: it is shown on its own.
    ChooserBackdrop multimediaBackdrop;
    auto* multimedia = new TFramekeymapFuncMultimedia(&multimediaBackdrop);
    multimedia->move(10, 10);
    // This editor takes only the key and a callback, with no mode or layer; the callback is empty,
    // as for the chooser.
    multimedia->SETCALLBACK(keyOf(4, 31), {});
    multimediaBackdrop.show();
    saved &= saveWidget(multimediaBackdrop, folder, file("editor_multimedia"));
    return saved;
}
