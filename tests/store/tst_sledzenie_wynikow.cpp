// Order, batch, serial, operator, machine and the gauge of each value in
// the station's database and on the results server: stored, sent, read
// back and filtered, and an older database or schema brought up to them
// with every row kept.
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "common/DialogiTestowe.h"
#include "common/KlasterPostgres.h"
#include "common/Pliki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/UruchomTesty.h"
#include "settings/Konfiguracja.h"
#include "store/BazaWynikow.h"
#include "store/NadawcaSerwera.h"
#include "store/SerwerWynikow.h"
#include "store/WynikiStanowisk.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlDatabase>
#include <QTableView>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A result file of the program: the header lines `Linie` after "Wynik;",
// and the gauge column when a row names one.
QByteArray PlikWyniku(const QString &Linie, const QString &Przyrzad1, const QString &Czas = "2027-01-03 10:00:00")
{
    // Each line inside Linie must bring its own CRLF: the "\r\n" added after it makes the blank
    // line that ends the header. With Linie empty that blank line still follows "Wynik;OK".
    QString t = "Detal;K\r\nNazwa;Korpus\r\nRysunek;K.pdf\r\nData;" + Czas + "\r\nWynik;OK\r\n" + Linie
        + "\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją"
        + (Przyrzad1.isEmpty() ? "" : ";Przyrząd") + "\r\n";
    // With a gauge named the column header has eleven fields instead of ten, so both rows must
    // have eleven as well: the first ends with the gauge, the second with a bare ";" for an empty
    // one.
    t += "1;pomiar;10;0,1;0,1;10,02;0,02;OK;średnica;0" + (Przyrzad1.isEmpty() ? QString() : ";" + Przyrzad1) + "\r\n";
    t += "2;pomiar;20;0,1;0,1;20,01;0,01;OK;długość;0" + QString(Przyrzad1.isEmpty() ? "" : ";") + "\r\n";
    // The three bytes are the UTF-8 byte order mark, followed by the text in UTF-8.
    return "\xEF\xBB\xBF" + t.toUtf8();
}

// Gives all five fields, in the order the tests compare them: order, batch, serial, operator,
// machine. Each line ends with CRLF because PlikWyniku adds only the one for the blank line.
const QString PELNE = QStringLiteral("Zlecenie;ZL-1\r\nPartia;P-7\r\nNr detalu;S-0041\r\nOperator;JK\r\nMaszyna;CNC 3\r\n");

// Fills the fields by position. A list shorter than the number of fields leaves the rest empty,
// since QStringList::value gives an empty text past the end: Id({"", "P-8"}) sets the batch alone
// and Id({}) sets nothing.
TIdentyfikacja Id(const QStringList &Pola)
{
    TIdentyfikacja id;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        id.Pola[i] = Pola.value(i);
    return id;
}

// The reverse of Id: the fields as one list, so that a single QCOMPARE checks them all, the empty
// ones included.
QStringList Pola(const TIdentyfikacja &Id)
{
    QStringList l;
    for (const QString &p : Id.Pola)
        l << p;
    return l;
}

// One query's first column as texts, on a connection of its own.
QStringList Sql(const QString &Plik, const QString &Zapytanie)
{
    QStringList w;
    {
        // The connection and its query live in this inner scope because Qt wants both gone before
        // removeDatabase is called on the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("podglad"));
        db.setDatabaseName(Plik);
        if (!db.open())
            return {QStringLiteral("nie otwarto")};
        QSqlQuery q(db);
        // A failed statement returns its error as a text, so comparing with the expected list
        // fails and shows the reason. A statement without rows, such as ALTER TABLE, returns an
        // empty list when it succeeds.
        if (!q.exec(Zapytanie))
            w << QStringLiteral("błąd: ") + q.lastError().text();
        // NULL is returned as the word "NULL" so that a test can tell it from an empty text, which
        // QVariant::toString would give for both.
        while (q.next())
            w << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("podglad"));
    return w;
}

TWierszWyniku Wiersz(int Nr, const QString &Przyrzad)
{
    TWierszWyniku w;
    w.Nr = Nr;
    w.Nominal = 10 * Nr;
    w.TolMinus = w.TolPlus = 0.1;
    w.MaWartosc = w.OK = true;
    w.Wartosc = 10 * Nr + 0.01;
    w.Opis = QStringLiteral("Ø%1").arg(Nr);
    w.Przyrzad = Przyrzad;
    return w;
}

