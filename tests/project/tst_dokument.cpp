#include "common/Pliki.h"
#include "project/Dokument.h"
#include "project/Parametry.h"
#include "project/PlikIni.h"

#include <QTemporaryDir>
#include <QtTest>

class TstDokument : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    // A document with a loaded drawing and its project file.
    TDokument Otwarty(const QByteArray &tresc)
    {
        TDokument d;
        d.FPlikIni = FDir.filePath(QStringLiteral("rys.mervo"));
        d.nazwa_rysunku = FDir.filePath(QStringLiteral("rys.pdf"));
        Pisz(d.FPlikIni, tresc);
        return d;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void wczytaniePozycji_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QByteArray>("sekcja");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("domyslna D1") << 1 << QByteArray() << 0.05 << 0.05;
        QTest::newRow("domyslna D23") << 23 << QByteArray() << 0.23 << 0.21;
        QTest::newRow("tylko L") << 2 << QByteArray("L=120") << 0.14 << 0.05;
        QTest::newRow("ograniczenie") << 3 << QByteArray("X=1.7\r\nY=-0.2") << 1.0 << 0.0;
        QTest::newRow("przecinek") << 4 << QByteArray("X=0,25\r\nY=0.5") << 0.25 << 0.5;
        QTest::newRow("nieczytelna") << 5 << QByteArray("X=abc\r\nY=") << 0.41 << 0.05;
    }
    void wczytaniePozycji()
    {
        QFETCH(int, nr);
        QFETCH(QByteArray, sekcja);
        QFETCH(double, x);
        QFETCH(double, y);
        TDokument d = Otwarty("[" + QByteArray::number(nr) + "]\r\n" + sekcja + "\r\n");
        TPlikIni ini(d.FPlikIni);
        WczytajPozycje(d, ini, nr);
        QVERIFY(qAbs(d.PozX[nr] - x) < 1e-12);
        QVERIFY(qAbs(d.PozY[nr] - y) < 1e-12);
        WczytajPozycje(d, ini, 0);  // ignored
        WczytajPozycje(d, ini, MAX_WYMIAROW + 1); // ignored
    }

    void zapisPozycjiUsuwaStareKlucze()
    {
        TDokument d = Otwarty("[1]\r\nL=120\r\nT=40\r\nNOMINAL=5\r\n");
        d.PozX[1] = 0.4125;
        d.PozY[1] = 0.305;
        ZapiszPozycje(d, 1);
        TPlikIni ini(d.FPlikIni);
        QCOMPARE(ini.Tekst(), QByteArray("[1]\r\nNOMINAL=5\r\nX=0.412500\r\nY=0.305000\r\n"));
    }

    void zapisPozycjiPoza()
    {
        TDokument d = Otwarty("[1]\r\nX=0.1\r\n");
        ZapiszPozycje(d, 0);
        ZapiszPozycje(d, MAX_WYMIAROW + 1);
        d.nazwa_rysunku.clear();
        d.PozX[1] = 0.9;
        ZapiszPozycje(d, 1);
        TPlikIni ini(d.FPlikIni);
        QCOMPARE(ini.Tekst(), QByteArray("[1]\r\nX=0.1\r\n"));
    }

    void innaWartosc_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QString>("stara");
        QTest::addColumn<QString>("nowa");
        QTest::addColumn<bool>("inna");
        QTest::newRow("ta sama liczba") << "NOMINAL" << "12.5" << "12,50" << false;
        QTest::newRow("inna liczba") << "NOMINAL" << "12.5" << "12,51" << true;
        QTest::newRow("pusta to zero") << "TOL_PLUS" << "" << "0,00" << false;
        QTest::newRow("nie liczba") << "TOL_MINUS" << "0,1" << "abc" << true;
        QTest::newRow("nie liczba obie") << "TOL_MINUS" << "abc" << "abc" << true;
        QTest::newRow("opis przyciety") << "OPIS" << "Ø8" << "Ø8 " << false;
        QTest::newRow("opis wielkosc liter") << "OPIS" << "ø8" << "Ø8" << true;
        QTest::newRow("wzor") << "CALC" << "D1/2" << "D1 /2" << true;
    }
    void innaWartosc()
    {
        QFETCH(QString, klucz);
        QFETCH(QString, stara);
        QFETCH(QString, nowa);
        QFETCH(bool, inna);
        QCOMPARE(InnaWartosc(klucz, stara, nowa), inna);
    }

    void kopiowanieSekcji()
    {
        TDokument d = Otwarty("[4]\r\nX=0.1\r\nCALC=D1\r\nOBLICZANY=1\r\nWLASNY=z\r\n\r\n"
                              "[5]\r\nX=0.5\r\nNOMINAL=3\r\nOBLICZANY=0\r\n");
        TPlikIni ini(d.FPlikIni);
        KopiujSekcjeWymiaru(ini, 5, 4);
        QCOMPARE(ini.Tekst(), QByteArray("[4]\r\nX=0.5\r\nOBLICZANY=0\r\nWLASNY=z\r\nNOMINAL=3\r\n\r\n"
                                         "[5]\r\nX=0.5\r\nNOMINAL=3\r\nOBLICZANY=0\r\n"));
    }

    // Deleting or inserting a dimension shifts its sections: the callout's
    // place goes with it, and a place the moved one lacks is not left behind.
    void kopiowanieOdnosnika()
    {
        TDokument d = Otwarty("[1]\r\nX=0.1\r\nODNOSNIK=0.1;0.2\r\n\r\n"
                              "[2]\r\nX=0.5\r\nODNOSNIK=0.6;0.7\r\n\r\n[3]\r\nX=0.9\r\n");
        TPlikIni ini(d.FPlikIni);
        KopiujSekcjeWymiaru(ini, 2, 1);
        QCOMPARE(ini.CzytajTekst(QStringLiteral("1"), QStringLiteral("ODNOSNIK")), QStringLiteral("0.6;0.7"));
        KopiujSekcjeWymiaru(ini, 3, 2);
        QVERIFY(!ini.KluczIstnieje(QStringLiteral("2"), QStringLiteral("ODNOSNIK")));
    }

    void zapisParametru_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<bool>("krok");
        QTest::addColumn<QString>("wPliku");
        QTest::newRow("ta sama liczba bez kroku") << "NOMINAL" << "12,50" << false << "12,50";
        QTest::newRow("tekst z krokiem") << "NOMINAL" << "abc" << true << "abc";
        QTest::newRow("nowy klucz") << "OPIS" << "Ø8" << true << "Ø8";
    }
    void zapisParametru()
    {
        QFETCH(QString, klucz);
        QFETCH(QString, wartosc);
        QFETCH(bool, krok);
        QFETCH(QString, wPliku);
        TDokument d = Otwarty("[2]\r\nX=0.1\r\nNOMINAL=12.5\r\n");
        d.edycja = true;
        d.pozycja_pomiaru = 2;
        bool byl = false, odswiezony = false;
        QVERIFY(ZapiszParametr(d, klucz, wartosc, [&] { byl = true; }, [&] { odswiezony = true; }));
        QCOMPARE(byl, krok);
        QVERIFY(odswiezony);
        TPlikIni ini(d.FPlikIni);
        QCOMPARE(ini.CzytajTekst("2", klucz), wPliku);
    }

    void zapisParametruWarunki()
    {
        TDokument d = Otwarty("[1]\r\nX=0.1\r\n");
        d.pozycja_pomiaru = 1;
        QVERIFY(!ZapiszParametr(d, "NOMINAL", "1")); // not in edit mode
        d.edycja = true;
        d.FCofanieWymiaru = true;
        QVERIFY(!ZapiszParametr(d, "NOMINAL", "1")); // undo being applied
        d.FCofanieWymiaru = false;
        d.pozycja_pomiaru = 0;
        QVERIFY(!ZapiszParametr(d, "NOMINAL", "1"));
        TPlikIni ini(d.FPlikIni);
        QVERIFY(!ini.KluczIstnieje("1", "NOMINAL"));
    }

    void parametryPanelu()
    {
        TDokument d = Otwarty("[3]\r\nX=0.1\r\nNOMINAL=12.5\r\nTOL_MINUS=0,1\r\nTOL_PLUS=x\r\nCALC=D1/2\r\nOPIS=Ø8\r\n");
        d.pozycja_pomiaru = 3;
        TPlikIni ini(d.FPlikIni);
        const TParametryWymiaru p = WczytajParametry(d, ini);
        QCOMPARE(p.Etykieta, QString("D3"));
        QCOMPARE(p.Wzor, QString("D1/2"));
        QCOMPARE(p.Opis, QString("Ø8"));
        QVERIFY(p.Obliczany);
        QVERIFY(p.PrzelacznikDostepny);
        QCOMPARE(p.Nominal, QString("12,50"));
        QCOMPARE(p.TolMinus, QString("0,10"));
        QCOMPARE(p.TolPlus, QString("0,00"));
        d.pozycja_pomiaru = 0;
        const TParametryWymiaru brak = WczytajParametry(d, ini);
        QVERIFY(!brak.Obliczany);
        QVERIFY(!brak.PrzelacznikDostepny);
    }
};

QTEST_GUILESS_MAIN(TstDokument)
#include "tst_dokument.moc"
