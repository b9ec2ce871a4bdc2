// Who measured what, read back from a result file: the header lines and the
// eleventh row field "Przyrząd" through the archive reader, the protocol,
// the AQDEF and table exports and the archive's filters.
#include "archive/Archiwum.h"
#include "archive/FiltrArchiwum.h"
#include "archive/OknoArchiwum.h"
#include "archive/Protokol.h"
#include "archive/SiatkiArchiwum.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "archive/WynikiCzesci.h"
#include "cli/PolecenieDane.h"
#include "cli/ZbiorWynikow.h"
#include "common/Pliki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "export/Eksport.h"
#include "stats/OknoStatystyki.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {
// The ten headings a result file has without gauges. Plik adds the eleventh at the end, so the
// positions of these ten do not change.
const QString KOLUMNY = QStringLiteral("Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją");

// A result file of the program with the given header lines after "Wynik;"
// and rows; `Przyrzad` adds the gauge column's heading.
QString Plik(const QString &Linie, const QStringList &Wiersze, bool Przyrzad, const QString &Czas = "2027-01-03 10:00:00")
{
    // Linie brings its own line ends, so the extra one leaves a blank line before the headings,
    // also when Linie is empty. The verdict is always OK here; a caller that needs NOK replaces it
    // afterwards.
    QString t = "Detal;walek\r\nNazwa;Wałek\r\nRysunek;w.jpg\r\nData;" + Czas + "\r\nWynik;OK\r\n" + Linie + "\r\n"
        + KOLUMNY + (Przyrzad ? ";Przyrząd" : "") + "\r\n";
    for (const QString &w : Wiersze)
        t += w + "\r\n";
    return t;
}

// Fields go in the order order number, batch, serial number, operator, machine. Those left out of
// the list become empty strings, so Id({}) is a part with no data at all.
TIdentyfikacja Id(const QStringList &Pola)
{
    TIdentyfikacja id;
    // QStringList::value gives an empty string past the end, which is what allows the short lists
    // used throughout the tests; operator[] would not.
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        id.Pola[i] = Pola.value(i);
    return id;
}

// A good row of 10 ±0.1. The verdict is set and not computed, so a value outside the field would
// still be marked OK.
TWierszWyniku Wiersz(int Nr, double Wartosc, const QString &Przyrzad = QString())
{
    TWierszWyniku w;
    w.Nr = Nr;
    w.Nominal = 10;
    w.TolMinus = w.TolPlus = 0.1;
    w.MaWartosc = w.OK = true;
    w.Wartosc = Wartosc;
    w.Przyrzad = Przyrzad;
    return w;
}

// Minuta makes both the file name and the time unique, and it orders the results. The seconds are
// always 5, which is where the 10:00:05 in the expected exports comes from.
TWynikCzesci Wynik(const TIdentyfikacja &Id, const QVector<TWierszWyniku> &Wiersze, int Minuta = 0)
{
    TWynikCzesci w;
    w.Plik = QStringLiteral("walek_%1.csv").arg(Minuta);
    w.Czas = QDateTime(QDate(2027, 1, 3), QTime(10, Minuta, 5));
    w.Werdykt = QStringLiteral("OK");
    w.Detal = QStringLiteral("walek");
    w.Identyfikacja = Id;
    w.Wiersze = Wiersze;
    return w;
}

