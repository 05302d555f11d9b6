/*
 * Factory functions that build the editors' controls with one shared look. Each makes the control
 * as a child of `parent`, names it from the Latin-1 `name`, and sets its fonts, colours and frame;
 * fonts are copies of the control's own font with only the point size changed.
 */
#include "pages/keymap/keymapFuncStyle.h"

#include "controls/mlSkin/MlSkinColorButton.h"
#include "controls/mlSkin/MlSkinComboBox.h"
#include "controls/mlSkin/MlSkinPanel.h"
#include "controls/uiButton.h"
#include "controls/uiPanel.h"

#include <QLineEdit>

namespace {

// Keeps family and style of `base` and changes only the size.
QFont pointFont(const QFont& base, int points)
{
    QFont font = base;
    font.setPointSize(points);
    return font;
}

} // namespace

TMlSkinPanel* MakeArea(QWidget* parent, const char* name)
{
    auto* panel = new TMlSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    // Both fill and border alpha are 0, so the panel draws nothing of its own.
    panel->setAlpha(0);
    panel->setBorderAlpha(0);
    return panel;
}

TMlSkinColorButton* MakeKeyNameButton(QWidget* parent)
{
    auto* button = new TMlSkinColorButton(parent);
    button->setObjectName(QStringLiteral("KEYNAME"));
    button->setAlpha(0);
    button->setRoundFrame(true);
    button->setBorderColor(clTextGrey);
    button->setSkinFont({pointFont(button->font(), 11), clTextGrey});
    button->setHotFont({pointFont(button->font(), 11), clTextGrey});
    // Clicks pass through to whatever lies beneath the field.
    button->setAttribute(Qt::WA_TransparentForMouseEvents); // shows the name; no click action
    return button;
}

TuiPanel* MakeCaption(QWidget* parent, const char* name, int points, TColor color)
{
    auto* caption = new TuiPanel(parent);
    caption->setObjectName(QString::fromLatin1(name));
    caption->setAlpha(0);
    caption->setBorderAlpha(0);
    caption->setFont(pointFont(caption->font(), points));
    caption->setFontColor(color);
    return caption;
}

TuiButton* MakeActionButton(QWidget* parent, const char* name)
{
    auto* button = new TuiButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(pointFont(button->font(), 10));
    // Only the hot font gets its own colour; the plain font keeps the control's colour at 10
    // points.
    button->setFontHot({pointFont(button->font(), 10), 0x1F337A});
    button->setAlignmentHorizontal(taCenter);
    button->setAlignmentVertical(taVerticalCenter);
    button->setBBorderSides(TSides{});
    button->setCursor(Qt::PointingHandCursor);
    // Called last, after every property above is in place.
    button->Loaded();
    return button;
}

const char* EditStyleSheet()
{
    return "background: #191919; color: #aaaaaa; border: 1px solid #505050; padding: 0 4px;";
}

QLineEdit* MakeReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Disabled, so the field only shows a value and takes no typing.
    edit->setEnabled(false);
    // The shared style is wrapped in a QLineEdit selector so it reaches the edit itself.
    edit->setStyleSheet(QString::fromLatin1("QLineEdit { %1 }").arg(QString::fromLatin1(EditStyleSheet())));
    return edit;
}

TMlSkinComboBox* MakeSkinList(QWidget* parent, const char* name)
{
    auto* list = new TMlSkinComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(pointFont(list->font(), 10));
    // Every item is 26 pixels high.
    list->setItemHeight(26);
    return list;
}
