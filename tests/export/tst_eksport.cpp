// The writers of the AQDEF file and the one-table CSV. The AQDEF file is
// parsed back by a reader written here, not by the writer's code.
#include "TestyEksportu.h"
#include "archive/WynikiCzesci.h"
#include "common/SrodowiskoTestowe.h"
#include "export/Cp1250.h"
#include "export/Eksport.h"
#include "project/Liczby.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<TWynikCzesci>)
Q_DECLARE_METATYPE(QVector<double>)

namespace {

// ---- A reader of K-key files of the test's own ----

struct TLiniaK {
    QString Klucz; // "K2001"
    int Indeks = 0; // the "/i" part; 0 when absent
    QString Wartosc;
};

struct TPlikK {
    QList<TLiniaK> Linie;
    QString Blad; // the first fault of form found

    int Ile(const QString &klucz, int indeks = -1) const
    {
        int n = 0;
        for (const TLiniaK &l : Linie)
            n += l.Klucz == klucz && (indeks < 0 || l.Indeks == indeks);
        return n;
    }
    QString Jedna(const QString &klucz, int indeks = 0) const
    {
        for (const TLiniaK &l : Linie)
            if (l.Klucz == klucz && l.Indeks == indeks)
                return l.Wartosc;
        return QStringLiteral("<brak>");
    }
};

// Only what the fixtures hold: ASCII, the Polish letters, and "?".
QString ZCp1250(const QByteArray &b, QString &blad)
{
    static const QHash<uchar, QChar> polskie = {
        {0xB9, u'ą'}, {0xE6, u'ć'}, {0xEA, u'ę'}, {0xB3, u'ł'}, {0xF1, u'ń'}, {0xF3, u'ó'},
        {0x9C, u'ś'}, {0x9F, u'ź'}, {0xBF, u'ż'}, {0xA5, u'Ą'}, {0xC6, u'Ć'}, {0xCA, u'Ę'},
        {0xA3, u'Ł'}, {0xD1, u'Ń'}, {0xD3, u'Ó'}, {0x8C, u'Ś'}, {0x8F, u'Ź'}, {0xAF, u'Ż'}};
    QString t;
    for (char c : b) {
        const uchar u = uchar(c);
        if (u < 0x80)
            t += QLatin1Char(c);
        else if (polskie.contains(u))
            t += polskie.value(u);
        else
            blad = QStringLiteral("bajt 0x%1 spoza polskich liter").arg(u, 2, 16);
    }
    return t;
}

TPlikK CzytajK(const QByteArray &dane, bool cp1250)
{
    TPlikK p;
    if (dane.startsWith("\xEF\xBB\xBF"))
        p.Blad = QStringLiteral("znacznik BOM");
    if (!dane.endsWith("\r\n"))
        p.Blad = QStringLiteral("ostatni wiersz bez CR LF");
    QList<QByteArray> wiersze = dane.split('\n');
    wiersze.removeLast();
    static const QRegularExpression wzor(QStringLiteral("^(K\\d{4})(?:/(\\d+))? (.*)$"));
    for (const QByteArray &w : wiersze) {
        if (!w.endsWith('\r') || w.count('\r') != 1) {
            p.Blad = QStringLiteral("wiersz bez CR LF: ") + QString::fromLatin1(w);
            continue;
        }
        QString tekst;
        if (cp1250) {
            tekst = ZCp1250(w.chopped(1), p.Blad);
        } else {
            QStringDecoder dek(QStringDecoder::Utf8);
            tekst = dek.decode(w.chopped(1));
            if (dek.hasError())
                p.Blad = QStringLiteral("zły UTF-8");
        }
        const QRegularExpressionMatch m = wzor.match(tekst);
        if (!m.hasMatch()) {
            p.Blad = QStringLiteral("wiersz nie w postaci klucza: ") + tekst;
            continue;
        }
        p.Linie.append({m.captured(1), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt(), m.captured(3)});
    }
    return p;
}

// A number of the file: "." only, no grouping.
double LiczbaK(const QString &t)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok && !t.contains(QLatin1Char(',')) ? v : qQNaN();
}