// A result built in memory, without a file. Minuta is the minute after ten o'clock: tests that
// send several results give each its own, so the order in which they are read back is known.
TWynikCzesci Wynik(const QString &Plik, const TIdentyfikacja &Id, const QString &Przyrzad = QString(), int Minuta = 0)
{
    TWynikCzesci w;
    w.Plik = Plik;
    w.Czas = QDateTime(QDate(2027, 1, 3), QTime(10, Minuta));
    w.Werdykt = QStringLiteral("OK");
    w.Detal = QStringLiteral("K");
    w.Nazwa = QStringLiteral("Korpus");
    w.Identyfikacja = Id;
    // The gauges sit on rows 1 and 3 with a gap at row 2, so a gauge moved to a neighbouring row
    // would be noticed. Without Przyrzad none of the three rows has one.
    w.Wiersze = {Wiersz(1, Przyrzad), Wiersz(2, QString()), Wiersz(3, Przyrzad.isEmpty() ? "" : "MIK-1")};
    return w;
}
} // namespace

// Works on SQLite files alone, with no server. The test functions share one temporary directory,
// and init gives each its own folder and database, named after the function, so none sees the
// records of another.
class TestSledzeniaWBazie : public QObject {
    Q_OBJECT
    QTemporaryDir Tmp;
    // Folder ends with a slash, so a file name can be appended directly. The database file lies
    // beside that folder, not in it.
    QString Folder, Baza;

private slots:
    void init()
    {
        Folder = Tmp.path() + QStringLiteral("/%1/").arg(QTest::currentTestFunction());
        QDir().mkpath(Folder);
        Baza = Tmp.path() + QStringLiteral("/%1.sqlite").arg(QTest::currentTestFunction());
    }

    // Indexed from the file, sent from the queue, listed for the archive.
    void zapisIKolejka()
    {
        const QString a = Folder + "K_a.csv", b = Folder + "K_b.csv";
        Pisz(a, PlikWyniku(PELNE, QStringLiteral("SUW-0042")));
        Pisz(b, PlikWyniku(QString(), QString(), "2027-01-03 10:01:00"));
        TBazaWynikow baza(Baza);
        QVERIFY2(baza.Otwarta(), qPrintable(baza.Blad()));
        // OznaczWlasny marks the result as this station's own, and that is what puts it in the
        // queue: staraBazaUlepszona saves two files, marks one, and finds one waiting.
        for (const QString &p : {a, b})
            QVERIFY(baza.OznaczWlasny(p) && baza.Zapisz(p));
        const QVector<TRekordWyniku> r = baza.DoWyslania(10);
        QCOMPARE(r.size(), 2);
        // The queue's order is not part of this test, so the two records are told apart by path.
        const TRekordWyniku &ra = r[0].Sciezka == a ? r[0] : r[1];
        const TRekordWyniku &rb = r[0].Sciezka == a ? r[1] : r[0];
        QCOMPARE(Pola(ra.W.Identyfikacja), (QStringList{"ZL-1", "P-7", "S-0041", "JK", "CNC 3"}));
        QCOMPARE(ra.W.Wiersze.size(), 2);
        QCOMPARE(ra.W.Wiersze[0].Przyrzad, QStringLiteral("SUW-0042"));
        QVERIFY(ra.W.Wiersze[1].Przyrzad.isEmpty());
        // The file without header fields must give an empty identification, not values left over
        // from the record read before it.
        QVERIFY(rb.W.Identyfikacja.Pusta());
        // Nothing named is NULL, not an empty text.
        QCOMPARE(Sql(Baza, "SELECT przyrzad FROM wymiary ORDER BY pomiar, nr"),
                 (QStringList{"SUW-0042", "NULL", "NULL", "NULL"}));
        QHash<QString, TIdentyfikacja> id;
        QVERIFY(baza.IdentyfikacjeFolderu(Folder, id));
        // Two files are indexed but one entry comes back: a result with no field filled is left
        // out of the map.
        QCOMPARE(id.size(), 1);
        QCOMPARE(id.value(a).Pola[piNrDetalu], QStringLiteral("S-0041"));
        // A rewrite that drops a field drops it in the index too.
        Pisz(a, PlikWyniku(QStringLiteral("Partia;P-8\r\n"), QString()));
        QVERIFY(baza.Zapisz(a));
        QVERIFY(baza.IdentyfikacjeFolderu(Folder, id));
        // The saved fields replace the old ones as a whole. Had they been merged, ZL-1, S-0041, JK
        // and CNC 3 would still stand around P-8.
        QCOMPARE(Pola(id.value(a)), (QStringList{"", "P-8", "", "", ""}));
    }

