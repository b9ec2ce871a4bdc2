// Reading result files and the key list of a measurements folder.
#include "TestyArchiwum.h"
#include "archive/Archiwum.h"
#include "archive/WynikiCzesci.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PlikPomiaru.h"
#include "project/Dokument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

void TestCzytnik::czasZNazwy_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("czas"); // empty = no time stamp

    QTest::newRow("stamp") << "/m/Wałek_2024-03-05_14-07-09.csv" << "2024-03-05 14:07:09";
    QTest::newRow("collision suffix") << "/m/Wałek_2024-03-05_14-07-09_2.csv" << "";
    QTest::newRow("short name") << "/m/W_14-07-09.csv" << "";
    QTest::newRow("no such date") << "/m/W_2024-02-30_10-00-00.csv" << "";
    QTest::newRow("leap day") << "/m/W_2024-02-29_23-59-59.csv" << "2024-02-29 23:59:59";
    QTest::newRow("exactly the stamp") << "/m/2024-03-05_14-07-09.csv" << "2024-03-05 14:07:09";
    QTest::newRow("any separators") << "/m/W_2024.03.05 14h07m09.csv" << "2024-03-05 14:07:09";
    QTest::newRow("dots in the name") << "/m/BU.60.50_2024-03-05_14-07-09.csv" << "2024-03-05 14:07:09";
    QTest::newRow("year before 1900") << "/m/W_1899-12-31_10-00-00.csv" << "";
    QTest::newRow("month 13") << "/m/W_2024-13-05_14-07-09.csv" << "";
    QTest::newRow("hour 24") << "/m/W_2024-03-05_24-00-00.csv" << "";
    QTest::newRow("second 60") << "/m/W_2024-03-05_10-00-60.csv" << "";
    QTest::newRow("letters") << "/m/W_2024-0a-05_10-00-00.csv" << "";
}

void TestCzytnik::czasZNazwy()
{
    QFETCH(QString, plik);
    QFETCH(QString, czas);
    QDateTime t;
    QCOMPARE(CzasZNazwy(plik, t), !czas.isEmpty());
    if (!czas.isEmpty())
        QCOMPARE(t.toString("yyyy-MM-dd HH:mm:ss"), czas);
}

void TestCzytnik::liniePliku_data()
{
    QTest::addColumn<QByteArray>("dane");
    QTest::addColumn<QStringList>("linie");

    QTest::newRow("BOM, CR LF") << QByteArray("\xEF\xBB\xBF" "Detal;X\r\nb\r\n") << QStringList{"Detal;X", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("no last end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty line") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("LF then CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("BOM inside stays") << QByteArray("a\n\xEF\xBB\xBF" "b") << QStringList{"a", QString(QChar(0xFEFF)) + "b"};
    QTest::newRow("Polish") << QString("Wynik;NOK (pominięte: 1)").toUtf8() << QStringList{"Wynik;NOK (pominięte: 1)"};
    // Saved back by a spreadsheet in other encodings.
    const QString pl = "Nazwa;Łożysko\r\n3;pomiar;;;POMINIĘTY";
    const QStringList plLinie{"Nazwa;Łożysko", "3;pomiar;;;POMINIĘTY"};
    QTest::newRow("UTF-8 without BOM") << pl.toUtf8() << plLinie;
    QTest::newRow("Windows-1250") << QByteArray("Nazwa;\xA3o\xBFysko\r\n3;pomiar;;;POMINI\xCATY") << plLinie;
    QTest::newRow("UTF-16 LE")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(pl.utf16()), pl.size() * 2) << plLinie;
    QByteArray be("\xFE\xFF");
    for (QChar c : pl)
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    QTest::newRow("UTF-16 BE") << be << plLinie;
    QTest::newRow("UTF-8 header, Windows-1250 row")
        << QByteArray("Wynik;NOK (pomini\xC4\x99te: 1)\r\n3;POMINI\xCATY") << QStringList{"Wynik;NOK (pominięte: 1)", "3;POMINIĘTY"};
    QTest::newRow("UTF-8 cut inside a letter")
        << QString("Nazwa;Łożysko\r\nę").toUtf8().chopped(1) << QStringList{"Nazwa;Łożysko", "\uFFFD"};
}

void TestCzytnik::liniePliku()
{
    QFETCH(QByteArray, dane);
    QFETCH(QStringList, linie);
    TSrodowiskoTestowe s;
    QStringList L{"stare"};
    QVERIFY(WczytajCSV(L, s.Plik("m/a.csv", dane)));
    QCOMPARE(L, linie);
    QString blad;
    QVERIFY(!WczytajCSV(L, s.Program() + "m/brak.csv", &blad));
    QVERIFY(L.isEmpty());
    QVERIFY(!blad.isEmpty());
}

void TestCzytnik::wartoscNaglowka()
{
    const QStringList L{"detal;X", "Nazwa X", "Rysunek; r.pdf ", "Rysunek;drugi", "Wynik;", "", "Data;2024"};
    QCOMPARE(WartoscNaglowka(L, "Detal"), QString("X"));       // key case ignored
    QCOMPARE(WartoscNaglowka(L, "Nazwa"), QString());          // no ";"
    QCOMPARE(WartoscNaglowka(L, "Rysunek"), QString(" r.pdf ")); // first match, untrimmed
    QCOMPARE(WartoscNaglowka(L, "Wynik"), QString());
    QCOMPARE(WartoscNaglowka(L, "Data"), QString()); // after the empty line
    QCOMPARE(WartoscNaglowka({}, "Data"), QString());
}

void TestCzytnik::liczba_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("wartosc");

    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("blanks around") << " \t12,5 " << true << 12.5;
    QTest::newRow("negative") << "-0,05" << true << -0.05;
    QTest::newRow("sign and exponent") << "+1e3" << true << 1000.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("grouping") << "1 000" << false << 0.0;
    QTest::newRow("two separators") << "1,2,3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("quoted") << "\"12,5\"" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
    QTest::newRow("minus sign U+2212") << "\u22120,05" << false << 0.0;
}

