/*
 * These are the layout and behaviour that every key-function editor inherits. The constructor
 * builds the shared controls, and BindCommon copies the key map twice and resets undo. Each edit
 * pushes the previous copy with RecordUndo before it changes FEditKEYMAP. The virtual button
 * handlers drive the editor through REFRESHVIEW, CompleteForSave and StoreEditKeyMap, and end with
 * ReturnToHost raising the bound callback. Storing goes through the main window's global kit,
 * which is fetched at bind time and may be null. The undo stack is created on demand and freed by
 * UNINIT.
 */
#include "pages/keymap/keymapFuncFrame.h"

#include "app/frmMain.h"
#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "debugLog.h"
#include "uGlobalKits.h"
#include "uProfile.h"
#include "uiKeyCode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <cmath>

namespace {

constexpr int kHeaderTop = 23;
constexpr int kKeyNameHeight = 40;
constexpr int kDefaultKeyNameWidth = 75;
constexpr int kTitleGap = 20;
constexpr int kButtonTop = 226;
constexpr int kButtonHeight = 30;
constexpr int kButtonWidth = 77;
constexpr int kButtonGap = 6;
constexpr TColor kButtonColour = 0x969696;
constexpr TColor kDisabledButtonColour = 0x505050;
constexpr int kBackSize = 25;

} // namespace

TKeymapFuncFrame::TKeymapFuncFrame(QWidget* parent, const char* name, int leftWidth, TNotifyRule notifyRule,
                                   bool translated)
    : QWidget(parent), FContext(name), FNotifyRule(notifyRule), FTranslated(translated)
{
    // The object name is the class name, the same string that serves as the translation context.
    setObjectName(QString::fromLatin1(name));
    resize(kWidth, kHeight);
    // The shared controls exist before the derived constructor runs, so an editor can place its
    // own controls in PANFUNCKMLEFT or PANFUNCKEYMAPRL and then call Retranslate.
    CreateCommonControls(leftWidth);
}

void TKeymapFuncFrame::CreateCommonControls(int leftWidth)
{
    PaNFUNCkeymapBODY = MakeArea(this, "PaNFUNCkeymapBODY");
    PaNFUNCkeymapBODY->setGeometry(rect());
    PANFUNCKMLEFT = MakeArea(PaNFUNCkeymapBODY, "PANFUNCKMLEFT");
    PANFUNCKMLEFT->setGeometry(0, 0, leftWidth, kHeight);
    PANFUNCKEYMAPRL = MakeArea(PaNFUNCkeymapBODY, "PANFUNCKEYMAPRL");
    PANFUNCKEYMAPRL->setGeometry(leftWidth, 0, kWidth - leftWidth, kHeight);

    KEYNAME = MakeKeyNameButton(PANFUNCKMLEFT);
    KEYNAME->setGeometry(0, kHeaderTop, kDefaultKeyNameWidth, kKeyNameHeight);

    // With a picker on the right the left part is narrow: the title reaches over the empty top of
    // the right part.
    const bool narrow = leftWidth <= kNarrowLeftWidth;
    // A narrow title is parented to the body rather than the left part, so it is not clipped at
    // the left part's edge; it is also drawn a size smaller (12 against 14).
    LBLKEYFUNCTYPE = MakeCaption(narrow ? static_cast<QWidget*>(PaNFUNCkeymapBODY) : PANFUNCKMLEFT, "LBLKEYFUNCTYPE",
                                 narrow ? 12 : 14, clTextGrey);
    LBLKEYFUNCTYPE->setAlignmentVertical(taVerticalCenter);
    LBLKEYFUNCTYPE->setIsAutoSize(true);
    LBLKEYFUNCTYPE->setGeometry(kDefaultKeyNameWidth + kTitleGap, 13, 200, 61);

    LBLKMFUNCFORKEYNAME = MakeCaption(PANFUNCKMLEFT, "LBLKMFUNCFORKEYNAME", 10, clTextGrey);
    LBLKMFUNCFORKEYNAME->setGeometry(0, 90, leftWidth, 22);

    // The back button sits in the frame's top right corner, over the (empty) top of the right part.
    BTNGOBACK = new TMlSkinColorButton(PaNFUNCkeymapBODY);
    BTNGOBACK->setObjectName(QStringLiteral("BTNGOBACK"));
    BTNGOBACK->setAlpha(0);
    BTNGOBACK->setBorderSides(TSides{false, false, false, false});
    BTNGOBACK->setPicture(QStringLiteral("light_back_25"));
    BTNGOBACK->setCursor(Qt::PointingHandCursor);
    // The x position works out to 810 - 25 - 10 = 775, and resizeEvent keeps the same 10-pixel
    // margin from the right edge.
    BTNGOBACK->setGeometry(kWidth - kBackSize - 10, 8, kBackSize, kBackSize);
    // Clicks go through the virtual handlers, so an editor's overrides take effect.
    connect(BTNGOBACK, &TMlSkinColorButton::Click, this, [this] { onGOBACK(); });

    // Default, Undo and Save in one row at the foot of the left part; in a narrow one Save goes below.
    BDEFAULT = MakeActionButton(PANFUNCKMLEFT, "BDEFAULT");
    BUNDO = MakeActionButton(PANFUNCKMLEFT, "BUNDO");
    BSAVE = MakeActionButton(PANFUNCKMLEFT, "BSAVE");
    if (narrow) {
        // With the narrow width of 160, half is (160 - 10 - 6) / 2 = 72. Default is placed at y
        // 190 and Undo at x 78, while Save spans 150 pixels at y 226.
        const int half = (leftWidth - 10 - kButtonGap) / 2;
        BDEFAULT->setGeometry(0, kButtonTop - kButtonHeight - kButtonGap, half, kButtonHeight);
        BUNDO->setGeometry(half + kButtonGap, BDEFAULT->y(), half, kButtonHeight);
        BSAVE->setGeometry(0, kButtonTop, leftWidth - 10, kButtonHeight);
    } else {
        BDEFAULT->setGeometry(0, kButtonTop, kButtonWidth, kButtonHeight);
        BUNDO->setGeometry(kButtonWidth + kButtonGap, kButtonTop, kButtonWidth, kButtonHeight);
        BSAVE->setGeometry(2 * (kButtonWidth + kButtonGap), kButtonTop, kButtonWidth, kButtonHeight);
    }
    connect(BDEFAULT, &TuiButton::OnClick, this, [this] { onDEFAULT(); });
    connect(BUNDO, &TuiButton::OnClick, this, [this] { onUNDO(); });
    connect(BSAVE, &TuiButton::OnClick, this, [this] { onSAVE(); });
    // Undo starts disabled until an edit records an entry.
    SetUndoEnabled(false);
}

