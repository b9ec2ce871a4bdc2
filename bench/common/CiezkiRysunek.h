#pragma once
// A heavy vector drawing for the benchmarks: an A3 sheet crowded like a
// dense assembly drawing (polylines, circles, arcs, hatching), each stroke
// its own path. Returns the number of paths drawn.
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>

inline int UtworzCiezkiRysunek(const QString &plik, int liczba)
{
    QPdfWriter w(plik);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QPageSize::A3));
    w.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&w);
    const QRectF arkusz(0, 0, w.width(), w.height());
    QRandomGenerator los(20240601);
    auto x = [&] { return arkusz.width() * los.generateDouble(); };
    auto y = [&] { return arkusz.height() * los.generateDouble(); };
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(arkusz.adjusted(20, 20, -20, -20));
    int sciezki = 0;
    for (int i = 0; i < liczba; ++i) {
        if (i % 500 == 0)
            p.setPen(QPen(QColor::fromHsv(int(los.bounded(360)), 160, int(los.bounded(110))),
                          0.2 + 0.5 * los.generateDouble()));
        QPainterPath s;
        switch (i % 4) {
        case 0: { // polyline
            QPointF a(x(), y());
            s.moveTo(a);
            for (int k = 0; k < 6; ++k) {
                a += QPointF(40 * (los.generateDouble() - 0.5), 40 * (los.generateDouble() - 0.5));
                s.lineTo(a);
            }
            break;
        }
        case 1: { // circle
            const double r = 1 + 25 * los.generateDouble();
            s.addEllipse(QPointF(x(), y()), r, r);
            break;
        }
        case 2: { // arc
            const double r = 5 + 60 * los.generateDouble();
            const QPointF c(x(), y());
            s.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), los.bounded(360));
            s.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), los.bounded(360), 30 + los.bounded(200));
            break;
        }
        default: { // hatching
            const QPointF a(x(), y());
            for (int k = 0; k < 5; ++k) {
                s.moveTo(a + QPointF(4 * k, 0));
                s.lineTo(a + QPointF(4 * k + 12, 12));
            }
            break;
        }
        }
        p.drawPath(s);
        ++sciezki;
    }
    p.end();
    return sciezki;
}
