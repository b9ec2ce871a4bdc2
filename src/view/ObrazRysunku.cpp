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

    const QSize rozmiar = czytnik.size();
    if (rozmiar.isValid() && qint64(rozmiar.width()) * rozmiar.height() * 4 > qint64(LIMIT_OBRAZU_MB) * 1024 * 1024)
        Blad(Plik, QStringLiteral("Obraz jest za duży (%1 x %2 pikseli)").arg(rozmiar.width()).arg(rozmiar.height()));

    // Asked before reading: a finished reader no longer names its format.
    const QByteArray format = czytnik.format();
    QImage obraz;
    if (!czytnik.read(&obraz) || obraz.isNull())
        Blad(Plik, OpisBleduCzytnika(czytnik.error()));
    if (format == "jpeg" && !JpgKompletny(dane))
        Blad(Plik, QStringLiteral("Plik obrazu jest niekompletny albo uszkodzony"));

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
