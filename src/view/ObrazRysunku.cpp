#include "view/ObrazRysunku.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

const QString CRLF = QStringLiteral("\r\n");

[[noreturn]] void Blad(const QString &plik, const QString &opis)
{
    throw EBladMervo(QStringLiteral("Nie można otworzyć rysunku:") + CRLF + plik + CRLF + CRLF + opis
                     + QStringLiteral("."));
}

QString OpisBleduCzytnika(QImageReader::ImageReaderError kod)
{
    switch (kod) {
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("To nie jest obraz w obsługiwanym formacie (JPG, PNG) albo plik jest uszkodzony");
    case QImageReader::DeviceError:
        return QStringLiteral("Nie można odczytać pliku");
    default:
        return QStringLiteral("Plik obrazu jest uszkodzony");
    }
}

} // namespace

bool JpgKompletny(const QByteArray &Dane)
{
    const auto *d = reinterpret_cast<const uchar *>(Dane.constData());
    const qsizetype n = Dane.size();
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    qsizetype i = 2;
    while (i + 1 < n) {
        // Something other than a marker where one belongs: the decoder has
        // accepted it, so only a missing end counts against the file.
        if (d[i] != 0xFF)
            return true;
        const uchar m = d[i + 1];
        if (m == 0xFF) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (m == 0xD9)
            return true;
        if ((m >= 0xD0 && m <= 0xD7) || m == 0x01)
            continue;
        if (i + 1 >= n)
            return false;
        const int dlugosc = (d[i] << 8) | d[i + 1];
        if (dlugosc < 2)
            return true;
        i += dlugosc;
        if (i > n)
            return false;
        if (m != 0xDA)
            continue;
        // Entropy-coded data up to the next real marker (not a stuffed zero,
        // not a restart marker).
        for (;;) {
            const void *p = i < n ? std::memchr(d + i, 0xFF, size_t(n - i)) : nullptr;
            if (!p)
                return false;
            i = static_cast<const uchar *>(p) - d;
            if (i + 1 >= n)
                return false;
            const uchar m2 = d[i + 1];
            if (m2 == 0x00 || (m2 >= 0xD0 && m2 <= 0xD7)) {
                i += 2;
                continue;
            }
            if (m2 == 0xFF) {
                ++i;
                continue;
            }
            break;
        }
    }
    return false;
}

void SegmentyJpg(const QByteArray &Dane, const std::function<bool(uchar, qsizetype, int)> &Segment)
{
    const auto *d = reinterpret_cast<const uchar *>(Dane.constData());
    const qsizetype n = Dane.size();
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return;
    qsizetype i = 2;
    while (i + 3 < n) {
        if (d[i] != 0xFF)
            return;
        const uchar m = d[i + 1];
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if ((m >= 0xD0 && m <= 0xD7) || m == 0x01) {
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA)
            return;
        const int dlugosc = (d[i + 2] << 8) | d[i + 3];
        if (!Segment(m, i + 4, dlugosc))
            return;
        i += 2 + dlugosc;
    }
}

bool JpgMiesciObraz(const QByteArray &Dane)
{
    const auto *d = reinterpret_cast<const uchar *>(Dane.constData());
    const qsizetype n = Dane.size();
    // No frame header before the image data passes too.
    bool wynik = true;
    SegmentyJpg(Dane, [&](uchar m, qsizetype p, int dlugosc) {
        const bool ramka = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (!ramka)
            return dlugosc >= 2;
        // Arithmetic coding (SOF9..SOF15) can spend far less than a bit on a
        // block; only the end-of-image check guards those.
        if (m >= 0xC9)
            return false;
        if (dlugosc < 8 || p + dlugosc - 2 > n) {
            wynik = false; // a frame header cut short
            return false;
        }
        const qint64 wysokosc = (d[p + 1] << 8) | d[p + 2];
        const qint64 szerokosc = (d[p + 3] << 8) | d[p + 4];
        const int skladowe = d[p + 5];
        if (wysokosc == 0 || szerokosc == 0 || skladowe == 0 || 8 + 3 * skladowe > dlugosc)
            return false; // the decoder refuses these itself
        int hMax = 1, vMax = 1;
        for (int c = 0; c < skladowe; ++c) {
            hMax = std::max(hMax, d[p + 7 + 3 * c] >> 4);
            vMax = std::max(vMax, d[p + 7 + 3 * c] & 0x0F);
        }
        qint64 bloki = 0;
        for (int c = 0; c < skladowe; ++c) {
            const int h = std::max(1, d[p + 7 + 3 * c] >> 4);
            const int v = std::max(1, d[p + 7 + 3 * c] & 0x0F);
            const qint64 w = (szerokosc * h + hMax - 1) / hMax;
            const qint64 hh = (wysokosc * v + vMax - 1) / vMax;
            bloki += ((w + 7) / 8) * ((hh + 7) / 8);
        }
        wynik = qint64(n) * 8 >= bloki;
        return false;
    });
    return wynik;
}

