#pragma once
// TFramekeymapFuncDisable: the disable editor (keymapType 0). It has no editing control: Save disables
// the key, Default gives it back its own function at once and closes the editor.

#include "pages/keymap/keymapFuncFrame.h"

class TFramekeymapFuncDisable : public TKeymapFuncFrame {
    Q_OBJECT
public:
    explicit TFramekeymapFuncDisable(QWidget* parent = nullptr);

    void SETCALLBACK(int Mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // Stores the key's default at once and returns it as a save does.
    void onDEFAULT() override;
    // Pops without showing: the stack never holds an entry here.
    void onUNDO() override;

protected:
    void REFRESHVIEW() override;
    bool CompleteForSave() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;
};