void TestCzytnik::liczba()
{
    QFETCH(QString, tekst);
    QFETCH(bool, ok);
    QFETCH(double, wartosc);
    double v = 42;
    QCOMPARE(Liczba(tekst, v), ok);
    if (ok)
        QCOMPARE(v, wartosc);
}

void TestCzytnik::pozaZPol_data()
{
    QTest::addColumn<QString>("wiersz");
    QTest::addColumn<QString>("poza");

    QTest::newRow("above") << "1;pomiar;10,00;0,10;0,10;10,20;0,20;NOK;;0,10" << "+0,10";
    QTest::newRow("below") << "1;pomiar;10,00;0,10;0,10;9,85;-0,15;NOK;;-0,05" << "\u22120,05";
    QTest::newRow("inside") << "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;;0,00" << "\u2014";
    QTest::newRow("points") << "1;pomiar;10.00;0.10;0.10;10.20;0.20;NOK" << "+0,10";
    QTest::newRow("ends after field 5") << "1;pomiar;10,00;0,10;0,10;10,20" << "+0,10";
    QTest::newRow("stored amount ignored") << "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;;9,99" << "\u2014";
    QTest::newRow("skipped with numbers") << "1;pomiar;10,00;0,10;0,10;12,00;;POMINIĘTY;;" << "";
    QTest::newRow("skipped") << "1;pomiar;10,00;0,10;0,10;;;POMINIĘTY;;" << "";
    QTest::newRow("short") << "1;pomiar;10,00;0,10;0,10" << "";
    QTest::newRow("unreadable tolerance") << "1;pomiar;10,00;x;0,10;10,05;0,05;OK" << "";
    QTest::newRow("quoted value") << "1;pomiar;10,00;0,10;0,10;\"10,20\";0,20;NOK" << "";
}

void TestCzytnik::pozaZPol()
{
    QFETCH(QString, wiersz);
    QFETCH(QString, poza);
    QCOMPARE(PozaZPol(wiersz.split(';')), poza);
}

void TestCzytnik::pozycjaWPolu_data()
{
    QTest::addColumn<double>("nom");
    QTest::addColumn<double>("tm");
    QTest::addColumn<double>("tp");
    QTest::addColumn<double>("wart");
    QTest::addColumn<double>("pozycja");

    QTest::newRow("centre of 10 -0.1 +0.3") << 10.0 << 0.1 << 0.3 << 10.1 << 0.0;
    QTest::newRow("upper limit") << 10.0 << 0.1 << 0.3 << 10.3 << 1.0;
    // Negative tolerances put a limit on the other side of the nominal.
    QTest::newRow("lower limit above the nominal") << 10.0 << -0.1 << 0.3 << 10.1 << -1.0;
    QTest::newRow("nominal below such a field") << 10.0 << -0.1 << 0.3 << 10.0 << -2.0;
    QTest::newRow("upper limit below the nominal") << 20.0 << 0.02 << -0.007 << 19.993 << 1.0;
    QTest::newRow("centre of a field below the nominal") << 20.0 << 0.02 << -0.007 << 19.9865 << 0.0;
    QTest::newRow("twice out, not clamped") << 10.0 << 0.1 << 0.1 << 10.2 << 2.0;
    QTest::newRow("no tolerance, above") << 10.0 << 0.0 << 0.0 << 10.001 << 1.0;
    QTest::newRow("no tolerance, on it") << 10.0 << 0.0 << 0.0 << 10.0 << 0.0;
    // Centre and half width both beyond double: still a place, not NaN.
    QTest::newRow("near the limit of double") << 1.7e308 << 0.5e308 << 1.7e308 << 0.0 << -23.0 / 11;
}