int TKeymapFuncFrame::KeyNameWidth(int length)
{
    // For example, 6 characters give 75. Seven give 87.5, which rounds to 88, plus 10 makes 98.
    // Nine give 112.5, which rounds to 112, for a width of 122.
    if (length <= 6)
        return kDefaultKeyNameWidth;
    // length x 75 / 6 is a whole number or ends in .5 exactly, so lrint's ties-to-even rounding is exact.
    return int(std::lrint(length * 75.0 / 6.0)) + 10;
}

QString TKeymapFuncFrame::Text(const char* source) const
{
    // FContext is the editor's class name, so each editor looks up its own texts.
    return FTranslated ? QCoreApplication::translate(FContext, source) : QString::fromUtf8(source);
}

void TKeymapFuncFrame::Retranslate()
{
    LBLKEYFUNCTYPE->setCaption(Text(TitleSource()));
    LBLKMFUNCFORKEYNAME->setCaption(Text(PromptSource()));
    // The action buttons read alike in every editor: one context for all of them.
    const auto action = [this](const char* source) {
        return FTranslated ? QCoreApplication::translate("TKeymapFuncFrame", source) : QString::fromUtf8(source);
    };
    BDEFAULT->setCaption(action("默认"));
    BUNDO->setCaption(action("撤销"));
    BSAVE->setCaption(action("保存"));
}

void TKeymapFuncFrame::changeEvent(QEvent* event)
{
    // Retranslate is virtual, so a language change also refreshes an editor's own texts.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    else if (event->type() == QEvent::FontChange)
        ONFONTCHANGE();
}

void TKeymapFuncFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The left part keeps its width, and the right part takes the remainder, never less than 0.
    // The back button stays at the right edge at its original height.
    PaNFUNCkeymapBODY->setGeometry(rect());
    PANFUNCKMLEFT->resize(PANFUNCKMLEFT->width(), height());
    PANFUNCKEYMAPRL->setGeometry(PANFUNCKMLEFT->width(), 0, qMax(0, width() - PANFUNCKMLEFT->width()), height());
    BTNGOBACK->move(width() - kBackSize - 10, BTNGOBACK->y());
}

void TKeymapFuncFrame::BindCommon(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    // The kit is fetched anew on each bind and may be null; storing and notifying then do nothing.
    FGlobalKit = MainFormGlobalKits();
    FCALLBACK = std::move(callback);
    FKEYMAP = KEYMAP;
    FEditKEYMAP = KEYMAP;
    // ClearUndo also recreates a stack freed by UNINIT, so an editor can be bound again after
    // UNINIT.
    ClearUndo();
    KEYNAME->setText(KeyNameOfHidCode(FKEYMAP.hidcode, false));
    SetUndoEnabled(false);
}

TKEYMAP TKeymapFuncFrame::DefaultKeyMap() const
{
    // The default comes from the edit copy's hidcode, while KeyLocation is taken from the copy as
    // handed in.
    TKEYMAP keyMap = TProfileClass::GetDefaultKeyMap(FEditKEYMAP.hidcode);
    keyMap.keyName = KeyNameOfHidCode(keyMap.hidcode, false);
    keyMap.KeyLocation = FKEYMAP.KeyLocation;
    return keyMap;
}

