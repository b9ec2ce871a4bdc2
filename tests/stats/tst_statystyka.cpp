#include "TestyStatystyki.h"

#include "archive/WynikiCzesci.h"
#include "stats/Statystyka.h"

#include "common/Pliki.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using Naruszenia = QVector<TNaruszenie>;
Q_DECLARE_METATYPE(Naruszenia)

namespace {

// The stored row of one dimension: "OK"/"NOK" with a value, "POMINIĘTY",
// or "błąd" (judged nothing: the value could not be read).
TWierszWyniku Wiersz(int Nr, double Wartosc, double Nom = 10, double TM = 0.1, double TP = 0.1,
                     const QString &Stan = QStringLiteral("OK"))
{
    TWierszWyniku w;
    w.Nr = Nr;
    w.Nominal = Nom;
    w.TolMinus = TM;
    w.TolPlus = TP;
    w.Pominiety = Stan == QStringLiteral("POMINIĘTY");
    w.MaWartosc = Stan == QStringLiteral("OK") || Stan == QStringLiteral("NOK");
    w.OK = Stan == QStringLiteral("OK");
    w.Wartosc = Wartosc;
    w.Opis = QStringLiteral("Ø%1").arg(Nr);
    return w;
}

TWynikCzesci Wynik(int Minuta, const QVector<TWierszWyniku> &Wiersze)
{
    TWynikCzesci w;
    w.Czas = QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(60 * Minuta);
    w.Plik = QStringLiteral("/m/Walek_%1.csv").arg(Minuta);
    w.Detal = QStringLiteral("Wałek");
    w.Werdykt = QStringLiteral("OK");
    w.Wiersze = Wiersze;
    return w;
}

// One dimension D1 with these values, each in its own result.
TWynikiCzesci Seria(const QVector<double> &X)
{
    TWynikiCzesci w;
    for (int i = 0; i < X.size(); ++i)
        w.Wyniki.append(Wynik(i, {Wiersz(1, X[i])}));
    return w;
}

void Blisko(double a, double b, const char *co)
{
    QVERIFY2(std::fabs(a - b) < 1e-6, qPrintable(QStringLiteral("%1: %2 zamiast %3").arg(co).arg(a, 0, 'g', 12).arg(b)));
}

} // namespace

void TestStatystyka::liczby_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<double>("srednia");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("mr");
    QTest::addColumn<double>("sigmaW");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // x̄ = 40,6 / 4 = 10,15; (x - x̄)² = 0,0225 + 0,0025 + 0,0025 + 0,0225 = 0,05,
    // s = √(0,05 / 3) = 0,1290994; MR = 0,2 0,1 0,2, MR̄ = 0,5 / 3 = 0,1666667,
    // σw = 0,1666667 / 1,128 = 0,1477541.
    QTest::newRow("cztery") << QVector<double>{10.0, 10.2, 10.1, 10.3} << 10.15 << 0.1290994 << 0.1666667
                            << 0.1477541 << 10.0 << 10.3;
    // One value: no spread, no moving range.
    QTest::newRow("jedna") << QVector<double>{5.0} << 5.0 << 0.0 << 0.0 << 0.0 << 5.0 << 5.0;
    // Equal values: 0, not rounding dust.
    QTest::newRow("rowne") << QVector<double>{2.1, 2.1, 2.1} << 2.1 << 0.0 << 0.0 << 0.0 << 2.1 << 2.1;
    // Order matters for MR only: 1 3 2 → MR 2 1 (1,5); s = √((1+1+0)/2) = 1.
    QTest::newRow("kolejnosc") << QVector<double>{1, 3, 2} << 2.0 << 1.0 << 1.5 << 1.5 / 1.128 << 1.0 << 3.0;
}

void TestStatystyka::liczby()
{
    QFETCH(QVector<double>, x);
    const TLiczbySerii L = ObliczLiczby(x);
    QCOMPARE(L.N, x.size());
    QFETCH(double, srednia);
    QFETCH(double, s);
    QFETCH(double, mr);
    QFETCH(double, sigmaW);
    QFETCH(double, min);
    QFETCH(double, max);
    Blisko(L.Srednia, srednia, "x̄");
    Blisko(L.S, s, "s");
    Blisko(L.MRSr, mr, "MR̄");
    Blisko(L.SigmaW, sigmaW, "σw");
    Blisko(L.Min, min, "min");
    Blisko(L.Max, max, "max");
    if (s == 0)
        QCOMPARE(L.S, 0.0);
}

namespace {
// 9,9 and 10,1 in turn, starting low.
QVector<double> Naprzemian(int n)
{
    QVector<double> x;
    for (int i = 0; i < n; ++i)
        x.append(i % 2 ? 10.1 : 9.9);
    return x;
}
} // namespace

