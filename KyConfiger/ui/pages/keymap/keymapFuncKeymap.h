#pragma once
// TFrameKeymapFuncKeymap: the remap editor (keymapType 1). The user clicks the target key on the
// all-keys picker in the right part; an FN-layer key in play mode picks from the FN-layer picker,
// which offers only the keys the keyboard takes there.

#include "pages/keymap/keymapFuncFrame.h"

class TKeymapKeyPicker;

class TFrameKeymapFuncKeymap : public TKeymapFuncFrame {
    Q_OBJECT
public:
    explicit TFrameKeymapFuncKeymap(QWidget* parent = nullptr);

    // layoutType: 1 default layer, 2 FN layer.
    void SETCALLBACK(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // The pickers' event: the picked key's code in KeyMap.keyCode becomes the target.
    void onKEYPICKED(QObject* Sender, TKEYMAP KeyMap, bool isCancel);

    int LayoutType() const { return FlayoutType; }

    TKeymapKeyPicker* FrameAllKeyboardLayout1;
    TKeymapKeyPicker* TFrameAllKeyboardLayoutFN1;

protected:
    void REFRESHVIEW() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;

private:
    int32_t FlayoutType = 1;
};
