#pragma once
// Sheets drawn for OCR tests and benchmarks: callouts at drawing sizes
// (text height in mm at the sheet's dpi), dimension lines beside them, a
// frame; and the same sheet as a poor scan (tilted, noisy).
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <cmath>

struct TNapis {
    QString Tekst;
    QPointF Srodek;        // pixels
    double WysokoscMm = 3.5; // capital height
    int Kat = 0;           // degrees counter-clockwise
    QString Czcionka = QStringLiteral("DejaVu Sans");
};

inline QFont CzcionkaNapisu(const TNapis &n, int dpi)
{
    QFont f(n.Czcionka);
    const double wys = n.WysokoscMm / 25.4 * dpi;
    f.setPixelSize(100);
    const double cap = QFontMetricsF(f).capHeight();
    f.setPixelSize(std::max(4, int(std::lround(100 * wys / cap))));
    return f;
}

// Draws the callout centred at its point with a dimension line under it;
// returns the text's box on the sheet in pixels.
inline QRectF RysujNapis(QPainter &p, const TNapis &n, int dpi)
{
    const QFont f = CzcionkaNapisu(n, dpi);
    const QFontMetricsF fm(f);
    const QRectF tekst = fm.tightBoundingRect(n.Tekst);
    const QPointF start(-tekst.center().x(), -tekst.center().y());
    QTransform t;
    t.translate(n.Srodek.x(), n.Srodek.y());
    t.rotate(-n.Kat);
    p.save();
    p.setTransform(t);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(start, n.Tekst);
    // The dimension line with its arrows, a gap under the text.
    const double y = tekst.height() / 2 + fm.height() * 0.25, d = tekst.width() / 2 + fm.height() * 2;
    p.setPen(QPen(Qt::black, std::max(1.0, dpi / 120.0)));
    p.drawLine(QPointF(-d, y), QPointF(d, y));
    p.setBrush(Qt::black);
    const double s = fm.height() * 0.3;
    p.drawPolygon(QPolygonF({QPointF(-d, y), QPointF(-d + 3 * s, y - s / 2), QPointF(-d + 3 * s, y + s / 2)}));
    p.drawPolygon(QPolygonF({QPointF(d, y), QPointF(d - 3 * s, y - s / 2), QPointF(d - 3 * s, y + s / 2)}));
    p.restore();
    return t.mapRect(tekst.translated(start));
}

// A white sheet with a frame and the callouts; their boxes into `ramki`.
inline QImage ArkuszZNapisami(QSize rozmiar, const QList<TNapis> &napisy, int dpi, QList<QRectF> *ramki = nullptr)
{
    QImage o(rozmiar, QImage::Format_RGB32);
    o.fill(Qt::white);
    QPainter p(&o);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double m = dpi / 25.4 * 5;
    p.setPen(QPen(Qt::black, dpi / 60.0));
    p.drawRect(QRectF(m, m, rozmiar.width() - 2 * m, rozmiar.height() - 2 * m));
    for (const TNapis &n : napisy) {
        const QRectF r = RysujNapis(p, n, dpi);
        if (ramki)
            ramki->append(r);
    }
    return o;
}

// The turn of a scan by `kat` degrees about the sheet's centre.
inline QTransform ObrotSkanu(QSize rozmiar, double kat)
{
    QTransform t;
    t.translate(rozmiar.width() / 2.0, rozmiar.height() / 2.0);
    t.rotate(kat);
    t.translate(-rozmiar.width() / 2.0, -rozmiar.height() / 2.0);
    return t;
}

// The sheet as a poor scan: turned by `kat` degrees about its centre,
// greyish paper, speckles of dirt and grain.
inline QImage JakSkan(const QImage &arkusz, double kat, quint32 ziarno)
{
    QImage o(arkusz.size(), QImage::Format_RGB32);
    o.fill(QColor(236, 234, 228));
    {
        QPainter p(&o);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.setTransform(ObrotSkanu(arkusz.size(), kat));
        p.drawImage(0, 0, arkusz);
    }
    QRandomGenerator los(ziarno);
    for (int y = 0; y < o.height(); ++y) {
        QRgb *w = reinterpret_cast<QRgb *>(o.scanLine(y));
        for (int x = 0; x < o.width(); ++x) {
            const int szum = int(los.bounded(41)) - 20;
            const int g = std::clamp(qGray(w[x]) + szum, 0, 255);
            w[x] = qRgb(g, g, g);
        }
    }
    // Dirt: small dark specks.
    for (int i = 0, n = o.width() * o.height() / 20000; i < n; ++i) {
        const int x = int(los.bounded(o.width() - 3)), y = int(los.bounded(o.height() - 3));
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                o.setPixel(x + dx, y + dy, qRgb(60, 60, 60));
    }
    return o;
}
