/*
 * Builds the key-function chooser: a header naming the selected key, eight function buttons laid
 * out from kFunctionButtons, and eight editor frames that start hidden. A button click
 * (ONFUNCSELECT) hides any editor on show, attaches the tagged editor to PanBODY and records it in
 * FFRAMES on first use, binds it to the current key, and hides PANFUNC. The editor's return
 * (ONFUNCRETURN) keeps a saved key map, passes it to the page's callback and shows PANFUNC again.
 * SETCALLBACK and CurrentKeyMapChange carry the mode, layer and key into FMode, FLayoutType and
 * FCURRENTKEYMAP, which Bind hands to each editor. FCURRENTFRAME is 0 before any editor opened,
 * the tag while one is open, and -1 after a return.
 */
#include "pages/keymap/keymapSetting.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncApp.h"
#include "pages/keymap/keymapFuncComboKeyMaker.h"
#include "pages/keymap/keymapFuncDisable.h"
#include "pages/keymap/keymapFuncKeymap.h"
#include "pages/keymap/keymapFuncMacro.h"
#include "pages/keymap/keymapFuncMouse.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "pages/keymap/keymapFuncSwitchProfile.h"
#include "pages/keymap/keymapFuncText.h"
#include "uiKeyCode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>

namespace {

// The pixel sizes are tied together: LINEHEADER sits at y 80, just under the header band, so
// PANFUNCSEL starts at 81.
constexpr int kHeaderHeight = 80;
constexpr int kButtonHeight = 36;
constexpr int kKeyNameHeight = 40;
constexpr int kTitleGap = 20;
constexpr TColor kButtonColour = 0x969696;
constexpr TColor kHeaderColour = 0xAAAAAA;
// This colour serves both the header line and every greyed-out part used on the FN layer in normal
// mode.
constexpr TColor kGreyedColour = 0x323232;

// The function buttons: tag, name, caption, place and width.
struct FunctionButtonRow {
    int tag;
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
};

// The order of these rows must match the fields array in CreateFunctionButtons, which assigns
// button i to the i-th field. The rows form two lines of four, at top 17 and 59. The lefts are 0,
// 83, 166 and 249: each button is 77 wide with a 6-pixel gap. The captions are translation sources
// for chooserText.
constexpr FunctionButtonRow kFunctionButtons[] = {
    {TFrameKeymapSetting::tagMacro, "BFUNCMACRO", "宏", 0, 17, 77},
    {TFrameKeymapSetting::tagRemap, "BFUNCREMAP", "按键", 83, 17, 77},
    {TFrameKeymapSetting::tagCombo, "BFUNCCOMBO", "组合键", 166, 17, 77},
    {TFrameKeymapSetting::tagMouse, "BFUNCMOUSE", "鼠标", 249, 17, 120},
    {TFrameKeymapSetting::tagText, "BFUNCTEXT", "文本", 0, 59, 77},
    {TFrameKeymapSetting::tagApp, "BFUNCAPP", "程序", 83, 59, 77},
    {TFrameKeymapSetting::tagDisable, "BFUNCDISABLE", "禁用", 166, 59, 77},
    {TFrameKeymapSetting::tagProfile, "BFUNCPROFILE", "切换配置", 249, 59, 120},
};

QString chooserText(const char* source)
{
    // The context is the class name. When no translation is installed, Qt returns the source text
    // unchanged.
    return QCoreApplication::translate("TFrameKeymapSetting", source);
}

} // namespace

TFrameKeymapSetting::TFrameKeymapSetting(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameKeyMapSetting1"));
    // This is the starting size only; resizeEvent later refits the panels to whatever size the
    // parent gives.
    resize(kWidth, kHeight);
    PanBODY = MakeArea(this, "PanBODY");
    PanBODY->setGeometry(rect());
    PANFUNC = MakeArea(PanBODY, "PANFUNC");
    // PANFUNC fills the body. Editors attached later fill the same rectangle, which is why PANFUNC
    // is hidden while one is open.
    PANFUNC->setGeometry(PanBODY->rect());
    CreateHeader();
    CreateFunctionButtons();
    CreateEditors();
    Retranslate();
}