// ---- Fixtures ----

TWierszWyniku R(int nr, double nom, double tm, double tp, const QString &ocena, double wart = 0,
                const QString &opis = QString())
{
    TWierszWyniku r;
    r.Nr = nr;
    r.Nominal = nom;
    r.TolMinus = tm;
    r.TolPlus = tp;
    r.Pominiety = ocena == QLatin1String("POMINIĘTY");
    r.OK = ocena == QLatin1String("OK");
    r.MaWartosc = ocena == QLatin1String("OK") || ocena == QLatin1String("NOK");
    r.Wartosc = wart;
    r.Opis = opis;
    return r;
}

TWynikCzesci W(const QString &czas, const QString &werdykt, const QVector<TWierszWyniku> &wiersze)
{
    TWynikCzesci w;
    w.Czas = QDateTime::fromString(czas, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    w.Werdykt = werdykt;
    w.Detal = QStringLiteral("W-2");
    w.Nazwa = QStringLiteral("Tuleja");
    w.Rysunek = QStringLiteral("W-2.jpg");
    w.Wiersze = wiersze;
    return w;
}

// Two results of two dimensions: D1 OK then NOK, D2 OK then skipped.
QVector<TWynikCzesci> DwaWyniki()
{
    return {W("2025-03-03 08:15:00", "OK", {R(1, 10, 0.1, 0.1, "OK", 10.05, "średnica"), R(2, 5.5, 0, 0.2, "OK", 5.62)}),
            W("2025-03-04 14:07:09", "NOK (pominięte: 1)",
              {R(1, 10, 0.1, 0.1, "NOK", 9.87, "średnica"), R(2, 5.5, 0, 0.2, "POMINIĘTY")})};
}

QByteArray Wynik(const QString &data, const QString &wynik, const QStringList &wiersze)
{
    QString t = "Detal;Wałek-7\r\nNazwa;Wałek stopniowany\r\nRysunek;W7.pdf\r\nData;" + data + "\r\nWynik;" + wynik
        + "\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n";
    for (const QString &w : wiersze)
        t += w + "\r\n";
    return "\xEF\xBB\xBF" + t.toUtf8();
}

class TLokalizacja {
public:
    explicit TLokalizacja(const QLocale &l) { QLocale::setDefault(l); }
    ~TLokalizacja() { QLocale::setDefault(FStara); }

private:
    QLocale FStara;
};

} // namespace

void TestEksport::cp1250_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QByteArray>("bajty");
    QTest::newRow("ascii") << QString("K2002 D1 x=0.5") << QByteArray("K2002 D1 x=0.5");
    QTest::newRow("male polskie") << QString("ąćęłńóśźż") << QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
    QTest::newRow("wielkie polskie") << QString("ĄĆĘŁŃÓŚŹŻ") << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
    QTest::newRow("znaki warsztatu") << QString("±0,1 °C – „x”") << QByteArray("\xB1" "0,1 \xB0" "C \x96 \x84x\x94");
    QTest::newRow("euro") << QString("€") << QByteArray("\x80");
    // Never "?": a stated stand-in, the letter without its mark, else "_".
    QTest::newRow("brak w stronie kodowej") << QString("Ø12 日本") << QByteArray("fi 12 __");
    QTest::newRow("srednice") << QString("Ø20 czop, ⌀8, ø 6, ∅5") << QByteArray("fi 20 czop, fi 8, fi 6, fi 5");
    QTest::newRow("srednica na koncu") << QString("otwór Ø") << QByteArray("otw\xF3r fi");
    QTest::newRow("znaki rysunku") << QString("≤0,2 ≥1 ≠ ≈3 −0,1 R²") << QByteArray("<=0,2 >=1 <> ~3 -0,1 R2");
    QTest::newRow("litera bez znaku") << QString("Niño") << QByteArray("Nino");
    QTest::newRow("spoza BMP jeden znak") << QString("a😀b") << QByteArray("a_b");
    QTest::newRow("samotna polowka") << QString(QChar(0xD800)) + "x" << QByteArray("_x");
}