void TestStatystyka::indeksy_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<double>("dolna");
    QTest::addColumn<double>("gorna");
    QTest::addColumn<double>("cp"); // NAN = "—"
    QTest::addColumn<double>("cpk");
    QTest::addColumn<double>("pp");
    QTest::addColumn<double>("ppk");
    QTest::addColumn<QString>("powod");
    // 13 × 9,9 and 12 × 10,1: x̄ = 249,9 / 25 = 9,996; every MR = 0,2, so
    // σw = 0,2 / 1,128 = 0,177305; Σ(x - x̄)² = 13·0,096² + 12·0,104² = 0,2496,
    // s = √(0,2496 / 24) = 0,1019804. Field 9,5 … 10,5:
    // Cp = 1 / (6·0,177305) = 0,94; Cpk = min(0,504; 0,496) / (3·0,177305) = 0,93248;
    // Pp = 1 / (6·0,1019804) = 1,6343011; Ppk = 0,496 / (3·0,1019804) = 1,6212267.
    QTest::newRow("n=25") << Naprzemian(25) << 9.5 << 10.5 << 0.94 << 0.93248 << 1.6343011 << 1.6212267 << "";
    // Mean above the middle: Cpk from the upper side. Field 9,7 … 10,3 around
    // x̄ = 9,996 + 0 (same data): min(0,304; 0,296) → 0,296 / 0,531915 = 0,556480.
    QTest::newRow("blizej dolnej") << Naprzemian(25) << 9.7 << 10.3 << 0.6 / (6 * 0.2 / 1.128) << 0.55648
                                   << 0.6 / (6 * 0.1019804) << 0.296 / (3 * 0.1019804) << "";
    // Mean outside the field: Cpk negative, still a number.
    QTest::newRow("srednia poza polem") << Naprzemian(25) << 10.2 << 10.6 << 0.4 / (6 * 0.2 / 1.128)
                                        << (9.996 - 10.2) / (3 * 0.2 / 1.128) << 0.4 / (6 * 0.1019804)
                                        << (9.996 - 10.2) / (3 * 0.1019804) << "";
    QTest::newRow("n=24") << Naprzemian(24) << 9.5 << 10.5 << qQNaN() << qQNaN() << qQNaN() << qQNaN() << "n = 24";
    QTest::newRow("sigma 0") << QVector<double>(30, 10.0) << 9.5 << 10.5 << qQNaN() << qQNaN() << qQNaN() << qQNaN() << "σ = 0";
    QTest::newRow("pole zerowe") << Naprzemian(25) << 10.0 << 10.0 << qQNaN() << qQNaN() << qQNaN() << qQNaN() << "zerowej";
}

void TestStatystyka::indeksy()
{
    QFETCH(QVector<double>, x);
    QFETCH(double, dolna);
    QFETCH(double, gorna);
    QFETCH(QString, powod);
    const TIndeksy I = ObliczIndeksy(ObliczLiczby(x), dolna, gorna);
    const std::pair<const char *, const TLiczbaOpc *> pary[] = {{"cp", &I.Cp}, {"cpk", &I.Cpk}, {"pp", &I.Pp},
                                                                 {"ppk", &I.Ppk}};
    for (const auto &[nazwa, opc] : pary) {
        const double oczekiwana = *static_cast<double *>(QTest::qData(nazwa, qMetaTypeId<double>()));
        if (std::isnan(oczekiwana)) {
            QVERIFY2(!opc->Jest, nazwa);
        } else {
            QVERIFY2(opc->Jest, nazwa);
            QVERIFY(std::isfinite(opc->Wartosc));
            Blisko(opc->Wartosc, oczekiwana, nazwa);
        }
    }
    if (powod.isEmpty())
        QCOMPARE(I.Powod, QString());
    else
        QVERIFY2(I.Powod.contains(powod), qPrintable(I.Powod));
}