    // A database of the program before these fields: upgraded in place on
    // opening, every record and queue entry kept, and the next catch-up
    // reads the fields from the files (own results queued again with them).
    void staraBazaUlepszona()
    {
        const QString a = Folder + "K_a.csv", b = Folder + "K_b.csv";
        Pisz(a, PlikWyniku(PELNE, QStringLiteral("SUW-0042")));
        Pisz(b, PlikWyniku(QString(), QString(), "2027-01-03 10:01:00"));
        {
            // This scope closes the database before its tables are altered from outside.
            TBazaWynikow baza(Baza);
            // Only a is marked as own; b is indexed but never queued, which the counts of waiting
            // records below depend on.
            QVERIFY(baza.OznaczWlasny(a) && baza.Zapisz(a) && baza.Zapisz(b));
            QVERIFY(baza.Uzgodnij(Folder) >= 0);
            const QVector<TRekordWyniku> r = baza.DoWyslania(10);
            QCOMPARE(r.size(), 1);
            // Confirming the send with the record's id and version empties the queue. A record
            // found waiting later can then come only from the files being read again.
            QVERIFY(baza.Wyslano(r[0].Id, r[0].Wersja));
        }
        // As the first version left it: no such columns, version 1.
        QCOMPARE(Sql(Baza, "SELECT count(*) FROM foldery"), QStringList{"1"});
        // SQLite drops one column per ALTER TABLE, hence a statement for each. Each must return
        // the empty list; an error text would fail the comparison.
        for (const char *s : {"ALTER TABLE pomiary DROP COLUMN zlecenie", "ALTER TABLE pomiary DROP COLUMN partia",
                              "ALTER TABLE pomiary DROP COLUMN nr_detalu", "ALTER TABLE pomiary DROP COLUMN operator",
                              "ALTER TABLE pomiary DROP COLUMN maszyna", "ALTER TABLE wymiary DROP COLUMN przyrzad",
                              "UPDATE wersja_schematu SET nr = 1"})
            QCOMPARE(Sql(Baza, QString::fromLatin1(s)), QStringList{});
        // Id, path and key joined into one text per record, compared after the upgrade and again
        // after the catch-up: both must keep the same records and not insert them anew under other
        // ids.
        const QStringList przed = Sql(Baza, "SELECT id || '|' || sciezka || '|' || klucz FROM pomiary ORDER BY sciezka");
        QCOMPARE(przed.size(), 2);

        TBazaWynikow baza(Baza);
        QVERIFY2(baza.Otwarta(), qPrintable(baza.Blad()));
        QCOMPARE(Sql(Baza, "SELECT nr FROM wersja_schematu"), QStringList{"2"});
        QCOMPARE(Sql(Baza, "SELECT id || '|' || sciezka || '|' || klucz FROM pomiary ORDER BY sciezka"), przed);
        // Two files with two dimensions each.
        QCOMPARE(Sql(Baza, "SELECT count(*) FROM wymiary"), QStringList{"4"});
        // The upgrade only adds the columns. Their values are in the result files, so they stay
        // NULL until Uzgodnij reads those.
        QCOMPARE(Sql(Baza, "SELECT count(*) FROM pomiary WHERE zlecenie IS NOT NULL"), QStringList{"0"});
        // Not in step until read again: the archive does not list it from here.
        QStringList klucze;
        bool pewne = false;
        QVERIFY(!baza.KluczeZBazy(Folder, klucze, pewne));
        QVERIFY(!baza.KluczeFolderu(Folder, klucze));
        // The upgrade by itself queues nothing: a was confirmed as sent before it.
        QCOMPARE(baza.IleCzeka(), 0);

        // Both files are read again although neither has changed since it was indexed; the upgrade
        // alone makes them due.
        QCOMPARE(baza.Uzgodnij(Folder), 2);
        QCOMPARE(Sql(Baza, "SELECT id || '|' || sciezka || '|' || klucz FROM pomiary ORDER BY sciezka"), przed);
        // In SQL a NULL joined with || makes the whole text NULL, so this one comparison proves
        // that the fields are all filled.
        QCOMPARE(Sql(Baza, "SELECT coalesce(zlecenie, '-') || partia || nr_detalu || operator || maszyna FROM pomiary"
                           " WHERE sciezka LIKE '%K_a.csv'"),
                 QStringList{"ZL-1P-7S-0041JKCNC 3"});
        QCOMPARE(Sql(Baza, "SELECT przyrzad FROM wymiary WHERE przyrzad IS NOT NULL"), QStringList{"SUW-0042"});
        QVERIFY(baza.KluczeFolderu(Folder, klucze));
        QCOMPARE(klucze.size(), 2);
        // This station's result goes to the server again, now with them.
        const QVector<TRekordWyniku> r = baza.DoWyslania(10);
        // Both files were read again, but only the station's own result is queued; b still is not.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].Sciezka, a);
        QCOMPARE(r[0].W.Identyfikacja.Pola[piZlecenie], QStringLiteral("ZL-1"));
        // Opened again: nothing more to do.
        TBazaWynikow drugie(Baza);
        QVERIFY(drugie.Otwarta());
        // Zero files read: the catch-up above put the folder in step, and opening the database a
        // second time does not undo that.
        QCOMPARE(drugie.Uzgodnij(Folder), 0);
    }

