/*
 * Gives the effect drop-down its look: a style sheet for the closed box and the popup, and a
 * delegate that paints each popup row at a fixed height through LIGHTMODEListListBoxDrawItem.
 */
#include "pages/light/lightEffectList.h"

#include "controls/uDialogParts.h"

#include <QComboBox>
#include <QPainter>

namespace {
constexpr int kRowHeight = 28;
constexpr int kTextIndent = 10;
} // namespace

void LIGHTMODEListListBoxDrawItem(QPainter& painter, const QRect& row, const QString& text, const QFont& font,
                                  bool selected)
{
    // The fill starts at x 0 instead of row.left() and runs 4 pixels past the row's right edge.
    const QRect fill(0, row.top(), row.right() + 1 + 4, row.height());
    painter.fillRect(fill, colorFromTColor(selected ? kEffectRowSelectedColor : kEffectRowColor));
    painter.setFont(font);
    painter.setPen(colorFromTColor(kEffectRowTextColor));
    painter.drawText(row.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TEffectRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // save and restore keep this row's font and pen from carrying over into the view's later
    // painting.
    painter->save();
    LIGHTMODEListListBoxDrawItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(), option.font,
                                 option.state.testFlag(QStyle::State_Selected));
    painter->restore();
}

QSize TEffectRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only the height is fixed, at 28; the width is the base delegate's measure.
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}

QComboBox* MakeEffectList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setFont(pixelFont(14));
    list->setMaxVisibleItems(12);
    list->setStyleSheet(QStringLiteral(
        "QComboBox { background: #191919; color: #AAAAAA; border: 1px solid #555555; border-radius: 3px; "
        "padding-left: 10px; }"
        "QComboBox QAbstractItemView { background: #191919; border: 1px solid #555555; outline: 0; }"));
    // Parented to the list, the delegate is deleted with it.
    list->setItemDelegate(new TEffectRowDelegate(list));
    list->setCursor(Qt::PointingHandCursor);
    return list;
}
