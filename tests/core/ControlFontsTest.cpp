/*
 * Checks the two font setters. SetControlsFontName gives the named family to a widget and to the
 * widgets nested under it at each depth shown, while a QObject child that is no widget keeps its
 * own font. SetControlFontName sets one object's QFont-typed property and leaves a text-typed one
 * alone, and a null root must return without effect.
 */
#include "gl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// An object with a font of its own under another letter case, and one whose "font" is no font.
class FontHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QFont FONT READ font WRITE setFont)
public:
    using QObject::QObject;
    QFont font() const { return value; }
    void setFont(const QFont& f) { value = f; }
    QFont value{"Old"};
};

class TextHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString font MEMBER text)
public:
    using QObject::QObject;
    QString text = "unchanged";
};

} // namespace

TEST(ControlFonts, NestedWidgetsTakeTheFontAndOtherObjectsAreLeftAlone)
{
    // QApplication keeps references to argc and argv, so both live in this scope as long as app
    // does. No QWidget can be made before it exists.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QWidget window;
    auto* panel = new QWidget(&window);
    auto* inner = new QWidget(panel);
    auto* label = new QLabel("label", inner);
    auto* button = new QPushButton("button", panel);
    auto* holder = new FontHolder(&window); // not a widget: not visited by the recursion
    // A non-widget child among widgets, which the recursion has to step over.
    auto* timer = new QTimer(inner);
    Q_UNUSED(timer);

    SetControlsFontName(&window, "Noto Sans");
    for (QWidget* widget : {&window, panel, inner, static_cast<QWidget*>(label), static_cast<QWidget*>(button)})
        EXPECT_EQ(widget->font().family(), "Noto Sans") << widget->metaObject()->className();
    EXPECT_EQ(holder->value.family(), "Old");

    SetControlFontName(holder, "Direct");
    EXPECT_EQ(holder->value.family(), "Direct");
    // Its property named font holds a QString, so setting a font name must not write into it.
    TextHolder text;
    SetControlFontName(&text, "Direct");
    EXPECT_EQ(text.text, "unchanged");
    SetControlsFontName(nullptr, "x");
}

#include "ControlFontsTest.moc"
