#pragma once
// The lighting editor's effect list (LIGHTMODEList): a drop-down list whose rows the editor draws
// itself (LIGHTMODEListListBoxDrawItem).

#include "controls/uiColor.h"

#include <QStyledItemDelegate>

class QComboBox;

inline constexpr TColor kEffectRowColor = 0x191919;
inline constexpr TColor kEffectRowSelectedColor = 0x004CF1;
inline constexpr TColor kEffectRowTextColor = 0xAAAAAA;

// Draws one row: the row filled from the list's left edge to 4 pixels beyond the row's right edge,
// in the selected or the normal colour, and the text on one line, centred vertically.
void LIGHTMODEListListBoxDrawItem(QPainter& painter, const QRect& row, const QString& text, const QFont& font,
                                  bool selected);

class TEffectRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A new, empty effect list in the editor's look.
QComboBox* MakeEffectList(QWidget* parent);