void TFrameKeymapSetting::CreateHeader()
{
    KEYNAME = MakeKeyNameButton(PANFUNC);
    // The width of 73 is only a start; SizeKeyName fits the width to the key name once a key is
    // known.
    KEYNAME->setGeometry(0, 23, 73, kKeyNameHeight);
    LBLKEYFUNCTYPE = MakeCaption(PANFUNC, "LBLKEYFUNCTYPE", 14, kHeaderColour);
    LBLKEYFUNCTYPE->setAlignmentVertical(taVerticalCenter);
    LBLKEYFUNCTYPE->setIsAutoSize(true); // wide enough for the caption in every language
    LBLKEYFUNCTYPE->setGeometry(112, 13, 200, 61);
    LINEHEADER = new QFrame(PANFUNC);
    LINEHEADER->setObjectName(QStringLiteral("LINEHEADER"));
    LINEHEADER->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colorFromTColor(kGreyedColour).name()));
    LINEHEADER->setGeometry(0, kHeaderHeight, kWidth, 1);
    PANFUNCSEL = MakeArea(PANFUNC, "PANFUNCSEL");
    // The height here is 280 - 80 - 1 = 199, the space left under the header line.
    PANFUNCSEL->setGeometry(0, kHeaderHeight + 1, kWidth, kHeight - kHeaderHeight - 1);
}

void TFrameKeymapSetting::CreateFunctionButtons()
{
    TuiButton** fields[] = {&BFUNCMACRO, &BFUNCREMAP, &BFUNCCOMBO, &BFUNCMOUSE,
                            &BFUNCTEXT,  &BFUNCAPP,   &BFUNCDISABLE, &BFUNCPROFILE};
    for (size_t i = 0; i < std::size(kFunctionButtons); ++i) {
        const FunctionButtonRow& row = kFunctionButtons[i];
        auto* button = MakeActionButton(PANFUNCSEL, row.name);
        QFont face = button->font();
        face.setPointSize(11);
        button->setFont(face);
        button->setTag(row.tag);
        button->setBNormalColor(kButtonColour);
        button->setBHotColor(0x1F337A);
        button->setBPressedColor(0x124EE3);
        button->setGeometry(row.left, row.top, row.width, kButtonHeight);
        // Each button passes itself to ONFUNCSELECT, which reads its tag to find the editor to
        // open.
        connect(button, &TuiButton::OnClick, this, &TFrameKeymapSetting::ONFUNCSELECT);
        *fields[i] = button;
    }
    // The design-time x positions of Disable and Switch Profile (166 and 249) are recorded so
    // ApplyModeLayout can move them back after play mode has shifted them.
    FDisablePos = BFUNCDISABLE->x();
    FProfilePos = BFUNCPROFILE->x();
}

void TFrameKeymapSetting::CreateEditors()
{
    FramekeymapFuncMacro1 = new TFramekeymapFuncMacro(this);
    FrameKeymapFuncKeymap1 = new TFrameKeymapFuncKeymap(this);
    FramekeymapFuncComboKey1 = NewFramekeymapFuncComboKey(this);
    FramekeymapFuncMouse1 = new TFramekeymapFuncMouse(this);
    FramekeymapFuncText1 = new TFramekeymapFuncText(this);
    FramekeymapFuncApp1 = new TFramekeymapFuncApp(this);
    FramekeymapFuncDisable1 = new TFramekeymapFuncDisable(this);
    FramekeymapFuncSwitchProfile1 = new TFramekeymapFuncSwitchProfile(this);
    // Tags 1 to 8 each have an editor in EditorOfTag, so every editor starts hidden until its
    // button opens it.
    for (int tag = tagMacro; tag <= tagProfile; ++tag)
        EditorOfTag(tag)->hide();
}