    // A result read from the server becomes a result file with the fields
    // and the gauges, as the station's own file would read.
    void tekstWynikuZSerwera()
    {
        const TWynikCzesci w = Wynik(QStringLiteral("K_a.csv"), Id({"ZL-1", "", "S-0041"}), QStringLiteral("SUW-0042"));
        const QString t = TekstWynikuZSerwera(w);
        // The batch was left empty, so no "Partia" line is written between the order and the
        // serial. The blank line after the fields ends the header.
        QVERIFY2(t.contains(QStringLiteral("\r\nWynik;OK\r\nZlecenie;ZL-1\r\nNr detalu;S-0041\r\n\r\n")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral(";Poza tolerancją;Przyrząd\r\n")), qPrintable(t));
        TWynikCzesci z;
        // The text is parsed back by the reader of result files, so writer and reader must agree
        // on the names of the fields and on the gauge column.
        QVERIFY(WynikCzesciZTekstu(QStringLiteral("K_a.csv"), t, z));
        QCOMPARE(Pola(z.Identyfikacja), Pola(w.Identyfikacja));
        QCOMPARE(z.Wiersze.size(), 3);
        QCOMPARE(z.Wiersze[0].Przyrzad, QStringLiteral("SUW-0042"));
        QVERIFY(z.Wiersze[1].Przyrzad.isEmpty());
        QCOMPARE(z.Wiersze[2].Przyrzad, QStringLiteral("MIK-1"));
        // Without gauges the rows keep their ten fields.
        const QString bez = TekstWynikuZSerwera(Wynik(QStringLiteral("K_b.csv"), Id({})));
        // Neither the column header nor the field lines may appear empty: a result without these
        // values reads as if the fields did not exist.
        QVERIFY(!bez.contains(QStringLiteral("Przyrząd")));
        QVERIFY(!bez.contains(QStringLiteral("Zlecenie")));
    }
};

// Runs against a PostgreSQL cluster started once for the class. Each test function, and each data
// row of filtr, begins with a new database, so the counts below start from zero.
class TestSledzeniaNaSerwerze : public QObject, TKlasterTestu {
    Q_OBJECT

    TWynikiCzesci Czytaj(const TFiltrWynikow &F, bool ZWymiarami)
    {
        // Reads the results of part "K", the one Wynik sets. A failed read is only logged here,
        // and the caller's comparison of counts then fails with the reason already in the output.
        TWynikiCzesci r;
        QString blad;
        if (!WczytajZSerwera(K->Ustawienia(Baza), QStringLiteral("K"), F, ZWymiarami, r, blad))
            qWarning("%s", qPrintable(blad));
        return r;
    }

private slots:
    void initTestCase() { UruchomKlaster(); }
    void init() { NowaBazaTestu(QStringLiteral("sledzenie")); }
    void cleanupTestCase() { K.reset(); }

