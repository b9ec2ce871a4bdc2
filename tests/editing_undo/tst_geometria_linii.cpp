// Line geometry, hit testing, the line list edits with their undo steps and
// the dimension snapshots, all without a window.
#include "common/OpisLinii.h"
#include "common/SrodowiskoTestowe.h"
#include "editing/HistoriaEdycji.h"
#include "project/PlikIni.h"
#include "view/GeometriaLinii.h"

#include <QtTest>
#include <cmath>

namespace {
// A 1000 x 500 sheet at (100, 50).
TWidok Arkusz(double zoom = 1)
{
    TWidok v;
    v.FRysX = 100;
    v.FRysY = 50;
    v.FRysW = 1000;
    v.FRysH = 500;
    v.FZoom = zoom;
    return v;
}

// A line between panel points of Arkusz().
TLinia Odcinek(double x1, double y1, double x2, double y2, int strzalki = 0)
{
    return TLinia{(x1 - 100) / 1000, (y1 - 50) / 500, (x2 - 100) / 1000, (y2 - 50) / 500, strzalki};
}
} // namespace

class TestGeometriiLinii : public QObject {
    Q_OBJECT
private slots:
    void odleglosc_data()
    {
        QTest::addColumn<QList<double>>("p"); // PX, PY, AX, AY, BX, BY
        QTest::addColumn<double>("wynik");
        QTest::newRow("nad srodkiem") << QList<double>{5, 3, 0, 0, 10, 0} << 3.0;
        QTest::newRow("za koncem B") << QList<double>{13, 4, 0, 0, 10, 0} << 5.0;
        QTest::newRow("przed A") << QList<double>{-3, -4, 0, 0, 10, 0} << 5.0;
        QTest::newRow("odcinek w punkt") << QList<double>{3, 4, 0, 0, 0, 0} << 5.0;
        QTest::newRow("na ukos") << QList<double>{0, 10, 0, 0, 10, 10} << std::sqrt(50.0);
    }
    void odleglosc()
    {
        QFETCH(QList<double>, p);
        QFETCH(double, wynik);
        QCOMPARE(OdlegloscOdOdcinka(p[0], p[1], p[2], p[3], p[4], p[5]), wynik);
    }

