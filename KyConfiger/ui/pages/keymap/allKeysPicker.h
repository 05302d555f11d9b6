#pragma once
// TAllKeysPicker: what the two all-keys pickers share. A 650 x 280 frame with one panel showing a
// picture of a complete keyboard and one nearly transparent button "K<number>" over each key it offers.
// A click returns the key's HID code to the editor that bound the picker, on a copy of the editor's
// record; the key under the mouse gets a border. The picker neither stores nor sends anything.
//
// The all-keys picker (TFrameAllKeyboardLayout) offers all 118 keys; the FN-layer picker
// (TFrameAllKeyboardLayoutFN) 50 of them, with the same numbers and codes.

#include "pages/keymap/keymapKeyPicker.h"

#include <vector>

class TMlSkinColorButton;
class TuiPanel;

class TAllKeysPicker : public TKeymapKeyPicker {
    Q_OBJECT
public:
    static constexpr int kWidth = 650;
    static constexpr int kHeight = 280;

    // Binds the picker to its editor: picks overwrite keymapType, keyCode and keyName of a copy of
    // KEYMAP and go to callback. LayoutMode is kept; nothing depends on it.
    void SETCALLBACK(int LayoutMode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) override;

    // The record as the last pick left it.
    const TKEYMAP& KeyMap() const { return FKEYMAP; }
    int LayoutMode() const { return FLayoutMode; }
    // The button of a key number; null where this picker offers none.
    TMlSkinColorButton* keyButton(int number) const;

protected:
    // A picker whose panel, at `panelLeft`, shows `image` and holds the buttons of `numbers`.
    TAllKeysPicker(QWidget* parent, const QString& panelName, int panelLeft, const QString& image,
                   const std::vector<int>& numbers, bool logsLeave);

    TuiPanel* panel() const { return FPanel; }

private:
    void ONSELECTKEY(QObject* Sender);
    void K0MouseEnter(QObject* Sender);
    void K0MouseLeave(QObject* Sender);
    void K0MouseDown(QObject* Sender);
    void K0MouseUp(QObject* Sender);

    TuiPanel* FPanel;
    bool FLogsLeave;
    TKeyMapNotifyEvent FCALLBACK;
    TKEYMAP FKEYMAP;
    int32_t FLayoutMode = 0;
};
