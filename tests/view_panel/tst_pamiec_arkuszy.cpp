// The disk cache of sheet images: entries keyed by the drawing file, misses
// for stale and damaged entries, the size bound, and the drawing panel
// showing a cached sheet before any render completes.
#include "Fixtury.h"
#include "common/CzekanieWidoku.h"
#include "common/Zrzuty.h"
#include "view/PamiecArkuszy.h"
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace fixtury;

// A store that never ends fails the test in seconds, naming what it waited for.
#define ZACZEKAJ_NA_ZAPISY_ARKUSZY() \
    QVERIFY2(ZaczekajNaZapisyArkuszy(5000), "sheets stored in the background still not written after 5 s")

namespace {
QImage Wzor(int w, int h)
{
    QImage o(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            o.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return o;
}

QStringList Wpisy()
{
    return QDir(FolderPamieciArkuszy()).entryList({QStringLiteral("*.arkusz")}, QDir::Files);
}

// Holds the render thread busy from construction until released (at the
// latest when destroyed): nothing queued there meanwhile starts.
class TZajetyWatek {
public:
    TZajetyWatek() : FZwolnij(std::make_shared<std::atomic<bool>>(false))
    {
        auto trwa = std::make_shared<std::atomic<bool>>(false);
        TWatekRenderu::Wspolny().WykonajPozniej([trwa, zwolnij = FZwolnij] {
            *trwa = true;
            QElapsedTimer z;
            z.start();
            while (!*zwolnij && z.elapsed() < 10000)
                QThread::msleep(1);
        });
        QElapsedTimer z;
        z.start();
        while (!*trwa && z.elapsed() < 10000)
            QThread::msleep(1);
    }
    ~TZajetyWatek() { Zwolnij(); }
    void Zwolnij() { *FZwolnij = true; }

private:
    std::shared_ptr<std::atomic<bool>> FZwolnij;
};
} // namespace

class TstPamiecArkuszy : public QObject {
    Q_OBJECT
    QTemporaryDir FTemp;
    QString Sciezka(const QString &n) const { return FTemp.filePath(n); }

private slots:
    void init()
    {
        UstawFolderPamieciArkuszy(Sciezka(QStringLiteral("pamiec")));
        WlaczPamiecArkuszy(LIMIT_PAMIECI_ARKUSZY_MB_DOMYSLNY);
        QVERIFY(WyczyscPamiecArkuszy());
    }
    void cleanupTestCase() { UstawLimitPamieciArkuszyMB(0); }

    void zapisIOdczyt()
    {
        PdfTrzyStrony(Sciezka(QStringLiteral("a.pdf")));
        const QString k = KluczArkusza(Sciezka(QStringLiteral("a.pdf")), 1);
        QCOMPARE(k.size(), 40);
        QVERIFY(k != KluczArkusza(Sciezka(QStringLiteral("a.pdf")), 2));
        QVERIFY(KluczArkusza(Sciezka(QStringLiteral("brak.pdf")), 1).isEmpty());
        TArkuszZPamieci a;
        QVERIFY(!CzytajArkusz(k, a));
        const QImage obraz = Wzor(301, 207);
        QVERIFY(ZapiszArkusz(k, TArkuszZPamieci{obraz, QSizeF(400, 300)}));
        QVERIFY(CzytajArkusz(k, a));
        QCOMPARE(a.Obraz, obraz);
        QCOMPARE(a.Zrodlo, QSizeF(400, 300));
        // Background stores land too.
        const QString k2 = KluczArkusza(Sciezka(QStringLiteral("a.pdf")), 2);
        ZapiszArkuszWTle(k2, TArkuszZPamieci{obraz, QSizeF(200, 500)});
        ZACZEKAJ_NA_ZAPISY_ARKUSZY();
        QVERIFY(CzytajArkusz(k2, a));
        // A key that is no key reads and writes nothing (no path tricks).
        QVERIFY(!ZapiszArkusz(QStringLiteral("../../x"), TArkuszZPamieci{obraz, QSizeF(1, 1)}));
    }

