/*
 * Multimedia editor on the shared value-list base: the list holds key-table rows 166 to 182, each
 * showing its KeyDescription and carrying its HIDCode. The list is rebuilt on every bind, before
 * the key is bound and shown.
 */
#include "pages/keymap/keymapFuncMultimedia.h"

#include "controls/mlSkin/MlSkinComboBox.h"
#include "pages/keymap/keymapFuncStyle.h"
#include "uiKeyCode.h"

#include <QLineEdit>
#include <QSignalBlocker>

TFramekeymapFuncMultimedia::TFramekeymapFuncMultimedia(QWidget* parent)
    : TKeymapFuncValueList(parent, "TFramekeymapFuncMultimedia", TNotifyRule::Always, false, kmtMultimedia,
                           &TKEYMAP::multimediaCode)
{
    EDKEYNAME = MakeReadOnlyEdit(PANFUNCKMLEFT, "EDKEYNAME");
    EDKEYNAME->hide();
    kylist = MakeValueList("kylist");
    Retranslate();
}

const char* TFramekeymapFuncMultimedia::TitleSource() const
{
    return "多媒体设置";
}

const char* TFramekeymapFuncMultimedia::PromptSource() const
{
    return "改为多媒体键";
}

void TFramekeymapFuncMultimedia::BindToKey(int, int, const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    SETCALLBACK(KEYMAP, std::move(callback));
}

void TFramekeymapFuncMultimedia::FillList()
{
    // While the list is cleared and refilled, none of its signals reach the handlers.
    const QSignalBlocker detached(kylist);
    kylist->clear();
    BuildKeyTables();
    const auto& table = MainKeyTable();
    // Stops at the table's end as well, so a shorter table gives fewer items; a full table gives
    // 17 (166 to 182).
    for (int vk = kFirstVirtualKey; vk <= kLastVirtualKey && vk < int(table.size()); ++vk) {
        kylist->addItem(table[size_t(vk)].KeyDescription);
        kylist->setItemValue(kylist->count() - 1, table[size_t(vk)].HIDCode);
    }
    // Nothing selected until REFRESHVIEW chooses the item whose value the key holds.
    kylist->setCurrentIndex(-1);
}

void TFramekeymapFuncMultimedia::SETCALLBACK(const TKEYMAP& KEYMAP, TKeyMapNotifyEvent callback)
{
    // Filling comes first so ShowValue can match the key's code against the items' values.
    FillList();
    BindCommon(KEYMAP, std::move(callback));
    REFRESHVIEW();
    SizeKeyNameByLength();
}

void TFramekeymapFuncMultimedia::REFRESHVIEW()
{
    ShowValue();
}

void TFramekeymapFuncMultimedia::onVALUEChange()
{
    ChooseValue();
}