void TestStatystyka::reguly_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<double>("srodek");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<Naruszenia>("oczekiwane");
    // Centre 0 and σ 1 unless a row says otherwise: a value is its distance in σ.
    using V = QVector<double>;
    QTest::newRow("1: poza 3σ") << V{0, 0.5, 3.5, 0} << 0.0 << 1.0 << Naruszenia{{1, 2}};
    QTest::newRow("1: tuz przed 3σ") << V{0, 2.9, -2.99} << 0.0 << 1.0 << Naruszenia{};
    QTest::newRow("1: na samej granicy") << V{3.0, -3.0} << 0.0 << 1.0 << Naruszenia{};
    // Each point beyond 3σ is a break of its own; two in a row are also 2 of 3 beyond 2σ.
    QTest::newRow("1: dwa z rzedu") << V{3.5, 3.6} << 0.0 << 1.0 << Naruszenia{{1, 0}, {1, 1}, {2, 1}};
    // σ 0,01 around 10: 3σ = 0,03; 10,035 is 3,5σ above.
    QTest::newRow("1: w mm") << V{10.0, 10.035} << 10.0 << 0.01 << Naruszenia{{1, 1}};
    QTest::newRow("2: drugi z trzech") << V{0, 2.5, 0.3, 2.2} << 0.0 << 1.0 << Naruszenia{{2, 3}};
    QTest::newRow("2: trzy punkty miedzy") << V{0, 2.5, 0.3, 0.4, 2.2} << 0.0 << 1.0 << Naruszenia{};
    // 2,5 and 2,5 two apart are 2 of 3 above; with 0,5 between them they
    // are not, and the -2,5 is on the other side.
    QTest::newRow("2: pierwszy i trzeci") << V{2.5, -2.5, 2.5} << 0.0 << 1.0 << Naruszenia{{2, 2}};
    QTest::newRow("2: rozne strony") << V{2.5, -2.5, -0.5, 2.5} << 0.0 << 1.0 << Naruszenia{};
    // The run goes on (2,6 and 2,7 keep it) and is told once; after 0,1 the
    // pattern no longer holds, so 2,4 + 2,8 is a new break.
    QTest::newRow("2: trwa, potem znowu") << V{0, 2.5, 2.6, 2.7, 0.1, 0.2, 2.4, 2.8} << 0.0 << 1.0
                                          << Naruszenia{{2, 2}, {2, 7}};
    // The completing point itself must be beyond: 0,1 after two beyond is no break.
    QTest::newRow("2: ostatni w srodku") << V{0, 0, 2.5, 2.6, 0.1} << 0.0 << 1.0 << Naruszenia{{2, 3}};
    QTest::newRow("3: czwarty z pieciu") << V{0, 1.5, 1.2, 0.5, 1.3, 1.1} << 0.0 << 1.0 << Naruszenia{{3, 5}};
    QTest::newRow("3: ostatni nie poza") << V{0, 1.5, 1.2, 0.5, 1.3, 0.9} << 0.0 << 1.0 << Naruszenia{};
    QTest::newRow("3: dol") << V{-1.5, -1.2, -1.3, -1.1} << 0.0 << 1.0 << Naruszenia{{3, 3}};
    const V osiem{0.1, 0.2, 0.3, 0.1, 0.2, 0.3, 0.1, 0.2};
    QTest::newRow("4: osiem nad") << osiem << 0.0 << 1.0 << Naruszenia{{4, 7}};
    QTest::newRow("4: siedem nad") << V{-0.1, 0.1, 0.2, 0.3, 0.1, 0.2, 0.3, 0.1} << 0.0 << 1.0 << Naruszenia{};
    QTest::newRow("4: punkt na srodku") << V{0.1, 0.2, 0.3, 0.1, 0.0, 0.3, 0.1, 0.2} << 0.0 << 1.0 << Naruszenia{};
    QTest::newRow("4: dziewiec nad") << (osiem + V{0.3}) << 0.0 << 1.0 << Naruszenia{{4, 7}};
    QTest::newRow("4: osiem, przerwa, osiem") << (osiem + V{-0.2} + osiem) << 0.0 << 1.0
                                              << Naruszenia{{4, 7}, {4, 16}};
    QTest::newRow("5: szesc rosnie") << V{0, 0.1, 0.2, 0.3, 0.4, 0.5} << 0.0 << 1.0 << Naruszenia{{5, 5}};
    QTest::newRow("5: szesc maleje") << V{0.5, 0.4, 0.3, 0.2, 0.1, 0} << 0.0 << 1.0 << Naruszenia{{5, 5}};
    QTest::newRow("5: rowne to nie wzrost") << V{0, 0.1, 0.2, 0.3, 0.4, 0.4} << 0.0 << 1.0 << Naruszenia{};
    QTest::newRow("5: piec rosnie") << V{0.1, 0.2, 0.3, 0.4, 0.5} << 0.0 << 1.0 << Naruszenia{};
    QTest::newRow("5: siedem rosnie") << V{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6} << 0.0 << 1.0 << Naruszenia{{5, 5}};
    // Up to 0,5, then down: the falls from the peak are a new run (centre
    // 0,25, so no eight on one side).
    QTest::newRow("5: w gore i w dol") << V{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.4, 0.3, 0.2, 0.1, 0} << 0.25 << 1.0
                                       << Naruszenia{{5, 5}, {5, 10}};
    QTest::newRow("sigma 0") << V{0, 5, 10, 15, 20, 25, 30} << 0.0 << 0.0 << Naruszenia{};
}