QStringList LinieDfq(const QByteArray &B)
{
    return QString::fromUtf8(B).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The lines of the table export, without its byte-order mark.
QStringList LinieTabeli(const QByteArray &B)
{
    // Drops exactly the three bytes of the UTF-8 mark without looking at them, so it suits only
    // text that begins with one.
    return QString::fromUtf8(B.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// What pdftotext reads of the protocol of `L`, on one line.
QString TekstProtokolu(const QStringList &L, const QString &Folder)
{
    // Draws the protocol to a PDF and reads its text back with an outside program, so the tests
    // see what was really drawn and not what was passed in.
    const QString pdf = Folder + QStringLiteral("/p.pdf");
    {
        // The inner block ends the painter first and then the writer, in reverse order of
        // declaration. The PDF is complete only after that, so pdftotext must start outside the
        // block.
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(300);
        QPainter C(&w);
        RysujProtokol(C, L, QStringLiteral("W.csv"), w.width(), w.height(), 300, 300, 1, 1);
    }
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    // The layout option pads columns with blanks. simplified() reduces each run of white space to
    // one blank, so phrases can be searched for whatever their spacing.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}
} // namespace

// Tests of reading and exporting that do without the archive window. Most build results in memory
// with the helpers above; the others write small result files to a temporary folder.
class TestDanychSledzenia : public QObject {
    Q_OBJECT
private slots:
    // The row's eleventh field, as the program writes it and as files
    // without it (older ones, or ones a spreadsheet saved) hold it.
    void przyrzadWiersza_data()
    {
        QTest::addColumn<QString>("wiersz");
        QTest::addColumn<bool>("naglowek");
        QTest::addColumn<QString>("przyrzad");
        QTest::addColumn<QString>("opis");
        QTest::newRow("bez pola") << "1;pomiar;10;0,1;0,1;10,02;0,02;OK;średnica;0" << false << "" << "średnica";
        QTest::newRow("puste pole") << "1;pomiar;10;0,1;0,1;10,02;0,02;OK;średnica;0;" << true << "" << "średnica";
        QTest::newRow("przyrząd") << "1;pomiar;10;0,1;0,1;10,02;0,02;OK;średnica;0;SUW-0042" << true << "SUW-0042"
                                  << "średnica";
        // Blanks around the gauge's name are removed, so the same gauge is not listed twice under
        // two spellings. The description before it is empty and must stay so.
        QTest::newRow("białe znaki") << "1;pomiar;10;0,1;0,1;10,02;0,02;OK;;0; MIK-7 " << true << "MIK-7" << "";
        // A twelfth field from some other program is ignored and does not become part of the
        // gauge's name.
        QTest::newRow("pole za nim") << "1;pomiar;10;0,1;0,1;10,02;0,02;OK;a;0;SUW-1;obce" << true << "SUW-1" << "a";
        // A skipped row has no reading, deviation or excess, but the empty fields still count, so
        // the gauge remains the eleventh.
        QTest::newRow("pominięty") << "1;pomiar;10;0,1;0,1;;;POMINIĘTY;a;;SUW-2" << true << "SUW-2" << "a";
    }
    void przyrzadWiersza()
    {
        QFETCH(QString, wiersz);
        QFETCH(bool, naglowek);
        QFETCH(QString, przyrzad);
        QFETCH(QString, opis);
        TWynikCzesci w;
        // The headings follow the row, with or without the gauge column, as they do in a real
        // file. The description is compared as well, to show that the new field does not shift the
        // older ones.
        QVERIFY(WynikCzesciZTekstu(QStringLiteral("walek.csv"), Plik(QString(), {wiersz}, naglowek), w));
        QCOMPARE(w.Wiersze.size(), 1);
        QCOMPARE(w.Wiersze[0].Przyrzad, przyrzad);
        QCOMPARE(w.Wiersze[0].Opis, opis);
    }

    // A whole file of the new kind from disk: header lines and gauges together.
    void plikZDyskuCalosc()
    {
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("walek_2027-01-03_10-00-00.csv"));
        // toUtf8 is applied to the text before the join, so the three mark bytes go in front of
        // the finished UTF-8. The reader must skip them or the first key would not be recognised.
        Pisz(p, "\xEF\xBB\xBF"
                    + Plik("Zlecenie;ZL-1\r\nPartia;P-7\r\nNr detalu;S-0041\r\nOperator;JK\r\nMaszyna;CNC 3\r\n",
                           {"1;pomiar;10;0,1;0,1;10,02;0,02;OK;a;0;SUW-0042", "2;pomiar;10;0,1;0,1;10,01;0,01;OK;b;0;"},
                           true)
                          .toUtf8());
        TWynikCzesci w;
        QVERIFY(WczytajWynikCzesci(p, w));
        const QStringList oczekiwane{"ZL-1", "P-7", "S-0041", "JK", "CNC 3"};
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
            QCOMPARE(w.Identyfikacja.Pola[i], oczekiwane[i]);
        QCOMPARE(w.Wiersze.size(), 2);
        QCOMPARE(w.Wiersze[0].Przyrzad, QStringLiteral("SUW-0042"));
        // The second row ends with an empty gauge field. It must not take over the gauge of the
        // row above.
        QVERIFY(w.Wiersze[1].Przyrzad.isEmpty());
    }

    // The gauge column of the protocol: there with a gauge in some row, and
    // not otherwise.
    void protokolZPrzyrzadem()
    {
        // A missing tool is a failure and not a skip, so the protocol cannot go unchecked without
        // notice.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the protocol back");
        QTemporaryDir d;
        const QString z = TekstProtokolu(
            Plik("Partia;P-7\r\n", {"1;pomiar;10;0,1;0,1;10,02;0,02;OK;średnica;0;SUW-0042",
                                    "2;pomiar;20;0,1;0,1;20,01;0,01;OK;długość;0;MIK-0007"},
                 true)
                .split(QStringLiteral("\r\n")),
            d.path());
        for (const char *t : {"Przyrząd", "SUW-0042", "MIK-0007", "Partia: P-7", "średnica"})
            QVERIFY2(z.contains(QString::fromUtf8(t)), qPrintable(z));
        // The same protocol with no gauge in the file. Searching for a missing word would also
        // succeed on an empty text, so the heading of the tolerance bar must be found in the same
        // output.
        const QString bez = TekstProtokolu(
            Plik(QString(), {"1;pomiar;10;0,1;0,1;10,02;0,02;OK;średnica;0"}, false).split(QStringLiteral("\r\n")),
            d.path());
        QVERIFY2(!bez.contains(QStringLiteral("Przyrząd")), qPrintable(bez));
        QVERIFY2(bez.contains(QStringLiteral("Pole tolerancji")), qPrintable(bez));
    }

    // The gauge column takes room from the description and the bar and
    // ends at the right margin; without it the table is as it was.
    void kolumnyProtokoluZPrzyrzadem()
    {
        // An A4 page at 600 dots per inch, in pixels.
        const TMarginesy m = MarginesyProtokolu(4960, 7016, 600, 600);
        for (bool opis : {false, true}) {
            // Column edges, not widths: eleven without the gauge and twelve in the form that takes
            // the gauge flag. The arrays must be at least this long, as the function fills them
            // through a plain pointer.
            int bez[11], z[12], stare[12];
            KolumnyProtokolu(m.Lewy, m.Prawy, opis, bez);
            KolumnyProtokolu(m.Lewy, m.Prawy, opis, false, stare);
            KolumnyProtokolu(m.Lewy, m.Prawy, opis, true, z);
            // The old form and the new one with the flag off must give the same eleven edges, so
            // protocols without gauges keep their layout.
            for (int i = 0; i < 11; ++i)
                QCOMPARE(stare[i], bez[i]);
            QCOMPARE(stare[11], m.Prawy);
            QCOMPARE(z[11], m.Prawy);
            // The gauge column must get more than a tenth of the printable width, with and without
            // the description column.
            QVERIFY(z[11] - z[10] > (m.Prawy - m.Lewy) / 10);
            QVERIFY(z[10] - z[9] > (m.Prawy - m.Lewy) / 12); // the bar keeps its room
            // No edge may lie left of the one before it, otherwise a column would have a negative
            // width. Equal edges are allowed.
            for (int i = 0; i < 11; ++i)
                QVERIFY(z[i + 1] >= z[i]);
        }
    }

    // The value-level keys of AQDEF after each value: texts as they are,
    // catalogue numbers only for plain numbers, any other name in K0009.
    void kluczeDfq_data()
    {
        QTest::addColumn<QStringList>("pola");
        QTest::addColumn<QString>("przyrzad");
        QTest::addColumn<QStringList>("klucze");
        QTest::newRow("nic") << QStringList{} << "" << QStringList{};
        QTest::newRow("teksty") << QStringList{"ZL-2027-001", "P-7", "S-0041"} << ""
                                << QStringList{"K0006/1 P-7", "K0014/1 S-0041", "K0053/1 ZL-2027-001"};
        // Operator 1042, machine 7 and gauge 315 consist of digits only, so each goes into its own
        // numeric key.
        QTest::newRow("numery katalogu") << QStringList{"", "", "", "1042", "7"} << "315"
                                         << QStringList{"K0008/1 1042", "K0010/1 7", "K0012/1 315"};
        // With no number to give, the three names share one text key, each behind its label.
        QTest::newRow("nazwy w tekście")
            << QStringList{"", "", "", "JKOWALSKI", "CNC 3"} << "SUW-0042"
            << QStringList{"K0009/1 Operator: JKOWALSKI; Maszyna: CNC 3; Przyrząd: SUW-0042"};
        // Read as a number, 0042 would become 42 and name someone else, so it goes into the text.
        // The gauge 12 next to it still gets its numeric key, which shows that each field is
        // decided on its own.
        QTest::newRow("zero z przodu to nie numer")
            << QStringList{"", "", "", "0042"} << "12" << QStringList{"K0012/1 12", "K0009/1 Operator: 0042"};
        // Each key takes one line of the file, so a line break inside a value is turned into a
        // blank; otherwise B would begin a line with no key.
        QTest::newRow("nowa linia w wartości") << QStringList{"", "A\nB"} << "" << QStringList{"K0006/1 A B"};
    }
    void kluczeDfq()
    {
        QFETCH(QStringList, pola);
        QFETCH(QString, przyrzad);
        QFETCH(QStringList, klucze);
        const QStringList l = LinieDfq(TekstDfq({Wynik(Id(pola), {Wiersz(1, 10.02, przyrzad)})}, keUtf8));
        // The time of the only value serves as the anchor: the measured value must stand directly
        // before it, and the keys under test make up the rest of the file.
        const int k = int(l.indexOf(QStringLiteral("K0004/1 03.01.2027/10:00:05")));
        QVERIFY2(k > 0 && l[k - 1] == QStringLiteral("K0001/1 10.02"), qPrintable(l.join('\n')));
        QCOMPARE(l.mid(k + 1), klucze);
    }

    // Each value carries its own result's data and its own row's gauge.
    void kluczeDfqKilkuWynikow()
    {
        // Two results of two dimensions, with a gauge on one row of each. Whatever is carried over
        // from one row or result to the next would show up here.
        const QVector<TWynikCzesci> w{Wynik(Id({"", "P-1"}), {Wiersz(1, 10.01, "11"), Wiersz(2, 10.02)}, 0),
                                      Wynik(Id({"", "P-2"}), {Wiersz(1, 10.03), Wiersz(2, 10.04, "12")}, 1)};
        // Another encoding than in the test above. The expected lines are plain ASCII, which has
        // the same bytes in both, so decoding them as UTF-8 is still correct.
        const QStringList l = LinieDfq(TekstDfq(w, keCp1250));
        const int od = int(l.indexOf(QStringLiteral("K0001/1 10.01")));
        QVERIFY(od > 0);
        // The number after the slash is that of the dimension, not of the result, so both results
        // use /1 and /2 and only their order separates them.
        QCOMPARE(l.mid(od), (QStringList{"K0001/1 10.01", "K0004/1 03.01.2027/10:00:05", "K0006/1 P-1", "K0012/1 11",
                                         "K0001/2 10.02", "K0004/2 03.01.2027/10:00:05", "K0006/2 P-1",
                                         "K0001/1 10.03", "K0004/1 03.01.2027/10:01:05", "K0006/1 P-2",
                                         "K0001/2 10.04", "K0004/2 03.01.2027/10:01:05", "K0006/2 P-2",
                                         "K0012/2 12"}));
    }

    // The table's new columns come last, only those some result has.
    void kolumnyTabeli_data()
    {
        QTest::addColumn<QStringList>("pola");
        QTest::addColumn<QString>("przyrzad");
        QTest::addColumn<QString>("naglowek");
        QTest::addColumn<QString>("wiersz");
        QTest::newRow("jak dotąd") << QStringList{} << "" << "Data;Godzina;Wynik;D1;D2"
                                   << "2027-01-03;10:00:05;OK;10,02;10,01";
        QTest::newRow("partia i operator")
            << QStringList{"", "P-7", "", "JK"} << "" << "Data;Godzina;Wynik;D1;D2;Partia;Operator"
            << "2027-01-03;10:00:05;OK;10,02;10,01;P-7;JK";
        // A semicolon in a value becomes a comma, since it would otherwise open a new column. The
        // gauges of all rows share one cell, joined by a comma and a blank.
        QTest::newRow("wszystko")
            << QStringList{"ZL;1", "P-7", "S-0041", "JK", "CNC 3"} << "SUW-0042"
            << "Data;Godzina;Wynik;D1;D2;Zlecenie;Partia;Nr detalu;Operator;Maszyna;Przyrząd"
            << "2027-01-03;10:00:05;OK;10,02;10,01;ZL,1;P-7;S-0041;JK;CNC 3;SUW-0042, MIK-1";
    }
    void kolumnyTabeli()
    {
        QFETCH(QStringList, pola);
        QFETCH(QString, przyrzad);
        QFETCH(QString, naglowek);
        QFETCH(QString, wiersz);
        // The values are expected with a decimal comma, so the locale is set here too and the test
        // can run on its own.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        QVector<TWierszWyniku> r{Wiersz(1, 10.02, przyrzad), Wiersz(2, 10.01, przyrzad.isEmpty() ? "" : "MIK-1")};
        const QStringList l = LinieTabeli(TekstTabeli({Wynik(Id(pola), r)}));
        // Three rows of limits, the headings and one result make five lines; the headings are
        // therefore at index 3 and the data at index 4.
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[3], naglowek);
        QCOMPARE(l[4], wiersz);
        // The limit rows keep their columns.
        QCOMPARE(l[0], QStringLiteral("Nominał;;;10,00;10,00"));
    }

    // The same through the file writer that walks the results twice.
    void eksportDoPliku()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        TSrodowiskoTestowe s;
        TWynikiCzesci w;
        // The first result has no gauge and the second has one. The headings come before both, so
        // the writer has to know of the gauge before it writes the first row.
        w.Wyniki = {Wynik(Id({"ZL-1"}), {Wiersz(1, 10.02)}, 0), Wynik(Id({"ZL-2"}), {Wiersz(1, 10.03, "SUW-1")}, 1)};
        const QString plik = s.Program() + QStringLiteral("e.csv");
        QVERIFY(ZapiszEksport(plik, w, feCsv, keUtf8).Zapisano);
        const QStringList l = LinieTabeli(CzytajBajty(plik));
        // Both rows have the same number of cells: the first ends with an empty one for the gauge
        // it does not name.
        QCOMPARE(l.mid(3), (QStringList{"Data;Godzina;Wynik;D1;Zlecenie;Przyrząd",
                                        "2027-01-03;10:00:05;OK;10,02;ZL-1;", "2027-01-03;10:01:05;OK;10,03;ZL-2;SUW-1"}));
    }

    // The archive's grid of one result: a gauge column when the file has one.
    void siatkaZPrzyrzadem()
    {
        // Runs with and without the gauge field. With it, the first row has blanks around the name
        // and a foreign field after it, and the second row has the field empty.
        for (bool przyrzad : {false, true}) {
            const QStringList L = Plik(QString(), {"1;pomiar;10;0,1;0,1;10,02;0,02;OK;a;0" + QString(przyrzad ? "; SUW-1 ;x" : ""),
                                                   "2;pomiar;10;0,1;0,1;10,03;0,03;OK;b;0" + QString(przyrzad ? ";" : "")},
                                       przyrzad)
                                      .split(QStringLiteral("\r\n"));
            const int start = PoczatekTabeli(L);
            TModelSiatki m;
            // The two line numbers are those of the measurement rows, counted from where
            // PoczatekTabeli finds the table below the header lines.
            m.Ustaw(L, {start, start + 1});
            // The gauge is added as the last column, so the description stays at index 10 in both
            // cases.
            QCOMPARE(m.columnCount(), przyrzad ? 12 : 11);
            QCOMPARE(m.headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("OPIS"));
            QCOMPARE(m.index(0, 10).data().toString(), QStringLiteral("a"));
            QCOMPARE(m.index(0, 7).data().toString(), QStringLiteral("—"));
            if (przyrzad) {
                QCOMPARE(m.headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("PRZYRZĄD"));
                QCOMPARE(m.index(0, 11).data().toString(), QStringLiteral("SUW-1"));
                QCOMPARE(m.index(1, 11).data().toString(), QString());
            }
        }
    }

    // mervo-dane keeps a part's results packed: the fields and the gauges
    // come out of it as they went in, for its export.
    void zbiorWynikowCli()
    {
        // The results are added out of order, minutes 1, 0 and 2, and must come back sorted by
        // time. The first and the last share the same header fields, which must not merge them.
        TZbiorWynikow z;
        z.Dodaj(Wynik(Id({"ZL-1", "P-7"}), {Wiersz(1, 10.01, "SUW-1"), Wiersz(2, 10.02)}, 1));
        z.Dodaj(Wynik(Id({}), {Wiersz(1, 10.03, "SUW-2"), Wiersz(2, 10.04, "SUW-1")}, 0));
        z.Dodaj(Wynik(Id({"ZL-1", "P-7"}), {Wiersz(1, 10.05, "SUW-1")}, 2));
        TWynikiCzesci w;
        // Closes the set; the results are walked only after this call.
        z.Zakoncz(w);
        QStringList l;
        z.Przegladaj([&](const TWynikCzesci &r) {
            QStringList p{r.Identyfikacja.Pola[piZlecenie], r.Identyfikacja.Pola[piPartia]};
            for (const TWierszWyniku &x : r.Wiersze)
                p << x.Przyrzad;
            // Joining keeps empty texts visible: "ZL-1|P-7|SUW-1|" ends with a bar because the
            // second row has no gauge, and the result with no header data begins with two.
            l << p.join('|');
        });
        QCOMPARE(l, (QStringList{"||SUW-2|SUW-1", "ZL-1|P-7|SUW-1|", "ZL-1|P-7|SUW-1"}));
    }

    // mervo-dane's export and statistics of one batch or order.
    void mervoDaneDlaPartii()
    {
        QTemporaryDir d;
        // The results are looked for in the Measurements folder beside the project file, so both
        // are made in the same temporary directory.
        Pisz(d.filePath("walek.mervo"), "[MAIN]\r\nRYSUNEK=w.jpg\r\n");
        QDir().mkpath(d.filePath("Measurements"));
        // Two batches of one order and one result with no header data, which no filter by order or
        // batch may let through.
        const char *const linie[] = {"Zlecenie;ZL-1\r\nPartia;P-1\r\n", "Zlecenie;ZL-1\r\nPartia;P-2\r\n", ""};
        for (int i = 0; i < 3; ++i)
            Pisz(d.filePath(QStringLiteral("Measurements/walek_2027-01-03_10-0%1-00.csv").arg(i)),
                 Plik(QString::fromLatin1(linie[i]), {"1;pomiar;10;0,1;0,1;10,02;0,02;OK;a;0"}, false,
                      QStringLiteral("2027-01-03 10:0%1:00").arg(i))
                     .toUtf8());
        // Calls the command in this process and returns its exit code. Output is appended to the
        // string, so the tests clear it between calls; error text is collected but not checked.
        const auto uruchom = [](const QStringList &a, QString &wyjscie) {
            QString bledy;
            QTextStream o(&wyjscie), e(&bledy);
            const int kod = UruchomDane(a, o, e);
            o.flush();
            return kod;
        };
        QString o;
        const QString csv = d.filePath("p.csv");
        // The batch is asked for as p-1 and stored as P-1: case does not matter.
        QCOMPARE(uruchom({"eksport", d.filePath("walek.mervo"), "--format", "csv", "-o", csv, "--partia", "p-1"}, o), 0);
        QVERIFY2(o.startsWith(QStringLiteral("Wyeksportowano pomiarów: 1\n")), qPrintable(o));
        QCOMPARE(LinieTabeli(CzytajBajty(csv)).size(), 5);
        o.clear();
        // The other way to write an option, with an equals sign in one argument. Both batches of
        // the order are exported.
        QCOMPARE(uruchom({"eksport", d.filePath("walek.mervo"), "--format", "csv", "-o", csv, "--zlecenie=ZL-1"}, o), 0);
        QVERIFY2(o.startsWith(QStringLiteral("Wyeksportowano pomiarów: 2\n")), qPrintable(o));
        o.clear();
        // A filter that no result matches gives code 1, whereas an option without its value, as at
        // the end of this test, gives 2 for wrong usage.
        QCOMPARE(uruchom({"eksport", d.filePath("walek.mervo"), "--format", "csv", "-o", csv, "--nr-detalu", "X"}, o), 1);
        o.clear();
        QCOMPARE(uruchom({"statystyka", d.filePath("walek.mervo"), "--json", "--partia", "P-2"}, o), 0);
        QVERIFY2(o.contains(QStringLiteral("\"results\": 1")), qPrintable(o));
        o.clear();
        QCOMPARE(uruchom({"statystyka", d.filePath("walek.mervo"), "--partia"}, o), 2);
    }

    // The archive's filter: every field set must match, case aside.
    void pasujeIdentyfikacja_data()
    {
        QTest::addColumn<QStringList>("wynik");
        QTest::addColumn<QStringList>("filtr");
        QTest::addColumn<bool>("pasuje");
        QTest::newRow("pusty filtr") << QStringList{"ZL-1"} << QStringList{} << true;
        QTest::newRow("zlecenie") << QStringList{"ZL-1", "P-7"} << QStringList{"zl-1"} << true;
        // Whole fields are compared: ZL-10 begins with ZL-1 but is another order.
        QTest::newRow("inne zlecenie") << QStringList{"ZL-1"} << QStringList{"ZL-10"} << false;
        // A result with no batch does not match a filter that asks for one. An empty field means
        // "anything" only on the filter's side.
        QTest::newRow("brak w wyniku") << QStringList{} << QStringList{"", "P-7"} << false;
        // Blanks typed around the filter's value are ignored.
        QTest::newRow("partia i numer") << QStringList{"ZL-1", "P-7", "S-3"} << QStringList{"", " P-7 ", "S-3"} << true;
        QTest::newRow("numer inny") << QStringList{"ZL-1", "P-7", "S-3"} << QStringList{"", "P-7", "S-4"} << false;
    }
    void pasujeIdentyfikacja()
    {
        QFETCH(QStringList, wynik);
        QFETCH(QStringList, filtr);
        QFETCH(bool, pasuje);
        QCOMPARE(PasujeIdentyfikacja(Id(wynik), Id(filtr)), pasuje);
    }

    // A folder read for statistics or export over one batch.
    void wynikiPartii()
    {
        QTemporaryDir d;
        // The third file names the batch in small letters and the last one none at all, so files 0
        // and 2 have to be found.
        const char *const partie[] = {"P-1", "P-2", "p-1", ""};
        for (int i = 0; i < 4; ++i)
            Pisz(d.filePath(QStringLiteral("walek_2027-01-03_10-0%1-00.csv").arg(i)),
                 Plik(*partie[i] ? QStringLiteral("Partia;%1\r\n").arg(QLatin1String(partie[i])) : QString(),
                      {"1;pomiar;10;0,1;0,1;10,02;0,02;OK;a;0"}, false,
                      QStringLiteral("2027-01-03 10:0%1:00").arg(i))
                     .toUtf8());
        // Only the batch is set; every other part of the filter keeps its default.
        TFiltrWynikow f;
        f.Identyfikacja.Pola[piPartia] = QStringLiteral("P-1");
        const TWynikiCzesci w = WczytajWynikiCzesci(d.path(), f);
        QCOMPARE(w.Wyniki.size(), 2);
        // The results come oldest first, so the positions in the list can be tied to the files.
        QCOMPARE(QFileInfo(w.Wyniki[0].Plik).fileName(), QStringLiteral("walek_2027-01-03_10-00-00.csv"));
        QCOMPARE(QFileInfo(w.Wyniki[1].Plik).fileName(), QStringLiteral("walek_2027-01-03_10-02-00.csv"));
    }

    // The archive list narrowed to an order, a batch or one piece; the
    // counts follow, and the columns shown are those some listed result has.
    void filtrListy_data()
    {
        QTest::addColumn<QStringList>("filtr");
        QTest::addColumn<QStringList>("pliki");
        // How many of the listed results are bad. Only file b is, so the count must fall to 0 when
        // the filter leaves it out.
        QTest::addColumn<int>("nok");
        // The newest is listed first, the reverse of the order of the keys below.
        QTest::newRow("bez filtra") << QStringList{} << QStringList{"d", "c", "b", "a"} << 1;
        QTest::newRow("zlecenie") << QStringList{"ZL-1"} << QStringList{"b", "a"} << 1;
        QTest::newRow("partia") << QStringList{"", "P-2"} << QStringList{"c"} << 0;
        QTest::newRow("numer") << QStringList{"", "", "S-0002"} << QStringList{"b"} << 1;
        QTest::newRow("nic") << QStringList{"ZL-9"} << QStringList{} << 0;
    }
    void filtrListy()
    {
        QFETCH(QStringList, filtr);
        QFETCH(QStringList, pliki);
        QFETCH(int, nok);
        const QDateTime t(QDate(2027, 1, 3), QTime(10, 0));
        // Each key combines the time, the verdict and the path, so the list can be sorted and
        // counted without opening the files.
        QStringList klucze{KluczArchiwum(t, "OK", "/f/a"), KluczArchiwum(t.addSecs(60), "NOK", "/f/b"),
                           KluczArchiwum(t.addSecs(120), "OK", "/f/c"), KluczArchiwum(t.addSecs(180), "OK", "/f/d")};
        // File d has no entry, which is how a result without header data is represented. Any
        // filter that is set must drop it.
        const QHash<QString, TIdentyfikacja> id{{"/f/a", Id({"ZL-1", "P-1", "S-0001", "JK"})},
                                                {"/f/b", Id({"ZL-1", "P-1", "S-0002", "AB"})},
                                                {"/f/c", Id({"ZL-2", "P-2", "S-0003"})}};
        // Filtering takes two steps: the first makes the list from the keys alone and the second
        // narrows that list in place, so it must keep the counts and the indices up to date.
        TWynikFiltra w = FiltrujKlucze(klucze, QString(), false);
        FiltrujIdentyfikacje(w, klucze, Id(filtr), id);
        QStringList nazwy;
        for (const QString &p : w.Pliki)
            nazwy << QFileInfo(p).fileName();
        QCOMPARE(nazwy, pliki);
        QCOMPARE(w.Ile, int(pliki.size()));
        QCOMPARE(w.Indeksy.size(), pliki.size());
        QCOMPARE(w.IleNOK, nok);
        // Indeksy and Pliki run in parallel, and an index points into the original keys. Removing
        // an entry from just one of them would be caught here.
        for (int i = 0; i < w.Indeksy.size(); ++i)
            QCOMPARE(SciezkaKlucza(klucze[w.Indeksy[i]]), w.Pliki[i]);
    }

    void kolumnyListy()
    {
        const QHash<QString, TIdentyfikacja> id{{"/f/a", Id({"", "P-1"})}, {"/f/b", Id({"", "", "", "", "CNC"})}};
        // One file names a batch and the other a machine: the columns are the union, in the order
        // of the fields. The file missing from the map adds nothing.
        QCOMPARE(PolaDoPokazania({"/f/a", "/f/b", "/f/c"}, id), (QVector<int>{piPartia, piMaszyna}));
        QCOMPARE(PolaDoPokazania({"/f/c"}, id), QVector<int>{});
        QCOMPARE(PolaDoPokazania({"/f/b"}, id), QVector<int>{piMaszyna});
    }

    // The headers of a folder's files, for a list that came without them.
    void identyfikacjePlikow()
    {
        QTemporaryDir d;
        const QString a = d.filePath("a.csv"), b = d.filePath("b.csv"), c = d.filePath("c.csv");
        Pisz(a, Plik("Zlecenie;ZL-1\r\nNr detalu;S-1\r\n", {"1;pomiar;10;0,1;0,1;10;0;OK;;0"}, false).toUtf8());
        Pisz(b, Plik(QString(), {"1;pomiar;10;0,1;0,1;10;0;OK;;0"}, false).toUtf8());
        Pisz(c, QByteArray("nie wynik"));
        const QHash<QString, TIdentyfikacja> id = IdentyfikacjePlikow({a, b, c, d.filePath("brak.csv")});
        // Only a file that names something gets an entry. One without header data, one that is no
        // result and one that does not exist are all simply absent, and none of them stops the
        // reading.
        QCOMPARE(id.size(), 1);
        QCOMPARE(id.value(a).Pola[piZlecenie], QStringLiteral("ZL-1"));
        QCOMPARE(id.value(a).Pola[piNrDetalu], QStringLiteral("S-1"));
    }
};