    void trafienie_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("indeks");
        // Line 0: (200,100)-(400,100); line 1: (200,106)-(400,106), 6 below.
        QTest::newRow("na linii") << 300.0 << 100.0 << 0;
        QTest::newRow("6,4 ponizej") << 300.0 << 93.6 << 0;
        QTest::newRow("6,5 ponad nie trafia") << 300.0 << 93.5 << -1;
        QTest::newRow("rowno miedzy: wczesniejsza") << 300.0 << 103.0 << 0;
        QTest::newRow("blizej drugiej") << 300.0 << 104.0 << 1;
        QTest::newRow("za koncem") << 407.0 << 100.0 << -1;
    }
    void trafienie()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, indeks);
        const QList<TLinia> linie{Odcinek(200, 100, 400, 100), Odcinek(200, 106, 400, 106)};
        QCOMPARE(ZnajdzLinie(linie, Arkusz(), x, y), indeks);
        QCOMPARE(ZnajdzLinie({}, Arkusz(), x, y), -1);
    }

    // Which ends carry arrows, decided on screen.
    void strzalki_data()
    {
        QTest::addColumn<QList<double>>("konce");
        QTest::addColumn<int>("tryb");
        QTest::addColumn<bool>("grot1");
        QTest::addColumn<bool>("grot2");
        QTest::newRow("obie") << QList<double>{200, 100, 400, 100} << 0 << true << true;
        QTest::newRow("w lewo, tryb 1: drugi koniec") << QList<double>{400, 100, 200, 100} << 1 << false << true;
        QTest::newRow("w lewo, tryb 2: pierwszy koniec") << QList<double>{400, 100, 200, 100} << 2 << true << false;
        QTest::newRow("45 stopni: decyduje x") << QList<double>{400, 100, 200, 300} << 1 << false << true;
        QTest::newRow("stroma w gore, tryb 1: gorny") << QList<double>{300, 400, 310, 100} << 1 << false << true;
        QTest::newRow("stroma w dol, tryb 2: dolny") << QList<double>{300, 100, 310, 400} << 2 << false << true;
    }
    void strzalki()
    {
        QFETCH(QList<double>, konce);
        QFETCH(int, tryb);
        QFETCH(bool, grot1);
        QFETCH(bool, grot2);
        const TKsztaltLinii k = KsztaltLinii(Odcinek(konce[0], konce[1], konce[2], konce[3], tryb), Arkusz(), 0, 0, false);
        QVERIFY(k.Widoczna);
        QCOMPARE(k.Grot1, grot1);
        QCOMPARE(k.Grot2, grot2);
    }

    void rozmiary_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("dlugosc");
        QTest::addColumn<int>("tryb");
        QTest::addColumn<bool>("podswietlona");
        QTest::addColumn<double>("szerokosc");
        QTest::addColumn<double>("grot");
        QTest::addColumn<double>("polszerokosc");
        QTest::newRow("zoom 1") << 1.0 << 300.0 << 0 << false << 1.8 << 13.0 << 3.8;
        QTest::newRow("zoom 2") << 2.0 << 300.0 << 0 << false << 3.6 << 26.0 << 7.6;
        QTest::newRow("zoom 2 pod mysza") << 2.0 << 300.0 << 0 << true << 6.1 << 26.0 << 7.6;
        QTest::newRow("zoom 6 jak 4") << 6.0 << 300.0 << 0 << false << 7.2 << 52.0 << 15.2;
        QTest::newRow("30 px, dwa groty") << 1.0 << 30.0 << 0 << false << 1.8 << 12.5 << 3.75;
        QTest::newRow("30 px, jeden grot") << 1.0 << 30.0 << 1 << false << 1.8 << 13.0 << 3.8;
        QTest::newRow("15 px, dwa groty") << 1.0 << 15.0 << 0 << false << 1.8 << 6.25 << 1.875;
        QTest::newRow("15 px, jeden grot") << 1.0 << 15.0 << 2 << false << 1.8 << 6.25 << 1.875;
    }
    void rozmiary()
    {
        QFETCH(double, zoom);
        QFETCH(double, dlugosc);
        QFETCH(int, tryb);
        QFETCH(bool, podswietlona);
        QFETCH(double, szerokosc);
        QFETCH(double, grot);
        QFETCH(double, polszerokosc);
        const TKsztaltLinii k =
            KsztaltLinii(Odcinek(200, 100, 200 + dlugosc, 100, tryb), Arkusz(zoom), 0, 0, podswietlona);
        QVERIFY(k.Widoczna);
        QVERIFY2(std::abs(k.Szerokosc - szerokosc) < 1e-9, qPrintable(QString::number(k.Szerokosc)));
        QVERIFY2(std::abs(k.DlGrotu - grot) < 1e-9, qPrintable(QString::number(k.DlGrotu)));
        QVERIFY2(std::abs(k.SzerGrotu - polszerokosc) < 1e-9, qPrintable(QString::number(k.SzerGrotu)));
        // The shaft stops 0.6 of an arrow short of each arrowed end.
        const double a1 = k.Grot1 ? 0.6 * grot : 0, a2 = k.Grot2 ? 0.6 * grot : 0;
        QVERIFY(std::abs(k.A.X - (200 + a1)) < 1e-3);
        QVERIFY(std::abs(k.B.X - (200 + dlugosc - a2)) < 1e-3);
    }

    void grotIOdsuniecieKarty()
    {
        // Card pixel (0, 0) is panel pixel (100, 50): the line lands at sheet
        // x 1000 * 0.1 + 100 - 100 = 100 on the card.
        const TKsztaltLinii k = KsztaltLinii(TLinia{0.1, 0.2, 0.5, 0.2, 0}, Arkusz(), 100, 50, false);
        const TGrot &g = k.Kolor1;
        QCOMPARE(g.P[0].X, 100.0f); // tip at the end
        QCOMPARE(g.P[0].Y, 100.0f);
        QCOMPARE(g.P[1].X, 113.0f); // back corners 13 in, 3.8 aside
        QVERIFY(std::abs(g.P[1].Y - 103.8f) < 1e-4);
        QVERIFY(std::abs(g.P[2].X - 110.14f) < 1e-4); // notch at 78 %
        QVERIFY(std::abs(g.P[3].Y - 96.2f) < 1e-4);
        // The halo dart is larger and its tip 1.5 px further out.
        QCOMPARE(k.Halo1.P[0].X, 98.5f);
        QCOMPARE(k.Halo1.P[1].X, 98.5f + 16);
        QCOMPARE(k.Kolor2.P[0].X, 500.0f);
        QCOMPARE(k.Kolor2.P[1].X, 487.0f);
        // Shorter than a pixel on screen: nothing drawn.
        QVERIFY(!KsztaltLinii(TLinia{0.1, 0.2, 0.1005, 0.2, 0}, Arkusz(), 0, 0, false).Widoczna);
    }

    void wolnyKoniec_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("mysz");
        QTest::addColumn<bool>("prosto");
        QTest::addColumn<QPoint>("koniec");
        QTest::newRow("swobodnie") << QPoint(300, 200) << QPoint(330, 210) << false << QPoint(330, 210);
        QTest::newRow("shift: poziomo") << QPoint(300, 200) << QPoint(330, 210) << true << QPoint(330, 200);
        QTest::newRow("shift: pionowo") << QPoint(300, 200) << QPoint(310, 230) << true << QPoint(300, 230);
        QTest::newRow("shift: remis poziomo") << QPoint(300, 200) << QPoint(320, 220) << true << QPoint(320, 200);
        QTest::newRow("nie wychodzi za arkusz") << QPoint(300, 200) << QPoint(5000, -70) << false << QPoint(1100, 50);
        QTest::newRow("start poza arkuszem") << QPoint(0, 0) << QPoint(0, 0) << false << QPoint(100, 50);
    }
    void wolnyKoniec()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, mysz);
        QFETCH(bool, prosto);
        QFETCH(QPoint, koniec);
        const TWidok v = Arkusz();
        TLinia l = PoczatekLinii(v, start.x(), start.y());
        QVERIFY(l.X1 >= 0 && l.X1 <= 1 && l.Y1 >= 0 && l.Y1 <= 1);
        UstawKoniec(l, v, mysz.x(), mysz.y(), prosto);
        QCOMPARE(QPoint(v.PunktX(l.X2), v.PunktY(l.Y2)), koniec);
        QCOMPARE(l.Strzalki, 0);
    }

    void edycjeIIchCofanie()
    {
        QList<TLinia> linie;
        QList<TOperacjaLinii> historia;
        qint64 licznik = 7; // shared with the dimension steps
        TLinieEdycja e{linie, historia, licznik};
        const TLinia a{0.1, 0.1, 0.2, 0.1, 0}, b{0.3, 0.3, 0.3, 0.6, 0}, c{0.5, 0.5, 0.9, 0.9, 2};
        e.Wstaw(0, a, true);
        e.Wstaw(99, b, true); // clamped to the end
        QCOMPARE(historia.last().Indeks, 1); // where it went
        e.Wstaw(-5, c, true);
        QCOMPARE(Opis(linie), Opis({c, a, b}));
        QCOMPARE(historia.size(), 3);
        QCOMPARE(historia.last().Kolejnosc, 10);
        // Three clicks: both -> left -> right -> both.
        QList<int> tryby;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(e.PrzelaczStrzalki(1));
            tryby << linie[1].Strzalki;
        }
        QCOMPARE(tryby, (QList<int>{1, 2, 0}));
        QVERIFY(e.Usun(0, true));
        QVERIFY(!e.Usun(5, true));
        QVERIFY(!e.Usun(-1, true));
        QVERIFY(!e.PrzelaczStrzalki(7));
        QCOMPARE(licznik, 14);
        QCOMPARE(Opis(linie), Opis({a, b}));
        // Undo of the deletion puts c back in its old place.
        QVERIFY(e.Cofnij());
        QCOMPARE(Opis(linie), Opis({c, a, b}));
        tryby.clear();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(e.Cofnij());
            tryby << linie[1].Strzalki;
        }
        QCOMPARE(tryby, (QList<int>{2, 1, 0}));
        QVERIFY(e.Cofnij());
        QCOMPARE(Opis(linie), Opis({a, b}));
        QVERIFY(e.Cofnij());
        QVERIFY(e.Cofnij());
        QVERIFY(linie.isEmpty());
        QVERIFY(!e.Cofnij());
        QCOMPARE(licznik, 14); // undo never takes numbers back
        // Without recording nothing is pushed.
        e.Wstaw(0, a, false);
        QVERIFY(e.Usun(0, false));
        QVERIFY(historia.isEmpty());
    }

    void zmianaZaListaJestPomijana()
    {
        QList<TLinia> linie{TLinia{0.1, 0.1, 0.2, 0.2, 0}};
        QList<TOperacjaLinii> historia{TOperacjaLinii{1, roZmiana, 4, TLinia{}},
                                       TOperacjaLinii{2, roDodanie, 9, TLinia{}}};
        qint64 licznik = 2;
        TLinieEdycja e{linie, historia, licznik};
        QVERIFY(e.Cofnij());
        QVERIFY(e.Cofnij());
        QCOMPARE(linie.size(), 1);
        QCOMPARE(linie[0].X2, 0.2);
    }

    // A snapshot written back gives the section as it was, including the
    // keys that were missing (deleted again).
    void migawkaWymiaru()
    {
        TSrodowiskoTestowe s;
        const QString p = s.Plik(QStringLiteral("p.mervo"), "[MAIN]\r\nWERSJA=4\r\n\r\n[2]\r\nNOMINAL=12,5\r\n"
                                                            "X=0.100000\r\nY=0.200000\r\nSTARE=1\r\n");
        TPlikIni ini(p);
        const QByteArray przed = ini.Tekst();
        const TKrokWymiaru k = ZdejmijWymiar(ini, 2, 41);
        QCOMPARE(k.Kolejnosc, 41);
        QCOMPARE(k.Nr, 2);
        QVERIFY(k.Byly[0] && k.Byly[1] && k.Byly[4] && !k.Byly[7] && !k.Byly[8]);
        QCOMPARE(k.Wartosci[4], QStringLiteral("12,5"));
        ini.PiszTekst("2", "NOMINAL", "13");
        ini.PiszTekst("2", "OBLICZANY", "1");
        ini.PiszTekst("2", "CALC", "D1*2");
        ini.PiszTekst("2", "X", "0.500000");
        ini.PiszTekst("2", "PASOWANIE", "g6"); // the fit code goes back with the tolerances
        ini.PiszTekst("2", "STARE", "2"); // not a key of the dimension: left alone
        PrzywrocSekcje(ini, k);
        ini.PiszTekst("2", "STARE", "1");
        QCOMPARE(ini.Tekst(), przed);
    }

    void historiaWymiarowMa100Krokow()
    {
        QList<TKrokWymiaru> h;
        for (int i = 1; i <= 101; ++i) {
            TKrokWymiaru k;
            k.Kolejnosc = i;
            DodajKrokWymiaru(h, k);
        }
        QCOMPARE(h.size(), MAX_KROKOW_WYMIARU);
        QCOMPARE(h.first().Kolejnosc, 2);
        QCOMPARE(h.last().Kolejnosc, 101);
    }

    void ktoraHistoria()
    {
        QList<TOperacjaLinii> l;
        QList<TKrokWymiaru> w;
        QCOMPARE(CoCofnac(l, w), tcNic);
        TKrokWymiaru k;
        k.Kolejnosc = 3;
        w << k;
        QCOMPARE(CoCofnac(l, w), tcWymiar);
        l << TOperacjaLinii{5, roDodanie, 0, {}};
        QCOMPARE(CoCofnac(l, w), tcLinia);
        k.Kolejnosc = 6;
        w << k;
        QCOMPARE(CoCofnac(l, w), tcWymiar);
        w.clear();
        QCOMPARE(CoCofnac(l, w), tcLinia);
    }
};

QTEST_GUILESS_MAIN(TestGeometriiLinii)
#include "tst_geometria_linii.moc"