void TestEksport::cp1250()
{
    QFETCH(QString, tekst);
    QFETCH(QByteArray, bajty);
    QCOMPARE(KodujCp1250(tekst), bajty);
}

void TestEksport::liczbyJakWPlikachWynikow_data()
{
    QTest::addColumn<QVector<double>>("wartosci");
    QTest::newRow("szczególne") << QVector<double>{0, -0.0, 12.5, 12.125, -0.05, 0.0125, 12.1255, 2.675, 1.0 / 3,
                                                   -12.3456789, 999999.999, 1e7 + 0.5, 1e-7, -1e-10, 5e-4, -5e-4,
                                                   0.0005, 123456.1234565, 4.35, 1e15, -2.5e-7};
    QVector<double> tysieczne, milionowe, losowe;
    for (int k = -30000; k <= 30000; k += 7)
        tysieczne << k / 1000.0;
    for (int k = -2000000; k <= 2000000; k += 997)
        milionowe << k / 1e6;
    QRandomGenerator g(27);
    for (int i = 0; i < 20000; ++i)
        losowe << (g.generateDouble() - 0.5) * std::pow(10.0, g.bounded(-4, 8));
    QTest::newRow("tysięczne") << tysieczne;
    QTest::newRow("milionowe") << milionowe;
    QTest::newRow("losowe") << losowe;
}

// The quick path of the writers gives what the result files' formatter gives.
void TestEksport::liczbyJakWPlikachWynikow()
{
    QFETCH(QVector<double>, wartosci);
    for (double x : wartosci) {
        QCOMPARE(LiczbaTabeli(x, QLatin1Char(',')), FormatFloat("0.00#", x, QLatin1Char(',')));
        QCOMPARE(LiczbaDfq(x), FormatFloat("0.######", x, QLatin1Char('.')).toLatin1());
    }
    QCOMPARE(LiczbaTabeli(-1.5, QChar(0x066B)), FormatFloat("0.00#", -1.5, QChar(0x066B)));
}

void TestEksport::dfqCzytanyZPowrotem_data()
{
    QTest::addColumn<bool>("cp1250");
    QTest::addColumn<QString>("opisD1");
    QTest::newRow("Windows-1250") << true << QString("fi 12,5 czop");
    QTest::newRow("UTF-8") << false << QString("Ø12,5 czop");
}

