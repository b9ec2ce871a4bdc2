#pragma once
// Mouse events sent straight to a widget, at a point in its coordinates.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

inline void Mysz(QWidget *w, QEvent::Type typ, Qt::MouseButton przycisk, Qt::MouseButtons wcisniete, QPoint p)
{
    QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), przycisk, wcisniete, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One wheel step of `delta` (120 = one notch); true when the widget took it.
inline bool Kolko(QWidget *w, QPoint p, int delta)
{
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}