void TestCzytnik::pozycjaWPolu()
{
    QFETCH(double, nom);
    QFETCH(double, tm);
    QFETCH(double, tp);
    QFETCH(double, wart);
    QFETCH(double, pozycja);
    const double p = PozycjaWPolu(nom, tm, tp, wart);
    QVERIFY2(qAbs(p - pozycja) < 1e-9, qPrintable(QString::number(p)));
}

void TestCzytnik::kluczeFolderu()
{
    TSrodowiskoTestowe s;
    QCOMPARE(WczytajKlucze(s.Program() + "brak/"), QStringList());

    const QString m = s.Folder("Parts/W/Measurements");
    const QString stamp = s.Plik("Parts/W/Measurements/W_2024-03-05_14-07-09.csv",
                                 TekstWyniku("W", "", "2024-03-05 14:07:09", "NOK", WierszeWyniku(2)));
    const QString bezStempla = s.Plik("Parts/W/Measurements/W_kopia.csv",
                                      TekstWyniku("W", "", "", "OK", WierszeWyniku(1)));
    const QString bezWyniku = s.Plik("Parts/W/Measurements/W_2024-03-05_14-07-09_2.CSV", "Detal;W\r\n");
    const QString tenSamA = s.Plik("Parts/W/Measurements/A_2024-01-01_08-00-00.csv",
                                   TekstWyniku("A", "", "", "OK", {}));
    const QString tenSamB = s.Plik("Parts/W/Measurements/B_2024-01-01_08-00-00.csv",
                                   TekstWyniku("B", "", "", "NOK", {}));
    s.Plik("Parts/W/Measurements/notatka.txt", "Wynik;OK\r\n");
    s.Folder("Parts/W/Measurements/folder.csv");
    // A file that cannot be opened.
    QVERIFY(QFile::link(m + "nie-ma-takiego", m + "Z_2023-06-01_12-00-00.csv"));
#ifdef Q_OS_UNIX
    // A pipe would block the reading for good: it is no result file.
    QCOMPARE(::mkfifo(QFile::encodeName(m + "R_2023-06-01_12-00-00.csv").constData(), 0600), 0);
    QVERIFY(QFile::link(m + "R_2023-06-01_12-00-00.csv", m + "S_2023-06-01_12-00-00.csv"));
#endif

    const QDateTime mod(QDate(2022, 7, 1), QTime(9, 30, 15));
    for (const QString &p : {stamp, bezStempla, bezWyniku}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(mod, QFileDevice::FileModificationTime));
    }

    const QStringList k = WczytajKlucze(m.chopped(1)); // without the trailing separator
    // The collision suffix and the name without a stamp: modification time.
    QCOMPARE(k, QStringList({"20220701093015|OK|" + bezStempla, "20220701093015||" + bezWyniku,
                             "20230601120000|?|" + m + "Z_2023-06-01_12-00-00.csv",
                             "20240101080000|NOK|" + tenSamB, "20240101080000|OK|" + tenSamA,
                             "20240305140709|NOK|" + stamp}));
    QCOMPARE(WerdyktKlucza(k[3]), QString("NOK"));
    QCOMPARE(SciezkaKlucza(k[3]), tenSamB);
}