// Result files as the measuring side writes them, read by the archive's
// reader, exported, and parsed back: every value, date and limit.
void TestEksport::dfqCzytanyZPowrotem()
{
    QFETCH(bool, cp1250);
    QFETCH(QString, opisD1);
    TSrodowiskoTestowe s;
    // Written newest first: the export orders by time.
    s.Plik("M/Wałek-7_2025-03-05_06-00-00.csv",
           Wynik("2025-03-05 06:00:00", "OK",
                 {"1;pomiar;12,50;0,05;0,20;12,60;0,10;OK;Ø12,5 czop;0,00",
                  "2;pomiar;30,00;-0,10;0,30;30,15;0,15;OK;długość;0,00",
                  "3;wzór;42,50;0,20;0,20;42,55;0,05;OK;;0,00"}));
    s.Plik("M/Wałek-7_2025-03-04_14-07-09.csv",
           Wynik("2025-03-04 14:07:09", "NOK (pominięte: 1)",
                 {"1;pomiar;12,50;0,10;0,20;12,38;-0,12;NOK;Ø12,5 czop;-0,02",
                  "2;pomiar;30,00;-0,10;0,30;;;POMINIĘTY;długość;", "3;wzór;42,50;0,20;0,20;błąd;;NOK;;"}));
    s.Plik("M/Wałek-7_2025-03-03_08-15-00.csv",
           Wynik("2025-03-03 08:15:00", "NOK",
                 {"1;pomiar;12,50;0,10;0,20;12,55;0,05;OK;Ø12,5 czop;0,00",
                  "2;pomiar;30,00;-0,10;0,30;30,20;0,20;OK;długość;0,00",
                  "3;wzór;42,50;0,20;0,20;42,75;0,25;NOK;;0,05", "4;pomiar;5,00;0,05;0,05;5,01;0,01;OK;fazka;0,00"}));
    s.Plik("M/notatki.csv", "to nie jest wynik pomiaru\r\n");

    const TWynikiCzesci wyniki = WczytajWynikiCzesci(s.Program() + "M", TFiltrWynikow());
    const QString plik = s.Program() + "wy/Wałek-7.dfq";
    const TRaportEksportu r = ZapiszEksport(plik, wyniki, feDfq, cp1250 ? keCp1250 : keUtf8);
    QVERIFY(r.Zapisano);
    QCOMPARE(r.Wynikow, 3);
    QCOMPARE(r.Nieczytelnych, 1);
    QCOMPARE(r.Zmienione, QVector<int>{1}); // D1's lower tolerance 0,10 -> 0,05

    const TPlikK k = CzytajK(CzytajBajty(plik), cp1250);
    QVERIFY2(k.Blad.isEmpty(), qPrintable(k.Blad));
    QCOMPARE(k.Jedna("K0100"), QString("4"));
    QCOMPARE(k.Jedna("K1001"), QString("Wałek-7"));
    QCOMPARE(k.Jedna("K1002"), QString("Wałek stopniowany"));
    QCOMPARE(k.Jedna("K1041"), QString("W7.pdf"));
    // Part keys carry no index, the characteristic keys one each.
    for (const char *klucz : {"K0100", "K1001", "K1002", "K1041"})
        QCOMPARE(k.Ile(klucz), 1);
    for (const char *klucz : {"K2001", "K2002", "K2004", "K2022", "K2101", "K2110", "K2111", "K2112", "K2113", "K2142"})
        for (int i = 1; i <= 4; ++i)
            QVERIFY2(k.Ile(klucz, i) == 1, klucz);
    QCOMPARE(k.Ile("K2001"), 4);

    const QStringList nazwy = {"D1", "D2", "D3", "D4"};
    const QStringList opisy = {opisD1, "długość", "D3", "fazka"};
    // Nominal, lower and upper limit, lower and upper allowance: the newest
    // result holding the dimension (D4 only in the oldest).
    const double granice[4][5] = {{12.5, 12.45, 12.7, -0.05, 0.2},
                                  {30, 30.1, 30.3, 0.1, 0.3},
                                  {42.5, 42.3, 42.7, -0.2, 0.2},
                                  {5, 4.95, 5.05, -0.05, 0.05}};
    const char *klucze[5] = {"K2101", "K2110", "K2111", "K2112", "K2113"};
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(k.Jedna("K2001", i), nazwy[i - 1]);
        QCOMPARE(k.Jedna("K2002", i), opisy[i - 1]);
        QCOMPARE(k.Jedna("K2004", i), QString("0"));
        QCOMPARE(k.Jedna("K2022", i), QString("3"));
        QCOMPARE(k.Jedna("K2142", i), QString("mm"));
        for (int g = 0; g < 5; ++g)
            QVERIFY2(qFuzzyCompare(1 + LiczbaK(k.Jedna(klucze[g], i)), 1 + granice[i - 1][g]),
                     qPrintable(QString("%1/%2 = %3").arg(klucze[g]).arg(i).arg(k.Jedna(klucze[g], i))));
    }

    // Values in file order, each followed by its date; skipped and "błąd"
    // values left out.
    QMap<int, QStringList> wartosci;
    for (int n = 0; n < k.Linie.size(); ++n) {
        const TLiniaK &l = k.Linie[n];
        if (l.Klucz == "K0004")
            QFAIL("data bez wartości przed nią");
        if (l.Klucz != "K0001")
            continue;
        QVERIFY(n + 1 < k.Linie.size());
        const TLiniaK &d = k.Linie[++n];
        QCOMPARE(d.Klucz, QString("K0004"));
        QCOMPARE(d.Indeks, l.Indeks);
        QVERIFY2(!qIsNaN(LiczbaK(l.Wartosc)), qPrintable(l.Wartosc));
        wartosci[l.Indeks] << QString::number(LiczbaK(l.Wartosc)) + " " + d.Wartosc;
    }
    QCOMPARE(wartosci.value(1), QStringList({"12.55 03.03.2025/08:15:00", "12.38 04.03.2025/14:07:09",
                                             "12.6 05.03.2025/06:00:00"}));
    QCOMPARE(wartosci.value(2), QStringList({"30.2 03.03.2025/08:15:00", "30.15 05.03.2025/06:00:00"}));
    QCOMPARE(wartosci.value(3), QStringList({"42.75 03.03.2025/08:15:00", "42.55 05.03.2025/06:00:00"}));
    QCOMPARE(wartosci.value(4), QStringList({"5.01 03.03.2025/08:15:00"}));
    QCOMPARE(k.Ile("K0001"), 8);
    QCOMPARE(k.Ile("K0004"), 8);
}

