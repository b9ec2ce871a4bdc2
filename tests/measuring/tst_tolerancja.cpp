/*
 * Checks how a reading is judged against a nominal and its two tolerances, and how the verdict is
 * shown as a bar, a list row and table texts. Several tests put a position number and a reading
 * into a fresh TDokument, call pomiar and compare what it left in FWyniki, Lista and the bar
 * fields; the others call the text, deviation, skip and scroll functions directly. Slots with a
 * _data partner run once per row of it. Tests share nothing but the default locale, so each can
 * run alone.
 */
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"

#include <QTemporaryDir>
#include <QtTest>

class TstTolerancja : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. The expected texts use a decimal comma, so the locale is
    // fixed here instead of being taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void ocena_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<double>("tolMinus");
        QTest::addColumn<double>("tolPlus");
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("poza");
        QTest::addColumn<QString>("wykres");
        // The bar has nine cells between the arrows, the fifth being the middle of the tolerance
        // field. A reading on the lower limit marks the first cell, one on the upper limit the
        // ninth.
        QTest::newRow("dolna granica") << 10.0 << 0.1 << 0.1 << 9.9 << true << 0.0 << " <|--------> ";
        QTest::newRow("gorna granica") << 10.0 << 0.1 << 0.1 << 10.1 << true << 0.0 << " <--------|> ";
        // The reading is 5e-7 above the limit 10.1. It still passes, its excess is reported as
        // zero, and the mark stays inside the arrows.
        QTest::newRow("w naddatku") << 10.0 << 0.1 << 0.1 << 10.1000005 << true << 0.0 << " <--------|> ";
        // Outside the field the mark leaves the nine cells and takes the place of the outer space,
        // so the bar keeps its length. The excess is signed and counted from the limit crossed:
        // 10.102 - 10.1 = 0.002 here, 9.85 - 9.9 = -0.05 in the next row.
        QTest::newRow("powyzej") << 10.0 << 0.1 << 0.1 << 10.102 << false << 0.002 << " <--------->|";
        QTest::newRow("ponizej") << 10.0 << 0.1 << 0.1 << 9.85 << false << -0.05 << "|<---------> ";
        // A field of zero width has no half-width to scale by, yet a passing reading must still
        // land in the middle cell.
        QTest::newRow("zerowe tolerancje") << 10.0 << 0.0 << 0.0 << 10.0000005 << true << 0.0 << " <----|----> ";
        QTest::newRow("zerowe tolerancje NOK") << 10.0 << 0.0 << 0.0 << 10.001 << false << 0.001 << " <--------->|";
        // With unequal tolerances the bar is centred on the field, not on the nominal. The field
        // 19.9 to 20.3 has its middle at 20.1 and a half-width of 0.2, so each of the four steps
        // per side covers 0.05: 20.15 is one step up, 20.2 two, and the nominal 20.0 two down.
        QTest::newRow("krok 1 w gore") << 20.0 << 0.1 << 0.3 << 20.15 << true << 0.0 << " <-----|---> ";
        QTest::newRow("krok 4 w dol") << 20.0 << 0.1 << 0.3 << 19.9 << true << 0.0 << " <|--------> ";
        QTest::newRow("granica cwiartki") << 20.0 << 0.1 << 0.3 << 20.2 << true << 0.0 << " <------|--> ";
        QTest::newRow("srodek pola") << 20.0 << 0.1 << 0.3 << 20.1 << true << 0.0 << " <----|----> ";
        QTest::newRow("krok 2 w dol") << 20.0 << 0.1 << 0.3 << 20.0 << true << 0.0 << " <--|------> ";
        // 1,1 - 0,2 is 0.9000000000000001 in floating point: only the
        // allowance lets the lower limit itself pass; 1.5e-6 beyond a limit
        // is outside it on either side.
        QTest::newRow("dolna granica w naddatku") << 1.1 << 0.2 << 0.1 << 0.9 << true << 0.0 << " <|--------> ";
        // Fails by 1.5e-6, yet the expected excess is 0.0: the verdict is finer than the reported
        // number, so OK cannot be derived from Poza being zero.
        QTest::newRow("tuz pod naddatkiem") << 1.1 << 0.2 << 0.1 << 0.8999985 << false << 0.0 << "|<---------> ";
        QTest::newRow("tuz nad naddatkiem") << 1.1 << 0.2 << 0.1 << 1.2000015 << false << 0.0 << " <--------->|";
    }
    void ocena()
    {
        QFETCH(double, nominal);
        QFETCH(double, tolMinus);
        QFETCH(double, tolPlus);
        QFETCH(double, wartosc);
        QFETCH(bool, ok);
        QFETCH(double, poza);
        QFETCH(QString, wykres);
        TDokument d;
        d.pozycja_pomiaru = 3;
        d.odczyt = wartosc;
        pomiar(d, nominal, tolMinus, tolPlus, false);
        QCOMPARE(d.FWyniki.size(), 1);
        const TWynik &w = d.FWyniki[0];
        QCOMPARE(w.OK, ok);
        QCOMPARE(w.Nr, 3);
        QCOMPARE(w.Wartosc, wartosc);
        // QCOMPARE compares doubles relatively, which leaves no margin around an expected zero,
        // and differences such as 9.85 - 9.9 carry rounding noise. Hence an absolute margin.
        QVERIFY(qAbs(w.Poza - poza) < 1e-12);
        QCOMPARE(d.wykres, wykres);
        QCOMPARE(d.kolor, ok ? KOLOR_WYNIKU_OK : KOLOR_WYNIKU_NOK);
        // After a single reading exactly one of the two flags is set.
        QCOMPARE(d.FBylOK, ok);
        QCOMPARE(d.FBylNOK, !ok);
        QCOMPARE(d.Lista[0].Kolor, d.kolor);
    }

    void wierszTekstowy_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<double>("nominal");
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<QString>("wiersz");
        // The column after the brackets is the distance from the middle of the field, not from the
        // nominal: 12.25 to 12.55 has its middle at 12.4, so the reading 12.4 gives 0,00.
        QTest::newRow("zwykly") << 3 << 12.35 << 12.4
                                << " 3. \t 12,40\t [ 12,35 -0,10 +0,20] \t   0,00  \t <----|---->   ";
        // A negative reading prints as E 0,00, and so does its deviation.
        QTest::newRow("ujemny odczyt") << 12 << 5.0 << -6.0
                                       << "12. \tE 0,00\t [  5,00 -0,10 +0,20] \t E 0,00  \t|<--------->   ";
        // The middle is 1500.05, hence -0,05. That is 0.05 / 0.15 * 4 = 1.33 steps, and the mark
        // stands two cells down: a part step counts as a whole one.
        QTest::newRow("duzy nominal") << 1 << 1500.0 << 1500.0
                                      << " 1. \t1500,00\t [0,00 -0,10 +0,20] \t  -0,05  \t <--|------>   ";
    }
    void wierszTekstowy()
    {
        QFETCH(int, nr);
        QFETCH(double, nominal);
        QFETCH(double, wartosc);
        QFETCH(QString, wiersz);
        TDokument d;
        d.pozycja_pomiaru = nr;
        d.odczyt = wartosc;
        pomiar(d, nominal, 0.1, 0.2, false);
        QCOMPARE(d.Lista[0].Tekst, wiersz);
        QCOMPARE(d.FWyniki[0].Wartosc, wartosc); // the record keeps the true value
    }

    void tekstPoza_data()
    {
        QTest::addColumn<double>("poza");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("powyzej") << 0.002 << QString("+0,002");
        QTest::newRow("ponizej") << -0.05 << QString("\u22120,05");
        // Values that round to zero at three decimals become a dash, whichever their sign.
        QTest::newRow("male dodatnie") << 0.0004 << QString("\u2014");
        QTest::newRow("male ujemne") << -0.0004 << QString("\u2014");
        QTest::newRow("zero") << 0.0 << QString("\u2014");
    }
    void tekstPoza()
    {
        QFETCH(double, poza);
        QFETCH(QString, tekst);
        QCOMPARE(TekstPozaTolerancja(poza), tekst);
    }

    // Tolerances are signed: a negative lower tolerance puts the lower
    // limit above the nominal, a negative upper one the upper limit below.
    // The result table shows the digits a value has (an H8 field is judged
    // in thousandths), never "−0,00", and orders tolerances as the bar does.
    void tekstyWierszaTabeli_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<double>("tolMinus");
        QTest::addColumn<double>("tolPlus");
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<QStringList>("teksty"); // reading, nominal, tolerances, deviation
        // Texts have at least two decimals and more when the value needs them. The deviation is
        // taken from the nominal here, 6.007 - 6 = +0,007, unlike in the list row. A zero lower
        // tolerance keeps its minus sign; a zero deviation has no sign.
        QTest::newRow("H8 tysięczne") << 6.0 << 0.0 << 0.018 << 6.007
                                      << QStringList{"6,007", "6,00", "−0,00 / +0,018", "+0,007"};
        QTest::newRow("pod nominałem") << 6.0 << 0.01 << 0.01 << 5.996
                                       << QStringList{"5,996", "6,00", "−0,01 / +0,01", "−0,004"};
        QTest::newRow("na nominale") << 10.0 << 0.1 << 0.1 << 10.0
                                     << QStringList{"10,00", "10,00", "−0,10 / +0,10", "0,00"};
        QTest::newRow("pole nad nominałem") << 20.0 << -0.02 << 0.053 << 20.03
                                            << QStringList{"20,03", "20,00", "+0,02 / +0,053", "+0,03"};
        QTest::newRow("pole pod nominałem") << 20.0 << 0.041 << -0.02 << 19.97
                                            << QStringList{"19,97", "20,00", "−0,041 / −0,02", "−0,03"};
        QTest::newRow("cztery miejsca") << 3.0 << 0.0025 << 0.0025 << 3.001
                                        << QStringList{"3,001", "3,00", "−0,0025 / +0,0025", "+0,001"};
    }
    void tekstyWierszaTabeli()
    {
        QFETCH(double, nominal);
        QFETCH(double, tolMinus);
        QFETCH(double, tolPlus);
        QFETCH(double, wartosc);
        QFETCH(QStringList, teksty);
        TDokument d;
        d.pozycja_max = 1;
        d.pozycja_pomiaru = 1;
        d.odczyt = wartosc;
        pomiar(d, nominal, tolMinus, tolPlus, false);
        QCOMPARE(d.FWyniki.size(), 1);
        const TTekstyWiersza t = TekstyWierszaWyniku(d.FWyniki[0]);
        QCOMPARE((QStringList{t.Odczyt, t.Nominal, t.Tolerancja, t.Odchylka}), teksty);
        // The current bar: the same order and digits.
        QCOMPARE(TekstTolerancjiPaska(nominal, tolMinus, tolPlus),
                 QStringLiteral("nom. ") + teksty[1] + QStringLiteral("     ") + teksty[2]);
    }

    void pozaZeZnakiemTolerancji()
    {
        // The lower limit is nominal minus the first tolerance, so -0.1 puts it at 10.1 and 10.05
        // lies 0.05 below it.
        QCOMPARE(OdchylkaPozaTolerancja(10, -0.1, 0.2, 10.05), -0.05);
        QCOMPARE(OdchylkaPozaTolerancja(10, 0.2, -0.1, 9.95), 0.05);
        // Here the limits cross, lower 10.1 and upper 9.9. The reading is above both, and the
        // excess counts from the upper one: 10.15 - 9.9 = 0.25.
        QCOMPARE(OdchylkaPozaTolerancja(10, -0.1, -0.1, 10.15), 0.25);
        QCOMPARE(OdchylkaPozaTolerancja(10, 0.1, 0.1, 10.05), 0.0);
    }

    void kolejnoscWierszy_data()
    {
        QTest::addColumn<bool>("powtorzone");
        QTest::addColumn<QList<int>>("numery");
        QTest::newRow("zastepuje") << false << QList<int>{2, 3, 4, 5};
        QTest::newRow("dopisuje") << true << QList<int>{2, 3, 3, 4, 5};
    }
    void kolejnoscWierszy()
    {
        QFETCH(bool, powtorzone);
        QFETCH(QList<int>, numery);
        TDokument d;
        // Positions arrive out of order and 3 comes twice. Its second reading, recognised by the
        // row index already being set, is 99.0, so it can be told from the first and fails the
        // zero tolerances.
        for (int nr : {5, 3, 4, 2, 3}) {
            d.pozycja_pomiaru = nr;
            d.odczyt = nr == 3 && d.FWierszListy[3] >= 0 ? 99.0 : 1.0;
            pomiar(d, 1, 0, 0, powtorzone);
        }
        QList<int> jest;
        for (const TWynik &w : d.FWyniki)
            jest << w.Nr;
        QCOMPARE(jest, numery);
        QCOMPARE(d.Lista.size(), d.FWyniki.size());
        // The newer reading of D3 stands after the older one.
        const int idx = d.FWierszListy[3];
        QCOMPARE(d.FWyniki[idx].Nr, 3);
        QCOMPARE(d.FWyniki[idx].Wartosc, 99.0);
        QVERIFY(!d.FWyniki[idx].OK);
        // Inserting a row moves those after it, so their stored indexes must follow. In the
        // appending case the rows end as 2, 3, 3, 4, 5 and position 4 is found at index 3.
        for (int nr : {2, 4, 5})
            QCOMPARE(d.FWyniki[d.FWierszListy[nr]].Nr, nr);
        ZapomnijWierszeListy(d);
        QVERIFY(d.FWyniki.isEmpty() && d.Lista.isEmpty());
        QCOMPARE(d.FWierszListy[3], -1);
    }

    void pominiecie()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath("p.mervo");
        {
            TPlikIni ini(p);
            ini.PiszTekst("4", "NOMINAL", "12,5");
            ini.PiszTekst("4", "TOL_MINUS", "0.1");
            // Written out before the second TPlikIni opens the same path. The values mix a decimal
            // comma and a dot, and both must be read; TOL_PLUS is left out and shows as +0,00.
            ini.Zapisz();
        }
        TDokument d;
        d.Obliczany[4] = true;
        TPlikIni ini(p);
        ZapiszPominiecie(d, 4, ini, false);
        QCOMPARE(d.pozycja_pomiaru, 4);
        const TWynik &w = d.FWyniki[0];
        // A skipped position counts as OK, so Pominiety is what tells it from a measured one.
        QVERIFY(w.Pominiety && w.OK && w.Obliczany);
        QCOMPARE(w.Nominal, 12.5);
        QCOMPARE(w.TolMinus, 0.1);
        QCOMPARE(d.Lista[0].Tekst, QString(" 4. \t  ---- \t [ 12,50 -0,10 +0,00] \t   pominięty"));
        QCOMPARE(d.Lista[0].Kolor, KOLOR_WYNIKU_POMINIETY);
    }

    void przewijanie()
    {
        QCOMPARE(GornyWierszListy(0, 100, 20), 0);
        // 100 / 20 = 5 rows fit, so top row 6 shows rows 6 to 10. A zero divisor, in the next
        // line, must give 0.
        QCOMPARE(GornyWierszListy(10, 100, 20), 6);
        QCOMPARE(GornyWierszListy(10, 100, 0), 0);
    }
};

// Starts the tests without a GUI application. The class is declared in a .cpp file, so its moc
// output has to be included below.
QTEST_GUILESS_MAIN(TstTolerancja)
#include "tst_tolerancja.moc"