void TFrameKeymapSetting::Retranslate()
{
    LBLKEYFUNCTYPE->setCaption(chooserText("点击按钮选择功能"));
    for (const FunctionButtonRow& row : kFunctionButtons)
        FunctionButton(row.tag)->setCaption(chooserText(row.caption));
}

void TFrameKeymapSetting::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // On a language change the captions are re-translated; on a font change only the key name's
    // hot font is updated.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    else if (event->type() == QEvent::FontChange)
        ONFONTCHANGE();
}

void TFrameKeymapSetting::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PanBODY->setGeometry(rect());
    PANFUNC->setGeometry(PanBODY->rect());
    LINEHEADER->resize(width(), 1);
    // qMax keeps the height at zero or more when the chooser is shorter than the 81-pixel header.
    PANFUNCSEL->resize(width(), qMax(0, height() - kHeaderHeight - 1));
    // Only attached editors are refitted; FFRAMES holds null for tags whose button was never used.
    for (TKeymapFuncFrame* frame : FFRAMES) {
        if (frame)
            frame->setGeometry(PanBODY->rect());
    }
}

TKeymapFuncFrame* TFrameKeymapSetting::EditorOfTag(int tag) const
{
    switch (tag) {
    case tagMacro: return FramekeymapFuncMacro1;
    case tagRemap: return FrameKeymapFuncKeymap1;
    case tagCombo: return FramekeymapFuncComboKey1;
    case tagMouse: return FramekeymapFuncMouse1;
    case tagText: return FramekeymapFuncText1;
    case tagApp: return FramekeymapFuncApp1;
    case tagDisable: return FramekeymapFuncDisable1;
    case tagProfile: return FramekeymapFuncSwitchProfile1;
    default: return nullptr;
    }
}

TKeymapFuncFrame* TFrameKeymapSetting::OpenedEditor(int tag) const
{
    // The range check keeps a bad tag from indexing past the 17-entry FFRAMES array; such a tag
    // gives null.
    return tag >= 0 && tag < kFrameSlots ? FFRAMES[size_t(tag)] : nullptr;
}

TuiButton* TFrameKeymapSetting::FunctionButton(int tag) const
{
    switch (tag) {
    case tagMacro: return BFUNCMACRO;
    case tagRemap: return BFUNCREMAP;
    case tagCombo: return BFUNCCOMBO;
    case tagMouse: return BFUNCMOUSE;
    case tagText: return BFUNCTEXT;
    case tagApp: return BFUNCAPP;
    case tagDisable: return BFUNCDISABLE;
    case tagProfile: return BFUNCPROFILE;
    default: return nullptr;
    }
}

void TFrameKeymapSetting::INIT()
{
    QFont title = LBLKEYFUNCTYPE->font();
    title.setFamily(font().family());
    title.setPointSize(14);
    LBLKEYFUNCTYPE->setFont(title);
    SkinFont name = KEYNAME->Font();
    name.face.setFamily(font().family());
    name.face.setPointSize(14);
    KEYNAME->setSkinFont(name);
    // Positions are recorded only while still zero, so a later INIT cannot record the play-mode
    // places the buttons may have been moved to.
    if (FDisablePos == 0) {
        FDisablePos = BFUNCDISABLE->x();
        FProfilePos = BFUNCPROFILE->x();
    }
}

void TFrameKeymapSetting::SETCALLBACK(int workingMode, int layoutType, const TKEYMAP& KEYMAP,
                                      TKeyMapChangedEvent callback)
{
    FCURRENTKEYMAP = KEYMAP;
    FKeyMapChangeCALLBACK = std::move(callback);
    FMode = workingMode;
    FLayoutType = layoutType;
    // Keys of the FN layer take no assignment in normal mode.
    const bool greyedOut = layoutType == 2 && workingMode == 1;
    // For example, layout 2 in mode 1 greys the buttons and header and disables PanBODY. Any other
    // pair restores the normal colours and enables it.
    ApplyColours(greyedOut);
    PanBODY->setEnabled(!greyedOut);
    ApplyModeLayout(workingMode);
    // The layout is applied first, so an open Text or App editor is sent back only after its
    // button has been hidden.
    LeaveEditorNotOffered();
}

