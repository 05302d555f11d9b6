#pragma once
// TFramekeymapFuncMacro: the macro assignment editor (keymapType 5). The user picks a macro of the
// macro library and the way it plays: once, a number of times, on and off with each press, or while
// the key is held.

#include "pages/keymap/keymapFuncFrame.h"

class QSpinBox;
class TMlSkinComboBox;

class TFramekeymapFuncMacro : public TKeymapFuncFrame {
    Q_OBJECT
public:
    // Way codes of macroExcutionWay: the item index of the way list.
    static constexpr int kWayCount = 4;
    static constexpr int kWayTimes = 1; // play macroExcutionTimes times

    explicit TFramekeymapFuncMacro(QWidget* parent = nullptr);

    void SETCALLBACK(int Mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // A macro chosen in the list (reset, keymapType 5, the macro's id and the way list's way).
    void onSELECTMACRO();
    // A way chosen in the way list (also the same way again).
    void cbMacroExcutionWayChange();
    // The count changed (no undo entry).
    void onChangeExcutionTimes();

    void onSAVE() override;
    void onGOBACK() override;
    void UNINIT() override;

    TMlSkinComboBox* kylist;
    TuiPanel* LBLEXCUTIONWAY;
    TMlSkinComboBox* cbMacroExcutionWay;
    QSpinBox* edExcutionTimes;

protected:
    void REFRESHVIEW() override;
    bool CompleteForSave() override;
    const char* TitleSource() const override;
    const char* PromptSource() const override;
    void Retranslate() override;

private:
    void FillMacroList();
    // Selects the macro whose id is `macroId` (exact); no selection when no item has it.
    void SelectMacro(const QString& macroId);
    void ShowTimes(bool shown);
    // Whether the macro library holds a macro of that id now.
    bool LibraryHasMacro(const QString& macroId) const;
};
