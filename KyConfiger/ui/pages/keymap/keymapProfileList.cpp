#include "pages/keymap/keymapProfileList.h"

#include "controls/uiColor.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

constexpr TColor kRowColor = 0x191919;
constexpr int kTextInsetLeft = 5;
constexpr int kTextInsetRight = 6;

// kyprofileLISTListBoxDrawItem: the rows of the open list.
class TProfileRowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        painter->fillRect(option.rect, colorFromTColor(selected ? clAccent : kRowColor));
        painter->setFont(option.font);
        painter->setPen(colorFromTColor(selected ? clWhite : clTextGrey));
        const QRect text = option.rect.adjusted(kTextInsetLeft, 0, -kTextInsetRight, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TKeymapProfileList::kItemHeight};
    }
};

} // namespace

QString ProfileListItemText(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

TKeymapProfileList::TKeymapProfileList(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("kyprofileLIST"));
    setItemDelegate(new TProfileRowPainter(this));
    setStyleSheet(QStringLiteral("QComboBox { background: #191919; color: #aaaaaa; border: 1px solid #4a4a4a;"
                                 " padding-left: 5px; }"
                                 "QComboBox QAbstractItemView { background: #191919; border: 1px solid #4a4a4a; }"));
    connect(this, &QComboBox::currentIndexChanged, this, &TKeymapProfileList::OnChange);
}

void TKeymapProfileList::setProfilePaths(const QStringList& paths)
{
    const QSignalBlocker quiet(this);
    clear();
    for (const QString& path : paths)
        addItem(ProfileListItemText(path));
    setCurrentIndex(-1);
}

void TKeymapProfileList::selectQuietly(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}