void TestStatystyka::reguly()
{
    QFETCH(QVector<double>, x);
    QFETCH(double, srodek);
    QFETCH(double, sigma);
    QFETCH(Naruszenia, oczekiwane);
    const Naruszenia n = SprawdzReguly(x, srodek, sigma);
    QStringList jest, ma;
    for (const TNaruszenie &a : n)
        jest << QStringLiteral("%1@%2").arg(a.Regula).arg(a.Indeks);
    for (const TNaruszenie &a : oczekiwane)
        ma << QStringLiteral("%1@%2").arg(a.Regula).arg(a.Indeks);
    QCOMPARE(jest.join(' '), ma.join(' '));
}

// Values come out of the result files as the files judge them: skipped and
// unreadable rows apart, each value against its own field, the indices and
// limits against the newest one.
void TestStatystyka::wymiaryZWynikow()
{
    TWynikiCzesci W;
    // D1: 10,15 out of 9,9 … 10,1; skipped; 10,15 inside 9,8 … 10,2; unreadable.
    // D2 appears in one result; its field lies off the nominal
    // (Tol- = -0,1, Tol+ = 0,3: 10,1 … 10,3), so 10,05 is out.
    W.Wyniki.append(Wynik(0, {Wiersz(1, 10.15, 10, 0.1, 0.1, "NOK")}));
    W.Wyniki.append(Wynik(1, {Wiersz(1, 0, 10, 0.1, 0.1, QStringLiteral("POMINIĘTY"))}));
    W.Wyniki.append(Wynik(2, {Wiersz(1, 10.15, 10, 0.2, 0.2), Wiersz(2, 10.05, 10, -0.1, 0.3, "NOK")}));
    W.Wyniki.append(Wynik(3, {Wiersz(1, 0, 10, 0.2, 0.2, QStringLiteral("błąd"))}));
    W.Nieczytelne << QStringLiteral("/m/zly.csv");
    W.Wyniki[2].Detal = QStringLiteral("Wałek-2");
    const TStatystykaCzesci c = ObliczStatystyke(W);
    QCOMPARE(c.Wyniki, 4);
    QCOMPARE(c.Nieczytelne, 1);
    QCOMPARE(c.Detal, QStringLiteral("Wałek")); // the newest result's
    QCOMPARE(c.Wymiary.size(), 2);
    const TStatystykaWymiaru &d1 = c.Wymiary[0];
    QCOMPARE(d1.Nr, 1);
    QCOMPARE(d1.L.N, 2);
    QCOMPARE(d1.Pominiete, 1);
    QCOMPARE(d1.Bledne, 1);
    QCOMPARE(d1.PozaTolerancja, 1);
    QVERIFY(d1.PoleZmienione);
    Blisko(d1.Dolna, 9.8, "LSL D1");
    Blisko(d1.Gorna, 10.2, "USL D1");
    QCOMPARE(d1.Punkty[0].Wynik, 0);
    QCOMPARE(d1.Punkty[1].Wynik, 2);
    QVERIFY(!d1.Indeksy.Cp.Jest);
    QVERIFY(d1.Indeksy.Powod.contains(QStringLiteral("n = 2")));
    // Equal values: limits on the mean, no moving range, no rules.
    QVERIFY(d1.MaGranice);
    Blisko(d1.GornaKontrolna, 10.15, "GKL");
    QVERIFY(d1.Naruszenia.isEmpty());
    const TStatystykaWymiaru &d2 = c.Wymiary[1];
    QCOMPARE(d2.L.N, 1);
    QCOMPARE(d2.PozaTolerancja, 1);
    QVERIFY(!d2.PoleZmienione);
    Blisko(d2.Dolna, 10.1, "LSL D2");
    Blisko(d2.Gorna, 10.3, "USL D2");
    QVERIFY(!d2.MaGranice);

    // Limits of the individuals and moving-range charts: 10,0 10,2 10,1 10,3
    // give x̄ = 10,15 and MR̄ = 0,1666667: 10,15 ± 2,66·0,1666667 = 10,15 ± 0,4433333,
    // MR limit 3,267·0,1666667 = 0,5445.
    const TStatystykaCzesci k = ObliczStatystyke(Seria({10.0, 10.2, 10.1, 10.3}));
    Blisko(k.Wymiary[0].GornaKontrolna, 10.5933333, "GKL");
    Blisko(k.Wymiary[0].DolnaKontrolna, 9.7066667, "DKL");
    Blisko(k.Wymiary[0].GornaMR, 0.5445, "MR GKL");
}