bool PngMiesciObraz(const QByteArray &Dane)
{
    const auto *d = reinterpret_cast<const uchar *>(Dane.constData());
    const qsizetype n = Dane.size();
    auto u32 = [d](qsizetype i) {
        return (quint32(d[i]) << 24) | (quint32(d[i + 1]) << 16) | (quint32(d[i + 2]) << 8) | quint32(d[i + 3]);
    };
    if (n < 33 || !Dane.startsWith("\x89PNG\r\n\x1A\n") || u32(8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return true;
    const qint64 szerokosc = u32(16), wysokosc = u32(20);
    const int glebia = d[24];
    int probki = 0;
    switch (d[25]) {
    case 0: case 3: probki = 1; break; // grey, palette
    case 2: probki = 3; break;         // RGB
    case 4: probki = 2; break;         // grey + alpha
    case 6: probki = 4; break;         // RGBA
    default: return true;
    }
    if (szerokosc == 0 || wysokosc == 0 || glebia == 0 || glebia > 16)
        return true;
    // Pixel bytes alone, without the filter byte of each row: a bound that
    // holds for interlaced pictures too.
    const qint64 piksele = wysokosc * ((szerokosc * probki * glebia + 7) / 8);
    qint64 idat = 0;
    qsizetype i = 8;
    while (i + 8 <= n) {
        const qint64 dl = u32(i);
        const bool jestIdat = std::memcmp(d + i + 4, "IDAT", 4) == 0;
        const qint64 dostepne = std::min<qint64>(dl, n - (i + 8));
        if (jestIdat)
            idat += dostepne;
        if (std::memcmp(d + i + 4, "IEND", 4) == 0 || dl > n - (i + 8))
            break;
        i += 8 + dl + 4;
    }
    // A little slack for the zlib header and the last block.
    return idat * 1032 + 1024 >= piksele;
}

QImage WczytajObrazRysunku(const QString &Plik)
{
    QFile plik(Plik);
    if (!QFileInfo::exists(Plik))
        Blad(Plik, QStringLiteral("Plik nie istnieje"));
    if (!plik.open(QIODevice::ReadOnly))
        Blad(Plik, QStringLiteral("Nie można odczytać pliku"));
    const QByteArray dane = plik.readAll();
    plik.close();
    if (dane.isEmpty())
        Blad(Plik, QStringLiteral("Plik jest pusty"));

    QBuffer bufor;
    bufor.setData(dane);
    bufor.open(QIODevice::ReadOnly);
    QImageReader czytnik(&bufor);
    czytnik.setDecideFormatFromContent(true);
    czytnik.setAutoTransform(true);
    czytnik.setAllocationLimit(LIMIT_OBRAZU_MB);
    if (!czytnik.canRead())
        Blad(Plik, OpisBleduCzytnika(QImageReader::UnsupportedFormatError));

    // Before anything is decoded: libjpeg pads a file cut short with grey
    // and only warns, and both decoders allocate the whole picture the
    // header claims before they find the data missing.
    const QByteArray format = czytnik.format();
    if ((format == "jpeg" && (!JpgKompletny(dane) || !JpgMiesciObraz(dane))) || (format == "png" && !PngMiesciObraz(dane)))
        Blad(Plik, QStringLiteral("Plik obrazu jest niekompletny albo uszkodzony"));

    const QSize rozmiar = czytnik.size();
    if (rozmiar.isValid() && qint64(rozmiar.width()) * rozmiar.height() * 4 > qint64(LIMIT_OBRAZU_MB) * 1024 * 1024)
        Blad(Plik, QStringLiteral("Obraz jest za duży (%1 x %2 pikseli)").arg(rozmiar.width()).arg(rozmiar.height()));

    QImage obraz;
    if (!czytnik.read(&obraz) || obraz.isNull())
        Blad(Plik, OpisBleduCzytnika(czytnik.error()));

    if (obraz.hasAlphaChannel()) {
        QImage bialy(obraz.size(), QImage::Format_RGB32);
        if (bialy.isNull())
            Blad(Plik, QStringLiteral("Za mało pamięci do wczytania obrazu"));
        bialy.fill(Qt::white);
        QPainter p(&bialy);
        p.drawImage(0, 0, obraz);
        p.end();
        return bialy;
    }
    if (obraz.format() != QImage::Format_RGB32) {
        obraz = obraz.convertToFormat(QImage::Format_RGB32);
        if (obraz.isNull())
            Blad(Plik, QStringLiteral("Za mało pamięci do wczytania obrazu"));
    }
    return obraz;
}

QImage PomniejszDwukrotnie(const QImage &Zrodlo)
{
    if (Zrodlo.isNull())
        return QImage();
    const QImage src = Zrodlo.format() == QImage::Format_RGB32 ? Zrodlo : Zrodlo.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    const int nw = (w + 1) / 2, nh = (h + 1) / 2;
    QImage wynik(nw, nh, QImage::Format_RGB32);
    if (wynik.isNull())
        return wynik;
    for (int y = 0; y < nh; ++y) {
        const auto *r0 = reinterpret_cast<const quint32 *>(src.constScanLine(2 * y));
        const auto *r1 = reinterpret_cast<const quint32 *>(src.constScanLine(std::min(2 * y + 1, h - 1)));
        auto *cel = reinterpret_cast<quint32 *>(wynik.scanLine(y));
        for (int x = 0; x < nw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            const quint32 a = r0[x0], b = r0[x1], c = r1[x0], e = r1[x1];
            // Two channels at once: red and blue in one word, green alone.
            const quint32 rb = ((a & 0xFF00FFu) + (b & 0xFF00FFu) + (c & 0xFF00FFu) + (e & 0xFF00FFu) + 0x020002u) >> 2;
            const quint32 g = ((a & 0x00FF00u) + (b & 0x00FF00u) + (c & 0x00FF00u) + (e & 0x00FF00u) + 0x000200u) >> 2;
            cel[x] = 0xFF000000u | (rb & 0xFF00FFu) | (g & 0x00FF00u);
        }
    }
    return wynik;
}
