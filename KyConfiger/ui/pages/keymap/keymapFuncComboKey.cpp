/*
 * Builds the combination editor: four modifier indicators, a read-only field for the other keys, a
 * title that can take two lines, and an all-keys picker on the right panel. SETCALLBACK loads the
 * record's combination into FModifier and FKey1..FKey4 and binds the picker. Each pick goes
 * through PickComboKey and is written back to those fields and to the edited record; then
 * REFRESHVIEW shows it. The slots stay in pick order while editing, and CompleteForSave packs
 * modifiers first just before saving.
 */
#include "pages/keymap/keymapFuncComboKey.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncComboKeyMaker.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "pages/keymap/keymapKeyPicker.h"
#include "uiKeyCode.h"

#include <QLineEdit>

namespace {

constexpr int kComboLayoutMode = 1; // the combination editor always picks on the default layer
constexpr int kIndicatorTop = 115;
constexpr int kIndicatorWidth = 37;
constexpr int kIndicatorHeight = 24;
constexpr int kTargetTop = 145;

TMlSkinColorButton* makeIndicator(QWidget* parent, const char* name, int index)
{
    auto* indicator = new TMlSkinColorButton(parent);
    indicator->setObjectName(QString::fromLatin1(name));
    indicator->setText(QString::fromLatin1(name).mid(1).toLower()); // "ctrl", "shift", "alt", "win"
    indicator->setNormalColor(clAccent);
    indicator->setHotColor(clAccent);
    indicator->setPressedColor(clAccent);
    indicator->setBorderColor(clAccent);
    indicator->setRoundFrame(true);
    QFont face = indicator->font();
    face.setPointSize(8);
    indicator->setSkinFont({face, clWhite});
    indicator->setHotFont({face, clWhite});
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents); // shows a modifier; no click action
    // Indicators sit side by side 38 pixels apart: Ctrl at 0, Shift at 38, Alt at 76, Win at 114.
    indicator->setGeometry(index * (kIndicatorWidth + 1), 0, kIndicatorWidth, kIndicatorHeight);
    indicator->hide();
    return indicator;
}

} // namespace

TFramekeymapFuncComboKey::TFramekeymapFuncComboKey(QWidget* parent)
    : TKeymapFuncFrame(parent, "TFramekeymapFuncComboKey", kNarrowLeftWidth, TNotifyRule::OutsidePlayMode)
{
    Panel1 = new TMlSkinPanel(PANFUNCKMLEFT);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlpha(0);
    Panel1->setBorderAlpha(0);
    // Wide enough for all four indicators: 4 × 38 = 152 pixels.
    Panel1->setGeometry(0, kIndicatorTop, 4 * (kIndicatorWidth + 1), kIndicatorHeight);
    KCTRL = makeIndicator(Panel1, "KCTRL", 0);
    KSHIFT = makeIndicator(Panel1, "KSHIFT", 1);
    KALT = makeIndicator(Panel1, "KALT", 2);
    KWIN = makeIndicator(Panel1, "KWIN", 3);

    EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
    EDKEYNAME->setGeometry(0, kTargetTop, kNarrowLeftWidth - 10, 30);

    // The title's full place is kept before any retranslation moves the label. Retranslate always
    // works from this saved rectangle.
    FTitlePlace = LBLKEYFUNCTYPE->geometry();
    LBLKEYFUNCTYPE2 = MakeCaption(LBLKEYFUNCTYPE->parentWidget(), "LBLKEYFUNCTYPE2", LBLKEYFUNCTYPE->font().pointSize(),
                                  LBLKEYFUNCTYPE->FontColor());
    LBLKEYFUNCTYPE2->setAlignmentVertical(taAlignTop);
    // The second title line takes the lower half of the saved place.
    LBLKEYFUNCTYPE2->setGeometry(FTitlePlace.adjusted(0, FTitlePlace.height() / 2, 0, 0));
    FrameAllKeyboardLayout1 = NewFrameAllKeyboardLayout(PANFUNCKEYMAPRL);

    Retranslate();
}

const char* TFramekeymapFuncComboKey::TitleSource() const
{
    return "组合键";
}

const char* TFramekeymapFuncComboKey::PromptSource() const
{
    return "改为组合键";
}