void TestCzytnik::plikiObcychProgramow()
{
    TSrodowiskoTestowe s;
    const QString m = s.Folder("M");
    // Saved back by a spreadsheet: quotes, no BOM, LF, every row padded to
    // the widest one.
    const QString arkusz = s.Plik("M/W_2024-03-05_14-07-09.csv",
                                  "Detal;W;;;;;;;;\nNazwa;\"Wałek; drugi\";;;;;;;;\nData;2024-03-05 14:07:09;;;;;;;;\n"
                                  "Wynik;NOK;;;;;;;;\n;;;;;;;;;\n"
                                  "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\n"
                                  "1;pomiar;10,00;0,10;0,10;\"10,20\";0,20;NOK;\"a; b\";0,10\n"
                                  "2;pomiar;10,00;0,10;0,10;10,05;0,05;OK;;\n");
    // Windows-1250 text (no valid UTF-8).
    const QString cp1250 = s.Plik("M/W_2024-03-06_14-07-09.csv",
                                  "Detal;W\r\nNazwa;Wa\xB3" "ek\r\nWynik;OK\r\n\r\nNr;Typ\r\n"
                                  "1;wz\xF3r;10,00;0,10;0,10;;;POMINI\xCATY;\xA3o\xBFysko\r\n");
    // Binary rubbish.
    QByteArray smieci(4096, '\0');
    for (int i = 0; i < smieci.size(); ++i)
        smieci[i] = char((i * 7919) % 251);
    s.Plik("M/W_2024-03-07_14-07-09.csv", smieci);

    const QStringList k = WczytajKlucze(m);
    QCOMPARE(k.size(), 3);
    QCOMPARE(WerdyktKlucza(k[0]), QString("NOK;;;;;;;;")); // untrimmed header value
    QCOMPARE(WerdyktKlucza(k[1]), QString("OK"));
    QCOMPARE(FiltrujKlucze(k, QString(), true).Ile, 1); // the spreadsheet's NOK still counts

    QStringList L;
    QVERIFY(WczytajCSV(L, arkusz));
    QCOMPARE(WartoscNaglowka(L, "Detal"), QString("W;;;;;;;;"));
    const int start = PoczatekTabeli(L);
    QCOMPARE(start, 6);
    QCOMPARE(PozaZPol(L[start].split(';')), QString()); // quoted value: shown as stored
    QCOMPARE(PozaZPol(L[start + 1].split(';')), QString("\u2014"));

    QVERIFY(WczytajCSV(L, cp1250));
    QCOMPARE(L.size(), 6);
    QCOMPARE(WartoscNaglowka(L, "Nazwa"), QString("Wałek"));
    QCOMPARE(L[5], QString("1;wzór;10,00;0,10;0,10;;;POMINIĘTY;Łożysko"));
    QCOMPARE(PozaZPol(L[5].split(';')), QString()); // skipped

    // UTF-16: the verdict of the list as well.
    const QString u16 = "Detal;W\r\nWynik;NOK (pominięte: 1)\r\n\r\nNr;Typ\r\n";
    const QString plik16 = s.Plik("U/W_2024-03-06_14-07-09.csv",
                                  QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u16.utf16()), u16.size() * 2));
    QCOMPARE(WerdyktPliku(plik16), QString("NOK (pominięte: 1)"));
    QCOMPARE(WerdyktPliku(cp1250), QString("OK"));
    // The list reads only the header; it gives the verdict the whole file gives.
    const QString mieszany = s.Plik("U/W_2024-03-07_14-07-09.csv", "Wynik;NOK (pomini\xC4\x99te: 1)\r\n\r\n"
                                                                    "Nr;Typ\r\n1;pomiar;;;;;;POMINI\xCATY\r\n");
    QCOMPARE(WerdyktPliku(mieszany), QString("NOK (pominięte: 1)"));
    QVERIFY(WczytajCSV(L, mieszany));
    QCOMPARE(WartoscNaglowka(L, "Wynik"), WerdyktPliku(mieszany));

    // Far too large to be a result file: unreadable, not read into memory.
    const QString duzy = s.Plik("D/W_2024-03-08_14-07-09.csv", "Detal;W\r\n");
    QVERIFY(QFile::resize(duzy, 65 * 1024 * 1024));
    QVERIFY(!WczytajCSV(L, duzy));
    QCOMPARE(WerdyktPliku(duzy), QString("?"));
    QFile d(duzy);
    QVERIFY(d.open(QIODevice::ReadWrite));
    QVERIFY(d.seek(0));
    d.write("Wynik;NOK\r\n\r\n"); // a header at its start does not make it a result
    d.close();
    QCOMPARE(WerdyktPliku(duzy), QString("?"));

    // Read in pieces up to the limit: a file of just the limit's size is whole.
    const QString granica = s.Plik("G/W_2024-03-09_14-07-09.csv", "Wynik;OK\r\n\r\nNr;Typ\r\n");
    QVERIFY(QFile::resize(granica, 64 * 1024 * 1024));
    QVERIFY(WczytajCSV(L, granica));
    QCOMPARE(L.size(), 4);
    QCOMPARE(L[3].size(), 64 * 1024 * 1024 - 20);
    QCOMPARE(WartoscNaglowka(L, "Wynik"), QString("OK"));
    QCOMPARE(WerdyktPliku(granica), QString("OK"));
    // One byte over: the list says what the window can show, nothing.
    QVERIFY(QFile::resize(granica, 64 * 1024 * 1024 + 1));
    QVERIFY(!WczytajCSV(L, granica));
    QCOMPARE(WerdyktPliku(granica), QString("?"));
}

void TestCzytnik::progOkresu()
{
    const QDate d(2024, 3, 5);
    QCOMPARE(ProgOkresu(okDzisiaj, d), QString("20240305000000"));
    QCOMPARE(ProgOkresu(ok7Dni, d), QString("20240228000000"));
    QCOMPARE(ProgOkresu(ok30Dni, d), QString("20240205000000"));
    QCOMPARE(ProgOkresu(okWszystkie, d), QString());
    QCOMPARE(ProgOkresu(-1, d), QString());
}

