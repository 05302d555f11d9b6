// The control font setters of gl. They reach widgets only through Qt's property system, so the core
// needs Qt Gui (for QFont) but not Qt Widgets.

#include "gl.h"

#include <QFont>
#include <QMetaProperty>
#include <QObject>

void SetControlFontName(QObject* control, const QString& fontName)
{
    if (!control)
        return;
    const QMetaObject* meta = control->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (QString::fromLatin1(property.name()).compare("font", Qt::CaseInsensitive) != 0
            || property.metaType() != QMetaType::fromType<QFont>() || !property.isWritable())
            continue;
        QFont font = property.read(control).value<QFont>();
        font.setFamily(fontName);
        property.write(control, font);
        return;
    }
}

void SetControlsFontName(QObject* control, const QString& fontName)
{
    if (!control)
        return;
    SetControlFontName(control, fontName);
    for (QObject* child : control->children()) {
        if (child->isWidgetType())
            SetControlsFontName(child, fontName);
    }
}