// Values near 1e307 (a caliper sending garbage, a damaged file) and limits
// that overflow are set aside and counted, read from a file or handed over
// as rows (the server's); the figures come from the sound values alone, at once.
void TestStatystyka::niepoprawneWartosci()
{
    TWynikiCzesci W = Seria({10.0, 10.2, 10.1, 10.3});
    W.Wyniki.insert(1, Wynik(10, {Wiersz(1, 1e307, 10, 0.1, 0.1, "NOK")}));
    W.Wyniki.insert(3, Wynik(11, {Wiersz(1, -1e307, 10, 0.1, 0.1, "NOK")}));
    W.Wyniki.append(Wynik(12, {Wiersz(1, 10.1, 1.7e308, 0.1, 1.7e308)}));
    W.Wyniki.append(Wynik(13, {Wiersz(1, qInf(), 10, 0.1, 0.1, "NOK")}));
    W.Wyniki.append(Wynik(14, {Wiersz(1, 2e6, 10, 0.1, 0.1, "NOK")}));
    QTemporaryDir tmp;
    Pisz(tmp.path() + "/W_2026-03-02_09-00-00.csv",
         "Detal;Wałek\r\nData;2026-03-02 09:00:00\r\nWynik;NOK\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena\r\n"
         "1;pomiar;10,00;0,10;0,10;1e307;1e307;NOK\r\n");
    const TWynikiCzesci zPliku = WczytajWynikiCzesci(tmp.path(), TFiltrWynikow());
    QCOMPARE(zPliku.Niepoprawne.size(), 1);
    W.Wyniki.append(zPliku.Wyniki);
    QElapsedTimer t;
    t.start();
    const TStatystykaCzesci c = ObliczStatystyke(W);
    QVERIFY(t.elapsed() < 1000);
    const TStatystykaWymiaru &d = c.Wymiary[0];
    QCOMPARE(d.Niepoprawne, 6);
    QCOMPARE(d.Bledne, 0);
    QCOMPARE(d.L.N, 4);
    Blisko(d.L.Srednia, 10.15, "x̄");
    Blisko(d.L.Max, 10.3, "max");
    Blisko(d.Gorna, 10.1, "USL");
    QVERIFY(!d.PoleZmienione);
    QVERIFY(d.Naruszenia.isEmpty());
    // The alarm at the machine looks past them too.
    QVERIFY(SprawdzAlarm(W).isEmpty());
}

void TestStatystyka::alarm_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<int>("regula"); // 0: no alarm
    QTest::addColumn<bool>("rosnie");
    // 10,00 … 10,05: x̄ = 10,025, σw = 0,01 / 1,128 = 0,00887; nothing beyond
    // 3σ (0,025 < 0,0266), only 10,05 beyond 2σ, two beyond 1σ: the five
    // rises alone break a rule.
    QTest::newRow("szosty rosnie") << QVector<double>{10.00, 10.01, 10.02, 10.03, 10.04, 10.05} << 5 << true;
    QTest::newRow("piaty rosnie") << QVector<double>{10.00, 10.01, 10.02, 10.03, 10.04} << 0 << false;
    QTest::newRow("szosty maleje") << QVector<double>{10.05, 10.04, 10.03, 10.02, 10.01, 10.00} << 5 << false;
    // A run that goes on still holds at the newest part: the alarm stays,
    // and names the wear although 10,06 is beyond 3σ by now (0,03 > 0,0266).
    QTest::newRow("siodmy rosnie") << QVector<double>{10.00, 10.01, 10.02, 10.03, 10.04, 10.05, 10.06} << 5 << true;
    // Only the newest 25 results count: 30 alternating values then six
    // rising ones; rising in an older part would not matter.
    QVector<double> dlugo;
    for (int i = 0; i < 30; ++i)
        dlugo.append(i % 2 ? 10.01 : 10.00);
    QTest::newRow("po historii") << (dlugo + QVector<double>{10.00, 10.002, 10.004, 10.006, 10.008, 10.010}) << 5
                                 << true;
    QTest::newRow("odstajacy") << (dlugo + QVector<double>{10.2}) << 1 << true;
    QTest::newRow("spokojnie") << dlugo << 0 << false;
    // The window is 25 results wide: 12,0 as the 26th newest would swell the
    // spread (MR 2,0) and leave only rule 4; without it x̄ = 10,0068,
    // σw = 0,27 / 24 / 1,128 = 0,00997, and 10,05 lies 4,3σ above.
    QVector<double> okno{12.0};
    for (int i = 0; i < 24; ++i)
        okno.append(i % 2 ? 10.01 : 10.00);
    QTest::newRow("26. wynik poza oknem") << (okno + QVector<double>{10.05}) << 1 << true;
    // A level shift: σw comes from the moving ranges (0,50 / 24 / 1,128 =
    // 0,01847), so 10,30 is 10,1 σw above x̄ = 10,1128. The overall s
    // (0,103) would see only eight above the mean, rule 4.
    QVector<double> skok;
    for (int i = 0; i < 12; ++i)
        skok.append(i % 2 ? 10.01 : 10.00);
    for (int i = 0; i < 12; ++i)
        skok.append(i % 2 ? 10.21 : 10.20);
    QTest::newRow("skok poziomu: sigma wewnatrz") << (skok + QVector<double>{10.30}) << 1 << true;
}