void TestEksport::dfqBajty()
{
    const QByteArray oczekiwane = "K0100 2\r\n"
                                  "K1001 W-2\r\n"
                                  "K1002 Tuleja\r\n"
                                  "K1041 W-2.jpg\r\n"
                                  "K2001/1 D1\r\n"
                                  "K2002/1 \x9C" "rednica\r\n"
                                  "K2004/1 0\r\n"
                                  "K2022/1 3\r\n"
                                  "K2101/1 10\r\n"
                                  "K2110/1 9.9\r\n"
                                  "K2111/1 10.1\r\n"
                                  "K2112/1 -0.1\r\n"
                                  "K2113/1 0.1\r\n"
                                  "K2142/1 mm\r\n"
                                  "K2001/2 D2\r\n"
                                  "K2002/2 D2\r\n"
                                  "K2004/2 0\r\n"
                                  "K2022/2 3\r\n"
                                  "K2101/2 5.5\r\n"
                                  "K2110/2 5.5\r\n"
                                  "K2111/2 5.7\r\n"
                                  "K2112/2 0\r\n"
                                  "K2113/2 0.2\r\n"
                                  "K2142/2 mm\r\n"
                                  "K0001/1 10.05\r\n"
                                  "K0004/1 03.03.2025/08:15:00\r\n"
                                  "K0001/2 5.62\r\n"
                                  "K0004/2 03.03.2025/08:15:00\r\n"
                                  "K0001/1 9.87\r\n"
                                  "K0004/1 04.03.2025/14:07:09\r\n";
    // The regional separator is a comma: the file keeps its point.
    TLokalizacja pl(QLocale(QLocale::Polish, QLocale::Poland));
    QCOMPARE(TekstDfq(DwaWyniki(), keCp1250), oczekiwane);
    QByteArray utf8 = oczekiwane;
    utf8.replace("\x9C", "ś");
    QCOMPARE(TekstDfq(DwaWyniki(), keUtf8), utf8);
}

