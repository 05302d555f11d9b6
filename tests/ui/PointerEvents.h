#pragma once
// The pointer entering and leaving a widget, sent straight to it: QTest's mouse moves do not produce
// reliable enter and leave events offscreen.

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

inline void pointerEnters(QWidget* widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &enter);
}

inline void pointerLeaves(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}
