#pragma once
// Drawings made on the spot for the drawing-panel tests and the benchmark:
// multi-page PDFs, JPGs of every kind a scanner or camera produces, and
// damaged files.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QString>

#include <cstdlib>

namespace fixtury {

inline bool ZapiszPlik(const QString &plik, const QByteArray &dane)
{
    QFile f(plik);
    return f.open(QIODevice::WriteOnly) && f.write(dane) == dane.size();
}

inline QByteArray CzytajPlik(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page 1: 400 x 300 pt, a blue box at (100,100)-(200,150), a red one at
// (300,200)-(380,280), a diagonal; page 2: 200 x 500 pt, green;
// page 3: 300 x 300 pt, red.
inline void PdfTrzyStrony(const QString &plik)
{
    QPdfWriter w(plik);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&w);
    p.fillRect(QRectF(100, 100, 100, 50), QColor(0, 0, 255));
    p.fillRect(QRectF(300, 200, 80, 80), QColor(255, 0, 0));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(10, 290), QPointF(390, 10));
    w.setPageSize(QPageSize(QSizeF(200, 500), QPageSize::Point, QString(), QPageSize::ExactMatch));
    w.newPage();
    p.fillRect(QRectF(0, 0, 200, 500), QColor(0, 160, 0));
    w.setPageSize(QPageSize(QSizeF(300, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
    w.newPage();
    p.fillRect(QRectF(0, 0, 300, 300), QColor(255, 0, 0));
    p.end();
}

// An A3 landscape sheet crowded with antialiased strokes (polylines,
// circles, hatching), `liczba` paths: slow enough to render that a test can
// act while a render runs.
inline void PdfGesty(const QString &plik, int liczba)
{
    QPdfWriter w(plik);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QPageSize::A3));
    w.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&w);
    QRandomGenerator los(7);
    const double sw = w.width(), sh = w.height();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(20, 20, sw - 40, sh - 40));
    for (int i = 0; i < liczba; ++i) {
        p.setPen(QPen(QColor::fromHsv(int(los.bounded(360)), 160, int(los.bounded(110))), 0.3 + 0.4 * los.generateDouble()));
        const QPointF a(sw * los.generateDouble(), sh * los.generateDouble());
        QPainterPath s;
        if (i % 3 == 0) {
            s.addEllipse(a, 2 + 20 * los.generateDouble(), 2 + 20 * los.generateDouble());
        } else {
            s.moveTo(a);
            QPointF b = a;
            for (int k = 0; k < 6; ++k) {
                b += QPointF(40 * (los.generateDouble() - 0.5), 40 * (los.generateDouble() - 0.5));
                s.lineTo(b);
            }
        }
        p.drawPath(s);
    }
    p.end();
}

inline bool ZapiszJpg(const QImage &obraz, const QString &plik, bool progresywny = false, int jakosc = 90)
{
    QImageWriter w(plik, "jpeg");
    w.setQuality(jakosc);
    w.setProgressiveScanWrite(progresywny);
    return w.write(obraz);
}

// Left half red, right half blue.
inline QImage DwaKolory(int w, int h)
{
    QImage o(w, h, QImage::Format_RGB32);
    o.fill(QColor(0, 0, 255));
    QPainter p(&o);
    p.fillRect(0, 0, w / 2, h, QColor(255, 0, 0));
    return o;
}

// The JPEG with an EXIF APP1 segment holding only Orientation = `orientacja`,
// put after the JFIF header.
inline QByteArray ZOrientacjaExif(const QByteArray &jpg, int orientacja)
{
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);     // big-endian, IFD at 8
    tiff += QByteArray("\0\x01", 2);               // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, 1 value
    tiff += char(0);
    tiff += char(orientacja);
    tiff += QByteArray("\0\0\0\0\0\0", 6); // value padding, no next IFD
    const QByteArray dane = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((dane.size() + 2) >> 8);
    segment += char((dane.size() + 2) & 0xFF);
    segment += dane;
    int poz = 2;
    if (jpg.size() > 6 && uchar(jpg[2]) == 0xFF && uchar(jpg[3]) == 0xE0)
        poz = 4 + ((uchar(jpg[4]) << 8) | uchar(jpg[5]));
    return jpg.left(poz) + segment + jpg.mid(poz);
}

// A baseline CMYK JPEG of one flat colour as Adobe applications write it
// (APP14 "Adobe", inverted ink values: 255 = no ink). Qt 6.4 cannot write
// CMYK, so the few bytes are encoded here: every 8 x 8 block carries only
// its DC coefficient.
inline QByteArray JpgCmyk(int w, int h, const uchar zapisane[4])
{
    QByteArray j;
    auto u16 = [&](int v) {
        j += char(v >> 8);
        j += char(v & 0xFF);
    };
    j += QByteArray("\xFF\xD8", 2);
    j += QByteArray("\xFF\xEE", 2); // APP14 Adobe, transform 0 = CMYK as is
    u16(14);
    j += "Adobe";
    u16(100);
    u16(0);
    u16(0);
    j += char(0);
    j += QByteArray("\xFF\xDB", 2); // quantisation: all ones
    u16(67);
    j += char(0);
    j += QByteArray(64, char(1));
    j += QByteArray("\xFF\xC0", 2);
    u16(8 + 3 * 4);
    j += char(8);
    u16(h);
    u16(w);
    j += char(4);
    for (int c = 1; c <= 4; ++c) {
        j += char(c);
        j += char(0x11);
        j += char(0);
    }
    j += QByteArray("\xFF\xC4", 2); // DC: categories 0..11, 4-bit codes equal to the category
    u16(2 + 1 + 16 + 12);
    j += char(0x00);
    for (int i = 0; i < 16; ++i)
        j += char(i == 3 ? 12 : 0);
    for (int s = 0; s < 12; ++s)
        j += char(s);
    j += QByteArray("\xFF\xC4", 2); // AC: end-of-block only, code "0"
    u16(2 + 1 + 16 + 1);
    j += char(0x10);
    for (int i = 0; i < 16; ++i)
        j += char(i == 0 ? 1 : 0);
    j += char(0);
    j += QByteArray("\xFF\xDA", 2);
    u16(6 + 2 * 4);
    j += char(4);
    for (int c = 1; c <= 4; ++c) {
        j += char(c);
        j += char(0);
    }
    j += char(0);
    j += char(63);
    j += char(0);

    quint32 akum = 0;
    int bity = 0;
    auto dodaj = [&](quint32 kod, int dl) {
        for (int i = dl - 1; i >= 0; --i) {
            akum = (akum << 1) | ((kod >> i) & 1u);
            if (++bity == 8) {
                j += char(akum & 0xFF);
                if ((akum & 0xFF) == 0xFF)
                    j += char(0);
                akum = 0;
                bity = 0;
            }
        }
    };
    int poprzedni[4] = {0, 0, 0, 0};
    const int bloki = ((w + 7) / 8) * ((h + 7) / 8);
    for (int b = 0; b < bloki; ++b) {
        for (int c = 0; c < 4; ++c) {
            const int dc = 8 * (int(zapisane[c]) - 128);
            const int roznica = dc - poprzedni[c];
            poprzedni[c] = dc;
            int kat = 0;
            for (int v = std::abs(roznica); v; v >>= 1)
                ++kat;
            dodaj(quint32(kat), 4);
            if (kat)
                dodaj(quint32(roznica > 0 ? roznica : roznica + (1 << kat) - 1), kat);
            dodaj(0, 1);
        }
    }
    while (bity)
        dodaj(1, 1);
    j += QByteArray("\xFF\xD9", 2);
    return j;
}

} // namespace fixtury
