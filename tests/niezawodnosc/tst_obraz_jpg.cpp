// Damaged JPGs are refused before they are decoded: a file cut short, or one
// whose header claims a picture far larger than its data can hold, is
// "Plik obrazu jest niekompletny albo uszkodzony" whatever the size it claims,
// and real pictures that compress very well still load.
#include "common/ObrazyTestowe.h"
#include "view/ObrazRysunku.h"
#include "WczytanieObrazu.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray Jpg(const QImage &obraz, bool progresywny = false)
{
    QByteArray dane;
    QBuffer b(&dane);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setQuality(75);
    w.setProgressiveScanWrite(progresywny);
    return w.write(obraz) ? dane : QByteArray();
}


// The same data with the frame header claiming another size.
QByteArray ZRozmiarem(QByteArray jpg, int w, int h)
{
    const int i = jpg.indexOf(QByteArray("\xFF\xC0", 2)) >= 0 ? jpg.indexOf(QByteArray("\xFF\xC0", 2))
                                                                : jpg.indexOf(QByteArray("\xFF\xC2", 2));
    if (i < 0)
        return {};
    jpg[i + 5] = char(h >> 8);
    jpg[i + 6] = char(h & 0xFF);
    jpg[i + 7] = char(w >> 8);
    jpg[i + 8] = char(w & 0xFF);
    return jpg;
}
} // namespace

class TstObrazJpg : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

private slots:
    void wczytanie_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QSize>("rozmiar"); // invalid: refused as damaged
        const QByteArray szum = Jpg(Szum(320, 200));
        QTest::newRow("szum") << szum << QSize(320, 200);
        QTest::newRow("bialy") << Jpg(Jednolity(3000, 2000, QImage::Format_RGB32)) << QSize(3000, 2000);
        QTest::newRow("bialy progresywny") << Jpg(Jednolity(3000, 2000, QImage::Format_RGB32), true)
                                           << QSize(3000, 2000);
        QTest::newRow("bialy w skali szarosci") << Jpg(Jednolity(3000, 2000, QImage::Format_Grayscale8))
                                                << QSize(3000, 2000);
        QTest::newRow("obciety") << szum.left(szum.size() * 2 / 3) << QSize();
        QTest::newRow("obciety, naglowek 16000 x 16000")
            << ZRozmiarem(szum, 16000, 16000).left(szum.size() * 2 / 3) << QSize();
        QTest::newRow("caly, naglowek 16000 x 16000") << ZRozmiarem(szum, 16000, 16000) << QSize();
        QTest::newRow("progresywny, naglowek 16000 x 16000")
            << ZRozmiarem(Jpg(Szum(320, 200), true), 16000, 16000) << QSize();
        QTest::newRow("sam naglowek ramki") << szum.left(szum.indexOf(QByteArray("\xFF\xC0", 2)) + 12) << QSize();
    }
    void wczytanie()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QSize, rozmiar);
        QVERIFY(!dane.isEmpty());
        QCOMPARE(JpgKompletny(dane) && JpgMiesciObraz(dane), rozmiar.isValid());
        SprawdzWczytanieObrazu(FDir.filePath(QStringLiteral("rysunek.jpg")), dane, rozmiar);
    }
};

QTEST_GUILESS_MAIN(TstObrazJpg)
#include "tst_obraz_jpg.moc"