void TFramekeymapFuncComboKey::Retranslate()
{
    TKeymapFuncFrame::Retranslate();
    // A title on two lines (the English one) puts its second line under the first, in the same place.
    const QStringList lines = Text(TitleSource()).split(QLatin1Char('\n'));
    // Any title containing '\n' counts as two lines. Only the first two lines are shown.
    const bool twoLines = lines.size() > 1;
    const QRect upperHalf = FTitlePlace.adjusted(0, 0, 0, -FTitlePlace.height() / 2);
    LBLKEYFUNCTYPE->setCaption(lines.first());
    LBLKEYFUNCTYPE->setAlignmentVertical(twoLines ? taAlignBottom : taVerticalCenter);
    // A two-line title keeps the first line in the upper half, aligned to its bottom, right above
    // the second label.
    LBLKEYFUNCTYPE->setGeometry(twoLines ? upperHalf : FTitlePlace);
    LBLKEYFUNCTYPE2->setCaption(twoLines ? lines.at(1) : QString());
    LBLKEYFUNCTYPE2->setVisible(twoLines);
}

void TFramekeymapFuncComboKey::BindToKey(int mode, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(mode, KEYMAP, std::move(callback));
}

void TFramekeymapFuncComboKey::SETCALLBACK(int mode, const TKEYMAP& KeyMap, TKeyMapNotifyEvent callback)
{
    BindCommon(KeyMap, std::move(callback));
    FMode = mode;
    // Names the key being mapped (hidcode), not a combination key.
    FEditKEYMAP.keyName = KeyNameOfHidCode(FEditKEYMAP.hidcode, false);
    // Loads the stored combination, so a record that already holds one shows it and further picks
    // add to it.
    setCombination(ComboKeysOf(FEditKEYMAP));
    // The picker works on a copy with layout mode 1. Its picks return to onKEYPICKED.
    FrameAllKeyboardLayout1->SETCALLBACK(kComboLayoutMode, FEditKEYMAP,
                                         [this](QObject* sender, TKEYMAP keyMap, bool isCancel) {
                                             onKEYPICKED(sender, std::move(keyMap), isCancel);
                                         });
    REFRESHVIEW();
    SizeKeyNameFontByTarget();
}

void TFramekeymapFuncComboKey::onKEYPICKED(QObject*, TKEYMAP KeyMap, bool)
{
    // Only keyCode of the picked copy is used; the picker's type and name are ignored.
    setCombination(PickComboKey(Combination(), KeyMap.keyCode));
    FEditKEYMAP.keymapType = kmtCombination;
    FEditKEYMAP.keyName = KeyNameOfHidCode(FEditKEYMAP.hidcode, false);
    // The record gets the slots in pick order; packing waits for CompleteForSave.
    SetComboKeys(FEditKEYMAP, Combination());
    REFRESHVIEW();
}

void TFramekeymapFuncComboKey::REFRESHVIEW()
{
    // A remap record clears only the shown combination; its stored combo fields are not changed
    // here.
    if (FEditKEYMAP.keymapType == kmtRemap)
        setCombination({});
    TRANSLATEComboTotext();
    RefreshUndoButton();
}

void TFramekeymapFuncComboKey::TRANSLATEComboTotext()
{
    EDKEYNAME->clear();
    KCTRL->setVisible((FModifier & cmCtrl) != 0);
    KSHIFT->setVisible((FModifier & cmShift) != 0);
    KALT->setVisible((FModifier & cmAlt) != 0);
    KWIN->setVisible((FModifier & cmGui) != 0);
    // Modifier keys appear only through the indicators above, not in this text.
    EDKEYNAME->setText(ComboKeysText(Combination().keys));
}

void TFramekeymapFuncComboKey::PACKCOMBOKEYS()
{
    // Packs the record's fields, not FKey1..FKey4, so the shown pick order stays as it is.
    TComboKeys stored = ComboKeysOf(FEditKEYMAP);
    stored.keys = PackComboKeys(stored.keys);
    SetComboKeys(FEditKEYMAP, stored);
}

bool TFramekeymapFuncComboKey::CompleteForSave()
{
    // Saving is never blocked by this editor.
    PACKCOMBOKEYS();
    return true;
}

void TFramekeymapFuncComboKey::onDEFAULT()
{
    // The shown combination is cleared before the base resets the record.
    setCombination({});
    TKeymapFuncFrame::onDEFAULT();
}

void TFramekeymapFuncComboKey::onGOBACK()
{
    // The record goes back in pick order, since packing happens only in CompleteForSave.
    ReturnToHost(FEditKEYMAP, true);
}

void TFramekeymapFuncComboKey::UNINIT()
{
    TKeymapFuncFrame::UNINIT();
    // Runs after the base clean-up.
    ClearKeyTables();
}

void TFramekeymapFuncComboKey::setCombination(const TComboKeys& combo)
{
    FModifier = combo.modifier;
    FKey1 = combo.keys[0];
    Fkey2 = combo.keys[1];
    FKey3 = combo.keys[2];
    FKey4 = combo.keys[3];
}

TKeymapFuncFrame* NewFramekeymapFuncComboKey(QWidget* parent)
{
    return new TFramekeymapFuncComboKey(parent);
}
