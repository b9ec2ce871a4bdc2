#pragma once
// Sheets drawn for OCR tests and benchmarks: callouts at drawing sizes
// (text height in mm at the sheet's dpi), dimension lines beside them, a
// frame; and the same sheet as a poor scan (tilted, noisy).
#include "recognition/Ocr.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// A callout's text as the parser reads it, the symbols the engine has no
// sure glyph for mended (Ø read as O, 0, @ or, before digits, 9; ± as +;
// 5 as S after a capital), spaces left out.
inline QString TekstBezSymboli(QString t)
{
    t.remove(' ');
    t.replace(QRegularExpression(QStringLiteral("^9(?=\\d)")), QStringLiteral("Ø"));
    for (const QChar c : QStringLiteral("ØøO@⌀"))
        t.replace(c, '0');
    t.replace(QRegularExpression(QStringLiteral("(?<=[A-Z])S")), QStringLiteral("5"));
    return t.replace(QChar(0xB1), '+');
}

struct TSlowaNapisu {
    QString Tekst;   // the words joined in reading order
    QRectF Ramka;    // their boxes together, in pixels
    bool WKierunku = true; // every word read in the callout's direction, with a confidence in (0, 1]
};

// The words centred in `obszar` (pixels of a sheet of `rozmiar`), for a
// callout read in direction `kat`, in reading order.
inline TSlowaNapisu SlowaPrzy(const QList<TSlowoOcr> &slowa, QSize rozmiar, const QRectF &obszar, int kat)
{
    TSlowaNapisu n;
    const double rad = kat * M_PI / 180;
    std::vector<std::pair<double, QString>> czesci;
    for (const TSlowoOcr &s : slowa) {
        const QRectF r(s.Ramka.x() * rozmiar.width(), s.Ramka.y() * rozmiar.height(),
                       s.Ramka.width() * rozmiar.width(), s.Ramka.height() * rozmiar.height());
        if (!obszar.contains(r.center()))
            continue;
        n.WKierunku = n.WKierunku && s.Kat == kat && s.Pewnosc > 0 && s.Pewnosc <= 1;
        czesci.emplace_back(r.center().x() * std::cos(rad) - r.center().y() * std::sin(rad), s.Tekst);
        n.Ramka = n.Ramka.united(r);
    }
    std::sort(czesci.begin(), czesci.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &c : czesci)
        n.Tekst += c.second;
    return n;
}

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
