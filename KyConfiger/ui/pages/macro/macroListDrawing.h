#pragma once
// How the macro page's three lists draw their rows: the macros (MALISTDrawItem), the steps of the
// shown macro (RECLISTDrawItem) and the mouse buttons of a mouse step (mamouselistListBoxDrawItem).

#include "uConst.h"

#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// Step icons of the page, in the order of the form's image list (40 x 30 each).
enum TMacroStepIcon { msiDelay, msiDelaySelected, msiKey, msiKeySelected, msiMouse, msiMouseSelected, msiPress, msiRelease };
QString MacroStepIconId(TMacroStepIcon icon);

// The text a step is shown with: "<ms> ms", the key's name, the mouse button's name or "X:<x>,Y:<y>".
QString MacroStepText(const TMACROITEM& step);

// A macro's row: a bar inset by the list's margins, the name in white.
class TMacroNameDelegate : public QStyledItemDelegate {
public:
    static constexpr int kSideMargin = 10;

    TMacroNameDelegate(int rowHeight, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int FRowHeight;
};

// A step's row, drawn from the steps the page shows; rows past their count stay empty.
class TMacroStepDelegate : public QStyledItemDelegate {
public:
    // The steps and how many of them are valid, at the time of drawing.
    using TSteps = std::function<const std::vector<TMACROITEM>&()>;
    using TStepCount = std::function<int()>;

    TMacroStepDelegate(int rowHeight, TSteps steps, TStepCount count, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int FRowHeight;
    TSteps FSteps;
    TStepCount FCount;
};

// An entry of the mouse-button list: its text on a dark bar, the accent colour when selected.
class TMouseButtonDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
