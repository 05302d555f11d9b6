#pragma once
// TFramekeymapFuncMultimedia: the multimedia editor (keymapType 3). The key sends one of the browser
// and media keys of the key-code table (a usage of the USB HID consumer page). No button of the
// chooser opens it; it follows the editors' protocol all the same. Its texts are not translated.

#include "pages/keymap/keymapFuncValueList.h"

class TMlSkinComboBox;

class TFramekeymapFuncMultimedia : public TKeymapFuncValueList {
    Q_OBJECT
public:
    // Virtual-key codes of the key-code table rows the list offers (browser back .. launch app 1).
    static constexpr int kFirstVirtualKey = 166;
    static constexpr int kLastVirtualKey = 182;

    explicit TFramekeymapFuncMultimedia(QWidget* parent = nullptr);

    void SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // A key chosen in the list.
    void onVALUEChange();

    TMlSkinComboBox* kylist;

protected:
    void REFRESHVIEW() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;

private:
    void FillList();
};
