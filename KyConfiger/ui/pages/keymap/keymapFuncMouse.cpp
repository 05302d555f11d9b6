/*
 * Mouse editor built on the shared value-list editor: five list items, each paired by index with
 * the mouseButton value it stands for. Binding keeps the callback and mode, puts the values on the
 * items, then selects the item that matches the edit copy. A choice in the list goes through
 * ChooseValue, which writes the edit copy with this editor's type.
 */
#include "pages/keymap/keymapFuncMouse.h"

#include "controls/mlSkin/MlSkinComboBox.h"
#include "pages/keymap/keymapFuncStyle.h"

#include <QLineEdit>

namespace {

// The list's items in order, and the mouseButton value of each as the comma text "1,2,4,$40,$80".
constexpr const char* kItemTexts[] = {"左键单击", "右键单击", "中键单击", "滚轮向上", "滚轮向下"};
// Parallel to kItemTexts: item i shows text i and carries value i, so both arrays and kItemCount
// must stay the same length.
constexpr int kItemValues[] = {1, 2, 4, 0x40, 0x80};
constexpr int kItemCount = 5;

} // namespace

TFramekeymapFuncMouse::TFramekeymapFuncMouse(QWidget* parent)
    : TKeymapFuncValueList(parent, "TFramekeymapFuncMouse", TNotifyRule::OutsidePlayMode, true, kmtMouse,
                           &TKEYMAP::mouseButton)
{
    EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
    EDKEYNAME->hide();
    mouselist = MakeValueList("mouselist");
    // Items start without text; Retranslate fills them by index.
    for (int i = 0; i < kItemCount; ++i)
        mouselist->addItem(QString());
    // No selection until a key is bound and REFRESHVIEW picks the matching item.
    mouselist->setCurrentIndex(-1);
    Retranslate();
}

const char* TFramekeymapFuncMouse::TitleSource() const
{
    return "鼠标设置";
}

const char* TFramekeymapFuncMouse::PromptSource() const
{
    return "改为鼠标按键";
}

void TFramekeymapFuncMouse::Retranslate()
{
    TKeymapFuncFrame::Retranslate();
    // Only the texts change here; the item values stay as SetItemValues put them.
    for (int i = 0; i < kItemCount; ++i)
        mouselist->setItemText(i, Text(kItemTexts[i]));
}

void TFramekeymapFuncMouse::SetItemValues()
{
    for (int i = 0; i < kItemCount; ++i)
        mouselist->setItemValue(i, kItemValues[i]);
}

// The layout type plays no part for this editor.
void TFramekeymapFuncMouse::BindToKey(int mode, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(mode, KEYMAP, std::move(callback));
}

void TFramekeymapFuncMouse::SETCALLBACK(int mode, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    BindCommon(KEYMAP, std::move(callback));
    FMode = mode;
    // Must run before REFRESHVIEW, because ShowValue finds the item by value; a key with
    // mouseButton 4 selects item 2 only once that item carries 4.
    SetItemValues();
    REFRESHVIEW();
    SizeKeyNameByLength();
}

void TFramekeymapFuncMouse::REFRESHVIEW()
{
    ShowValue();
}

void TFramekeymapFuncMouse::onMouseButtonChange()
{
    ChooseValue();
}
