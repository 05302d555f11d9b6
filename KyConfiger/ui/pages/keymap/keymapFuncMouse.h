#pragma once
// TFramekeymapFuncMouse: the mouse editor (keymapType 2). The key clicks a mouse button or turns the
// wheel one step.

#include "pages/keymap/keymapFuncValueList.h"

class TMlSkinComboBox;

class TFramekeymapFuncMouse : public TKeymapFuncValueList {
    Q_OBJECT
public:
    explicit TFramekeymapFuncMouse(QWidget* parent = nullptr);

    void SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // A function chosen in the list.
    void onMouseButtonChange();

    TMlSkinComboBox* mouselist;

protected:
    void REFRESHVIEW() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;
    void Retranslate() override;

private:
    void SetItemValues();
};