    // Sheets of every kind read back pixel for pixel: blank paper, long runs
    // across line ends, noise with no runs at all, runs just short of and at
    // the packing's shortest run.
    void obrazyWracajaBezZmian_data()
    {
        QTest::addColumn<QImage>("obraz");
        QImage bialy(997, 701, QImage::Format_RGB32);
        bialy.fill(Qt::white);
        QTest::newRow("bialy") << bialy;
        QImage linie = bialy;
        {
            QPainter p(&linie);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 1.3));
            for (int i = 0; i < 60; ++i)
                p.drawLine(QPointF(i * 17.3, 0), QPointF(996 - i * 11.1, 700));
        }
        QTest::newRow("linie") << linie;
        QImage szum(257, 123, QImage::Format_RGB32);
        QRandomGenerator los(11);
        for (int y = 0; y < szum.height(); ++y)
            for (int x = 0; x < szum.width(); ++x)
                szum.setPixel(x, y, los.generate() | 0xFF000000u);
        QTest::newRow("szum") << szum;
        QImage serie(41, 3, QImage::Format_RGB32);
        for (int x = 0; x < serie.width(); ++x)
            for (int y = 0; y < 3; ++y)
                serie.setPixel(x, y, qRgb(x / (y + 3), 0, 0)); // runs of 3, 4 and 5
        QTest::newRow("serie 3 4 5") << serie;
        QTest::newRow("1 x 1") << Wzor(1, 1);
        QTest::newRow("wzor") << Wzor(333, 77);
    }
    void obrazyWracajaBezZmian()
    {
        QFETCH(QImage, obraz);
        PdfTrzyStrony(Sciezka(QStringLiteral("o.pdf")));
        const QString k = KluczArkusza(Sciezka(QStringLiteral("o.pdf")), 1);
        QVERIFY(ZapiszArkusz(k, TArkuszZPamieci{obraz, QSizeF(400, 300)}));
        TArkuszZPamieci a;
        QVERIFY(CzytajArkusz(k, a));
        QCOMPARE(a.Obraz.format(), QImage::Format_RGB32);
        QCOMPARE(a.Obraz, obraz);
    }

    // The drawing changed (same name): its old entry is never used.
    void zmienionyPlik()
    {
        const QString plik = Sciezka(QStringLiteral("b.pdf"));
        PdfTrzyStrony(plik);
        const QString k = KluczArkusza(plik, 1);
        QVERIFY(ZapiszArkusz(k, TArkuszZPamieci{Wzor(50, 40), QSizeF(400, 300)}));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        const QString nowy = KluczArkusza(plik, 1);
        QVERIFY(nowy != k);
        TArkuszZPamieci a;
        QVERIFY(!CzytajArkusz(nowy, a));
    }

    void uszkodzoneWpisy_data()
    {
        QTest::addColumn<int>("dlugosc"); // -1: keep the length, flip a byte instead
        QTest::newRow("pusty") << 0;
        QTest::newRow("sam naglowek") << 20;
        QTest::newRow("uciety w danych") << 400;
        QTest::newRow("zmieniony bajt") << -1;
    }
    void uszkodzoneWpisy()
    {
        QFETCH(int, dlugosc);
        PdfTrzyStrony(Sciezka(QStringLiteral("c.pdf")));
        const QString k = KluczArkusza(Sciezka(QStringLiteral("c.pdf")), 1);
        QVERIFY(ZapiszArkusz(k, TArkuszZPamieci{Wzor(120, 90), QSizeF(400, 300)}));
        const QString wpis = FolderPamieciArkuszy() + k + QStringLiteral(".arkusz");
        QByteArray dane = CzytajPlik(wpis);
        QVERIFY(dane.size() > 500);
        if (dlugosc >= 0)
            dane.truncate(dlugosc);
        else
            dane[dane.size() - 30] = char(dane[dane.size() - 30] ^ 0x5A);
        QVERIFY(ZapiszPlik(wpis, dane));
        TArkuszZPamieci a;
        QVERIFY(!CzytajArkusz(k, a));
        QVERIFY(a.Obraz.isNull());
        QVERIFY(!QFile::exists(wpis)); // gone, to be replaced by the next store
        QVERIFY(ZapiszArkusz(k, TArkuszZPamieci{Wzor(120, 90), QSizeF(400, 300)}));
        QVERIFY(CzytajArkusz(k, a));
    }

    // Over the bound the least recently used entries go first.
    void granicaRozmiaru()
    {
        UstawLimitPamieciArkuszyMB(1);
        QStringList klucze;
        for (int i = 0; i < 4; ++i) {
            const QString p = Sciezka(QStringLiteral("d%1.pdf").arg(i));
            QVERIFY(ZapiszPlik(p, QByteArray("%PDF-") + QByteArray::number(i)));
            klucze << KluczArkusza(p, 1);
        }
        // Noise does not pack: about 400 kB an entry, two fit in 1 MiB.
        QImage szum(320, 320, QImage::Format_RGB32);
        QRandomGenerator los(3);
        for (int y = 0; y < szum.height(); ++y)
            for (int x = 0; x < szum.width(); ++x)
                szum.setPixel(x, y, los.generate());
        TArkuszZPamieci a;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(ZapiszArkusz(klucze[i], TArkuszZPamieci{szum, QSizeF(1, 1)}));
            QThread::msleep(20); // distinct use times
            if (i == 1)
                QVERIFY(CzytajArkusz(klucze[0], a)); // a use: [1] is now the oldest
        }
        QVERIFY(RozmiarPamieciArkuszy() <= 1024 * 1024);
        QVERIFY(CzytajArkusz(klucze[0], a));
        QVERIFY(!CzytajArkusz(klucze[1], a));
        QVERIFY(CzytajArkusz(klucze[2], a));
        // No bound: nothing stored at all.
        UstawLimitPamieciArkuszyMB(0);
        QVERIFY(!ZapiszArkusz(klucze[3], TArkuszZPamieci{szum, QSizeF(1, 1)}));
        QVERIFY(!CzytajArkusz(klucze[0], a));
        QVERIFY(WyczyscPamiecArkuszy());
        QVERIFY(Wpisy().isEmpty());
    }

    // A drawing opened before shows from the cache before the engine has
    // rendered anything; once settled the frame is the sharp render, the
    // same as without the cache.
    void panelZPamieci()
    {
        const QString plik = Sciezka(QStringLiteral("e.pdf"));
        PdfGesty(plik, 4000);
        QImage bezPamieci;
        {
            TPanelRysunku p;
            p.resize(700, 500);
            p.WczytajRysunek(plik, 1);
            QVERIFY(p.Wczytywanie());
            QVERIFY(!p.PodgladZPamieciDyskowej());
            QVERIFY(ZaczekajNaOstry(p, 20000));
            QVERIFY(ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 20000));
            bezPamieci = p.Obraz;
        }
        ZACZEKAJ_NA_ZAPISY_ARKUSZY();
        QCOMPARE(Wpisy().size(), 1);

        TPanelRysunku p;
        p.resize(700, 500);
        std::atomic<bool> zwolnij{false};
        const quint64 renderow = TWatekRenderu::Wspolny().LiczbaRenderow();
        p.WczytajRysunek(plik, 1);
        TWatekRenderu::Wspolny().WykonajPozniej([&] {
            QElapsedTimer z;
            z.start();
            while (!zwolnij && z.elapsed() < 10000)
                QThread::msleep(1);
        });
        QVERIFY(p.PodgladZPamieciDyskowej());
        QVERIFY(!p.Wczytywanie());
        QCoreApplication::processEvents();
        QVERIFY(TWatekRenderu::Wspolny().LiczbaRenderow() == renderow || !p.Ostry());
        // The sheet is there with its ink, not a blank page.
        int tusz = 0;
        for (int y = 50; y < 450; y += 5)
            for (int x = 50; x < 650; x += 5)
                tusz += qGray(p.Obraz.pixel(x, y)) < 200;
        QVERIFY2(tusz > 50, qPrintable(QString::number(tusz)));
        zwolnij = true;
        QVERIFY(ZaczekajNaOstry(p, 20000));
        QCOMPARE(p.Obraz, bezPamieci);
    }

    // With the engine busy and the document not yet open, a cached PDF shows
    // its sheet on return (the key and the sheet's size need no engine); the
    // view can move meanwhile, and once the document opens the settled frame
    // is the one without the cache.
    void pdfZPamieciPrzedOtwarciem_data()
    {
        QTest::addColumn<bool>("powieksz");
        QTest::newRow("w spoczynku") << false;
        QTest::newRow("powiekszony przed otwarciem") << true;
    }
    void pdfZPamieciPrzedOtwarciem()
    {
        QFETCH(bool, powieksz);
        const QString plik = Sciezka(QStringLiteral("g.pdf"));
        PdfGesty(plik, 3000);
        UstawLimitPamieciArkuszyMB(0);
        QImage wzor;
        QSizeF arkusz;
        {
            TPanelRysunku p;
            p.resize(700, 500);
            p.WczytajRysunek(plik, 1);
            QVERIFY(p.Pdf());
            arkusz = QSizeF(p.Pdf()->SzerokoscPt(), p.Pdf()->WysokoscPt());
            if (powieksz)
                p.Powieksz();
            QVERIFY(ZaczekajNaOstry(p, 20000));
            wzor = p.Obraz;
        }
        UstawLimitPamieciArkuszyMB(LIMIT_PAMIECI_ARKUSZY_MB_DOMYSLNY);
        TWatekRenderu &watek = TWatekRenderu::Wspolny();
        {
            TPanelRysunku p;
            p.resize(700, 500);
            p.WczytajRysunek(plik, 1);
            QVERIFY(ZaczekajNaOstry(p, 20000));
            QVERIFY(ZaczekajNaBezczynnosc(watek, 20000));
        }
        ZACZEKAJ_NA_ZAPISY_ARKUSZY();
        QCOMPARE(Wpisy().size(), 1);

        TZajetyWatek zajety;
        TPanelRysunku p;
        p.resize(700, 500);
        QStringList wyniki;
        p.OnWczytanyWTle = [&](const QString &b) { wyniki << b; };
        p.WczytajRysunek(plik, 1);
        QVERIFY(p.OtwieraPdf());
        QVERIFY(!p.Pdf());
        QVERIFY(p.MaRysunek());
        QVERIFY(p.PodgladZPamieciDyskowej());
        QVERIFY(!p.Wczytywanie());
        QVERIFY(!p.Ostry());
        QCOMPARE(p.LiczbaStron(), 1);
        QCOMPARE(QSizeF(p.Widok.ZrodloW, p.Widok.ZrodloH), arkusz);
        int tusz = 0;
        for (int y = 50; y < 450; y += 5)
            for (int x = 50; x < 650; x += 5)
                tusz += qGray(p.Obraz.pixel(x, y)) < 200;
        QVERIFY2(tusz > 50, qPrintable(QString::number(tusz)));
        ZapiszZrzut(&p, QStringLiteral("arkusz_z_pamieci_przed_otwarciem.png"));
        if (powieksz) {
            const QImage przed = p.Obraz;
            p.Powieksz();
            QVERIFY(p.Zoom() > 1);
            QTest::qWait(100); // past the zoom's rest: still nothing to render with
            QVERIFY(p.Obraz != przed);
            QVERIFY(p.OtwieraPdf());
        }
        QVERIFY(wyniki.isEmpty());
        zajety.Zwolnij();
        QVERIFY(ZaczekajNaOstry(p, 20000));
        QVERIFY(p.Pdf());
        QCOMPARE(wyniki, QStringList{QString()});
        QCOMPARE(p.Obraz, wzor);
    }

    // A damaged PDF behind a valid cache entry: the sheet shows, then the
    // open fails in the background with the message a direct load throws,
    // and the panel ends without a drawing, as after that load. The entry
    // goes, so the next open fails at once.
    void uszkodzonyPdfZPamieci_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::newRow("smieci") << QByteArray("%PDF-1.7\n%\xE2\xE3\n1 0 obj << /Type /Catalog /Pages 9 0 R");
        QTest::newRow("pusty") << QByteArray();
        QTest::newRow("nie PDF") << QByteArray(5000, 'x');
    }
    void uszkodzonyPdfZPamieci()
    {
        QFETCH(QByteArray, dane);
        const QString plik = Sciezka(QStringLiteral("zly.pdf"));
        QVERIFY(ZapiszPlik(plik, dane));
        QString oczekiwany;
        {
            TPanelRysunku p;
            try {
                p.WczytajRysunek(plik, 1, true);
            } catch (const EBladMervo &e) {
                oczekiwany = e.Komunikat;
            }
            QVERIFY(!oczekiwany.isEmpty());
            QVERIFY(!p.MaRysunek());
        }
        const QString klucz = KluczArkusza(plik, 1);
        auto podrob = [&] { QVERIFY(ZapiszArkusz(klucz, TArkuszZPamieci{Wzor(300, 212), QSizeF(842, 595)})); };
        podrob();

        TZajetyWatek zajety;
        TPanelRysunku p;
        p.resize(700, 500);
        QStringList wyniki, bledy;
        p.OnWczytanyWTle = [&](const QString &b) { wyniki << b; };
        p.OnBlad = [&](const QString &b) { bledy << b; };
        p.WczytajRysunek(plik, 1);
        QVERIFY(p.OtwieraPdf());
        QVERIFY(!p.Obraz.isNull());
        p.Powieksz();
        zajety.Zwolnij();
        QTRY_COMPARE_WITH_TIMEOUT(wyniki.size(), 1, 20000);
        QCOMPARE(wyniki.front(), oczekiwany);
        QVERIFY(bledy.isEmpty());
        QVERIFY(!p.MaRysunek());
        QVERIFY(!p.OtwieraPdf());
        QVERIFY(!p.Pdf());
        QVERIFY(p.Obraz.isNull());
        QCOMPARE(p.LiczbaStron(), 0);
        QCOMPARE(p.Zoom(), 1.0);
        // The empty panel takes what the window still sends.
        p.Powieksz();
        p.PrzeskalujTeraz();
        p.OdswiezObraz();
        QVERIFY(!p.grab().isNull());
        QVERIFY(!QFile::exists(FolderPamieciArkuszy() + klucz + QStringLiteral(".arkusz")));
        QVERIFY_THROWS_EXCEPTION(EBladMervo, p.WczytajRysunek(plik, 1));

        // Without the background hook the message goes where view errors go.
        podrob();
        p.OnWczytanyWTle = nullptr;
        p.WczytajRysunek(plik, 1);
        QVERIFY(p.OtwieraPdf());
        QTRY_COMPARE_WITH_TIMEOUT(bledy.size(), 1, 20000);
        QCOMPARE(bledy.front(), oczekiwany);
        QVERIFY(!p.MaRysunek());
    }

    // An open still on its way when the drawing is let go or replaced is
    // dropped: nothing of it reaches the panel.
    void porzuconeOtwarcie_data()
    {
        QTest::addColumn<bool>("inny");
        QTest::newRow("zwolniony") << false;
        QTest::newRow("inny rysunek") << true;
    }
    void porzuconeOtwarcie()
    {
        QFETCH(bool, inny);
        const QString plik = Sciezka(QStringLiteral("h.pdf"));
        const QString drugi = Sciezka(QStringLiteral("h2.pdf"));
        PdfGesty(plik, 500);
        PdfTrzyStrony(drugi);
        TWatekRenderu &watek = TWatekRenderu::Wspolny();
        {
            TPanelRysunku p;
            p.resize(600, 400);
            p.WczytajRysunek(plik, 1);
            QVERIFY(ZaczekajNaOstry(p, 20000));
            QVERIFY(ZaczekajNaBezczynnosc(watek, 20000));
        }
        ZACZEKAJ_NA_ZAPISY_ARKUSZY();

        TZajetyWatek zajety;
        TPanelRysunku p;
        p.resize(600, 400);
        QStringList wyniki;
        p.OnWczytanyWTle = [&](const QString &b) { wyniki << b; };
        p.WczytajRysunek(plik, 1);
        QVERIFY(p.OtwieraPdf());
        zajety.Zwolnij();
        // The open ends on the render thread; its answer waits in the queue.
        QElapsedTimer z;
        z.start();
        while (!watek.Bezczynny() && z.elapsed() < 20000)
            QThread::msleep(1);
        if (inny) {
            p.WczytajRysunek(drugi, 1);
            QVERIFY(p.Pdf());
        } else {
            p.ZwolnijPdf();
            QVERIFY(!p.MaRysunek());
        }
        QVERIFY(ZaczekajNaBezczynnosc(watek, 20000));
        QCoreApplication::processEvents();
        QVERIFY(wyniki.isEmpty());
        QVERIFY(!p.OtwieraPdf());
        if (inny) {
            QCOMPARE(p.Pdf()->SzerokoscPt(), 400.0);
            QVERIFY(ZaczekajNaOstry(p, 20000));
        } else {
            QVERIFY(!p.Pdf());
            QVERIFY(!p.MaRysunek());
        }
    }

    // A picture opened before shows its cached sheet at once while the file
    // is decoded on a worker; then the frame is the one without the cache.
    void obrazZPamieci()
    {
        const QString plik = Sciezka(QStringLiteral("skan.jpg"));
        QImage skan(2600, 1800, QImage::Format_RGB32);
        skan.fill(QColor(250, 249, 244));
        {
            QPainter p(&skan);
            p.setPen(QPen(QColor(20, 20, 80), 12));
            for (int i = 0; i < 8; ++i)
                p.drawEllipse(QPointF(200 + 300 * i, 900), 120, 120);
        }
        QVERIFY(skan.save(plik, "JPG", 90));
        QImage bezPamieci;
        {
            TPanelRysunku p;
            p.resize(700, 500);
            p.WczytajRysunek(plik, 1);
            QVERIFY(!p.DekodujeObraz());
            bezPamieci = p.Obraz;
        }
        ZACZEKAJ_NA_ZAPISY_ARKUSZY();
        QCOMPARE(Wpisy().size(), 1);
        TArkuszZPamieci a;
        QVERIFY(CzytajArkusz(KluczArkusza(plik, 1), a));
        QCOMPARE(a.Zrodlo, QSizeF(2600, 1800));
        QVERIFY(qint64(a.Obraz.width()) * a.Obraz.height() <= 4'000'000);

        TPanelRysunku p;
        p.resize(700, 500);
        p.WczytajRysunek(plik, 1);
        QVERIFY(p.DekodujeObraz());
        QVERIFY(p.MaRysunek());
        QCOMPARE(p.LiczbaStron(), 1);
        QCOMPARE(QSizeF(p.Widok.ZrodloW, p.Widok.ZrodloH), QSizeF(2600, 1800));
        QVERIFY(!p.Obraz.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!p.DekodujeObraz(), 20000);
        QVERIFY(!p.FOryginal.isNull());
        QCOMPARE(p.Obraz, bezPamieci);

        // Another drawing asked before the decode came: the late picture is dropped.
        p.WczytajRysunek(plik, 1);
        QVERIFY(p.DekodujeObraz());
        PdfTrzyStrony(Sciezka(QStringLiteral("f.pdf")));
        p.WczytajRysunek(Sciezka(QStringLiteral("f.pdf")), 1);
        QVERIFY(p.Pdf());
        QTest::qWait(300);
        QVERIFY(p.FOryginal.isNull());
    }
};

QTEST_MAIN(TstPamiecArkuszy)
#include "tst_pamiec_arkuszy.moc"