void TestEksport::tabelaBajty_data()
{
    QTest::addColumn<QVector<TWynikCzesci>>("wyniki");
    QTest::addColumn<QLocale>("lokalizacja");
    QTest::addColumn<QByteArray>("bajty");
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    QTest::newRow("dwa wyniki") << DwaWyniki() << pl
                                << QByteArray("\xEF\xBB\xBF"
                                              "Nominał;;;10,00;5,50\r\n"
                                              "Dolna granica;;;9,90;5,50\r\n"
                                              "Górna granica;;;10,10;5,70\r\n"
                                              "Data;Godzina;Wynik;D1;D2\r\n"
                                              "2025-03-03;08:15:00;OK;10,05;5,62\r\n"
                                              "2025-03-04;14:07:09;NOK (pominięte: 1);9,87;\r\n");
    QTest::newRow("kropka systemu") << DwaWyniki() << QLocale(QLocale::English, QLocale::UnitedStates)
                                    << QByteArray("\xEF\xBB\xBF"
                                                  "Nominał;;;10.00;5.50\r\n"
                                                  "Dolna granica;;;9.90;5.50\r\n"
                                                  "Górna granica;;;10.10;5.70\r\n"
                                                  "Data;Godzina;Wynik;D1;D2\r\n"
                                                  "2025-03-03;08:15:00;OK;10.05;5.62\r\n"
                                                  "2025-03-04;14:07:09;NOK (pominięte: 1);9.87;\r\n");
    // D3 only in the older result; a foreign verdict with a separator and
    // quotes; a "błąd" value; a field off the nominal.
    QTest::newRow("brakujacy wymiar i obcy werdykt")
        << QVector<TWynikCzesci>{W("2025-01-02 07:00:00", "OK",
                                   {R(1, 20, -0.1, 0.3, "OK", 20.125), R(3, 8, 0.05, 0.05, "NOK", 7.9)}),
                                 W("2025-01-02 07:30:05", "NOK;\"x\"", {R(1, 20, -0.1, 0.3, "NOK", 0)}),
                                 W("2025-01-03 09:00:00", "OK", {R(1, 20, -0.1, 0.3, "błąd")})}
        << pl
        << QByteArray("\xEF\xBB\xBF"
                      "Nominał;;;20,00;8,00\r\n"
                      "Dolna granica;;;20,10;7,95\r\n"
                      "Górna granica;;;20,30;8,05\r\n"
                      "Data;Godzina;Wynik;D1;D3\r\n"
                      "2025-01-02;07:00:00;OK;20,125;7,90\r\n"
                      "2025-01-02;07:30:05;NOK,'x';0,00;\r\n"
                      "2025-01-03;09:00:00;OK;;\r\n");
    QTest::newRow("bez wynikow") << QVector<TWynikCzesci>{} << pl
                                 << QByteArray("\xEF\xBB\xBF"
                                               "Nominał;;\r\n"
                                               "Dolna granica;;\r\n"
                                               "Górna granica;;\r\n"
                                               "Data;Godzina;Wynik\r\n");
}

void TestEksport::tabelaBajty()
{
    QFETCH(QVector<TWynikCzesci>, wyniki);
    QFETCH(QLocale, lokalizacja);
    QFETCH(QByteArray, bajty);
    TLokalizacja l(lokalizacja);
    QCOMPARE(TekstTabeli(wyniki), bajty);
}

void TestEksport::zmienioneGranice_data()
{
    QTest::addColumn<QVector<TWynikCzesci>>("wyniki");
    QTest::addColumn<QVector<int>>("zmienione");
    QTest::addColumn<double>("nominalD2"); // what the export gives D2
    const auto w = [](const QString &czas, double nom2, double tm2, double tp2) {
        return W(czas, "OK", {R(1, 10, 0.1, 0.1, "OK", 10), R(2, nom2, tm2, tp2, "OK", nom2)});
    };
    QTest::newRow("bez zmian") << QVector<TWynikCzesci>{w("2025-01-01 08:00:00", 5, 0.1, 0.1),
                                                         w("2025-01-02 08:00:00", 5, 0.1, 0.1)}
                               << QVector<int>{} << 5.0;
    QTest::newRow("nominal") << QVector<TWynikCzesci>{w("2025-01-01 08:00:00", 5, 0.1, 0.1),
                                                       w("2025-01-02 08:00:00", 5.5, 0.1, 0.1)}
                             << QVector<int>{2} << 5.5;
    QTest::newRow("tolerancja wraca") << QVector<TWynikCzesci>{w("2025-01-01 08:00:00", 5, 0.1, 0.1),
                                                                w("2025-01-02 08:00:00", 5, 0.1, 0.2),
                                                                w("2025-01-03 08:00:00", 5, 0.1, 0.1)}
                                      << QVector<int>{2} << 5.0;
    QTest::newRow("dolna tolerancja") << QVector<TWynikCzesci>{w("2025-01-01 08:00:00", 5, 0.1, 0.1),
                                                                w("2025-01-02 08:00:00", 5, -0.1, 0.1)}
                                      << QVector<int>{2} << 5.0;
    QTest::newRow("szum obliczen") << QVector<TWynikCzesci>{w("2025-01-01 08:00:00", 5, 0.1, 0.1),
                                                             w("2025-01-02 08:00:00", 5, 0.3 - 0.2, 0.1)}
                                   << QVector<int>{} << 5.0;
    QTest::newRow("wymiar tylko w starszym")
        << QVector<TWynikCzesci>{w("2025-01-01 08:00:00", 7, 0.1, 0.1),
                                 W("2025-01-02 08:00:00", "OK", {R(1, 10, 0.1, 0.1, "OK", 10)})}
        << QVector<int>{} << 7.0;
}