void TestCzytnik::filtrowanie()
{
    QStringList k{KluczArchiwum(QDateTime(QDate(2024, 3, 4), QTime(23, 59, 59)), "NOK", "/m/wczoraj.csv"),
                  KluczArchiwum(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)), "OK", "/m/dzis.csv"),
                  KluczArchiwum(QDateTime(QDate(2024, 3, 5), QTime(8, 0, 0)), "NOK (pominięte: 1)", "/m/b.csv"),
                  KluczArchiwum(QDateTime(QDate(2024, 3, 5), QTime(8, 0, 0)), "nok", "/m/a.csv"),
                  KluczArchiwum(QDateTime(QDate(2024, 3, 5), QTime(8, 0, 0)), "NIEKOMPLETNY", "/m/c|d.csv"),
                  KluczArchiwum(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)), "A|B", "/m/e.csv")};
    SortujKlucze(k);

    TWynikFiltra w = FiltrujKlucze(k, ProgOkresu(okDzisiaj, QDate(2024, 3, 5)), false);
    // Newest first; within one second descending verdict (case ignored), then path.
    QCOMPARE(w.Pliki, QStringList({"/m/e.csv", "/m/a.csv", "/m/b.csv", "/m/c|d.csv", "/m/dzis.csv"}));
    QCOMPARE(w.Ile, 5);
    QCOMPARE(w.IleNOK, 1); // "nok" is not NOK
    QCOMPARE(WerdyktKlucza(k[w.Indeksy[0]]), QString("A\u00A6B")); // a "|" cannot cut the key

    w = FiltrujKlucze(k, QString(), true);
    QCOMPARE(w.Pliki, QStringList({"/m/b.csv", "/m/wczoraj.csv"}));
    QCOMPARE(w.IleNOK, 2);
    QCOMPARE(TekstLiczby(w.Ile, w.IleNOK), QString("Pomiarów: 2   (NOK: 2)"));
    QCOMPARE(FiltrujKlucze(k, "20250101000000", false).Ile, 0);
}

