// Damaged PNGs whose header claims a picture far larger than their data can
// hold are refused before the decoder allocates it, with the same message
// as a damaged JPG; real pictures that compress very well still load.
#include "common/ObrazyTestowe.h"
#include "view/ObrazRysunku.h"
#include "WczytanieObrazu.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
QByteArray Png(const QImage &obraz, bool przeplot = false)
{
    QByteArray dane;
    QBuffer b(&dane);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "png");
    w.setQuality(100); // best compression: the closest a real file comes to the bound
    if (przeplot)
        w.setText(QStringLiteral("Opis"), QStringLiteral("x")); // any extra chunk before the data
    return w.write(obraz) ? dane : QByteArray();
}


quint32 Crc32(const char *d, qsizetype n)
{
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < n; ++i) {
        c ^= quint8(d[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The same data with the header claiming another size (its checksum made
// right again, so that only the size is wrong).
QByteArray ZRozmiarem(QByteArray png, quint32 w, quint32 h)
{
    if (png.size() < 33)
        return {};
    qToBigEndian(w, png.data() + 16);
    qToBigEndian(h, png.data() + 20);
    qToBigEndian(Crc32(png.constData() + 12, 17), png.data() + 29);
    return png;
}
} // namespace

class TstObrazPng : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

private slots:
    void wczytanie_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QSize>("rozmiar"); // invalid: refused as damaged
        const QByteArray szum = Png(Szum(320, 200));
        QTest::newRow("szum") << szum << QSize(320, 200);
        QTest::newRow("bialy") << Png(Jednolity(3000, 2000, QImage::Format_RGB32)) << QSize(3000, 2000);
        QTest::newRow("bialy z przezroczystoscia") << Png(Jednolity(3000, 2000, QImage::Format_ARGB32))
                                                   << QSize(3000, 2000);
        QTest::newRow("bialy w skali szarosci") << Png(Jednolity(4000, 3000, QImage::Format_Grayscale8))
                                                << QSize(4000, 3000);
        QTest::newRow("bialy, jeden bit") << Png(Jednolity(4000, 3000, QImage::Format_Mono)) << QSize(4000, 3000);
        QTest::newRow("z opisem") << Png(Szum(64, 48), true) << QSize(64, 48);
        QTest::newRow("caly, naglowek 16000 x 16000") << ZRozmiarem(szum, 16000, 16000) << QSize();
        QTest::newRow("caly, naglowek 1 x 200000000") << ZRozmiarem(szum, 1, 200000000) << QSize();
        QTest::newRow("obciety, naglowek 16000 x 16000")
            << ZRozmiarem(szum, 16000, 16000).left(szum.size() / 3) << QSize();
    }
    void wczytanie()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QSize, rozmiar);
        QVERIFY(!dane.isEmpty());
        QCOMPARE(PngMiesciObraz(dane), rozmiar.isValid());
        SprawdzWczytanieObrazu(FDir.filePath(QStringLiteral("rysunek.png")), dane, rozmiar);
    }

    // What is not a PNG header is left to the decoder.
    void bezNaglowka_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::newRow("pusty") << QByteArray();
        QTest::newRow("sam podpis") << QByteArray("\x89PNG\r\n\x1A\n", 8);
        QTest::newRow("inny pierwszy fragment") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DgAMA", 16) + QByteArray(30, 'x');
    }
    void bezNaglowka()
    {
        QFETCH(QByteArray, dane);
        QVERIFY(PngMiesciObraz(dane));
    }
};

QTEST_GUILESS_MAIN(TstObrazPng)
#include "tst_obraz_png.moc"