void TestStatystyka::alarm()
{
    QFETCH(QVector<double>, x);
    QFETCH(int, regula);
    QFETCH(bool, rosnie);
    TWynikiCzesci W = Seria(x);
    // A second dimension, skipped in the newest part: it is not checked.
    for (int i = 0; i < W.Wyniki.size(); ++i)
        W.Wyniki[i].Wiersze.append(Wiersz(2, 20.0 + i, 20, 1, 1,
                                          i + 1 == W.Wyniki.size() ? QStringLiteral("POMINIĘTY") : QStringLiteral("OK")));
    const QVector<TAlarmWymiaru> a = SprawdzAlarm(W);
    if (regula == 0) {
        QVERIFY(a.isEmpty());
        return;
    }
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0].Nr, 1);
    QCOMPARE(a[0].Regula, regula);
    QCOMPARE(a[0].Rosnie, rosnie);
}

void TestStatystyka::tekstAlarmu()
{
    QCOMPARE(TekstAlarmu({}), QString());
    TAlarmWymiaru a;
    a.Nr = 3;
    a.Opis = QStringLiteral("Ø8 otwór");
    a.Regula = 5;
    a.Rosnie = true;
    TAlarmWymiaru b;
    b.Nr = 7;
    b.Regula = 4;
    QCOMPARE(TekstAlarmu({a, b}),
             QStringLiteral("⚠ D3 (Ø8 otwór): sześć wyników z rzędu rośnie – sprawdź narzędzie;   "
                            "D7: 8 wyników z rzędu po jednej stronie średniej – sprawdź ustawienie maszyny."));
}

// The alarm reads only the newest results: by the stamp in the name, by the
// file's time when the name has none (a collision suffix, a foreign name).
void TestStatystyka::najnowszePliki()
{
    QTemporaryDir tmp;
    const QString m = tmp.path() + "/";
    for (const char *n : {"W_2026-03-02_08-00-00.csv", "W_2026-03-02_09-00-00.csv", "W_2026-03-01_23-59-59.csv",
                          "W_2026-03-02_08-30-00_2.csv", "notatki.txt"})
        Pisz(m + n, "x");
    // The suffixed one was written last week by its file time.
    QFile f(m + "W_2026-03-02_08-30-00_2.csv");
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 2, 20), QTime(12, 0)), QFileDevice::FileModificationTime));
    f.close();
    QCOMPARE(NajnowszePliki(m, 2), QStringList({m + "W_2026-03-02_08-00-00.csv", m + "W_2026-03-02_09-00-00.csv"}));
    QCOMPARE(NajnowszePliki(m, 10),
             QStringList({m + "W_2026-03-02_08-30-00_2.csv", m + "W_2026-03-01_23-59-59.csv",
                          m + "W_2026-03-02_08-00-00.csv", m + "W_2026-03-02_09-00-00.csv"}));
    QCOMPARE(NajnowszePliki(m + "brak/", 25), QStringList());
}

// Parts stored in one second: "_2" … "_10" in the order they were stored,
// the numbers compared as numbers.
void TestStatystyka::najnowszePlikiWJednejSekundzie()
{
    QTemporaryDir tmp;
    const QString m = tmp.path() + "/";
    QStringList nazwy{"W_2026-03-02_08-00-00.csv"};
    for (int k = 2; k <= 11; ++k)
        nazwy << QStringLiteral("W_2026-03-02_08-00-00_%1.csv").arg(k);
    const QDateTime czas(QDate(2026, 3, 2), QTime(8, 0, 0));
    for (const QString &n : nazwy) {
        Pisz(m + n, "x");
        QFile f(m + n);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(czas, QFileDevice::FileModificationTime));
    }
    QStringList oczekiwane;
    for (const QString &n : nazwy.mid(8))
        oczekiwane << m + n;
    QCOMPARE(NajnowszePliki(m, 3), oczekiwane);
}