    void wyslanyIOdczytany()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            // The connection lives in its own scope, so the sender's side is closed before
            // anything is read back.
            TPolaczenieSerwera p(u);
            QVERIFY2(p.Wyslij(u.Stanowisko, Wynik("a.csv", Id({"ZL-1", "P-7", "S-0041", "JK", "CNC 3"}), "SUW-0042"),
                              QString()),
                     qPrintable(p.Blad()));
            // One minute later than a.csv, which makes it the second result when read.
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik("b.csv", Id({}), QString(), 1), QString()));
        }
        // Both ways of reading must give the identification: headers alone, as a list needs them,
        // and with the dimensions. The rows and their gauges come only with the second.
        for (bool zWymiarami : {false, true}) {
            const TWynikiCzesci r = Czytaj({}, zWymiarami);
            QCOMPARE(r.Wyniki.size(), 2);
            QCOMPARE(Pola(r.Wyniki[0].Identyfikacja), (QStringList{"ZL-1", "P-7", "S-0041", "JK", "CNC 3"}));
            QVERIFY(r.Wyniki[1].Identyfikacja.Pusta());
            QCOMPARE(r.Wyniki[0].Wiersze.size(), zWymiarami ? 3 : 0);
            if (zWymiarami) {
                QCOMPARE(r.Wyniki[0].Wiersze[0].Przyrzad, QStringLiteral("SUW-0042"));
                QVERIFY(r.Wyniki[0].Wiersze[1].Przyrzad.isEmpty());
                QCOMPARE(r.Wyniki[0].Wiersze[2].Przyrzad, QStringLiteral("MIK-1"));
                QVERIFY(r.Wyniki[1].Wiersze[0].Przyrzad.isEmpty());
            }
        }
        // Other programs read them from the tables.
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM wymiary WHERE przyrzad IS NOT NULL"), 2);
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM pomiary WHERE zlecenie = 'ZL-1' AND maszyna = 'CNC 3'"), 1);
        // An empty field is stored as NULL, so b.csv is found by IS NULL.
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM pomiary WHERE zlecenie IS NULL"), 1);
        // A rewrite that drops them drops them on the server too.
        {
            TPolaczenieSerwera p(u);
            // The same station and file name as the first send, so the stored result is replaced
            // and not added to.
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik("a.csv", Id({"", "P-8"})), QString()));
        }
        // The new version names no gauge. A count above zero would mean dimensions of the old
        // version left behind.
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM wymiary WHERE przyrzad IS NOT NULL"), 0);
        QCOMPARE(Pola(Czytaj({}, true).Wyniki[0].Identyfikacja), (QStringList{"", "P-8", "", "", ""}));
    }

    // From the result file through the station's queue and its sender.
    void nadawcaWysylaPola()
    {
        QTemporaryDir d;
        const QString plik = d.filePath(QStringLiteral("K_a.csv")), baza = d.filePath(QStringLiteral("w.sqlite"));
        Pisz(plik, PlikWyniku(PELNE, QStringLiteral("SUW-0042")));
        {
            // The queue is filled and closed first; the sender is given only the path of the
            // database and opens it itself.
            TBazaWynikow b(baza);
            QVERIFY(b.OznaczWlasny(plik) && b.Zapisz(plik));
        }
        TNadawcaSerwera n(K->Ustawienia(Baza), baza);
        n.Start();
        // The sender works in the background, so the test waits for its count of sent results, up
        // to 15 s.
        QTRY_COMPARE_WITH_TIMEOUT(n.Wyslane(), 1, 15000);
        n.Zatrzymaj();
        const TWynikiCzesci r = Czytaj({}, true);
        QCOMPARE(r.Wyniki.size(), 1);
        QCOMPARE(Pola(r.Wyniki[0].Identyfikacja), (QStringList{"ZL-1", "P-7", "S-0041", "JK", "CNC 3"}));
        QCOMPARE(r.Wyniki[0].Wiersze.size(), 2);
        QCOMPARE(r.Wyniki[0].Wiersze[0].Przyrzad, QStringLiteral("SUW-0042"));
    }

    // "wszystkie stanowiska" narrowed to an order, a batch or one piece.
    void filtr_data()
    {
        // Each filtr list is positional like Id: order, batch, serial, with missing ones empty and
        // not filtered on. The expected files are "station:file" in order of time.
        QTest::addColumn<QStringList>("filtr");
        QTest::addColumn<bool>("tylkoNok");
        QTest::addColumn<QStringList>("pliki");
        QTest::newRow("bez filtra") << QStringList{} << false << QStringList{"S1:a", "S2:b", "S1:c", "S2:d"};
        QTest::newRow("zlecenie") << QStringList{"ZL-1"} << false << QStringList{"S1:a", "S2:b"};
        // The fields are matched without regard to letter case, so a value typed in small letters
        // still finds its results.
        QTest::newRow("wielkość liter") << QStringList{"zl-1"} << false << QStringList{"S1:a", "S2:b"};
        QTest::newRow("partia") << QStringList{"", "P-2"} << false << QStringList{"S1:c"};
        QTest::newRow("numer") << QStringList{"", "", "S-2"} << false << QStringList{"S2:b"};
        QTest::newRow("zlecenie i partia") << QStringList{"ZL-1", "P-1"} << false << QStringList{"S1:a", "S2:b"};
        // Both conditions hold at once: a and b share the order, but only b is NOK.
        QTest::newRow("zlecenie, tylko NOK") << QStringList{"ZL-1"} << true << QStringList{"S2:b"};
        QTest::newRow("nic") << QStringList{"ZL-9"} << false << QStringList{};
    }
    void filtr()
    {
        QFETCH(QStringList, filtr);
        QFETCH(bool, tylkoNok);
        QFETCH(QStringList, pliki);
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            // b is built apart from the others because Wynik gives the verdict OK and this one
            // must be NOK.
            TWynikCzesci b = Wynik("b", Id({"ZL-1", "P-1", "S-2"}), QString(), 1);
            b.Werdykt = QStringLiteral("NOK");
            QVERIFY(p.Wyslij("S1", Wynik("a", Id({"ZL-1", "P-1", "S-1"}), QString(), 0), QString()));
            QVERIFY(p.Wyslij("S2", b, QString()));
            QVERIFY(p.Wyslij("S1", Wynik("c", Id({"ZL-2", "P-2", "S-3"}), QString(), 2), QString()));
            // The result without fields is the last in time. It belongs to the unfiltered list and
            // must drop out as soon as one field is asked for.
            QVERIFY(p.Wyslij("S2", Wynik("d", Id({}), QString(), 3), QString()));
        }
        TFiltrWynikow f;
        f.Identyfikacja = Id(filtr);
        f.TylkoNOK = tylkoNok;
        // The filter must choose the same results whether or not the dimensions are read with
        // them.
        for (bool zWymiarami : {false, true}) {
            QStringList l;
            // The loop binds to a member of the returned temporary, which keeps the whole object
            // alive until the loop ends.
            for (const TWynikCzesci &x : Czytaj(f, zWymiarami).Wyniki)
                l << x.Stanowisko + ":" + x.Plik;
            QCOMPARE(l, pliki);
        }
    }

    // A server set up before these fields: read as it is by a reader that
    // may not change it, brought up to date by the first station, its rows
    // kept, and filled as stations send their results again.
    void staryschemat()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik("a.csv", Id({})), QString()));
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik("b.csv", Id({}), QString(), 1), QString()));
        }
        // Takes the current schema back to version 2. PostgreSQL reports an index or column that
        // does not exist as an error, so a name here that no longer matches the schema stops the
        // test. Unlike SQLite, it drops several columns in one ALTER TABLE.
        for (const char *s : {"DROP INDEX pomiary_detal_zlecenie", "DROP INDEX pomiary_detal_partia",
                              "DROP INDEX pomiary_detal_nr_detalu",
                              "ALTER TABLE pomiary DROP COLUMN zlecenie, DROP COLUMN partia, DROP COLUMN nr_detalu,"
                              " DROP COLUMN operator, DROP COLUMN maszyna, DROP COLUMN przyrzady",
                              "ALTER TABLE wymiary DROP COLUMN przyrzad", "UPDATE wersja_schematu SET wersja = 2"})
            QVERIFY2(K->Wykonaj(Baza, QString::fromLatin1(s)), s);
        // Read without the columns (reading never changes the schema).
        QCOMPARE(Czytaj({}, true).Wyniki.size(), 2);
        QCOMPARE(Czytaj({}, false).Wyniki.size(), 2);
        TFiltrWynikow f;
        // A filter on a column this old schema lacks: nothing can match, and the read must succeed
        // with an empty list instead of failing on the query.
        f.Identyfikacja.Pola[piPartia] = QStringLiteral("P-7");
        {
            TWynikiCzesci r;
            QString blad;
            // Called directly and not through Czytaj, because an empty list is expected here and a
            // failed read must not pass for one.
            QVERIFY2(WczytajZSerwera(u, QStringLiteral("K"), f, false, r, blad), qPrintable(blad));
            QVERIFY(r.Wyniki.isEmpty());
        }
        // Still version 2 after three reads.
        QCOMPARE(K->Liczba(Baza, "SELECT max(wersja) FROM wersja_schematu"), 2);

        // A station's connection upgrades it: every row and dimension kept.
        {
            TPolaczenieSerwera p(u);
            QVERIFY2(p.Otwarte() && p.Schemat(), qPrintable(p.Blad()));
            QCOMPARE(p.WersjaSchematu(), WERSJA_SCHEMATU);
        }
        QCOMPARE(K->Liczba(Baza, "SELECT max(wersja) FROM wersja_schematu"), WERSJA_SCHEMATU);
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM pomiary"), 2);
        // Two results with three dimensions each.
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM wymiary"), 6);
        // The server has nothing to fill the new columns from, so they are NULL until the stations
        // send again.
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM pomiary WHERE partia IS NULL"), 2);
        // Sent again (the station's upgraded index queues it): the same row, filled.
        {
            TPolaczenieSerwera p(u);
            // Station and file name are those of the first send, so the row is updated in place:
            // the counts stay at 2 results and 6 dimensions.
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik("a.csv", Id({"ZL-1", "P-7"}), "SUW-1"), QString()));
        }
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM pomiary"), 2);
        QCOMPARE(K->Liczba(Baza, "SELECT count(*) FROM wymiary"), 6);
        // The same filter that found nothing under the old schema now finds the one result sent
        // again; b.csv still has no batch.
        const TWynikiCzesci r = Czytaj(f, true);
        QCOMPARE(r.Wyniki.size(), 1);
        QCOMPARE(r.Wyniki[0].Plik, QStringLiteral("a.csv"));
        QCOMPARE(r.Wyniki[0].Wiersze[0].Przyrzad, QStringLiteral("SUW-1"));
    }
};