// The archive window narrowed to an order, a batch or one piece, and what
// it hands on from there.
class TestArchiwumSledzenia : public QObject {
    Q_OBJECT
    TSrodowiskoTestowe *S = nullptr;
    // The measurement folder of the current test, made anew by init along with the files in it.
    QString Folder;
    QStringList Pliki; // a, b (NOK), c, d: oldest first

    // Types as a user would, key by key, so the box's own signals are sent. Return applies the
    // filter at once, which is why the list can be compared straight after the call.
    static void Wpisz(QLineEdit *E, const QString &Tekst)
    {
        E->setFocus();
        E->clear();
        QTest::keyClicks(E, Tekst);
        QTest::keyClick(E, Qt::Key_Return);
    }

private slots:
    // Runs before every test, with cleanup after each, so no test sees the files or filters of
    // another.
    void init()
    {
        S = new TSrodowiskoTestowe;
        UstawDomyslnaIdentyfikacje();
        Folder = S->Folder(QStringLiteral("M"));
        const char *const linie[] = {"Zlecenie;ZL-1\r\nPartia;P-1\r\nNr detalu;S-0001\r\nOperator;JK\r\n",
                                     "Zlecenie;ZL-1\r\nPartia;P-1\r\nNr detalu;S-0002\r\n",
                                     "Zlecenie;ZL-2\r\nPartia;P-2\r\nNr detalu;S-0003\r\n", ""};
        Pliki.clear();
        // The files date from the last hour and not from a fixed day, so they also fall within the
        // 30-day period chosen in the statistics window.
        const QDateTime t = QDateTime::currentDateTime().addSecs(-3600);
        for (int i = 0; i < 4; ++i) {
            const QDateTime c = t.addSecs(60 * i);
            // The second file measures 10.2 in a field that ends at 10.1, hence the excess of 0.1
            // and the verdict NOK in its row.
            QString tekst = Plik(QString::fromUtf8(linie[i]),
                                 {i == 1 ? "1;pomiar;10;0,1;0,1;10,2;0,2;NOK;a;0,1" : "1;pomiar;10;0,1;0,1;10,02;0,02;OK;a;0"},
                                 false, c.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            // Plik always writes a good verdict in the header, so it is replaced to agree with the
            // bad row.
            if (i == 1)
                tekst.replace(QStringLiteral("Wynik;OK"), QStringLiteral("Wynik;NOK"));
            // The name and the Data line carry the same time, one minute apart from file to file,
            // which fixes the order of the list.
            Pliki << Folder + QStringLiteral("walek_") + c.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + ".csv";
            Pisz(Pliki.last(), "\xEF\xBB\xBF" + tekst.toUtf8());
        }
    }
    void cleanup() { delete S; }

    void kolumnyIFiltr()
    {
        TDialogiTestowe d;
        TOknoArchiwum a(Folder, QStringLiteral("Wałek"));
        a.ComboOkres->setCurrentIndex(okWszystkie);
        // The header data is read in the background. Until that has finished the extra columns and
        // the filters have nothing to work with.
        QTRY_VERIFY(!a.SledzenieWczytywane());
        QCOMPARE(a.PlikiListy().size(), 4);
        QStringList naglowki;
        for (int k = 0; k < a.Lista->model()->columnCount(); ++k)
            naglowki << a.Lista->model()->headerData(k, Qt::Horizontal).toString();
        // No file names a machine, so there is no column for it.
        QCOMPARE(naglowki, (QStringList{"DATA", "GODZINA", "WYNIK", "ZLECENIE", "PARTIA", "NR DETALU", "OPERATOR"}));
        // The last row is the oldest file, a, as the list begins with the newest.
        QCOMPARE(a.Lista->model()->index(3, 5).data().toString(), QStringLiteral("S-0001"));
        QCOMPARE(a.Lista->model()->index(0, 3).data().toString(), QString()); // d names none

        Wpisz(a.PoleFiltra(piPartia), QStringLiteral("p-1"));
        QCOMPARE(a.PlikiListy(), (QStringList{Pliki[1], Pliki[0]}));
        a.show();
        ZapiszZrzut(&a, "archiwum_partia.png");
        QCOMPARE(a.LabelLiczba->text(), TekstLiczby(2, 1));
        // Of these two only one names its operator: the column stays.
        QCOMPARE(a.Lista->model()->columnCount(), 7);
        // A scanned order typed into the serial's box lands in the order's.
        Wpisz(a.PoleFiltra(piNrDetalu), QStringLiteral("Z:ZL-2"));
        // The prefix Z: moves the scanned text to the order's box and leaves the serial's box
        // empty. The batch filter p-1 is still set, so the list becomes empty.
        QCOMPARE(a.PoleFiltra(piZlecenie)->text(), QStringLiteral("ZL-2"));
        QVERIFY(a.PoleFiltra(piNrDetalu)->text().isEmpty());
        QVERIFY(a.PlikiListy().isEmpty()); // ZL-2 has no batch P-1
        a.PoleFiltra(piPartia)->clear();
        // The box was cleared without pressing Return, so the list follows a little later and the
        // check has to wait for it.
        QTRY_COMPARE(a.PlikiListy(), QStringList{Pliki[2]});
        // Only what the listed results name is shown.
        QCOMPARE(a.Lista->model()->columnCount(), 6);
        // The order has to be emptied first: ZL-2 together with S-0002 would match nothing.
        Wpisz(a.PoleFiltra(piZlecenie), QString());
        Wpisz(a.PoleFiltra(piNrDetalu), QStringLiteral("S-0002"));
        QCOMPARE(a.PlikiListy(), QStringList{Pliki[1]});
        // The only remaining result is also the selected one, and the header line beside it
        // repeats its order, batch and serial number.
        QCOMPARE(a.ZaznaczonyPlik(), Pliki[1]);
        QVERIFY2(a.LabelNaglowek->text().endsWith(QStringLiteral("wynik: NOK   zlecenie: ZL-1   partia: P-1   nr detalu: S-0002")),
                 qPrintable(a.LabelNaglowek->text()));
    }

    // Statistics of one batch take its results, the good ones too, while
    // the list shows its bad ones; the export takes what the list shows.
    void statystykaIEksportPartii()
    {
        TDialogiTestowe d;
        TOknoArchiwum a(Folder, QStringLiteral("Wałek"));
        a.ComboOkres->setCurrentIndex(okWszystkie);
        QTRY_VERIFY(!a.SledzenieWczytywane());
        Wpisz(a.PoleFiltra(piPartia), QStringLiteral("P-1"));
        bool bylo = false;
        // The handler is set before the click, because the click opens a modal window and does not
        // return until that window is closed.
        NaOknieModalnym<TOknoStatystyki>([&](TOknoStatystyki *o) {
            bylo = true;
            QCOMPARE(o->Statystyka().Wyniki, 2);
            // Another period there keeps to the batch.
            o->ComboOkres->setCurrentIndex(ok30Dni);
            QCOMPARE(o->Statystyka().Wyniki, 2);
        });
        a.PrzStatystyka->clicked();
        // Checks inside the handler count only if it ran. Without this flag a window that never
        // opened would pass unnoticed.
        QVERIFY(bylo);
        a.CheckNOK->setChecked(true);
        a.FiltrChange();
        QCOMPARE(a.PlikiListy(), QStringList{Pliki[1]});
        bylo = false;
        NaOknieModalnym<TOknoStatystyki>([&](TOknoStatystyki *o) {
            bylo = true;
            // The list now shows one bad result, yet the statistics still cover both parts of the
            // batch; with the bad one alone they would say nothing about the process.
            QCOMPARE(o->Statystyka().Wyniki, 2);
        });
        a.PrzStatystyka->clicked();
        QVERIFY(bylo);

        a.CheckNOK->setChecked(false);
        a.FiltrChange();
        const QString cel = S->Program() + QStringLiteral("partia.csv");
        // The file name and the expected message are prepared before the export starts, since both
        // dialogs appear while it runs.
        d.OdpowiedzZapisem(cel, QStringLiteral("Tabela CSV"));
        d.OczekujKomunikatu(QStringLiteral("Wyeksportowano pomiarów: 2"));
        a.EksportClick();
        QTRY_VERIFY(QFileInfo::exists(cel)); // written in the background
        const QStringList l = LinieTabeli(CzytajBajty(cel));
        // Three rows of limits, the headings and the two results of the batch.
        QCOMPARE(l.size(), 6);
        QVERIFY2(l[3].endsWith(QStringLiteral(";D1;Zlecenie;Partia;Nr detalu;Operator")), qPrintable(l[3]));
        // The export goes oldest first, the reverse of the list, so the part with the operator
        // comes before the one without.
        QVERIFY2(l[4].endsWith(QStringLiteral(";ZL-1;P-1;S-0001;JK")), qPrintable(l[4]));
        // The second part names no operator. Its row ends with a semicolon, which keeps the number
        // of cells equal.
        QVERIFY2(l[5].endsWith(QStringLiteral(";ZL-1;P-1;S-0002;")), qPrintable(l[5]));
    }
};

// The second class opens real windows, so a full QApplication must exist before any test runs.
// Both classes share it, and their combined result becomes the exit code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestDanychSledzenia, TestArchiwumSledzenia>(argc, argv);
}

#include "tst_dane_sledzenia.moc"