namespace {
QString Opis(const Naruszenia &N)
{
    QStringList t;
    for (const TNaruszenie &a : N)
        t << QStringLiteral("%1@%2").arg(a.Regula).arg(a.Indeks);
    return t.join(' ');
}

// 24 parts drifting up by 0,002 from 10,00 (the tool wearing).
QVector<double> Dryf()
{
    QVector<double> x;
    for (int i = 0; i < 24; ++i)
        x.append(10.0 + 0.002 * i);
    return x;
}
QVector<double> Naprzemian(int n, double a, double b)
{
    QVector<double> x;
    for (int i = 0; i < n; ++i)
        x.append(i % 2 ? b : a);
    return x;
}
} // namespace

void TestStatystyka::alarmKart_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<int>("korektaPo");    // the result marked "korekta maszyny", -1: none
    QTest::addColumn<int>("odniesienie");  // the oldest results fixing the limits, 0: none
    QTest::addColumn<int>("regula");
    // Corrected after the drift, the first good part is 5,9σw below the
    // window's x̄ 10,0221 (σw = 0,092 / 24 / 1,128).
    QTest::newRow("dryf, korekta nieoznaczona") << (Dryf() + QVector<double>{10.0}) << -1 << 0 << 1;
    QTest::newRow("dryf, korekta oznaczona") << (Dryf() + QVector<double>{10.0}) << 23 << 0 << 0;
    // After the mark the rules start afresh, and see a new rise.
    QTest::newRow("nowy wzrost po korekcie")
        << (Dryf() + QVector<double>{10.0, 10.002, 10.004, 10.006, 10.008, 10.010}) << 23 << 0 << 5;
    // A mark older than the window changes nothing.
    QTest::newRow("korekta przed oknem") << (QVector<double>{10.0} + Dryf() + QVector<double>{10.0}) << 0 << 0 << 1;
    // 25 parts of 10,00/10,01 fix x̄ = 10,0048 and σw = 0,00887; the level
    // then moves to 10,03/10,04. The window's own limits follow the move;
    // the fixed ones see 10,04 at 4σ.
    const QVector<double> przesuniecie =
        Naprzemian(25, 10.00, 10.01) + Naprzemian(24, 10.03, 10.04) + QVector<double>{10.04};
    QTest::newRow("przesuniecie, granice z okna") << przesuniecie << -1 << 0 << 0;
    QTest::newRow("przesuniecie, granice stale") << przesuniecie << -1 << 25 << 1;
}

// The alarm at the machine with what the quality office set.
void TestStatystyka::alarmKart()
{
    QFETCH(QVector<double>, x);
    QFETCH(int, korektaPo);
    QFETCH(int, odniesienie);
    QFETCH(int, regula);
    const TWynikiCzesci W = Seria(x);
    TUstawieniaKart U;
    if (korektaPo >= 0)
        U.UstawKorekte(W.Wyniki[korektaPo].Plik, true);
    if (odniesienie > 0)
        UstalGranice(U, W, W.Wyniki[0].Czas, W.Wyniki[odniesienie - 1].Czas);
    const QVector<TAlarmWymiaru> a = SprawdzAlarm(W, QString(), U);
    QCOMPARE(a.isEmpty() ? 0 : a[0].Regula, regula);
    // Without the settings the alarm is what it always was.
    if (korektaPo < 0 && odniesienie == 0)
        QCOMPARE(SprawdzAlarm(W).size(), a.size());
}

// The charts: limits fixed from the reference period, and no run of the
// rules reaching back over a machine correction.
void TestStatystyka::korektaPrzerywaReguly()
{
    // Reference: 10 × 10,00/10,02, x̄ = 10,01, MR̄ = 0,02; then eight parts of
    // 10,012 above the centre: with the last 10,02 eight in a row at the 17th.
    const TWynikiCzesci W = Seria(Naprzemian(10, 10.00, 10.02) + QVector<double>(8, 10.012));
    TUstawieniaKart U;
    UstalGranice(U, W, W.Wyniki[0].Czas, W.Wyniki[9].Czas);
    QCOMPARE(U.Granice.size(), 1);
    QCOMPARE(U.Granice[0].N, 10);
    const TStatystykaWymiaru bez = ObliczStatystyke(W, U).Wymiary[0];
    QVERIFY(bez.GraniceStale);
    QCOMPARE(bez.NOdniesienia, 10);
    Blisko(bez.Srodek, 10.01, "x̄ odniesienia");
    Blisko(bez.GornaKontrolna, 10.01 + 2.66 * 0.02, "GGK");
    Blisko(bez.GornaMR, 3.267 * 0.02, "GGK MR");
    QCOMPARE(Opis(bez.Naruszenia), QStringLiteral("4@16"));
    // The machine corrected after the 14th part: 5 + 4 are no eight.
    U.UstawKorekte(W.Wyniki[13].Plik, true);
    const TStatystykaWymiaru z = ObliczStatystyke(W, U).Wymiary[0];
    QVERIFY(z.Punkty[14].Korekta);
    QCOMPARE(std::count_if(z.Punkty.begin(), z.Punkty.end(), [](const TPunktStatystyki &p) { return p.Korekta; }), 1);
    QCOMPARE(Opis(z.Naruszenia), QString());
    // Without settings: the values' own limits, as before.
    const TStatystykaWymiaru zwykle = ObliczStatystyke(W).Wymiary[0];
    QVERIFY(!zwykle.GraniceStale);
    Blisko(zwykle.Srodek, zwykle.L.Srednia, "x̄");
}

