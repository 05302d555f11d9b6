#pragma once
// TFrameKeymapSetting: the key-function chooser, the lower half of the key-mapping page. It names the
// selected key and offers one button per kind of key function; a button opens the matching
// key-function editor in the chooser's own area, bound to the selected key. When the editor returns,
// the buttons show again and, when the editor saved an assignment, the page hears of the new key map
// through its TKeyMapChangedEvent (never for a cancel).
//
// Which functions are offered: Text and App only in normal mode (in play mode Disable and Switch
// Profile move into their places); on the FN layer in normal mode the whole chooser is greyed out and
// takes no input, since such keys cannot be assigned there. No button opens the multimedia editor.
//
// How the page hosts it: INIT once per visit, SETCALLBACK with the mode, layer, key and handler,
// CurrentKeyMapChange whenever another key is selected (an open editor follows it), UNINIT at the end.

#include "uConst.h"

#include <QWidget>

#include <array>

class QFrame;
class TFrameKeymapFuncKeymap;
class TFramekeymapFuncApp;
class TFramekeymapFuncDisable;
class TFramekeymapFuncMacro;
class TFramekeymapFuncMouse;
class TFramekeymapFuncMultimedia;
class TFramekeymapFuncSwitchProfile;
class TFramekeymapFuncText;
class TKeymapFuncFrame;
class TMlSkinColorButton;
class TMlSkinPanel;
class TuiButton;
class TuiPanel;

class TFrameKeymapSetting : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 810;
    static constexpr int kHeight = 280;

    // Tags of the function buttons, each the tag of the editor it opens.
    enum TFuncTag {
        tagMacro = 1,
        tagRemap = 2,
        tagCombo = 3,
        tagMouse = 4,
        tagText = 5,
        tagApp = 6,
        tagDisable = 7,
        tagProfile = 8,
    };
    static constexpr int kFrameSlots = 17;

    explicit TFrameKeymapSetting(QWidget* parent = nullptr);

    // Fonts of the key header; the first call also records where Disable and Switch Profile stand.
    void INIT();
    // Binds the chooser to the page for one key, working mode (0 play, 1 normal) and layer (1 default,
    // 2 FN), and applies which buttons are offered. An open editor stays open while the mode offers
    // its function; else it goes back as Back does, storing nothing.
    void SETCALLBACK(int workingMode, int layoutType, const TKEYMAP& KEYMAP, TKeyMapChangedEvent callback);
    // A new key was selected, or the selected key's assignment was reloaded: the key header shows it
    // and an open editor is bound anew to it (or goes back, as in SETCALLBACK).
    void CurrentKeyMapChange(int mode, int layoutType, const TKEYMAP& keymap);
    // Click on a function button: opens the editor of the button's tag.
    void ONFUNCSELECT(TuiButton* Sender);
    // The event every editor is bound with: a saved assignment goes on to the page; the buttons show
    // again either way.
    void ONFUNCRETURN(QObject* Sender, TKEYMAP KeyMap, bool isCancel);
    // The frame's font changed: KEYNAME's hot-state font takes its family.
    void ONFONTCHANGE();
    // Un-initialises every editor that was opened.
    void UNINIT();

    const TKEYMAP& CurrentKeyMap() const { return FCURRENTKEYMAP; }
    int Mode() const { return FMode; }
    int LayoutType() const { return FLayoutType; }
    // Tag of the editor on show, -1 while the buttons show (0 before anything was opened).
    int CurrentFrame() const { return FCURRENTFRAME; }
    int CurrentFuncIndex() const { return FCURRENTFuncIndex; }
    // The editor a tag opens: null until that button was first used.
    TKeymapFuncFrame* OpenedEditor(int tag) const;
    // The editor instance a tag stands for, whether opened or not; null for a tag without one.
    TKeymapFuncFrame* EditorOfTag(int tag) const;
    // The function button of a tag (1..8).
    TuiButton* FunctionButton(int tag) const;
    // Whether the working mode offers the function of a tag: Text and App only in normal mode.
    static bool IsOffered(int tag, int workingMode);

    // Components.
    TMlSkinPanel* PanBODY;
    TMlSkinPanel* PANFUNC;
    TMlSkinColorButton* KEYNAME;
    TuiPanel* LBLKEYFUNCTYPE;
    QFrame* LINEHEADER;
    TMlSkinPanel* PANFUNCSEL;
    TuiButton* BFUNCMACRO;
    TuiButton* BFUNCREMAP;
    TuiButton* BFUNCCOMBO;
    TuiButton* BFUNCMOUSE;
    TuiButton* BFUNCTEXT;
    TuiButton* BFUNCAPP;
    TuiButton* BFUNCDISABLE;
    TuiButton* BFUNCPROFILE;

    // The editors of the chooser's form, created with it and hidden; each is attached to the body on
    // its first use. The multimedia editor is not among them: nothing opens it.
    TFramekeymapFuncMacro* FramekeymapFuncMacro1;
    TFrameKeymapFuncKeymap* FrameKeymapFuncKeymap1;
    TKeymapFuncFrame* FramekeymapFuncComboKey1; // made by NewFramekeymapFuncComboKey
    TFramekeymapFuncMouse* FramekeymapFuncMouse1;
    TFramekeymapFuncText* FramekeymapFuncText1;
    TFramekeymapFuncApp* FramekeymapFuncApp1;
    TFramekeymapFuncDisable* FramekeymapFuncDisable1;
    TFramekeymapFuncSwitchProfile* FramekeymapFuncSwitchProfile1;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateHeader();
    void CreateFunctionButtons();
    void CreateEditors();
    void Retranslate();
    void ApplyColours(bool greyedOut);
    void ApplyModeLayout(int workingMode);
    void SizeKeyName();
    void LeaveEditorNotOffered();
    void Bind(TKeymapFuncFrame* editor);
    void Attach(int tag);

    TKEYMAP FCURRENTKEYMAP;
    int32_t FMode = 0;
    int32_t FLayoutType = 1;
    TKeyMapChangedEvent FKeyMapChangeCALLBACK;
    int32_t FCURRENTFRAME = 0;
    int32_t FCURRENTFuncIndex = 0;
    // The editors once opened, by the tag that opened them.
    TFramekeymapFuncMacro* FFrameKeyMapFuncMacro = nullptr;
    TFrameKeymapFuncKeymap* FFrameKeymapFuncKeymap = nullptr;
    TFramekeymapFuncApp* FTFramekeymapFuncApp = nullptr;
    TKeymapFuncFrame* FFramekeymapFuncComboKey = nullptr;
    TFramekeymapFuncDisable* FFramekeymapFuncDisable = nullptr;
    TFramekeymapFuncMouse* FFramekeymapFuncMouse = nullptr;
    TFramekeymapFuncMultimedia* FFramekeymapFuncMultimedia = nullptr; // never opened
    TFramekeymapFuncSwitchProfile* FFramekeymapFuncSwitchProfile = nullptr;
    TFramekeymapFuncText* FFramekeymapFuncText = nullptr;
    std::array<TKeymapFuncFrame*, kFrameSlots> FFRAMES{};
    int32_t FDisablePos = 0;
    int32_t FProfilePos = 0;
};