void TestCzytnik::czytnikNieZapisuje()
{
    TSrodowiskoTestowe s;
    const QString m = s.Folder("M");
    for (int i = 0; i < 5; ++i)
        s.Plik(QStringLiteral("M/W_2024-03-0%1_14-07-09.csv").arg(i + 1),
               TekstWyniku("W", "", "", i % 2 ? "OK" : "NOK", WierszeWyniku(3)));
    auto stan = [&] {
        QStringList wynik;
        QDirIterator it(s.Program(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            wynik << it.filePath() + QString::number(it.fileInfo().size())
                    + it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
        }
        wynik.sort();
        return wynik;
    };
    const QStringList przed = stan();
    QStringList L;
    for (const QString &k : WczytajKlucze(m))
        QVERIFY(WczytajCSV(L, SciezkaKlucza(k)));
    QCOMPARE(stan(), przed);
}

void TestCzytnik::wynikiCzesci()
{
    TSrodowiskoTestowe s;
    const QString m = s.Folder("Parts/W/Measurements");
    // Repeated readings of D2 (the last counts), a skipped and a computed
    // dimension, a field off the nominal, a row a spreadsheet garbled.
    const QString plik = s.Plik("Parts/W/Measurements/W_2024-03-05_14-07-09.csv",
                                TekstWyniku("W", "Wałek", "2024-03-05 14:07:09", "NOK (pominięte: 1)",
                                            {"2;pomiar;20,00;0,10;0,10;20,30;0,30;NOK;Ø20;0,20",
                                             "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;długość;0,00",
                                             "2;pomiar;20,00;0,10;0,10;20.01;0,01;OK;Ø20;0,00",
                                             "3;pomiar;20,00;-0,007;0,020;;;POMINIĘTY;g6;",
                                             "4;wzór;30,00;0,2;0,2;29,9;-0,1;OK;suma;0,00",
                                             "x;pomiar;1;1;1;1;1;OK;;", "5;pomiar;1;1"}));
    TWynikCzesci w;
    QVERIFY(WczytajWynikCzesci(plik, w));
    QCOMPARE(w.Detal, QString("W"));
    QCOMPARE(w.Nazwa, QString("Wałek"));
    QCOMPARE(w.Rysunek, QString("W.pdf"));
    QCOMPARE(w.Czas, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    QVERIFY(w.Nok());
    QCOMPARE(w.Wiersze.size(), 4);
    QCOMPARE(w.Wiersze[0].Nr, 1);
    QCOMPARE(w.Wiersze[0].Opis, QString("długość"));
    QCOMPARE(w.Wiersze[1].Nr, 2);
    QVERIFY(w.Wiersze[1].MaWartosc && w.Wiersze[1].OK);
    QCOMPARE(w.Wiersze[1].Wartosc, 20.01);
    QVERIFY(w.Wiersze[2].Pominiety && !w.Wiersze[2].MaWartosc);
    QCOMPARE(w.Wiersze[2].TolMinus, -0.007);
    QVERIFY(w.Wiersze[3].Obliczany && w.Wiersze[3].MaWartosc);

    // No table: not a result file; a missing file: its error.
    QString blad;
    QVERIFY(!WczytajWynikCzesci(s.Plik("Parts/W/Measurements/W_obcy.csv", "a;b\r\n"), w, &blad));
    QVERIFY(!blad.isEmpty());
    QVERIFY(!WczytajWynikCzesci(m + "brak.csv", w));
}

void TestCzytnik::wynikiCzesciFiltr()
{
    TSrodowiskoTestowe s;
    const QString m = s.Folder("Parts/W/Measurements");
    auto zapisz = [&](const QString &data, const QString &wynik) {
        const QDateTime c = QDateTime::fromString(data, "yyyy-MM-dd HH:mm:ss");
        return s.Plik("Parts/W/Measurements/" + NazwaWyniku("W", c),
                      TekstWyniku("W", "", data, wynik, WierszeWyniku(2)));
    };
    const QString c = zapisz("2024-03-06 00:00:00", "OK");
    const QString a = zapisz("2024-03-04 23:59:59", "NOK");
    const QString b = zapisz("2024-03-05 12:00:00", "OK");
    const QString d = zapisz("2024-03-07 08:00:00", "NOK");
    s.Plik("Parts/W/Measurements/zly.csv", "bez tabeli\r\n");

    TWynikiCzesci w = WczytajWynikiCzesci(m, TFiltrWynikow());
    QCOMPARE(w.Wyniki.size(), 4);
    QCOMPARE(w.Wyniki[0].Plik, a); // oldest first
    QCOMPARE(w.Wyniki[3].Plik, d);
    QCOMPARE(w.Nieczytelne, QStringList({m + "zly.csv"}));

    // Both days whole.
    w = WczytajWynikiCzesci(m, TFiltrWynikow{QDate(2024, 3, 5), QDate(2024, 3, 6), false});
    QCOMPARE(w.Wyniki.size(), 2);
    QCOMPARE(w.Wyniki[0].Plik, b);
    QCOMPARE(w.Wyniki[1].Plik, c);
    w = WczytajWynikiCzesci(m, TFiltrWynikow{QDate(), QDate(), true});
    QCOMPARE(w.Wyniki.size(), 2);

    // Given files come back in time order; a cancel stops the reading.
    w = WczytajWynikiCzesci(QStringList{d, b, a});
    QCOMPARE(w.Wyniki.size(), 3);
    QCOMPARE(w.Wyniki[0].Plik, a);
    w = WczytajWynikiCzesci(QStringList{d, b, a}, [](int, int) { return false; });
    QVERIFY(w.Przerwano);
    QVERIFY(w.Wyniki.isEmpty());
}

namespace {
// A part of three dimensions as the program's own writer stores it.
QByteArray WynikProgramu(int Wymiarow = 3)
{
    QVector<TWynik> w;
    for (int nr = 1; nr <= Wymiarow; ++nr) {
        TWynik r;
        r.Nr = nr;
        r.Nominal = 10 * nr;
        r.TolMinus = r.TolPlus = 0.1;
        r.Wartosc = 10 * nr + 0.02;
        r.Odchylka = 0.02;
        r.OK = true;
        r.Pominiety = nr == 2;
        w.append(r);
    }
    return "\xEF\xBB\xBF"
        + TekstPlikuWyniku({"W", "Wałek", "W.pdf", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "OK (pominięte: 1)"},
                           w, {"Ø10", "długość", "fazka"})
              .toUtf8();
}
} // namespace

void TestCzytnik::urwanePliki_data()
{
    QTest::addColumn<QByteArray>("dane");
    QTest::addColumn<bool>("czytelny");
    const QByteArray caly = WynikProgramu();
    QTest::newRow("zapis programu") << caly << true;
    QTest::newRow("LF na końcu") << QByteArray(caly).replace("\r\n", "\n") << true;
    QTest::newRow("samo CR na końcu") << caly.left(caly.size() - 1) << true;
    QTest::newRow("urwany w wierszu") << caly.left(caly.size() - 2) << false;
    QTest::newRow("urwany w liczbie") << caly.left(caly.lastIndexOf("30,02") + 3) << false;
    QTest::newRow("urwany w literze") << caly.left(caly.indexOf("Ø10") + 1) << false;
    const QString u16 = QString::fromUtf8(caly.mid(3));
    const QByteArray b16 = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u16.utf16()), u16.size() * 2);
    QTest::newRow("UTF-16 cały") << b16 << true;
    QTest::newRow("UTF-16 urwany") << b16.left(b16.size() - 4) << false;
}

