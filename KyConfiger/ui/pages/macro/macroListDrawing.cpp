/*
 * Draws the rows of the macro page's lists through three item delegates: macro names, the steps of
 * the shown macro, and mouse-button entries. The free functions map a step to its icon id and its
 * display text. TMacroStepDelegate does not copy the steps. At paint time it calls its two
 * callbacks to read the current step vector and the count of valid steps, so it always draws what
 * the page holds now. Colours are TColor values turned into Qt colours by colorFromTColor.
 */
#include "pages/macro/macroListDrawing.h"

#include "controls/mlSkin/MlSkinImages.h"
#include "controls/uiColor.h"
#include "kyDevices.h"
#include "uiKeyCode.h"

#include <QPainter>

namespace {

// The plain row colour, shared by unselected macro names and unselected steps.
constexpr TColor kRowColor = 0x505050;
constexpr TColor kSelectedStepColor = 0x757575;
constexpr TColor kMouseListColor = 0x191919;
constexpr int kIconLeft = 5;
constexpr int kIconTop = 5;
// The press/release icon of a key step starts 50 px left of the row's right edge.
constexpr int kStateIconFromRight = 50;
constexpr int kTextPadding = 15;

bool isSelected(const QStyleOptionViewItem& option)
{
    return option.state.testFlag(QStyle::State_Selected);
}

void drawIcon(QPainter& painter, int x, int y, TMacroStepIcon icon)
{
    // The image is looked up by id in the skin's image set; a null image draws nothing, so a
    // missing image leaves the spot blank.
    const QImage image = TMlSkinImages::instance().image(MacroStepIconId(icon));
    if (!image.isNull())
        painter.drawImage(QPoint(x, y), image);
}

// The kind icon of a step, in its selected variant on a selected row; none for other kinds.
bool kindIcon(const TMACROITEM& step, bool selected, TMacroStepIcon& icon)
{
    switch (step.itemType) {
    case mitDelay:
        icon = selected ? msiDelaySelected : msiDelay;
        return true;
    case mitKey:
        icon = selected ? msiKeySelected : msiKey;
        return true;
    case mitMouseButton:
    case mitMouseReport:
        icon = selected ? msiMouseSelected : msiMouse;
        return true;
    default:
        return false;
    }
}

} // namespace

QString MacroStepIconId(TMacroStepIcon icon)
{
    // The enum value indexes this array, so the ids must stay in the order of TMacroStepIcon; a
    // new icon needs its id at the same position.
    static const char* const ids[] = {"ma_item_delay", "ma_item_delay_sel", "ma_item_key", "ma_item_key_sel",
                                      "ma_item_mouse", "ma_item_mouse_sel", "ma_item_press", "ma_item_release"};
    return QString::fromLatin1(ids[icon]);
}

QString MacroStepText(const TMACROITEM& step)
{
    switch (step.itemType) {
    case mitDelay:
        // For example, delayms 250 gives "250 ms".
        return QString::number(step.delayms) + QStringLiteral(" ms");
    case mitKey:
        return KeyNameOfHidCode(step.code, false);
    case mitMouseButton: {
        QString name;
        // MouseButtonName fills `name` through its reference argument.
        MouseButtonName(step.mouseButton, name);
        return name;
    }
    case mitMouseReport:
        // For example, mouseX 3 and mouseY -2 give "X:3,Y:-2".
        return QStringLiteral("X:%1,Y:%2").arg(step.mouseX).arg(step.mouseY);
    default:
        return QString();
    }
}

TMacroNameDelegate::TMacroNameDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), FRowHeight(rowHeight)
{
}

void TMacroNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The bar is inset 10 px on each side, so a 200 px wide row gets a 180 px bar.
    const QRect row = option.rect.adjusted(kSideMargin, 0, -kSideMargin, 0);
    // The bar loses one pixel at the top and one at the bottom, which leaves a 2 px gap between
    // neighbouring rows.
    painter->fillRect(row.adjusted(0, 1, 0, -1), colorFromTColor(isSelected(option) ? clAccent : kRowColor));
    painter->setPen(colorFromTColor(clWhite));
    painter->setFont(option.font);
    // The text is inset a further 15 px each side; a 180 px bar leaves 150 px for the name.
    const QRect text = row.adjusted(kTextPadding, 0, -kTextPadding, 0);
    // A name too wide for that space is cut on the right with an ellipsis.
    const QString name = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

QSize TMacroNameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width comes from the base delegate; only the height is fixed to the row height given at
    // construction.
    return {QStyledItemDelegate::sizeHint(option, index).width(), FRowHeight};
}

TMacroStepDelegate::TMacroStepDelegate(int rowHeight, TSteps steps, TStepCount count, QObject* parent)
    : QStyledItemDelegate(parent), FRowHeight(rowHeight), FSteps(std::move(steps)), FCount(std::move(count))
{
}

void TMacroStepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::vector<TMACROITEM>& steps = FSteps();
    const int row = index.row();
    // The row must be inside both the valid count and the vector. A row past either is left
    // entirely undrawn, with not even a background.
    if (row < 0 || row >= FCount() || row >= int(steps.size()))
        return;
    const TMACROITEM& step = steps[size_t(row)];
    const bool selected = isSelected(option);
    const QRect rect = option.rect;
    painter->fillRect(rect, colorFromTColor(selected ? kSelectedStepColor : kRowColor));
    TMacroStepIcon icon;
    // The kind icon sits 5 px in from the row's top-left corner. Steps of other kinds get none.
    if (kindIcon(step, selected, icon))
        drawIcon(*painter, rect.left() + kIconLeft, rect.top() + kIconTop, icon);
    // Key steps also show their direction: keyState 1 draws the press icon, and any other value
    // draws the release icon.
    if (step.itemType == mitKey)
        drawIcon(*painter, rect.right() - kStateIconFromRight, rect.top() + kIconTop,
                 step.keyState == 1 ? msiPress : msiRelease);
    painter->setPen(colorFromTColor(clWhite));
    painter->setFont(option.font);
    // The text is centred over the whole row, not over the space between the icons.
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, MacroStepText(step));
}

QSize TMacroStepDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), FRowHeight};
}

void TMouseButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = isSelected(option);
    // A selected entry takes the accent colour and white text; the others take the dark list
    // colour and grey text.
    painter->fillRect(option.rect, colorFromTColor(selected ? clAccent : kMouseListColor));
    painter->setPen(colorFromTColor(selected ? clWhite : clTextGrey));
    painter->setFont(option.font);
    // The text is inset 5 px on the left and 6 px on the right.
    const QRect text = option.rect.adjusted(5, 0, -6, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
}