void TestEksport::zmienioneGranice()
{
    QFETCH(QVector<TWynikCzesci>, wyniki);
    QFETCH(QVector<int>, zmienione);
    QFETCH(double, nominalD2);
    const QVector<TCechaEksportu> cechy = CechyWynikow(wyniki);
    QCOMPARE(cechy.size(), 2);
    QVector<int> z;
    for (const TCechaEksportu &c : cechy)
        if (c.Zmieniona)
            z << c.Nr;
    QCOMPARE(z, zmienione);
    QCOMPARE(cechy[1].Nr, 2);
    QCOMPARE(cechy[1].Nominal, nominalD2);
}

void TestEksport::opisEksportu()
{
    TRaportEksportu r;
    r.Zapisano = true;
    r.Wynikow = 12;
    QCOMPARE(OpisEksportu(r, "/dane/W-2.dfq"), QString("Wyeksportowano pomiarów: 12\r\nPlik: /dane/W-2.dfq"));
    r.Zmienione = {2, 5};
    r.Nieczytelnych = 1;
    QCOMPARE(OpisEksportu(r, "/dane/W-2.dfq"),
             QString("Wyeksportowano pomiarów: 12\r\nPlik: /dane/W-2.dfq\r\n\r\n"
                     "Uwaga: w tym okresie zmienił się nominał lub tolerancje wymiarów: D2, D5.\r\n"
                     "Granice w pliku pochodzą z najnowszego pomiaru; wartości wyeksportowano wszystkie.\r\n\r\n"
                     "Pominięto nieczytelne pliki wyników: 1."));
}

// A file in place of the folder: the attempts fail, nothing is left behind.
void TestEksport::zapisNieudany()
{
    TSrodowiskoTestowe s;
    const QString plikZamiastFolderu = s.Plik("zajete", "x");
    TWynikiCzesci w;
    w.Wyniki = DwaWyniki();
    const QString cel = plikZamiastFolderu + "/eksport.csv";
    const TRaportEksportu r = ZapiszEksport(cel, w, feCsv, keCp1250);
    QVERIFY(!r.Zapisano);
    QVERIFY(!r.Blad.isEmpty());
    QVERIFY(!QFileInfo::exists(cel));
    QCOMPARE(CzytajBajty(plikZamiastFolderu), QByteArray("x"));
    QVERIFY(BladEksportu(r, cel).startsWith("Nie udało się zapisać pliku eksportu:\r\n" + cel + "\r\n\r\n"));
}

void TestEksport::niepoprawneWartosci_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("dfq") << int(feDfq);
    QTest::newRow("csv") << int(feCsv);
}

