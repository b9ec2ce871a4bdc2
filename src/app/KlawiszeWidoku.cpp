// Keys and the wheel handled by the window before its controls: zoom keys
// and zooming with the wheel wherever the pointer is over the drawing.
#include "app/Unit1.h"
#include "view/PanelRysunku.h"
#include "view/Widok.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QWheelEvent>

bool TForm1::KlawiszWidoku(int Klawisz, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift & Qt::ControlModifier;
    if (Klawisz == Qt::Key_PageUp || Klawisz == Qt::Key_PageDown) {
        if (!PanelRysunek->MaRysunek())
            return false;
        // Around the pointer when it is over the drawing, else the panel centre.
        QPoint p = PanelRysunek->mapFromGlobal(QCursor::pos());
        if (!PanelRysunek->rect().contains(p))
            p = QPoint(PanelRysunek->width() / 2, PanelRysunek->height() / 2);
        const double krok = Klawisz == Qt::Key_PageUp ? KROK_ZOOMU : 1 / KROK_ZOOMU;
        PanelRysunek->ZmienZoom(PanelRysunek->Zoom() * krok, p.x(), p.y());
        return true;
    }
    if (!ctrl)
        return false;
    switch (Klawisz) {
    case Qt::Key_0:
        MenuDopasujClick();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        MenuPowiekszClick();
        return true;
    case Qt::Key_Minus:
        MenuPomniejszClick();
        return true;
    default:
        return false;
    }
}

bool TForm1::FormMouseWheel(int WheelDelta, const QPoint &MousePos)
{
    return PanelRysunek->ObsluzKolko(WheelDelta, MousePos);
}

bool TForm1::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w->window() != this)
        return QMainWindow::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        // A caliper typing into a field counts as activity too.
        FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch();
        auto *k = static_cast<QKeyEvent *>(e);
        if (KlawiszWidoku(k->key(), k->modifiers()))
            return true;
    } else if (e->type() == QEvent::Wheel && o != PanelRysunek) {
        // The panel handles its own wheel; this catches fields on top of it.
        auto *k = static_cast<QWheelEvent *>(e);
        if (PanelRysunek->isAncestorOf(w) && FormMouseWheel(k->angleDelta().y(), k->globalPosition().toPoint()))
            return true;
    }
    return QMainWindow::eventFilter(o, e);
}
