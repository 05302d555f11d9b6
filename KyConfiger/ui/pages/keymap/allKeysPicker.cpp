/*
 * Builds the shared picker frame and wires each key button's click and mouse events to handlers
 * that either report a pick or restyle the button. Construction fixes the panel geometry and
 * creates one button per offered place. SETCALLBACK must run before a pick reaches an editor:
 * ONSELECTKEY writes into the stored copy FKEYMAP and calls FCALLBACK only when one is set. Hover,
 * press and release only change the button's border and repaint it. Enter is always logged; leave
 * is logged only when FLogsLeave is set.
 */
#include "pages/keymap/allKeysPicker.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/uiPanel.h"
#include "debugLog.h"
#include "pages/keymap/allLayoutKeys.h"
#include "pictures/uKeyButtons.h"
#include "uiKeyCode.h"

#include <algorithm>

namespace {

// Red sits in the low byte and blue in the high byte: 0x56 = 86, 0x99 = 153, 0xDA = 218.
constexpr TColor kKeyPressedColor = 0xDA9956; // RGB (86, 153, 218)
constexpr int kKeyAlpha = 1;                  // the legends are part of the picture
constexpr int kPanelTop = 64;
constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 182;
constexpr QMargins kFrameMargins{10, 40, 0, 0};

TMlSkinColorButton* asKey(QObject* sender)
{
    return qobject_cast<TMlSkinColorButton*>(sender);
}

} // namespace

TAllKeysPicker::TAllKeysPicker(QWidget* parent, const QString& panelName, int panelLeft, const QString& image,
                               const std::vector<int>& numbers, bool logsLeave)
    : TKeymapKeyPicker(parent), FPanel(new TuiPanel(this)), FLogsLeave(logsLeave)
{
    resize(kWidth, kHeight);
    setContentsMargins(kFrameMargins);
    FPanel->setObjectName(panelName);
    FPanel->setGeometry(panelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    FPanel->setBackgroundImage(image);
    FPanel->setBackgroundFillType(TFillType::ftStretch);
    // Only places whose number appears in numbers get a button. keyButton therefore returns null
    // for a skipped number, for example any key outside the FN picker's 50.
    for (const TAllKeyPlace& place : AllLayoutKeyPlaces()) {
        if (std::find(numbers.begin(), numbers.end(), place.number) == numbers.end())
            continue;
        TMlSkinColorButton* key = createKeyButton(FPanel, place.number,
                                                  QRect(place.left, place.top, place.width, place.height),
                                                  kKeyAlpha, kKeyPressedColor);
        // Each lambda captures its own button, so the handler's Sender is always that button.
        connect(key, &TMlSkinColorButton::Click, this, [this, key] { ONSELECTKEY(key); });
        connect(key, &TMlSkinColorButton::MouseEnter, this, [this, key] { K0MouseEnter(key); });
        connect(key, &TMlSkinColorButton::MouseLeave, this, [this, key] { K0MouseLeave(key); });
        connect(key, &TMlSkinColorButton::MouseDown, this, [this, key] { K0MouseDown(key); });
        connect(key, &TMlSkinColorButton::MouseUp, this, [this, key] { K0MouseUp(key); });
    }
}

TMlSkinColorButton* TAllKeysPicker::keyButton(int number) const
{
    // Depends on each button carrying the name "K<number>". Only the panel's direct children are
    // searched.
    return FPanel->findChild<TMlSkinColorButton*>(QStringLiteral("K%1").arg(number), Qt::FindDirectChildrenOnly);
}

void TAllKeysPicker::SETCALLBACK(int LayoutMode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    // A second bind replaces the earlier callback and record. Picks then go only to the new
    // editor.
    FCALLBACK = std::move(callback);
    FKEYMAP = KEYMAP;
    FLayoutMode = LayoutMode;
}

void TAllKeysPicker::ONSELECTKEY(QObject* Sender)
{
    // AllLayoutHidCode gives 0 for a number outside 0..117, so such a button would return code 0.
    const int32_t code = AllLayoutHidCode(keyButtonNumber(Sender));
    // Every pick turns the copy into a remap of type 1, whatever type the editor's record had.
    FKEYMAP.keymapType = 1;
    FKEYMAP.keyCode = code;
    FKEYMAP.keyName = KeyNameOfHidCode(code, false);
    // With no callback bound, the pick still updates FKEYMAP, which stays readable through
    // KeyMap().
    if (FCALLBACK)
        FCALLBACK(this, FKEYMAP, false);
}

// The border feedback repaints at once, so that it shows while a slow handler of the same event runs.

void TAllKeysPicker::K0MouseEnter(QObject* Sender)
{
    TMlSkinColorButton* key = asKey(Sender);
    showKeyHover(key);
    key->repaint();
    platform::debugLog("mouse enter id: %d", keyButtonNumber(key));
}

void TAllKeysPicker::K0MouseLeave(QObject* Sender)
{
    TMlSkinColorButton* key = asKey(Sender);
    hideKeyHover(key);
    key->repaint();
    // Only the FN-layer picker passes logsLeave true.
    if (FLogsLeave)
        platform::debugLog("mouse leave id: %d", keyButtonNumber(key));
}

void TAllKeysPicker::K0MouseDown(QObject* Sender)
{
    TMlSkinColorButton* key = asKey(Sender);
    showKeyPressed(key);
    key->repaint();
}

void TAllKeysPicker::K0MouseUp(QObject* Sender)
{
    TMlSkinColorButton* key = asKey(Sender);
    showKeyReleased(key);
    key->repaint();
}