// "wszystkie stanowiska" in the archive narrowed to a batch: the server
// gives only its results, the list shows their fields.
class TestArchiwumStanowisk : public QObject, TKlasterTestu {
    Q_OBJECT

private slots:
    void initTestCase() { UruchomKlaster(); }
    void init() { NowaBazaTestu(QStringLiteral("archiwum")); }
    void cleanupTestCase() { K.reset(); }

    void partiaWszystkichStanowisk()
    {
        TSrodowiskoTestowe s;
        UstawDomyslnaIdentyfikacje();
        // The window below is given only a folder and a part, so the address of the test server
        // has to be put into the program's own settings before it opens.
        const TUstawieniaSerwera u = K->Ustawienia(Baza, QStringLiteral("S1"));
        SerwerBazy = u.Host;
        PortBazy = u.Port;
        NazwaBazy = u.Baza;
        UzytkownikBazy = u.Uzytkownik;
        SslBazy = u.Ssl;
        Stanowisko = u.Stanowisko;
        const QString folder = s.Folder(QStringLiteral("Wałek/Measurements"));
        {
            TPolaczenieSerwera p(u);
            // The four results lie an hour back and a minute apart, so none is in the future.
            const QDateTime t = QDateTime::currentDateTime().addSecs(-3600);
            int i = 0;
            // Naming the type of the first pair fixes the type of the list, and the others can
            // then be plain braces. P-1 comes from both stations, so a filter on the batch must
            // not narrow the list to one of them.
            for (const auto &[stanowisko, partia] : {std::pair<const char *, const char *>{"S1", "P-1"}, {"S2", "P-1"},
                                                    {"S2", "P-2"}, {"S1", ""}}) {
                TWynikCzesci w = Wynik(QStringLiteral("Wałek_%1.csv").arg(i), Id({"ZL-1", partia}), "SUW-1");
                w.Detal = QStringLiteral("Wałek");
                // The counter is raised here, after the file name has used it, so name and minute
                // carry the same number.
                w.Czas = t.addSecs(60 * i++);
                QVERIFY2(p.Wyslij(QString::fromLatin1(stanowisko), w, QString()), qPrintable(p.Blad()));
            }
        }
        TDialogiTestowe d;
        TOknoArchiwum a(folder, QStringLiteral("Wałek"));
        QVERIFY(!a.ComboStanowiska->isHidden());
        // Index 1 is "wszystkie stanowiska". The results were sent straight to the server, so the
        // list has to come from there.
        a.ComboStanowiska->setCurrentIndex(1);
        QTRY_COMPARE(a.PlikiListy().size(), 4); // the server answers in the background
        QStringList naglowki;
        for (int k = 0; k < a.Lista->model()->columnCount(); ++k)
            naglowki << a.Lista->model()->headerData(k, Qt::Horizontal).toString();
        // Order and batch have columns of their own. Serial, operator and machine, empty in all
        // four results, have none.
        QCOMPARE(naglowki, (QStringList{"DATA", "GODZINA", "WYNIK", "STANOWISKO", "ZLECENIE", "PARTIA"}));
        a.PoleFiltra(piPartia)->setText(QStringLiteral("P:p-1")); // scanned
        // setText does not emit returnPressed, so the signal that applies the filter is sent by
        // hand.
        emit a.PoleFiltra(piPartia)->returnPressed();
        // The prefix "P:" of the scanned code is removed and the letter case is left as scanned;
        // "p-1" then still finds P-1.
        QCOMPARE(a.PoleFiltra(piPartia)->text(), QStringLiteral("p-1"));
        QTRY_COMPARE(a.Klucze().size(), 2); // the server gave these alone
        QCOMPARE(a.PlikiListy().size(), 2);
        // A set, because the order of the two rows does not matter here. Columns 3 and 5 are
        // STANOWISKO and PARTIA in the headings checked above.
        QSet<QString> stanowiska;
        for (int r = 0; r < 2; ++r) {
            stanowiska << a.Lista->model()->index(r, 3).data().toString();
            QCOMPARE(a.Lista->model()->index(r, 5).data().toString(), QStringLiteral("P-1"));
        }
        QCOMPARE(stanowiska, (QSet<QString>{"S1", "S2"}));
        // Shown from the server, a result names them and its gauges as its file would.
        a.Lista->selectRow(0);
        QTRY_VERIFY2(a.LabelNaglowek->text().contains(QStringLiteral("partia: P-1")), qPrintable(a.LabelNaglowek->text()));
        // Twelve columns, the last of them, index 11, for the gauge. The dimensions are read from
        // the server after the row is selected, hence the wait.
        QTRY_COMPARE(a.Siatka->model()->columnCount(), 12);
        QCOMPARE(a.Siatka->model()->index(0, 11).data().toString(), QStringLiteral("SUW-1"));
        QStringList l;
        QTRY_VERIFY(WczytajCSV(l, a.ZaznaczonyPlik()));
        // Row 1 as Wiersz made it, written with a decimal comma and two places: nominal 10, value
        // 10.01, so a deviation of 0.01, and the gauge as the eleventh field.
        QVERIFY2(l.contains(QStringLiteral("1;pomiar;10,00;0,10;0,10;10,01;0,01;OK;Ø1;0,00;SUW-1")), qPrintable(l.join("\n")));
    }
};

int main(int argc, char **argv)
{
    // One QApplication serves all three classes; the archive window needs it as a widget.
    QApplication app(argc, argv);
    return UruchomTesty<TestSledzeniaWBazie, TestSledzeniaNaSerwerze, TestArchiwumStanowisk>(argc, argv);
}

#include "tst_sledzenie_wynikow.moc"
