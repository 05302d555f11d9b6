/*
 * Sets a font family on a widget tree by recursing over direct children, so each nested widget is
 * visited exactly once.
 */
#include "uControlFonts.h"

#include <QWidget>

namespace {

void SetControlFontName(QWidget* control, const QString& name)
{
    QFont font = control->font();
    font.setFamily(name);
    control->setFont(font);
}

} // namespace

void SetControlsFontName(QWidget* control, const QString& name)
{
    SetControlFontName(control, name);
    for (QWidget* inner : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SetControlsFontName(inner, name);
}