bool TFrameKeymapSetting::IsOffered(int tag, int workingMode)
{
    // For example, IsOffered(tagText, 0) and IsOffered(tagApp, 0) are false, while every other
    // tag, and both of these in mode 1, give true.
    return workingMode != 0 || (tag != tagText && tag != tagApp);
}

// An editor whose function the working mode does not offer goes back as its Back button does, storing
// nothing: what it holds has no place in a profile of this mode.
void TFrameKeymapSetting::LeaveEditorNotOffered()
{
    // A value of 0 or less means no editor is open: 0 before any was opened, -1 after a return.
    if (FCURRENTFRAME <= 0 || IsOffered(FCURRENTFRAME, FMode))
        return;
    if (TKeymapFuncFrame* editor = OpenedEditor(FCURRENTFRAME))
        editor->onGOBACK();
}

void TFrameKeymapSetting::ApplyColours(bool greyedOut)
{
    const TColor buttons = greyedOut ? kGreyedColour : kButtonColour;
    const TColor header = greyedOut ? kGreyedColour : kHeaderColour;
    for (int tag = tagMacro; tag <= tagProfile; ++tag)
        FunctionButton(tag)->setBNormalColor(buttons);
    KEYNAME->setBorderColor(header);
    SkinFont name = KEYNAME->Font();
    name.Color = header;
    KEYNAME->setSkinFont(name);
    LBLKEYFUNCTYPE->setFontColor(header);
    LBLKEYFUNCTYPE->setColor(header);
}

void TFrameKeymapSetting::ApplyModeLayout(int workingMode)
{
    const bool playMode = workingMode == 0;
    if (playMode) {
        // In play mode Disable takes Text's x (0) and Switch Profile takes App's x (83). Their y
        // is kept, so both fill the second-row gaps left by the hidden buttons.
        BFUNCDISABLE->move(BFUNCTEXT->x(), BFUNCDISABLE->y());
        BFUNCPROFILE->move(BFUNCAPP->x(), BFUNCPROFILE->y());
    } else {
        BFUNCDISABLE->move(FDisablePos, BFUNCDISABLE->y());
        BFUNCPROFILE->move(FProfilePos, BFUNCPROFILE->y());
    }
    BFUNCAPP->setVisible(IsOffered(tagApp, workingMode));
    BFUNCTEXT->setVisible(IsOffered(tagText, workingMode));
}

void TFrameKeymapSetting::SizeKeyName()
{
    // The width follows the length of keyName, and the title then sits 20 pixels to its right. For
    // example, a 73-wide name at x 0 puts the title at x 93.
    KEYNAME->resize(TKeymapFuncFrame::KeyNameWidth(int(FCURRENTKEYMAP.keyName.size())), KEYNAME->height());
    LBLKEYFUNCTYPE->move(KEYNAME->x() + KEYNAME->width() + kTitleGap, LBLKEYFUNCTYPE->y());
}

void TFrameKeymapSetting::CurrentKeyMapChange(int mode, int layoutType, const TKEYMAP& keymap)
{
    FMode = mode;
    FLayoutType = layoutType;
    FCURRENTKEYMAP = keymap;
    KEYNAME->setText(KeyNameOfHidCode(FCURRENTKEYMAP.hidcode, false));
    SizeKeyName();
    LeaveEditorNotOffered();
    // With the buttons on show there is no editor to rebind.
    if (FCURRENTFRAME == -1)
        return;
    // The editor on show follows the newly selected key.
    for (TKeymapFuncFrame* frame : FFRAMES) {
        // Only the editor not hidden is rebound, so it edits the newly selected key instead of the
        // old one.
        if (frame && !frame->isHidden())
            Bind(frame);
    }
}