// The program ends its last line with a line end: a file that stops inside a
// line was cut short and is no whole part.
void TestCzytnik::urwanePliki()
{
    QFETCH(QByteArray, dane);
    QFETCH(bool, czytelny);
    QVERIFY(WynikProgramu().endsWith("\r\n"));
    TSrodowiskoTestowe s;
    const QString plik = s.Plik("M/W_2024-03-05_14-07-09.csv", dane);
    TWynikCzesci w;
    QString blad;
    QCOMPARE(WczytajWynikCzesci(plik, w, &blad), czytelny);
    const TWynikiCzesci W = WczytajWynikiCzesci(s.Program() + "M", TFiltrWynikow());
    if (czytelny) {
        QCOMPARE(w.Wiersze.size(), 3);
        QCOMPARE(w.Werdykt, QString("OK (pominięte: 1)"));
        QCOMPARE(W.Wyniki.size(), 1);
        QVERIFY(W.Urwane.isEmpty());
    } else {
        QVERIFY2(blad.contains("urwany"), qPrintable(blad));
        QVERIFY(W.Wyniki.isEmpty());
        QCOMPARE(W.Nieczytelne, QStringList{plik});
        QCOMPARE(W.Urwane, QStringList{plik});
    }
}

// Cut exactly after a row: the rows stop before the dimensions of the
// results around it. A project that gained dimensions is no cut.
void TestCzytnik::urwanyMiedzyCalymi()
{
    TSrodowiskoTestowe s;
    const QByteArray caly = WynikProgramu();
    const QByteArray urwany = caly.left(caly.indexOf("3;pomiar"));
    QVERIFY(urwany.endsWith("\r\n"));
    auto zapisz = [&](const QString &Folder, int Minuta, const QByteArray &Dane) {
        QByteArray d = Dane;
        d.replace("14:07:09", QString("14:%1:00").arg(Minuta, 2, 10, QChar('0')).toLatin1());
        return s.Plik(QString("%1/W_2024-03-05_14-%2-00.csv").arg(Folder).arg(Minuta, 2, 10, QChar('0')), d);
    };
    zapisz("M", 1, caly);
    const QString a = zapisz("M", 2, urwany);
    zapisz("M", 3, caly);
    const QString b = zapisz("M", 4, urwany);
    zapisz("M", 5, caly);
    TWynikiCzesci W = WczytajWynikiCzesci(s.Program() + "M", TFiltrWynikow());
    QCOMPARE(W.Wyniki.size(), 3);
    QCOMPARE(W.Urwane, QStringList({a, b}));
    QCOMPARE(W.Nieczytelne, W.Urwane);
    // Dimensions added (2 then 3) or removed, an incomplete part, or a
    // result at the end of the list: all kept.
    const QByteArray dwa = WynikProgramu(2);
    zapisz("N", 1, dwa);
    zapisz("N", 2, dwa);
    zapisz("N", 3, caly);
    zapisz("N", 4, caly);
    zapisz("N", 5, dwa);
    zapisz("N", 6, QByteArray(dwa).replace("OK (pomini", "NIEKOMPLETNY (pomini"));
    zapisz("N", 7, dwa);
    zapisz("N", 8, urwany.left(urwany.indexOf("2;pomiar")));
    W = WczytajWynikiCzesci(s.Program() + "N", TFiltrWynikow());
    QCOMPARE(W.Wyniki.size(), 8);
    QVERIFY(W.Nieczytelne.isEmpty());
}

