/*
 * A two-state switch built from two disabled labels, one per state, placed at opposite ends of the
 * padded area; only the label of the current state is shown. FChecked holds the state, and
 * ApplyState shows the matching label and background image. Paint calls ApplyState before drawing,
 * so a repaint always follows the state. A left click flips the state only when it lands on the
 * shown label, and OnChange is raised for such flips but not for setChecked.
 */
#include "controls/uiSwitchButton.h"

#include "controls/mlSkin/MlSkinLabel.h"

#include <QMetaMethod>
#include <QMouseEvent>

TuiSwitchButton::TuiSwitchButton(QWidget* parent)
    : TMlSkinPanel(parent), FNormalLabel(new TMlSkinLabel(this)), FActiveLabel(new TMlSkinLabel(this))
{
    resize(60, 26);
    setBorderAlpha(0);
    setAlpha(0);
    setPadding(QMargins(3, 0, 3, 0));

    FNormalLabel->setObjectName(QStringLiteral("normalLabel"));
    FNormalLabel->resize(size());
    FNormalLabel->setAlignment(taRightJustify);
    FNormalLabel->setLayout(taVerticalCenter);
    FNormalLabel->setEnabled(false); // clicks go to the switch
    FNormalLabel->show();

    FActiveLabel->setObjectName(QStringLiteral("activeLabel"));
    FActiveLabel->resize(size());
    FActiveLabel->setAlignment(taLeftJustify);
    FActiveLabel->setLayout(taVerticalCenter);
    FActiveLabel->setFontColor(0xFFFFFF);
    FActiveLabel->setEnabled(false);
    FActiveLabel->hide();
    placeLabels();
}

void TuiSwitchButton::placeLabels()
{
    const QRect client = rect().marginsRemoved(Padding());
    // The normal label sits against the right edge, the active label against the left edge.
    FNormalLabel->setGeometry(client.right() + 1 - FNormalLabel->width(), client.top(), FNormalLabel->width(),
                              client.height());
    // Example with a width of 60, padding 3 and 3, and a label width of 20: the normal label spans
    // x 37..56 and the active label x 3..22.
    FActiveLabel->setGeometry(client.left(), client.top(), FActiveLabel->width(), client.height());
}

void TuiSwitchButton::sizeLabels()
{
    // A label width of 0 makes each label as wide as the whole control, so together the labels
    // cover nearly all of it.
    const int labelWidth = FLabelWidth != 0 ? int(FLabelWidth) : width();
    for (TMlSkinLabel* label : {FNormalLabel, FActiveLabel}) {
        label->resize(labelWidth, height());
        label->setFont(font());
    }
    FActiveLabel->setFontColor(FActiveColor);
    FNormalLabel->setFontColor(FNormalColor);
    placeLabels();
}

void TuiSwitchButton::Loaded()
{
    // With a fixed label width the texts are centred in their labels; this happens only here, not
    // in setLabelWidth.
    if (FLabelWidth != 0) {
        FNormalLabel->setAlignment(taCenter);
        FActiveLabel->setAlignment(taCenter);
    }
    sizeLabels();
}

void TuiSwitchButton::AlignControls()
{
    sizeLabels();
}

void TuiSwitchButton::ApplyState()
{
    if (FChecked) {
        // An empty image name keeps whatever background is already set.
        if (!FActiveImage.isEmpty())
            setBackgroundImage(FActiveImage);
        FActiveLabel->show();
        FNormalLabel->hide();
    } else {
        if (!FNormalImage.isEmpty())
            setBackgroundImage(FNormalImage);
        FNormalLabel->show();
        FActiveLabel->hide();
    }
}

void TuiSwitchButton::Paint(QPainter& painter)
{
    ApplyState();
    TMlSkinPanel::Paint(painter);
}

void TuiSwitchButton::mousePressEvent(QMouseEvent* event)
{
    FPressed = event->button() == Qt::LeftButton;
}

void TuiSwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release inside the control; FPressed is cleared on
    // every release.
    const bool clicked = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (clicked)
        Click(event->position().toPoint());
}

void TuiSwitchButton::Click(const QPoint& position)
{
    const TMlSkinLabel* shown = FChecked ? FActiveLabel : FNormalLabel;
    // The point is mapped into the shown label; in the 20-pixel example an unchecked switch flips
    // only for x 37..56.
    const bool flipped = shown->rect().contains(shown->mapFrom(this, position));
    if (flipped)
        FChecked = !FChecked;
    ApplyState();
    // The repaint comes before the signal so that handlers see the new face; with no receiver the
    // state still flips, but no immediate repaint is forced here.
    if (flipped && isSignalConnected(QMetaMethod::fromSignal(&TuiSwitchButton::OnChange))) {
        repaint();
        emit OnChange(this);
    }
}

void TuiSwitchButton::setChecked(bool value)
{
    // Sets the state without raising OnChange.
    FChecked = value;
    ApplyState();
}

void TuiSwitchButton::setNormalText(const QString& value)
{
    FNormalText = value;
    FNormalLabel->setCaption(value);
}

void TuiSwitchButton::setActiveText(const QString& value)
{
    FActiveText = value;
    FActiveLabel->setCaption(value);
}

void TuiSwitchButton::setNormalTextAlignmentHorizontal(TAlignment value)
{
    FNormalTextAlignmentHorizontal = value;
    FNormalLabel->setAlignment(value);
}

void TuiSwitchButton::setActiveTextAlignmentHorizontal(TAlignment value)
{
    FActiveTextAlignmentHorizontal = value;
    FActiveLabel->setAlignment(value);
}

void TuiSwitchButton::setLabelWidth(unsigned value)
{
    FLabelWidth = value;
    FNormalLabel->resize(int(value), FNormalLabel->height());
    FActiveLabel->resize(int(value), FActiveLabel->height());
    placeLabels();
}

void TuiSwitchButton::setNormalColor(TColor value)
{
    FNormalColor = value;
    FNormalLabel->setFontColor(value);
}

void TuiSwitchButton::setActiveColor(TColor value)
{
    FActiveColor = value;
    FActiveLabel->setFontColor(value);
}