void TFrameKeymapSetting::Bind(TKeymapFuncFrame* editor)
{
    editor->BindToKey(FMode, FLayoutType, FCURRENTKEYMAP,
                      [this](QObject* sender, TKEYMAP keyMap, bool isCancel) {
                          // Every bound editor reports back through this lambda, so each save or
                          // cancel ends in ONFUNCRETURN.
                          ONFUNCRETURN(sender, std::move(keyMap), isCancel);
                      });
}

void TFrameKeymapSetting::Attach(int tag)
{
    TKeymapFuncFrame* editor = EditorOfTag(tag);
    switch (tag) {
    case tagMacro: FFrameKeyMapFuncMacro = FramekeymapFuncMacro1; break;
    case tagRemap: FFrameKeymapFuncKeymap = FrameKeymapFuncKeymap1; break;
    case tagCombo: FFramekeymapFuncComboKey = FramekeymapFuncComboKey1; break;
    case tagMouse: FFramekeymapFuncMouse = FramekeymapFuncMouse1; break;
    case tagText: FFramekeymapFuncText = FramekeymapFuncText1; break;
    case tagApp: FTFramekeymapFuncApp = FramekeymapFuncApp1; break;
    case tagDisable: FFramekeymapFuncDisable = FramekeymapFuncDisable1; break;
    case tagProfile: FFramekeymapFuncSwitchProfile = FramekeymapFuncSwitchProfile1; break;
    default: break;
    }
    // The tag indexes FFRAMES directly. ONFUNCSELECT only calls this for tags that EditorOfTag
    // knows, so the tag is between 1 and 8.
    FFRAMES[size_t(tag)] = editor;
    // The editor is moved from the chooser into PanBODY so it covers the whole body, header
    // included.
    editor->setParent(PanBODY);
    editor->setGeometry(PanBODY->rect());
}

void TFrameKeymapSetting::ONFUNCSELECT(TuiButton* Sender)
{
    // A null sender gives tag 0, which EditorOfTag rejects, so nothing opens.
    const int tag = Sender ? Sender->Tag() : 0;
    // Clicking the editor that is already on show changes nothing, and its edits stay as they are.
    if (tag == FCURRENTFRAME || !EditorOfTag(tag))
        return;
    // Every attached editor is hidden first, so at most one is visible at a time.
    for (TKeymapFuncFrame* frame : FFRAMES) {
        if (frame)
            frame->hide();
    }
    if (!FFRAMES[size_t(tag)])
        Attach(tag);
    TKeymapFuncFrame* editor = FFRAMES[size_t(tag)];
    Bind(editor);
    editor->show();
    FCURRENTFRAME = tag;
    FCURRENTFuncIndex = tag;
    PANFUNC->hide();
}

void TFrameKeymapSetting::ONFUNCRETURN(QObject*, TKEYMAP KeyMap, bool isCancel)
{
    // A cancel keeps FCURRENTKEYMAP as it was and never reaches the page's callback.
    if (!isCancel) {
        FCURRENTKEYMAP = std::move(KeyMap);
        if (FKeyMapChangeCALLBACK)
            FKeyMapChangeCALLBACK(this, FCURRENTKEYMAP);
    }
    PANFUNC->show();
    for (TKeymapFuncFrame* frame : FFRAMES) {
        if (frame && !frame->isHidden())
            frame->hide();
    }
    // Setting -1 marks that the buttons are showing, so CurrentKeyMapChange skips rebinding and
    // LeaveEditorNotOffered does nothing.
    FCURRENTFRAME = -1;
}

void TFrameKeymapSetting::ONFONTCHANGE()
{
    SkinFont hot = KEYNAME->HotFont();
    // Only the family follows the frame's font here; the point sizes are set once in INIT.
    hot.face.setFamily(font().family());
    KEYNAME->setHotFont(hot);
}

void TFrameKeymapSetting::UNINIT()
{
    // Editors that were never attached have null entries in FFRAMES and are skipped.
    for (TKeymapFuncFrame* frame : FFRAMES) {
        if (frame)
            frame->UNINIT();
    }
}