// The settings beside the results: written and read back; no file, an
// empty or a damaged one is no settings at all.
void TestStatystyka::ustawieniaKart()
{
    QTemporaryDir tmp;
    const QString m = tmp.path() + "/";
    TUstawieniaKart brak = WczytajUstawieniaKart(m);
    QVERIFY(!brak.MaGranice());
    QVERIFY(brak.Korekty.isEmpty());

    TUstawieniaKart u;
    u.OkresOd = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
    u.OkresDo = QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15));
    u.Granice = {{1, 10.0048, 0.0100000000001, 25}, {3, -2.5, 0, 2}};
    u.UstawKorekte("/m/Wałek_2026-03-02_10-00-00.csv", true);
    u.UstawKorekte("/inny/folder/Wałek_2026-03-02_11-00-00_2.csv", true);
    QString blad;
    QVERIFY2(ZapiszUstawieniaKart(m, u, &blad), qPrintable(blad));
    const TUstawieniaKart w = WczytajUstawieniaKart(m);
    QCOMPARE(w.OkresOd, u.OkresOd);
    QCOMPARE(w.OkresDo, u.OkresDo);
    QCOMPARE(w.Granice.size(), 2);
    QCOMPARE(w.GraniceWymiaru(1)->Srednia, 10.0048);
    QCOMPARE(w.GraniceWymiaru(1)->MRSr, 0.0100000000001);
    QCOMPARE(w.GraniceWymiaru(1)->N, 25);
    QCOMPARE(w.GraniceWymiaru(3)->Srednia, -2.5);
    QVERIFY(!w.GraniceWymiaru(2));
    QCOMPARE(w.Korekty, QStringList({"Wałek_2026-03-02_10-00-00.csv", "Wałek_2026-03-02_11-00-00_2.csv"}));
    QVERIFY(w.Korekta(m + "Wałek_2026-03-02_10-00-00.csv"));
    QVERIFY(!w.Korekta(m + "Wałek_2026-03-02_10-00-01.csv"));

    // Freed limits, marks kept; then nothing at all.
    u.OkresOd = u.OkresDo = QDateTime();
    QVERIFY(ZapiszUstawieniaKart(m, u));
    QVERIFY(!WczytajUstawieniaKart(m).MaGranice());
    QCOMPARE(WczytajUstawieniaKart(m).Korekty.size(), 2);
    QVERIFY(ZapiszUstawieniaKart(m, TUstawieniaKart()));
    QVERIFY(WczytajUstawieniaKart(m).Korekty.isEmpty());

    for (const QByteArray &zly : {QByteArray("\x00\xff garbage\n[KARTY]\nOKRES_OD=jutro\n[D1]\nSREDNIA=x\n", 45),
                                  QByteArray("[KARTY]\nOKRES_OD=2026-03-02 08:00:00\n[D1]\nSREDNIA=nan\nMR=1\nN=5\n"),
                                  QByteArray()}) {
        Pisz(m + PLIK_KART, zly);
        const TUstawieniaKart z = WczytajUstawieniaKart(m);
        QVERIFY(!z.MaGranice());
        QVERIFY(z.Granice.isEmpty());
    }
}

// The part just stored, named with another spelling of its folder ("//"),
// is read once: the rise it ends is told.
void TestStatystyka::alarmPoZapisieTenSamPlik()
{
    QTemporaryDir tmp;
    QString ostatni;
    for (int i = 0; i < 6; ++i) {
        const QDateTime czas = QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(60 * i);
        ostatni = "Wałek_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv";
        Pisz(tmp.path() + "/" + ostatni,
             ("Detal;Wałek\r\nData;" + czas.toString("yyyy-MM-dd HH:mm:ss")
              + "\r\nWynik;OK\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n1;pomiar;10;0,1;0,1;"
              + QString::number(10.0 + 0.01 * i, 'f', 2).replace('.', ',') + ";0;OK;Ø8;0\r\n")
                 .toUtf8());
    }
    QCOMPARE(AlarmPoZapisie(tmp.path() + "/", tmp.path() + "//" + ostatni),
             QStringLiteral("⚠ D1 (Ø8): sześć wyników z rzędu rośnie – sprawdź narzędzie."));
}
