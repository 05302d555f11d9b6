#pragma once
// TKeymapFuncFrame: what every key-function editor shares. An editor edits a copy of one key's
// assignment and offers four actions: Default (back to the key's own function), Undo (step back
// through the edits made since it was bound), Save (store through the profile store, tell the
// background program, return the stored assignment) and Back (leave without storing).
//
// The protocol the key-function chooser drives:
// - each editor has its own SETCALLBACK with the arguments it takes (mode, layer, key map, event);
//   BindToKey maps the chooser's full set of arguments onto it, so the chooser binds any editor alike;
// - the editor raises the bound TKeyMapNotifyEvent once: after a save (isCancel false, the key map as
//   stored) or on Back (isCancel true, the key map is not to be used);
// - UNINIT frees the undo stack.
//
// Layout shared by the editors (810 x 280, filling its host): PaNFUNCkeymapBODY over the whole frame,
// split into PANFUNCKMLEFT (the editor's controls) and PANFUNCKEYMAPRL (the all-keys pickers of the
// remap and combination editors; empty in the others). The header (BTNGOBACK, KEYNAME,
// LBLKEYFUNCTYPE) and the prompt LBLKMFUNCFORKEYNAME sit at the top of the left part, the Default,
// Undo and Save buttons at its foot.

#include "controls/mlSkin/MlSkinPanel.h"
#include "uConst.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class TGlobalKits;
class TMlSkinColorButton;
class TuiButton;
class TuiPanel;

class TKeymapFuncFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 810;
    static constexpr int kHeight = 280;
    // Width of the left part in the editors that embed a picker on the right.
    static constexpr int kNarrowLeftWidth = 160;

    // Binds the editor to one key as the chooser does: each editor passes on to its SETCALLBACK the
    // arguments that one takes (the working mode, the layer: 1 default, 2 FN).
    virtual void BindToKey(int mode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback) = 0;

    // The buttons' handlers.
    virtual void onSAVE();
    virtual void onUNDO();
    virtual void onDEFAULT();
    virtual void onGOBACK();
    // The frame's font changed: KEYNAME's hot-state font takes its family.
    virtual void ONFONTCHANGE();
    // Frees the undo stack.
    virtual void UNINIT();

    // The assignment as it was handed in, and the copy being edited.
    const TKEYMAP& InitialKeyMap() const { return FKEYMAP; }
    const TKEYMAP& EditKeyMap() const { return FEditKEYMAP; }
    // Entries on the undo stack (0 when it was never created or has been freed).
    int UndoCount() const { return FOPStack ? int(FOPStack->size()) : 0; }
    bool HasUndoStack() const { return FOPStack != nullptr; }
    int Mode() const { return FMode; }

    // Width of KEYNAME for a key name of `length` characters: 75 up to 6 characters, else
    // length x 75 / 6 rounded to the nearest integer, halves to the even one, plus 10.
    static int KeyNameWidth(int length);

    TMlSkinPanel* PaNFUNCkeymapBODY;
    TMlSkinPanel* PANFUNCKMLEFT;
    TMlSkinPanel* PANFUNCKEYMAPRL;
    TMlSkinColorButton* KEYNAME;
    TuiPanel* LBLKEYFUNCTYPE;
    TuiPanel* LBLKMFUNCFORKEYNAME;
    TMlSkinColorButton* BTNGOBACK;
    TuiButton* BDEFAULT;
    TuiButton* BUNDO;
    TuiButton* BSAVE;
    QLineEdit* EDKEYNAME = nullptr; // only in the editors that show a target key

protected:
    // How an editor tells the background program after it stored an assignment.
    enum class TNotifyRule {
        OutsidePlayMode, // only when the working mode handed in is not play mode (0)
        Always,          // on every store (editors that take no working mode)
    };

    // `name` is the editor's class name: its object name and the context of its translated texts.
    // `leftWidth` is the width of PANFUNCKMLEFT; the right part takes the rest. An untranslated editor
    // shows its source texts in every language.
    TKeymapFuncFrame(QWidget* parent, const char* name, int leftWidth, TNotifyRule notifyRule,
                     bool translated = true);

    // Shows the edit copy in the editor's controls and sets BUNDO by the undo stack.
    virtual void REFRESHVIEW() = 0;
    // Save's completion and check of the edit copy; false ends the save with nothing stored.
    virtual bool CompleteForSave() { return true; }
    // Title (LBLKEYFUNCTYPE) and prompt (LBLKMFUNCFORKEYNAME) in the editor's source language.
    virtual const char* TitleSource() const = 0;
    virtual const char* PromptSource() const = 0;

    // The steps of binding every editor shares: the main window's global kit, the callback, both
    // copies of KEYMAP, the undo stack created or emptied, KEYNAME's caption. BUNDO ends disabled.
    void BindCommon(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback);
    // The edit copy reset to the key's default assignment: every field cleared, keymapType 1 with
    // keyCode 0, the key's name of its hidcode and the initial copy's KeyLocation.
    TKEYMAP DefaultKeyMap() const;
    // Pushes the edit copy onto the undo stack before an edit changes it.
    void RecordUndo();
    void ClearUndo();
    // BUNDO enabled exactly while the undo stack holds an entry.
    void RefreshUndoButton();
    // BUNDO enabled or not, drawn dark while disabled.
    void SetUndoEnabled(bool enabled);
    // KEYNAME's width by the key name's length and LBLKEYFUNCTYPE 20 pixels to its right.
    void SizeKeyNameByLength();
    // KEYNAME keeps its width; its font (and hot-state font) is 11 points for a target name of 9 or
    // 10 characters in EDKEYNAME, else 8 points (the editors with a picker).
    void SizeKeyNameFontByTarget();
    // Stores the edit copy in the current profile and tells the background program by the rule.
    // False when there is no profile store to store it in.
    bool StoreEditKeyMap();
    void NotifyBackgroundProgram();
    // Raises the bound event.
    void ReturnToHost(const TKEYMAP& keyMap, bool isCancel);
    // A translated text of this editor.
    QString Text(const char* source) const;
    // Puts the texts of the language in force on the controls; editors with texts of their own
    // extend it. Each editor's constructor calls it last.
    virtual void Retranslate();

    void changeEvent(QEvent* event) override;
    // The body fills the frame; the right part takes what the left part leaves.
    void resizeEvent(QResizeEvent* event) override;

    TKeyMapNotifyEvent FCALLBACK;
    TKEYMAP FKEYMAP;
    TKEYMAP FEditKEYMAP;
    int32_t FMode = 0;
    std::unique_ptr<std::vector<TKEYMAP>> FOPStack;
    TGlobalKits* FGlobalKit = nullptr;

private:
    void CreateCommonControls(int leftWidth);

    const char* FContext;
    TNotifyRule FNotifyRule;
    bool FTranslated;
};