void TKeymapFuncFrame::RecordUndo()
{
    // The stack is created on the first edit if it does not yet exist.
    if (!FOPStack)
        FOPStack = std::make_unique<std::vector<TKEYMAP>>();
    FOPStack->push_back(FEditKEYMAP);
}

void TKeymapFuncFrame::ClearUndo()
{
    // After this call the stack always exists and is empty.
    if (FOPStack)
        FOPStack->clear();
    else
        FOPStack = std::make_unique<std::vector<TKEYMAP>>();
}

void TKeymapFuncFrame::RefreshUndoButton()
{
    SetUndoEnabled(UndoCount() > 0);
}

void TKeymapFuncFrame::SetUndoEnabled(bool enabled)
{
    BUNDO->setEnabled(enabled);
    BUNDO->setBNormalColor(enabled ? kButtonColour : kDisabledButtonColour);
}

void TKeymapFuncFrame::SizeKeyNameByLength()
{
    KEYNAME->resize(KeyNameWidth(int(FEditKEYMAP.keyName.size())), KEYNAME->height());
    // The title follows KEYNAME's right edge; for example, a width of 98 at x 0 puts the title at
    // x 118.
    LBLKEYFUNCTYPE->move(KEYNAME->x() + KEYNAME->width() + kTitleGap, LBLKEYFUNCTYPE->y());
}

void TKeymapFuncFrame::SizeKeyNameFontByTarget()
{
    // Without EDKEYNAME the length counts as 0, which gives 8 points.
    const int length = EDKEYNAME ? int(EDKEYNAME->text().size()) : 0;
    const int points = (length == 9 || length == 10) ? 11 : 8;
    SkinFont font = KEYNAME->Font();
    font.face.setPointSize(points);
    KEYNAME->setSkinFont(font);
    SkinFont hot = KEYNAME->HotFont();
    hot.face.setPointSize(points);
    KEYNAME->setHotFont(hot);
}

bool TKeymapFuncFrame::StoreEditKeyMap()
{
    // A missing kit or store is logged, and nothing is stored or notified.
    TProfileClass* store = FGlobalKit ? FGlobalKit->ProfileClass() : nullptr;
    if (!store) {
        platform::debugLog("%s: no profile store, the assignment is not stored", FContext);
        return false;
    }
    store->SaveCurrentKeyMap(FEditKEYMAP, 0);
    NotifyBackgroundProgram();
    return true;
}

void TKeymapFuncFrame::NotifyBackgroundProgram()
{
    // For example, the disable editor bound in mode 0 stores without notifying. Editors with the
    // Always rule ignore the mode. Both rules need a kit.
    if (FGlobalKit && (FNotifyRule == TNotifyRule::Always || FMode != 0))
        FGlobalKit->NotifyKeyMapChange();
}

void TKeymapFuncFrame::ReturnToHost(const TKEYMAP& keyMap, bool isCancel)
{
    // Without a bound callback the result goes nowhere.
    if (FCALLBACK)
        FCALLBACK(this, keyMap, isCancel);
}

void TKeymapFuncFrame::onSAVE()
{
    // The stack is emptied before the check, so a save refused by CompleteForSave still loses the
    // undo entries.
    ClearUndo();
    RefreshUndoButton();
    // The host is told only when both the check and the store succeed.
    if (!CompleteForSave() || !StoreEditKeyMap())
        return;
    ReturnToHost(FEditKEYMAP, false);
}

void TKeymapFuncFrame::onUNDO()
{
    if (UndoCount() == 0)
        return;
    // The entry pushed last is restored first.
    FEditKEYMAP = FOPStack->back();
    FOPStack->pop_back();
    // REFRESHVIEW redraws the controls and also updates the undo button.
    REFRESHVIEW();
}

void TKeymapFuncFrame::onDEFAULT()
{
    FEditKEYMAP = DefaultKeyMap();
    // Clearing the stack means Default itself cannot be undone.
    ClearUndo();
    REFRESHVIEW();
}

void TKeymapFuncFrame::onGOBACK()
{
    // The initial copy goes back to the host, so the edits are dropped.
    ReturnToHost(FKEYMAP, true);
}

void TKeymapFuncFrame::ONFONTCHANGE()
{
    SkinFont hot = KEYNAME->HotFont();
    // Only the font family follows the frame, and only for the hot-state font.
    hot.face.setFamily(font().family());
    KEYNAME->setHotFont(hot);
}

void TKeymapFuncFrame::UNINIT()
{
    // Afterwards UndoCount is 0 and HasUndoStack is false until RecordUndo or ClearUndo creates
    // the stack again.
    FOPStack.reset();
}
