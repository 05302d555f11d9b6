#pragma once
// TFramekeymapFuncComboKey: the combination editor (keymapType 4). The user builds a combination of up
// to four keys by clicking them on the all-keys picker in the right part; the modifier kinds show as
// the indicators ctrl, shift, alt and win, the other keys as text. The picking, display and storing
// rules are those of comboKeyRules.h; a pick records no undo entry.

#include "pages/keymap/comboKeyRules.h"
#include "pages/keymap/keymapFuncFrame.h"

class TKeymapKeyPicker;

class TFramekeymapFuncComboKey : public TKeymapFuncFrame {
    Q_OBJECT
public:
    explicit TFramekeymapFuncComboKey(QWidget* parent = nullptr);

    void SETCALLBACK(int mode, const TKEYMAP& KeyMap, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // The picker's event: the picked key's code in KeyMap.keyCode joins the combination.
    void onKEYPICKED(QObject* Sender, TKEYMAP KeyMap, bool isCancel);

    // Default also empties the combination; Back hands the edit copy back (the host ignores it);
    // UNINIT also frees the key-code table's lookup tables.
    void onDEFAULT() override;
    void onGOBACK() override;
    void UNINIT() override;

    // The combination being built.
    TComboKeys Combination() const { return {FModifier, {FKey1, Fkey2, FKey3, FKey4}}; }

    TMlSkinPanel* Panel1;
    TMlSkinColorButton* KCTRL;
    TMlSkinColorButton* KSHIFT;
    TMlSkinColorButton* KALT;
    TMlSkinColorButton* KWIN;
    TKeymapKeyPicker* FrameAllKeyboardLayout1;
    // The title's second line, where the language in force writes it on two.
    TuiPanel* LBLKEYFUNCTYPE2;

protected:
    // A remapped key (keymapType 1) holds no combination; then the indicators and the text.
    void REFRESHVIEW() override;
    // Save stores the modifier keys first.
    bool CompleteForSave() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;
    void Retranslate() override;

private:
    void TRANSLATEComboTotext();
    void PACKCOMBOKEYS();
    void setCombination(const TComboKeys& combo);

    QRect FTitlePlace; // where the title's one line goes; two lines share it
    int32_t FModifier = 0;
    int32_t FKey1 = 0;
    int32_t Fkey2 = 0;
    int32_t FKey3 = 0;
    int32_t FKey4 = 0;
};
