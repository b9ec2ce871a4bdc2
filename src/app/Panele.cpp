/*
 * Panel widget that fills its background, then lets callbacks set by its owner draw and react to
 * resizing and mouse release; an empty callback is skipped.
 */
#include "app/Panele.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPanelMalowany::TPanelMalowany(QWidget *rodzic, const QColor &kolor) : QWidget(rodzic), Kolor(kolor)
{
    // An invalid colour leaves the parent's painting visible.
    setAttribute(Qt::WA_OpaquePaintEvent, Kolor.isValid());
    // Flat buttons round their corners into this colour.
    if (Kolor.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Kolor);
        setPalette(pal);
    }
}

void TPanelMalowany::paintEvent(QPaintEvent *e)
{
    FMalowany = e->rect();
    QPainter p(this);
    if (Kolor.isValid())
        p.fillRect(rect(), Kolor);
    if (OnPaint)
        OnPaint(p);
    FMalowany = QRect();
}

void TPanelMalowany::resizeEvent(QResizeEvent *)
{
    if (OnResize)
        OnResize();
}

void TPanelMalowany::mouseReleaseEvent(QMouseEvent *e)
{
    // Without a callback the base class gets the release and ignores it, so the event passes on to
    // the parent.
    if (OnMouseUp)
        OnMouseUp(e);
    else
        QWidget::mouseReleaseEvent(e);
}
