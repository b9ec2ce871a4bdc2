#pragma once
// A CAD-like A1 sheet of many short path segments for the view benchmarks:
// contour polylines, bolt circles, hatching and a title block, each stroke
// its own path. Returns the number of path segments written (lines and
// curves, moves not counted); stops once at least `minSegmentow` are drawn.
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>

inline long long UtworzRysunekSegmentow(const QString &plik, long long minSegmentow)
{
    QPdfWriter w(plik);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QPageSize::A1));
    w.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&w);
    const double sw = w.width(), sh = w.height();
    QRandomGenerator los(20241214);
    p.setRenderHint(QPainter::Antialiasing);
    long long segmenty = 0;
    auto rysuj = [&](const QPainterPath &s) {
        p.drawPath(s);
        for (int i = 0; i < s.elementCount(); ++i)
            if (s.elementAt(i).type == QPainterPath::LineToElement || s.elementAt(i).type == QPainterPath::CurveToElement)
                ++segmenty;
    };
    p.setPen(QPen(Qt::black, 2));
    {
        QPainterPath ramka;
        ramka.addRect(QRectF(30, 30, sw - 60, sh - 60));
        ramka.addRect(QRectF(sw - 560, sh - 200, 530, 170));
        rysuj(ramka);
    }
    for (int i = 0; segmenty < minSegmentow; ++i) {
        if (i % 400 == 0)
            p.setPen(QPen(QColor::fromHsv(int(los.bounded(360)), 120, int(los.bounded(90))),
                          0.18 + 0.5 * los.generateDouble()));
        const QPointF a(40 + (sw - 80) * los.generateDouble(), 40 + (sh - 80) * los.generateDouble());
        QPainterPath s;
        switch (i % 3) {
        case 0: { // contour: a polyline of 12 short segments
            s.moveTo(a);
            QPointF b = a;
            for (int k = 0; k < 12; ++k) {
                b += QPointF(30 * (los.generateDouble() - 0.5), 30 * (los.generateDouble() - 0.5));
                s.lineTo(b);
            }
            break;
        }
        case 1: { // bolt circle: six holes
            const double r = 8 + 30 * los.generateDouble();
            for (int k = 0; k < 6; ++k) {
                const double kat = k * 3.14159265 / 3;
                s.addEllipse(a + QPointF(r * std::cos(kat), r * std::sin(kat)), 2.5, 2.5);
            }
            break;
        }
        default: { // hatching: eight strokes
            for (int k = 0; k < 8; ++k) {
                s.moveTo(a + QPointF(3 * k, 0));
                s.lineTo(a + QPointF(3 * k + 10, 10));
            }
            break;
        }
        }
        rysuj(s);
    }
    p.end();
    return segmenty;
}
