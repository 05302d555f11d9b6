/*
 * Draws a dark drop-down list with its own code. The delegate paints each row of the open list
 * through drawItem and gives every row the height ItemHeight; paintEvent paints the closed field
 * itself instead of the style. Item values live under a role of their own beside the text, so
 * ItemValue, setItemValue and IndexOfValue only see values stored through setItemValue.
 */
#include "controls/mlSkin/MlSkinComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kTextLeftInset = 5;
constexpr int kTextRightInset = 6;
// A role of its own: data stored under any other role is never read as an item value.
constexpr int kValueRole = Qt::UserRole + 1;

// Fills an item's rectangle and draws its text, as the list's owner draws it.
void drawItem(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, TColor fontColor,
              bool selected)
{
    painter.fillRect(rect, colorFromTColor(selected ? TMlSkinComboBox::kSelectedFill : TMlSkinComboBox::kItemFill));
    painter.setFont(font);
    painter.setPen(colorFromTColor(selected ? clWhite : fontColor));
    const QRect textRect = rect.adjusted(kTextLeftInset, 0, -kTextRightInset, 0);
    // Text too wide for the inset rectangle ends in an ellipsis instead of running under the edge.
    const QString line = painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
}

class OwnerDrawnItems : public QStyledItemDelegate {
public:
    explicit OwnerDrawnItems(TMlSkinComboBox* list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row under the pointer gets the selection fill too, so hovering over the open list
        // moves the highlight.
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        drawItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(), FList->font(), FList->FontColor(),
                 selected);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width still comes from the base delegate; only the height is replaced.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FList->ItemHeight()};
    }

private:
    TMlSkinComboBox* FList;
};

} // namespace

TMlSkinComboBox::TMlSkinComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new OwnerDrawnItems(this));
    applyStyle();
}

void TMlSkinComboBox::setFontColor(TColor value)
{
    FFontColor = value;
    update();
}

void TMlSkinComboBox::setItemHeight(int value)
{
    FItemHeight = value;
    update();
}

int TMlSkinComboBox::ItemValue(int index) const
{
    // An item without a value holds invalid data, whose toInt() is 0, the same result as an index
    // out of range.
    return index >= 0 && index < count() ? itemData(index, kValueRole).toInt() : 0;
}

void TMlSkinComboBox::setItemValue(int index, int value)
{
    // An index out of range is ignored without any report.
    if (index >= 0 && index < count())
        setItemData(index, value, kValueRole);
}

int TMlSkinComboBox::IndexOfValue(int value) const
{
    for (int i = 0; i < count(); ++i) {
        // The isValid check keeps items without a value from matching 0: IndexOfValue(0) finds
        // only an item explicitly given 0.
        if (itemData(i, kValueRole).isValid() && itemData(i, kValueRole).toInt() == value)
            return i;
    }
    return -1;
}

void TMlSkinComboBox::applyStyle()
{
    // Only the view of the open list is styled; the closed field is drawn in paintEvent.
    view()->setStyleSheet(QStringLiteral("QAbstractItemView { background: #191919; border: 1px solid #3c3c3c; }"));
}

void TMlSkinComboBox::paintEvent(QPaintEvent*)
{
    // The closed list: a dark field with a grey frame, the selected item's text and a drop-down mark.
    QPainter painter(this);
    // One pixel smaller on the right and bottom so the outline drawn by drawRect stays inside the
    // widget.
    const QRect field = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), colorFromTColor(kItemFill));
    painter.setPen(colorFromTColor(isEnabled() ? 0x505050 : 0x3C3C3C));
    painter.drawRect(field);
    const int markWidth = 18;
    // The text stops 6 + 18 pixels before the right edge, leaving room for the mark.
    const QRect textRect = rect().adjusted(kTextLeftInset, 0, -kTextRightInset - markWidth, 0);
    painter.setFont(font());
    painter.setPen(colorFromTColor(FFontColor));
    const QString line = painter.fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    // The mark: a small downward triangle.
    const QPoint centre(width() - kTextRightInset - markWidth / 2, height() / 2);
    // A triangle 8 pixels wide and 5 tall around centre; in a 100 by 26 field the centre is (100 -
    // 6 - 9, 13) = (85, 13).
    const QPolygon mark({centre + QPoint(-4, -2), centre + QPoint(4, -2), centre + QPoint(0, 3)});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colorFromTColor(FFontColor));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(mark);
}