void TestCzytnik::wartosciPozaZakresem_data()
{
    QTest::addColumn<QString>("wiersz");
    QTest::addColumn<bool>("niepoprawny");
    QTest::addColumn<bool>("maWartosc");
    QTest::newRow("zwykly") << "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;a;0,00" << false << true;
    QTest::newRow("milion") << "1;pomiar;999999,5;0,10;0,10;1000000;0,5;NOK;a;0,4" << false << true;
    QTest::newRow("ujemny milion") << "1;pomiar;-1000000;0,10;0,10;-1000000;0;OK;a;0" << false << true;
    QTest::newRow("malutka") << "1;pomiar;0;0,10;0,10;1E-300;0;OK;a;0" << false << true;
    QTest::newRow("wartosc 1e307") << "1;pomiar;10,00;0,10;0,10;1e307;1e307;NOK;a;1e307" << true << false;
    QTest::newRow("wartosc ponad milion") << "1;pomiar;10,00;0,10;0,10;1000000,01;0;NOK;a;0" << true << false;
    QTest::newRow("wartosc ujemna") << "1;pomiar;10,00;0,10;0,10;-2e6;0;NOK;a;0" << true << false;
    QTest::newRow("przepelnienie") << "1;pomiar;10,00;0,10;0,10;1e400;0;NOK;a;0" << true << false;
    QTest::newRow("podnormalna") << "1;pomiar;10,00;0,10;0,10;1e-310;0;NOK;a;0" << true << false;
    QTest::newRow("inf") << "1;pomiar;10,00;0,10;0,10;inf;0;NOK;a;0" << true << false;
    QTest::newRow("nan") << "1;pomiar;10,00;0,10;0,10;-NaN;0;NOK;a;0" << true << false;
    QTest::newRow("granica 1.7e308") << "1;pomiar;1.7e308;0,10;1.7e308;10;0;OK;a;0" << true << false;
    QTest::newRow("tolerancja inf") << "1;pomiar;10;inf;0,1;10;0;OK;a;0" << true << false;
    QTest::newRow("pominiety z ogromna granica") << "1;pomiar;1e307;0,10;0,10;;;POMINIĘTY;a;" << true << false;
    QTest::newRow("blad odczytu") << "1;pomiar;10,00;0,10;0,10;abc;;NOK;a;" << false << false;
}

// A value no part can have is set aside as invalid and listed, never
// handed to statistics or export.
void TestCzytnik::wartosciPozaZakresem()
{
    QFETCH(QString, wiersz);
    QFETCH(bool, niepoprawny);
    QFETCH(bool, maWartosc);
    TSrodowiskoTestowe s;
    const QString plik = s.Plik("M/W_2024-03-05_14-07-09.csv",
                                TekstWyniku("W", "", "2024-03-05 14:07:09", "OK",
                                            {wiersz, "2;pomiar;20,00;0,10;0,10;20,05;0,05;OK;b;0,00"}));
    const TWynikiCzesci W = WczytajWynikiCzesci(s.Program() + "M", TFiltrWynikow());
    QCOMPARE(W.Wyniki.size(), 1);
    const TWynikCzesci &w = W.Wyniki[0];
    QCOMPARE(w.Wiersze.size(), 2);
    QCOMPARE(w.Wiersze[0].Niepoprawny, niepoprawny);
    QCOMPARE(WierszNiepoprawny(w.Wiersze[0]), niepoprawny);
    QCOMPARE(w.Wiersze[0].MaWartosc, maWartosc);
    QVERIFY(!WierszNiepoprawny(w.Wiersze[1]));
    if (niepoprawny) {
        QCOMPARE(W.Niepoprawne.size(), 1);
        QCOMPARE(W.Niepoprawne[0].Plik, plik);
        QCOMPARE(W.Niepoprawne[0].Nr, 1);
        // Nothing of it reaches a figure, not even by arithmetic.
        for (double x : {w.Wiersze[0].Nominal, w.Wiersze[0].TolMinus, w.Wiersze[0].TolPlus, w.Wiersze[0].Wartosc})
            QVERIFY(std::isfinite(x) && std::fabs(x) <= NAJWIEKSZA_WARTOSC);
    } else {
        QVERIFY(W.Niepoprawne.isEmpty());
    }
    // Rows from elsewhere (the server) are judged by the same rule.
    TWierszWyniku r;
    r.MaWartosc = true;
    r.Wartosc = 1e307;
    QVERIFY(WierszNiepoprawny(r));
    r.Wartosc = 10;
    r.Nominal = std::numeric_limits<double>::infinity();
    QVERIFY(WierszNiepoprawny(r));
}

// Header values of megabytes: only their start is kept, and the file's
// text is never held as lines.
void TestCzytnik::ogromnyNaglowek()
{
    TSrodowiskoTestowe s;
    const QString detal = QString(3 * 1024 * 1024, QChar(0x0142)); // "ł": two bytes each
    const QString plik = s.Plik("M/W_2024-03-05_14-07-09.csv",
                                TekstWyniku(detal, detal, "2024-03-05 14:07:09", "OK",
                                            {"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;" + detal + ";0,00"}));
    TWynikCzesci w;
    QVERIFY(WczytajWynikCzesci(plik, w));
    QCOMPARE(w.Detal, detal.left(NAJDLUZSZY_TEKST));
    QCOMPARE(w.Nazwa, detal.left(NAJDLUZSZY_TEKST));
    QCOMPARE(w.Werdykt, QString("OK"));
    QCOMPARE(w.Czas, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    QCOMPARE(w.Wiersze.size(), 1);
    QCOMPARE(w.Wiersze[0].Wartosc, 10.05);
    QCOMPARE(w.Wiersze[0].Opis, detal.left(NAJDLUZSZY_TEKST));
}
