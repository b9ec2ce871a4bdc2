/*
 * Compares the tolerance module's answers with tables of expected numbers: limit deviations of ISO
 * fit codes, permissible deviations of general classes, and the fields built from them. A slot
 * ending in _data fills the rows and the slot with the same name without the suffix runs once per
 * row, taking the columns by name. Tables give fit deviations in micrometres while the functions
 * answer in millimetres, so those checks scale by 1000 first. Later slots follow a field onward:
 * how a reading is judged against it, how the measurement row prints it, and which source a
 * project file gives it.
 */
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "tolerances/Pasowania.h"
#include "tolerances/TolerancjeWymiaru.h"

#include <QtTest>

#include <cmath>

// Qt Test finds the private slots through the meta-object and pairs pasowania_data with pasowania
// by name alone. Rename both together, or the checking slot runs without any rows to fetch.
class TstPasowania : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. Expected texts such as "20,00" and "0,0045" have a decimal
    // comma, so the default locale is fixed here and not taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // Limit deviations in micrometres, lower then upper.
    void pasowania_data()
    {
        // The names and types given to addColumn must equal the variable names and types in the
        // QFETCH lines of the checking slot. They are matched at run time, so the compiler does
        // not notice a mismatch.
        QTest::addColumn<double>("nominal");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<double>("dolna");
        QTest::addColumn<double>("gorna");
        // Fits as table books print them.
        QTest::newRow("20 H7") << 20.0 << "H7" << 0.0 << 21.0;
        // A shaft g lies below the nominal: its upper limit is -7 and grade 6 is 13 wide in this
        // range, so the lower limit is -7 - 13 = -20.
        QTest::newRow("20 g6") << 20.0 << "g6" << -20.0 << -7.0;
        QTest::newRow("20 h9") << 20.0 << "h9" << -52.0 << 0.0;
        // Hole K7 at 20 mm starts from the shaft's k value of 2 and the delta of 8 for grade 7:
        // upper limit -2 + 8 = 6, lower limit 6 - 21 = -15.
        QTest::newRow("20 K7") << 20.0 << "K7" << -15.0 << 6.0;
        QTest::newRow("20 N7") << 20.0 << "N7" << -28.0 << -7.0;
        QTest::newRow("20 P7") << 20.0 << "P7" << -35.0 << -14.0;
        // Here the delta cancels the m value exactly, -8 + 8 = 0, so the hole ends at the nominal
        // and reaches down by the full 21.
        QTest::newRow("20 M7") << 20.0 << "M7" << -21.0 << 0.0;
        QTest::newRow("25 p6") << 25.0 << "p6" << 22.0 << 35.0;
        QTest::newRow("50 H8") << 50.0 << "H8" << 0.0 << 39.0;
        // 50 mm still counts in the range 30..50: the upper limit is -25, and grade 7 is 25 wide
        // there, giving -50.
        QTest::newRow("50 f7") << 50.0 << "f7" << -50.0 << -25.0;
        QTest::newRow("10 h9") << 10.0 << "h9" << -36.0 << 0.0;
        QTest::newRow("100 k6") << 100.0 << "k6" << 3.0 << 25.0;
        QTest::newRow("6 js7") << 6.0 << "js7" << -6.0 << 6.0;
        QTest::newRow("80 H11") << 80.0 << "H11" << 0.0 << 190.0;
        // Size-range boundaries: a limit belongs to the range below it.
        QTest::newRow("18 H7 (10..18)") << 18.0 << "H7" << 0.0 << 18.0;
        // One micrometre over 18 is enough to change the range, and the tolerance of grade 7 rises
        // from 18 to 21.
        QTest::newRow("18,001 H7 (18..30)") << 18.001 << "H7" << 0.0 << 21.0;
        QTest::newRow("3 h9 (do 3)") << 3.0 << "h9" << -25.0 << 0.0;
        QTest::newRow("3,01 h9 (3..6)") << 3.01 << "h9" << -30.0 << 0.0;
        // The first range has no lower bound other than zero itself, so a tenth of a millimetre
        // takes the same grade 7 value of 10 as 3 mm does.
        QTest::newRow("0,1 H7") << 0.1 << "H7" << 0.0 << 10.0;
        QTest::newRow("500 h6") << 500.0 << "h6" << -40.0 << 0.0;
        QTest::newRow("30 g6 (18..30)") << 30.0 << "g6" << -20.0 << -7.0;
        // Crossing 30 mm changes both parts of the answer: g goes from -7 to -9 and grade 6 from
        // 13 to 16, so the lower limit is -9 - 16 = -25.
        QTest::newRow("30,5 g6 (30..50)") << 30.5 << "g6" << -25.0 << -9.0;
        // Every letter at one size.
        QTest::newRow("20 d9") << 20.0 << "d9" << -117.0 << -65.0;
        QTest::newRow("20 e8") << 20.0 << "e8" << -73.0 << -40.0;
        QTest::newRow("20 m6") << 20.0 << "m6" << 8.0 << 21.0;
        QTest::newRow("20 n6") << 20.0 << "n6" << 15.0 << 28.0;
        // Holes D to G mirror the shafts: the lower limit is +65 and the upper adds grade 10, 65 +
        // 84 = 149.
        QTest::newRow("20 D10") << 20.0 << "D10" << 65.0 << 149.0;
        QTest::newRow("20 E9") << 20.0 << "E9" << 40.0 << 92.0;
        QTest::newRow("20 F8") << 20.0 << "F8" << 20.0 << 53.0;
        QTest::newRow("20 G7") << 20.0 << "G7" << 7.0 << 28.0;
        // Grade 8 is 39 here, an odd value, so it is reduced to 38 before halving: 19 on each
        // side.
        QTest::newRow("40 JS8") << 40.0 << "JS8" << -19.0 << 19.0;
        // js: odd values of grades 7..11 drop to the even value below; the
        // other grades keep the half micrometre.
        QTest::newRow("20 js7 (21)") << 20.0 << "js7" << -10.0 << 10.0;
        // Grade 5 is outside 7..11, so the odd 9 is halved as it stands to 4.5.
        QTest::newRow("20 js5 (9)") << 20.0 << "js5" << -4.5 << 4.5;
        QTest::newRow("20 js12 (210)") << 20.0 << "js12" << -105.0 << 105.0;
        // k lifts off zero only in grades 4..7.
        QTest::newRow("20 k8") << 20.0 << "k8" << 0.0 << 33.0;
        QTest::newRow("20 k3") << 20.0 << "k3" << 0.0 << 4.0;
        // Grade 4 is the first that lifts k: the lower limit is 2 and the upper 2 + 6 = 8. One
        // grade finer, k3 still starts at zero.
        QTest::newRow("20 k4") << 20.0 << "k4" << 2.0 << 8.0;
        // Holes K, M, N, P: delta only in the finer grades, none up to 3 mm.
        QTest::newRow("20 K8 (delta 12)") << 20.0 << "K8" << -23.0 << 10.0;
        QTest::newRow("20 K9") << 20.0 << "K9" << -52.0 << 0.0;
        // Past grade 8, M keeps its -8 without any delta and only the width grows: -8 - 52 = -60.
        // K and N fall to zero there instead.
        QTest::newRow("20 M9") << 20.0 << "M9" << -60.0 << -8.0;
        QTest::newRow("20 N9") << 20.0 << "N9" << -52.0 << 0.0;
        // P loses its delta one grade earlier than K, M and N. With the 12 of grade 8 added the
        // upper limit would be -10; the expected value stays at -22.
        QTest::newRow("20 P8") << 20.0 << "P8" << -55.0 << -22.0;
        QTest::newRow("20 P6 (delta 4)") << 20.0 << "P6" << -31.0 << -18.0;
        QTest::newRow("2 K7") << 2.0 << "K7" << -10.0 << 0.0;
        QTest::newRow("2 M7") << 2.0 << "M7" << -12.0 << -2.0;
        QTest::newRow("2 N7") << 2.0 << "N7" << -14.0 << -4.0;
        // Up to 3 mm the hole N keeps its -4 even in coarse grades, -4 - 25 = -29, whereas 20 N9
        // has its upper limit at zero.
        QTest::newRow("2 N9") << 2.0 << "N9" << -29.0 << -4.0;
        QTest::newRow("2 P7") << 2.0 << "P7" << -16.0 << -6.0;
        // The general rule would give -20 + 9 = -11 as the upper limit. The expected -9 is the
        // special case, and the lower limit follows it: -9 - 32 = -41.
        QTest::newRow("300 M6 (wyjatek)") << 300.0 << "M6" << -41.0 << -9.0;
        // The range below follows the general rule with no exception: -17 + 9 = -8, and -8 - 29 =
        // -37.
        QTest::newRow("200 M6") << 200.0 << "M6" << -37.0 << -8.0;
        // The grade table's ends.
        QTest::newRow("20 h1") << 20.0 << "h1" << -1.5 << 0.0;
        QTest::newRow("450 H16") << 450.0 << "H16" << 0.0 << 4000.0;
        // Blanks around the code are dropped. A blank inside it is an error, as the row "spacja w
        // srodku" in odrzucone_data expects.
        QTest::newRow("blanki wokol") << 20.0 << " H7 " << 0.0 << 21.0;
    }
    // Runs one row through both entry points: first the fit function against the table, then the
    // general code function against the fit function's own answer.
    void pasowania()
    {
        QFETCH(double, nominal);
        QFETCH(QString, kod);
        QFETCH(double, dolna);
        QFETCH(double, gorna);
        const TOdchylki o = OdchylkiPasowania(nominal, kod);
        // Checked before the numbers, since the deviations mean nothing when the code was refused.
        // The error text becomes the failure message.
        QVERIFY2(o.Ok, qPrintable(o.Blad));
        // The answer is in millimetres and 0.021 has no exact binary form, so a difference below a
        // millionth of a micrometre counts as equal.
        QVERIFY2(qAbs(o.Dolna * 1000 - dolna) < 1e-6, qPrintable(QString::number(o.Dolna * 1000)));
        QVERIFY2(qAbs(o.Gorna * 1000 - gorna) < 1e-6, qPrintable(QString::number(o.Gorna * 1000)));
        // The command line reaches the same table.
        const TOdchylki k = OdchylkiKodu(nominal, kod);
        // OdchylkiKodu also takes the "2768-" codes of the general classes, so this confirms that
        // an ordinary fit code is still passed on as a fit.
        QVERIFY(k.Ok);
        QCOMPARE(k.Dolna, o.Dolna);
        QCOMPARE(k.Gorna, o.Gorna);
    }

    // Every cell of the standard tolerance table and of the fundamental
    // deviations, one row per size range as ISO 286-1 prints it (IT1..IT11
    // in micrometres, IT12..IT16 in millimetres), typed from the standard.
    // Each range is tried at its upper limit and just above its lower one.
    void tablicaNormy_data()
    {
        QTest::addColumn<double>("od");
        // The underscore is needed because "do" is a C++ keyword and QFETCH makes a variable with
        // the column's name.
        QTest::addColumn<double>("do_");
        QTest::addColumn<QList<double>>("it");       // IT1..IT16
        QTest::addColumn<QList<double>>("walki");    // d e f g (es, minus) | k m n p (ei, plus)
        QTest::addColumn<QList<double>>("delta");    // delta for IT3..IT8
        // Builds one row from values in mixed units. The lists are passed by value, so the scaling
        // below changes only the lambda's own copy.
        auto wiersz = [](const char *nazwa, double od, double do_, QList<double> um, QList<double> mm,
                         QList<double> walki, QList<double> delta) {
            for (double &x : mm)
                x *= 1000;
            // Eleven values in micrometres followed by five converted ones make the sixteen
            // grades, so grade n is found at index n - 1.
            QTest::newRow(nazwa) << od << do_ << (um + mm) << walki << delta;
        };
        //        range            IT1  IT2  IT3  IT4 IT5 IT6 IT7 IT8 IT9 IT10 IT11 | IT12 IT13 IT14 IT15 IT16 (mm)
        //        d, e, f, g, k, m, n, p | delta 3..8
        wiersz("do 3", 0, 3, {0.8, 1.2, 2, 3, 4, 6, 10, 14, 25, 40, 60}, {0.10, 0.14, 0.25, 0.40, 0.60},
               {20, 14, 6, 2, 0, 2, 4, 6}, {0, 0, 0, 0, 0, 0});
        wiersz("3..6", 3, 6, {1, 1.5, 2.5, 4, 5, 8, 12, 18, 30, 48, 75}, {0.12, 0.18, 0.30, 0.48, 0.75},
               {30, 20, 10, 4, 1, 4, 8, 12}, {1, 1.5, 1, 3, 4, 6});
        wiersz("6..10", 6, 10, {1, 1.5, 2.5, 4, 6, 9, 15, 22, 36, 58, 90}, {0.15, 0.22, 0.36, 0.58, 0.90},
               {40, 25, 13, 5, 1, 6, 10, 15}, {1, 1.5, 2, 3, 6, 7});
        wiersz("10..18", 10, 18, {1.2, 2, 3, 5, 8, 11, 18, 27, 43, 70, 110}, {0.18, 0.27, 0.43, 0.70, 1.10},
               {50, 32, 16, 6, 1, 7, 12, 18}, {1, 2, 3, 3, 7, 9});
        wiersz("18..30", 18, 30, {1.5, 2.5, 4, 6, 9, 13, 21, 33, 52, 84, 130}, {0.21, 0.33, 0.52, 0.84, 1.30},
               {65, 40, 20, 7, 2, 8, 15, 22}, {1.5, 2, 3, 4, 8, 12});
        wiersz("30..50", 30, 50, {1.5, 2.5, 4, 7, 11, 16, 25, 39, 62, 100, 160}, {0.25, 0.39, 0.62, 1.00, 1.60},
               {80, 50, 25, 9, 2, 9, 17, 26}, {1.5, 3, 4, 5, 9, 14});
        wiersz("50..80", 50, 80, {2, 3, 5, 8, 13, 19, 30, 46, 74, 120, 190}, {0.30, 0.46, 0.74, 1.20, 1.90},
               {100, 60, 30, 10, 2, 11, 20, 32}, {2, 3, 5, 6, 11, 16});
        wiersz("80..120", 80, 120, {2.5, 4, 6, 10, 15, 22, 35, 54, 87, 140, 220}, {0.35, 0.54, 0.87, 1.40, 2.20},
               {120, 72, 36, 12, 3, 13, 23, 37}, {2, 4, 5, 7, 13, 19});
        wiersz("120..180", 120, 180, {3.5, 5, 8, 12, 18, 25, 40, 63, 100, 160, 250}, {0.40, 0.63, 1.00, 1.60, 2.50},
               {145, 85, 43, 14, 3, 15, 27, 43}, {3, 4, 6, 7, 15, 23});
        wiersz("180..250", 180, 250, {4.5, 7, 10, 14, 20, 29, 46, 72, 115, 185, 290}, {0.46, 0.72, 1.15, 1.85, 2.90},
               {170, 100, 50, 15, 4, 17, 31, 50}, {3, 4, 6, 9, 17, 26});
        // This range holds the one special case of the table: M6 does not follow from the 20 and
        // the delta of 9 given here, and tablicaNormy replaces it by hand.
        wiersz("250..315", 250, 315, {6, 8, 12, 16, 23, 32, 52, 81, 130, 210, 320}, {0.52, 0.81, 1.30, 2.10, 3.20},
               {190, 110, 56, 17, 4, 20, 34, 56}, {4, 4, 7, 9, 20, 29});
        wiersz("315..400", 315, 400, {7, 9, 13, 18, 25, 36, 57, 89, 140, 230, 360}, {0.57, 0.89, 1.40, 2.30, 3.60},
               {210, 125, 62, 18, 4, 21, 37, 62}, {4, 5, 7, 11, 21, 32});
        wiersz("400..500", 400, 500, {8, 10, 15, 20, 27, 40, 63, 97, 155, 250, 400}, {0.63, 0.97, 1.55, 2.50, 4.00},
               {230, 135, 68, 20, 5, 23, 40, 68}, {5, 5, 7, 13, 23, 34});
    }
    // Computes the expected limits of each letter and grade from the row's three lists and
    // compares them with the module. Mismatches are collected, so one run shows several wrong
    // cells and not just the first.
    void tablicaNormy()
    {
        QFETCH(double, od);
        QFETCH(double, do_);
        QFETCH(QList<double>, it);
        QFETCH(QList<double>, walki);
        QFETCH(QList<double>, delta);
        // The lengths are checked before any indexing. A failed QCOMPARE leaves the function, so a
        // row with a value missing cannot lead to reads past the end of a list.
        QCOMPARE(it.size(), 16);
        QCOMPARE(walki.size(), 8);
        QCOMPARE(delta.size(), 6);
        QStringList bledy;
        // Adds a line to the error list instead of using QVERIFY, which inside a lambda would
        // return only from the lambda and let the loops carry on.
        auto sprawdz = [&](double nominal, const QString &kod, double dolna, double gorna) {
            const TOdchylki o = OdchylkiPasowania(nominal, kod);
            if (!o.Ok || qAbs(o.Dolna * 1000 - dolna) > 1e-6 || qAbs(o.Gorna * 1000 - gorna) > 1e-6)
                bledy << QStringLiteral("%1 %2: %3 … %4 zamiast %5 … %6")
                             .arg(QString::number(nominal), kod, QString::number(o.Dolna * 1000),
                                  QString::number(o.Gorna * 1000), QString::number(dolna), QString::number(gorna));
        };
        // Both ends of the range must give the same row. For 18..30 these are 18.001 and 30; for
        // the first range they are 0.001 and 3.
        for (const double nominal : {od + 0.001, do_}) {
            for (int n = 1; n <= 16; ++n) {
                const double t = it[n - 1];
                const QString klasa = QString::number(n);
                // An exact comparison without a margin: the function has to return the very double
                // that stands in the row, after the row's conversion from millimetres for grades
                // 12 and up.
                if (TolerancjaNormalnaUm(n, nominal) != t)
                    bledy << QStringLiteral("IT%1 przy %2: %3 zamiast %4")
                                 .arg(n)
                                 .arg(nominal)
                                 .arg(TolerancjaNormalnaUm(n, nominal))
                                 .arg(t);
                // The simplest fields touch the nominal: h hangs below it and H stands on it, each
                // as wide as the tolerance. They show a wrong grade value without any other term
                // involved.
                sprawdz(nominal, "h" + klasa, -t, 0);
                sprawdz(nominal, "H" + klasa, 0, t);
                // js/JS: grades 7..11 of an odd value drop to the even one below.
                const double js = (n >= 7 && n <= 11 && std::fmod(t, 2.0) == 1.0) ? (t - 1) / 2 : t / 2;
                // With 21 in grade 7 the half is (21 - 1) / 2 = 10, while 2.5 in grade 3 gives
                // 1.25. The field is symmetrical, so shaft and hole share the same limits.
                sprawdz(nominal, "js" + klasa, -js, js);
                sprawdz(nominal, "JS" + klasa, -js, js);
                // The order of the letters must match the first four values of walki, which are
                // stored without their minus sign.
                const char *gorne[] = {"d", "e", "f", "g"};
                for (int l = 0; l < 4; ++l) {
                    // The shaft goes down from its upper limit: f7 at 20 mm is -20 - 21 = -41 up
                    // to -20. The hole below is the mirror image, 20 to 41.
                    sprawdz(nominal, gorne[l] + klasa, -walki[l] - t, -walki[l]);
                    sprawdz(nominal, QString(gorne[l]).toUpper() + klasa, walki[l], walki[l] + t);
                }
                // Index 4 is the k value. Outside grades 4 to 7 the shaft starts at zero whatever
                // the list says.
                const double k = (n >= 4 && n <= 7) ? walki[4] : 0;
                sprawdz(nominal, "k" + klasa, k, k + t);
                sprawdz(nominal, "m" + klasa, walki[5], walki[5] + t);
                sprawdz(nominal, "n" + klasa, walki[6], walki[6] + t);
                sprawdz(nominal, "p" + klasa, walki[7], walki[7] + t);
                // Delta values begin at grade 3, so for grades 1 and 2 the index n - 3 would be
                // negative. Holes K, M, N and P are left out of the comparison there.
                if (n < 3)
                    continue;
                // Holes K, M, N, P: ES = -ei + delta in the finer grades.
                const double d = n <= 8 ? delta[n - 3] : 0;
                // For 20 K7 this is -2 + 8 = 6. Above grade 8 the k value drops out as well and
                // the hole ends at the nominal.
                const double esK = n <= 8 ? -walki[4] + d : 0;
                // Unlike K, the hole M keeps its value above grade 8 and loses only the delta. The
                // variable is not const because of the exception that follows.
                double esM = n <= 8 ? -walki[5] + d : -walki[5];
                if (n == 6 && od == 250)
                    esM = -9; // the standard's exception for M6 over 250 up to 315
                // Above grade 8 the hole N ends at zero, except in the first range, where the
                // plain -4 remains.
                const double esN = n <= 8 ? -walki[6] + d : (od == 0 ? -walki[6] : 0);
                // The limit is 7 here, not 8 as for the other three letters, so P8 already goes
                // without delta.
                const double esP = n <= 7 ? -walki[7] + d : -walki[7];
                sprawdz(nominal, "K" + klasa, esK - t, esK);
                sprawdz(nominal, "M" + klasa, esM - t, esM);
                // Nominals up to 1 mm have no N above grade 8, and the module answers with an
                // error. In the first range the near-zero nominal is therefore skipped and only 3
                // mm checks N9 to N16.
                if (!(n > 8 && nominal <= 1))
                    sprawdz(nominal, "N" + klasa, esN - t, esN);
                sprawdz(nominal, "P" + klasa, esP - t, esP);
            }
        }
        // The message stops after twelve mismatches, because a single wrong grade value would show
        // up in nearly every letter.
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy.mid(0, 12).join(QLatin1Char('\n'))));
        // Nothing but the table's grades.
        QCOMPARE(TolerancjaNormalnaUm(17, do_), -1.0);
        // A grade outside 1..16 gives -1, which cannot be taken for a tolerance since those are
        // positive. Zero is tried too, as it would otherwise fall just before the first grade.
        QCOMPARE(TolerancjaNormalnaUm(0, do_), -1.0);
    }

    // js at the odd grades, where the rounding of an odd value shows:
    // grades 7..11 give whole micrometres, the others keep the half.
    void jsNieparzysteKlasy_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<QString>("kod");
        // Half the width of the field in micrometres; the number in brackets in each row's name is
        // the full tolerance before rounding.
        QTest::addColumn<double>("pol");
        QTest::newRow("5 js11 (75)") << 5.0 << "js11" << 37.0;
        QTest::newRow("5 JS11 (75)") << 5.0 << "JS11" << 37.0;
        // An even value in the same grades is simply halved, 290 / 2 = 145, so the rounding must
        // not take a micrometre off it.
        QTest::newRow("200 js11 (290)") << 200.0 << "js11" << 145.0;
        // 15 becomes 14 and then 7. Halving first and rounding 7.5 to the nearest whole would risk
        // giving 8.
        QTest::newRow("8 js7 (15)") << 8.0 << "js7" << 7.0;
        QTest::newRow("450 js7 (63)") << 450.0 << "js7" << 31.0;
        QTest::newRow("2 js9 (25)") << 2.0 << "js9" << 12.0;
        QTest::newRow("100 js9 (87)") << 100.0 << "js9" << 43.0;
        QTest::newRow("200 js9 (115)") << 200.0 << "js9" << 57.0;
        QTest::newRow("40 js8 (39)") << 40.0 << "js8" << 19.0;
        QTest::newRow("200 js10 (185)") << 200.0 << "js10" << 92.0;
        QTest::newRow("40 js5 (11)") << 40.0 << "js5" << 5.5;
        QTest::newRow("2 js1 (0,8)") << 2.0 << "js1" << 0.4;
        // The tolerance itself has a fraction here, and the fine grade keeps it: 2.5 / 2 = 1.25.
        QTest::newRow("5 js3 (2,5)") << 5.0 << "js3" << 1.25;
        QTest::newRow("5 js13 (180)") << 5.0 << "js13" << 90.0;
        QTest::newRow("200 js15 (1850)") << 200.0 << "js15" << 925.0;
        QTest::newRow("100 js13 (540)") << 100.0 << "js13" << 270.0;
    }
    // The lower limit is expected at minus the half width, so adding pol to it must give zero,
    // just as subtracting pol from the upper limit does.
    void jsNieparzysteKlasy()
    {
        QFETCH(double, nominal);
        QFETCH(QString, kod);
        QFETCH(double, pol);
        const TOdchylki o = OdchylkiPasowania(nominal, kod);
        QVERIFY2(o.Ok, qPrintable(o.Blad));
        QVERIFY2(qAbs(o.Dolna * 1000 + pol) < 1e-6, qPrintable(QString::number(o.Dolna * 1000)));
        QVERIFY2(qAbs(o.Gorna * 1000 - pol) < 1e-6, qPrintable(QString::number(o.Gorna * 1000)));
    }

    // Inputs that must be refused, each with a fragment of the message that tells why: an
    // unreadable code, a nominal out of range, or an unknown general class.
    void odrzucone_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("fragment");
        const QString nieznany = QStringLiteral("Nieznany kod pasowania");
        const QString zakres = QStringLiteral("powyżej 0 do 500 mm");
        QTest::newRow("pusty") << 20.0 << "" << nieznany;
        QTest::newRow("sama litera") << 20.0 << "H" << nieznany;
        QTest::newRow("sama klasa") << 20.0 << "7" << nieznany;
        QTest::newRow("odwrotnie") << 20.0 << "7H" << nieznany;
        QTest::newRow("nieznana litera") << 20.0 << "X7" << nieznany;
        QTest::newRow("litery spoza tablicy") << 20.0 << "a11" << nieznany;
        // JS is accepted in capitals and js in small letters. Letter case separates holes from
        // shafts, so a mixture belongs to neither.
        QTest::newRow("mieszana wielkosc") << 20.0 << "Js7" << nieznany;
        QTest::newRow("otwor i walek") << 20.0 << "Hh7" << nieznany;
        QTest::newRow("klasa 0") << 20.0 << "H0" << nieznany;
        // A leading zero is refused although its number would be a valid grade, so H7 has just one
        // spelling.
        QTest::newRow("zero na poczatku") << 20.0 << "H07" << nieznany;
        QTest::newRow("klasa 17") << 20.0 << "H17" << nieznany;
        QTest::newRow("spacja w srodku") << 20.0 << "h 7" << nieznany;
        // Grade 2 exists for H and h, but hole K needs a delta, and those start at grade 3.
        QTest::newRow("K2 bez delty") << 20.0 << "K2" << nieznany;
        QTest::newRow("nominal 0") << 0.0 << "H7" << zakres;
        QTest::newRow("nominal ujemny") << -5.0 << "H7" << zakres;
        QTest::newRow("nominal 500,001") << 500.001 << "H7" << zakres;
        // Every ordering comparison with NaN is false, so a check that only looks for values at or
        // below zero and above 500 would let it through.
        QTest::newRow("NaN") << qQNaN() << "H7" << zakres;
        // The code itself is correct here and only its combination with the small nominal is
        // refused. That matters for the last check in odrzucone.
        QTest::newRow("N9 do 1 mm") << 0.8 << "N9" << QStringLiteral("do 1 mm");
        QTest::newRow("klasa ogolna zla") << 20.0 << "2768-x" << QStringLiteral("Nieznana klasa");
        // The text after the dash must be taken as a whole: its first letter alone would be the
        // valid class m.
        QTest::newRow("klasa ogolna dluga") << 20.0 << "2768-mm" << QStringLiteral("Nieznana klasa");
    }
    // Goes through OdchylkiKodu because some rows carry the "2768-" prefix, which belongs to the
    // general classes and not to the fits.
    void odrzucone()
    {
        QFETCH(double, nominal);
        QFETCH(QString, kod);
        QFETCH(QString, fragment);
        const TOdchylki o = OdchylkiKodu(nominal, kod);
        QVERIFY(!o.Ok);
        QVERIFY2(o.Blad.contains(fragment), qPrintable(o.Blad));
        // ZnanyKodPasowania judges the code without the nominal, so it must say yes for H7 at 0 mm
        // and for N9 at 0.8 mm. The second condition is needed because "Nieznana klasa" does not
        // start with "Nieznany", yet those rows are not fit codes either.
        QCOMPARE(ZnanyKodPasowania(kod), !fragment.startsWith(QStringLiteral("Nieznany"))
                     && !kod.startsWith(QStringLiteral("2768")));
    }

    // Permissible deviation of a general class, or -1 when it gives none.
    void klasyOgolne_data()
    {
        QTest::addColumn<double>("nominal");
        QTest::addColumn<QString>("klasa");
        QTest::addColumn<double>("odchylka");
        QTest::newRow("f 0,49") << 0.49 << "f" << -1.0;
        // The lower bound of 0.5 mm belongs to the class, while 0.49 is already refused.
        QTest::newRow("f 0,5") << 0.5 << "f" << 0.05;
        QTest::newRow("f 3") << 3.0 << "f" << 0.05;
        QTest::newRow("f 3,01") << 3.01 << "f" << 0.05;
        QTest::newRow("f 6") << 6.0 << "f" << 0.05;
        // As with the fits, a limit belongs to the range below it: 6 mm still gives 0.05 and 6.01
        // gives 0.1.
        QTest::newRow("f 6,01") << 6.01 << "f" << 0.1;
        QTest::newRow("f 30,01") << 30.01 << "f" << 0.15;
        QTest::newRow("f 400") << 400.0 << "f" << 0.2;
        QTest::newRow("f 1000") << 1000.0 << "f" << 0.3;
        QTest::newRow("f 2000") << 2000.0 << "f" << 0.5;
        // Class f ends at 2000 mm while m goes on to 4000, so the upper bound depends on the class
        // and not just on the size.
        QTest::newRow("f 2000,1") << 2000.1 << "f" << -1.0;
        QTest::newRow("m 0,5") << 0.5 << "m" << 0.1;
        QTest::newRow("m 6") << 6.0 << "m" << 0.1;
        QTest::newRow("m 30") << 30.0 << "m" << 0.2;
        QTest::newRow("m 30,01") << 30.01 << "m" << 0.3;
        QTest::newRow("m 120,5") << 120.5 << "m" << 0.5;
        QTest::newRow("m 400,5") << 400.5 << "m" << 0.8;
        QTest::newRow("m 1500") << 1500.0 << "m" << 1.2;
        QTest::newRow("m 4000") << 4000.0 << "m" << 2.0;
        QTest::newRow("m 4000,1") << 4000.1 << "m" << -1.0;
        // Here letter case makes no difference, in contrast to the fit codes.
        QTest::newRow("M wielka litera") << 20.0 << "M" << 0.2;
        QTest::newRow("c 1") << 1.0 << "c" << 0.2;
        QTest::newRow("c 5") << 5.0 << "c" << 0.3;
        QTest::newRow("c 20") << 20.0 << "c" << 0.5;
        QTest::newRow("c 100") << 100.0 << "c" << 0.8;
        QTest::newRow("c 200") << 200.0 << "c" << 1.2;
        QTest::newRow("c 1000") << 1000.0 << "c" << 2.0;
        QTest::newRow("c 1000,1") << 1000.1 << "c" << 3.0;
        QTest::newRow("c 3000") << 3000.0 << "c" << 4.0;
        // Class v starts only above 3 mm; at 3 mm exactly it gives no deviation.
        QTest::newRow("v 3") << 3.0 << "v" << -1.0;
        QTest::newRow("v 3,01") << 3.01 << "v" << 0.5;
        QTest::newRow("v 10") << 10.0 << "v" << 1.0;
        QTest::newRow("v 120") << 120.0 << "v" << 1.5;
        QTest::newRow("v 300") << 300.0 << "v" << 2.5;
        QTest::newRow("v 500") << 500.0 << "v" << 4.0;
        QTest::newRow("v 1500") << 1500.0 << "v" << 6.0;
        QTest::newRow("v 2500") << 2500.0 << "v" << 8.0;
        QTest::newRow("v 0") << 0.0 << "v" << -1.0;
    }
    // Asks for the same deviation twice, once by the class letter and once by the "2768-" code.
    // Expected values are in millimetres, so nothing is scaled here.
    void klasyOgolne()
    {
        QFETCH(double, nominal);
        QFETCH(QString, klasa);
        QFETCH(double, odchylka);
        const TOdchylki o = OdchylkiKlasyOgolnej(nominal, klasa[0]);
        const TOdchylki k = OdchylkiKodu(nominal, QStringLiteral("2768-") + klasa);
        // A negative number marks a refusal and is not a deviation. The return keeps it from
        // reaching the comparisons below, where its sign would be turned round.
        if (odchylka < 0) {
            QVERIFY(!o.Ok);
            QVERIFY(!o.Blad.isEmpty());
            QVERIFY(!k.Ok);
            return;
        }
        QVERIFY2(o.Ok, qPrintable(o.Blad));
        QCOMPARE(o.Dolna, -odchylka);
        QCOMPARE(o.Gorna, odchylka);
        QVERIFY(k.Ok);
        QCOMPARE(k.Gorna, odchylka);
    }

    // ISO 2768-1's own tables: external radii and chamfer heights (f with m,
    // c with v), and angles by the shorter leg (minutes of arc as degrees).
    void tabeleOgolne_data()
    {
        // Selects which of the two functions the row is for, and with that the unit of the
        // deviation: degrees for angles, millimetres for radii.
        QTest::addColumn<bool>("kat");
        QTest::addColumn<double>("wymiar"); // the radius, or the shorter leg of the angle
        QTest::addColumn<QString>("klasa");
        QTest::addColumn<double>("odchylka");
        QTest::newRow("R f 0,49") << false << 0.49 << "f" << -1.0;
        QTest::newRow("R f 0,5") << false << 0.5 << "f" << 0.2;
        // Classes f and m share one column of this table, so m gives the same 0.2 at 3 mm as f
        // gives at 0.5 mm.
        QTest::newRow("R m 3") << false << 3.0 << "m" << 0.2;
        QTest::newRow("R m 3,01") << false << 3.01 << "m" << 0.5;
        QTest::newRow("R f 6") << false << 6.0 << "f" << 0.5;
        QTest::newRow("R m 6,01") << false << 6.01 << "m" << 1.0;
        QTest::newRow("R m 500") << false << 500.0 << "m" << 1.0;
        QTest::newRow("R c 1") << false << 1.0 << "c" << 0.4;
        QTest::newRow("R v 3") << false << 3.0 << "v" << 0.4;
        QTest::newRow("R c 4") << false << 4.0 << "c" << 1.0;
        QTest::newRow("R V 6,5") << false << 6.5 << "V" << 2.0;
        QTest::newRow("R nieznana klasa") << false << 5.0 << "x" << -1.0;
        QTest::newRow("kat m 10") << true << 10.0 << "m" << 1.0;
        QTest::newRow("kat f 10,1") << true << 10.1 << "f" << 0.5;
        QTest::newRow("kat m 50") << true << 50.0 << "m" << 0.5;
        // The divisor is a double on purpose: 20 / 60 in integers would be 0. Twenty minutes are a
        // third of a degree.
        QTest::newRow("kat m 120") << true << 120.0 << "m" << 20 / 60.0;
        QTest::newRow("kat m 400") << true << 400.0 << "m" << 10 / 60.0;
        QTest::newRow("kat m 401") << true << 401.0 << "m" << 5 / 60.0;
        QTest::newRow("kat c 5") << true << 5.0 << "c" << 1.5;
        QTest::newRow("kat c 30") << true << 30.0 << "c" << 1.0;
        QTest::newRow("kat c 500") << true << 500.0 << "c" << 10 / 60.0;
        QTest::newRow("kat v 5") << true << 5.0 << "v" << 3.0;
        QTest::newRow("kat v 100") << true << 100.0 << "v" << 1.0;
        QTest::newRow("kat v 1000") << true << 1000.0 << "v" << 20 / 60.0;
        // An angle without a usable leg length gives no deviation, although the class itself is
        // known.
        QTest::newRow("kat bez ramienia") << true << 0.0 << "m" << -1.0;
    }
    void tabeleOgolne()
    {
        QFETCH(bool, kat);
        QFETCH(double, wymiar);
        QFETCH(QString, klasa);
        QFETCH(double, odchylka);
        const TOdchylki o = kat ? OdchylkiKataKlasyOgolnej(wymiar, klasa[0]) : OdchylkiPromieniaKlasyOgolnej(wymiar, klasa[0]);
        if (odchylka < 0) {
            QVERIFY(!o.Ok);
            QVERIFY(!o.Blad.isEmpty());
            return;
        }
        QVERIFY2(o.Ok, qPrintable(o.Blad));
        // Fractions of a degree such as 5 / 60 have no exact binary form, hence the small margin;
        // the lower limit is then held to the upper one with its sign changed.
        QVERIFY(std::fabs(o.Gorna - odchylka) < 1e-6);
        QCOMPARE(o.Dolna, -o.Gorna);
    }

    // A field off the nominal, judged as the measuring panel judges it.
    void poleZnakowane_data()
    {
        QTest::addColumn<double>("nominal");
        // This value is subtracted from the nominal and tolPlus is added to it. For 20 g6 the
        // limits are 20 - 0.020 = 19.980 and 20 + (-0.007) = 19.993, so a negative tolPlus puts
        // the whole field below the nominal.
        QTest::addColumn<double>("tolMinus");
        QTest::addColumn<double>("tolPlus");
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("poza");
        // The bar is thirteen characters wide. A good reading puts the mark on one of nine places
        // between the arrows; a bad one puts it outside, at the first or last character.
        QTest::addColumn<QString>("wykres");
        // 20 g6: 19,980..19,993, centre 19,9865.
        QTest::newRow("g6 19,99") << 20.0 << 0.020 << -0.007 << 19.99 << true << 0.0 << " <-------|-> ";
        // A reading equal to a limit is still good, and its mark stays inside the arrow.
        QTest::newRow("g6 gorna") << 20.0 << 0.020 << -0.007 << 19.993 << true << 0.0 << " <--------|> ";
        QTest::newRow("g6 dolna") << 20.0 << 0.020 << -0.007 << 19.98 << true << 0.0 << " <|--------> ";
        // The nominal itself is a bad part here. It exceeds the upper limit by 20 - 19.993 =
        // 0.007, and the sign is positive above the field and negative below it.
        QTest::newRow("g6 nominal") << 20.0 << 0.020 << -0.007 << 20.0 << false << 0.007 << " <--------->|";
        QTest::newRow("g6 pod pole") << 20.0 << 0.020 << -0.007 << 19.979 << false << -0.001 << "|<---------> ";
        // 25 p6: 25,022..25,035, wholly above the nominal.
        QTest::newRow("p6 nominal") << 25.0 << -0.022 << 0.035 << 25.0 << false << -0.022 << "|<---------> ";
        QTest::newRow("p6 dolna") << 25.0 << -0.022 << 0.035 << 25.022 << true << 0.0 << " <|--------> ";
        // The middle of the bar is the middle of the field, (25.022 + 25.035) / 2 = 25.0285, and
        // not the nominal.
        QTest::newRow("p6 srodek") << 25.0 << -0.022 << 0.035 << 25.0285 << true << 0.0 << " <----|----> ";
        QTest::newRow("p6 nad pole") << 25.0 << -0.022 << 0.035 << 25.036 << false << 0.001 << " <--------->|";
        // A plain field keeps its old arithmetic.
        QTest::newRow("zwykle pole") << 10.0 << 0.1 << 0.2 << 9.85 << false << -0.05 << "|<---------> ";
    }
    void poleZnakowane()
    {
        QFETCH(double, nominal);
        QFETCH(double, tolMinus);
        QFETCH(double, tolPlus);
        QFETCH(double, wartosc);
        QFETCH(bool, ok);
        QFETCH(double, poza);
        QFETCH(QString, wykres);
        TDokument d;
        // Dimension 4 is the first one measured in this fresh document, so its result is still
        // read from index 0 below.
        d.pozycja_pomiaru = 4;
        d.odczyt = wartosc;
        pomiar(d, nominal, tolMinus, tolPlus, false);
        const TWynik &w = d.FWyniki[0];
        QCOMPARE(w.OK, ok);
        QVERIFY2(qAbs(w.Poza - poza) < 1e-12, qPrintable(QString::number(w.Poza)));
        // The stand-alone function has to agree with what the measurement stored, so that the two
        // never give a different verdict distance.
        QCOMPARE(OdchylkaPozaTolerancja(nominal, tolMinus, tolPlus, wartosc), w.Poza);
        QCOMPARE(d.wykres, wykres);
        QCOMPARE(w.TolMinus, tolMinus);
        QCOMPARE(w.TolPlus, tolPlus);
    }

    // The stored minus tolerance is shown with its sign reversed: 0.020 prints as -0,02 and -0.022
    // as +0,02. Two decimals remain, so -0.007 becomes -0,01 and 0.035 becomes +0,04.
    void tekstWiersza()
    {
        // The row shows the field's signs as a drawing does: -0,02 -0,01.
        TDokument d;
        d.pozycja_pomiaru = 1;
        d.odczyt = 19.99;
        pomiar(d, 20.0, 0.020, -0.007, false);
        QVERIFY2(d.Lista[0].Tekst.contains(QStringLiteral("[ 20,00 -0,02 -0,01]")), qPrintable(d.Lista[0].Tekst));
        d.pozycja_pomiaru = 2;
        d.odczyt = 25.03;
        pomiar(d, 25.0, -0.022, 0.035, false);
        QVERIFY2(d.Lista[1].Tekst.contains(QStringLiteral("[ 25,00 +0,02 +0,04]")), qPrintable(d.Lista[1].Tekst));
        d.pozycja_pomiaru = 3;
        d.odczyt = 10;
        // An ordinary field around the nominal must come out the same way: both numbers are
        // positive in the data, and the minus appears only in print.
        pomiar(d, 10.0, 0.1, 0.2, false);
        QVERIFY2(d.Lista[2].Tekst.contains(QStringLiteral("[ 10,00 -0,10 +0,20]")), qPrintable(d.Lista[2].Tekst));
    }

    void regulyPola_data()
    {
        QTest::addColumn<double>("tolMinus");
        QTest::addColumn<double>("tolPlus");
        QTest::addColumn<bool>("odwrocone");
        QTest::addColumn<bool>("mikrometr");
        QTest::newRow("symetryczne 0,1") << 0.1 << 0.1 << false << false;
        // What decides is the width, the sum of both numbers: 0.05 + 0.05 = 0.10 needs no
        // micrometer, while 0.04 + 0.05 = 0.09 does.
        QTest::newRow("szerokosc 0,10") << 0.05 << 0.05 << false << false;
        QTest::newRow("szerokosc 0,09") << 0.04 << 0.05 << false << true;
        QTest::newRow("g6") << 0.020 << -0.007 << false << true;
        QTest::newRow("p6") << -0.022 << 0.035 << false << true;
        // With signed values the sum is still the width: 0.3 + (-0.1) = 0.2, wide enough even
        // though it lies wholly below the nominal.
        QTest::newRow("pod nominalem szeroko") << 0.3 << -0.1 << false << false;
        QTest::newRow("zero szerokosci") << 0.0 << 0.0 << false << true;
        // Both limits fall on the same point 0.1 above the nominal. A width of zero is not a
        // reversed field; only a negative sum is, as in the next row.
        QTest::newRow("punkt poza nominalem") << -0.1 << 0.1 << false << true;
        QTest::newRow("odwrocone") << -0.2 << 0.1 << true << true;
        QTest::newRow("odwrocone pod") << 0.1 << -0.2 << true << true;
    }
    void regulyPola()
    {
        QFETCH(double, tolMinus);
        QFETCH(double, tolPlus);
        QFETCH(bool, odwrocone);
        QFETCH(bool, mikrometr);
        QCOMPARE(PoleOdwrocone(tolMinus, tolPlus), odwrocone);
        QCOMPARE(PotrzebnyMikrometr(tolMinus, tolPlus), mikrometr);
    }

    // What the project file gives as the field of dimension 1.
    void tolerancjaWymiaru_data()
    {
        QTest::addColumn<QByteArray>("plik");
        QTest::addColumn<double>("tolMinus");
        QTest::addColumn<double>("tolPlus");
        QTest::addColumn<int>("zrodlo");
        QTest::addColumn<QString>("kod");
        // The source travels through the table as an int, which Qt Test can store and print
        // without the enum being registered as a meta-type.
        const int W = int(TZrodloTolerancji::Wpisana), P = int(TZrodloTolerancji::Pasowanie),
                  K = int(TZrodloTolerancji::KlasaOgolna);
        QTest::newRow("stary plik") << QByteArray("[MAIN]\n[1]\nX=1\nNOMINAL=20\nTOL_MINUS=0,1\nTOL_PLUS=0,2\n")
                                    << 0.1 << 0.2 << W << "";
        QTest::newRow("stary plik bez tolerancji") << QByteArray("[MAIN]\n[1]\nX=1\nNOMINAL=20\n") << 0.0 << 0.0
                                                   << W << "";
        // Numbers with a decimal point and a negative plus tolerance have to be read as well as
        // the comma form in the first row.
        QTest::newRow("pasowanie")
            << QByteArray("[1]\nNOMINAL=20\nTOL_MINUS=0.020000\nTOL_PLUS=-0.007000\nPASOWANIE=g6\n") << 0.02
            << -0.007 << P << "g6";
        // An empty value and a zero both count as nothing entered, so the class of the whole
        // project fills in: 0.2 for class m at 20 mm.
        QTest::newRow("klasa m") << QByteArray("[MAIN]\nTOLERANCJE_OGOLNE=m\n[1]\nNOMINAL=20\nTOL_MINUS=\nTOL_PLUS=0\n")
                                 << 0.2 << 0.2 << K << "m";
        // One value other than zero makes the pair an entered tolerance, and then the zero beside
        // it is meant as zero.
        QTest::newRow("klasa nie rusza wpisanych")
            << QByteArray("[MAIN]\nTOLERANCJE_OGOLNE=m\n[1]\nNOMINAL=20\nTOL_MINUS=0\nTOL_PLUS=0,05\n") << 0.0 << 0.05
            << W << "";
        QTest::newRow("klasa nie rusza pasowania")
            << QByteArray("[MAIN]\nTOLERANCJE_OGOLNE=c\n[1]\nNOMINAL=20\nTOL_MINUS=0\nTOL_PLUS=0.021\nPASOWANIE=H7\n")
            << 0.0 << 0.021 << P << "H7";
        // Class f gives nothing under 0.5 mm, so the field stays at zero and its source is
        // reported as entered, not as a class.
        QTest::newRow("klasa ponizej 0,5 mm")
            << QByteArray("[MAIN]\nTOLERANCJE_OGOLNE=f\n[1]\nNOMINAL=0,4\n") << 0.0 << 0.0 << W << "";
        QTest::newRow("nieznana klasa") << QByteArray("[MAIN]\nTOLERANCJE_OGOLNE=x\n[1]\nNOMINAL=20\n") << 0.0 << 0.0
                                        << W << "";
    }
    void tolerancjaWymiaru()
    {
        QFETCH(QByteArray, plik);
        QFETCH(double, tolMinus);
        QFETCH(double, tolPlus);
        QFETCH(int, zrodlo);
        QFETCH(QString, kod);
        // The path only names the file; the content is the byte array from the row, so nothing has
        // to exist on disk.
        const TPlikIni ini(QStringLiteral("/nieistniejacy/projekt.mervo"), plik);
        const TTolerancjaWymiaru t = CzytajTolerancjeWymiaru(ini, 1);
        QCOMPARE(t.TolMinus, tolMinus);
        QCOMPARE(t.TolPlus, tolPlus);
        QCOMPARE(int(t.Zrodlo), zrodlo);
        QCOMPARE(t.Kod, kod);
        // Only this row must also carry a warning. It is recognised by its name, so renaming the
        // row would silently switch the check off.
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("klasa ponizej 0,5 mm"))
            QVERIFY(t.Uwaga.contains(QStringLiteral("0,5 mm")));
    }

    void tekstyTolerancji_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("tekst");
        // At least two decimals are shown and more only when needed: 0.1 gives 0,10, while half a
        // micrometre as in 0.0045 keeps all four.
        QTest::newRow("dwa miejsca") << 0.1 << "0,10";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("mikrometry") << 0.007 << "0,007";
        QTest::newRow("pol mikrometra") << 0.0045 << "0,0045";
        QTest::newRow("ujemna") << -0.021 << "-0,021";
    }
    void tekstyTolerancji()
    {
        QFETCH(double, x);
        QFETCH(QString, tekst);
        QCOMPARE(TekstPolaTolerancji(x), tekst);
    }
};

// Runs without a window system, since the checks need no widgets. The moc file is included next
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstPasowania)
#include "tst_pasowania.moc"