// Limits of 1.7e308 and values of 1e307 or 1E-310 in result files: the
// rows are set aside as invalid, told in the report, and no "inf", "nan"
// or overflowing number reaches the file.
void TestEksport::niepoprawneWartosci()
{
    QFETCH(int, format);
    TSrodowiskoTestowe s;
    s.Plik("M/Wałek-7_2025-03-03_08-15-00.csv",
           Wynik("2025-03-03 08:15:00", "OK",
                 {"1;pomiar;1.7e308;0,10;1.7e308;12,60;0,10;OK;Ø12,5 czop;0,00",
                  "2;pomiar;30,00;0,10;0,30;1e307;1e307;NOK;długość;1e307"}));
    s.Plik("M/Wałek-7_2025-03-04_08-15-00.csv",
           Wynik("2025-03-04 08:15:00", "OK",
                 {"1;pomiar;12,50;0,10;0,20;1E-310;0;NOK;Ø12,5 czop;0,00",
                  "2;pomiar;30,00;0,10;0,30;30,05;0,05;OK;długość;0,00"}));
    s.Plik("M/Wałek-7_2025-03-05_08-15-00.csv",
           Wynik("2025-03-05 08:15:00", "OK",
                 {"1;pomiar;12,50;0,10;0,20;12,55;0,05;OK;Ø12,5 czop;0,00",
                  "2;pomiar;30,00;0,10;0,30;1E-300;0;NOK;długość;0,00"}));
    const TWynikiCzesci wyniki = WczytajWynikiCzesci(s.Program() + "M", TFiltrWynikow());
    QCOMPARE(wyniki.Wyniki.size(), 3);
    QCOMPARE(wyniki.Niepoprawne.size(), 3);
    const QString plik = s.Program() + "wy/W." + RozszerzenieEksportu(TFormatEksportu(format));
    const TRaportEksportu r = ZapiszEksport(plik, wyniki, TFormatEksportu(format), keUtf8);
    QVERIFY(r.Zapisano);
    QCOMPARE(r.Wynikow, 3);
    QCOMPARE(r.Niepoprawnych, 3);
    QVERIFY(OpisEksportu(r, plik).endsWith(
        "\r\n\r\nPominięto niepoprawne wartości (nie liczby albo ponad 1 000 000 mm): 3."));
    QCOMPARE(r.Zmienione, QVector<int>{}); // the set-aside limits are no change
    const QByteArray b = CzytajBajty(plik);
    for (const char *zle : {"inf", "nan", "e+", "e-", "E+", "E-", "1e", "179", "10000000"})
        QVERIFY2(!b.toLower().contains(QByteArray(zle).toLower()), zle);
    if (format == feDfq) {
        const TPlikK k = CzytajK(b, false);
        QVERIFY2(k.Blad.isEmpty(), qPrintable(k.Blad));
        // The limits of D1 from the sound results; its values 12,55 and the
        // tiny 1E-300 of D2 (a zero of a caliper), written as a number.
        QCOMPARE(k.Jedna("K2101", 1), QString("12.5"));
        QCOMPARE(k.Jedna("K2111", 1), QString("12.7"));
        QStringList wartosci;
        for (const TLiniaK &l : k.Linie)
            if (l.Klucz == "K0001")
                wartosci << QString::number(l.Indeks) + "=" + l.Wartosc;
        QCOMPARE(wartosci, QStringList({"2=30.05", "1=12.55", "2=0"}));
    } else {
        const QStringList linie = QString::fromUtf8(b.mid(3)).split("\r\n");
        QCOMPARE(linie[0], QString("Nominał;;;12,50;30,00"));
        QCOMPARE(linie[4], QString("2025-03-03;08:15:00;OK;;"));
        QCOMPARE(linie[5], QString("2025-03-04;08:15:00;OK;;30,05"));
        QCOMPARE(linie[6], QString("2025-03-05;08:15:00;OK;12,55;0,00"));
    }
    // Any non-finite number that would slip through is left out, never written.
    QCOMPARE(LiczbaDfq(qInf()), QByteArray());
    QCOMPARE(LiczbaDfq(qQNaN()), QByteArray());
    QCOMPARE(LiczbaTabeli(-qInf(), ','), QString());
}
