// The station's local results database: in step with the result files,
// rebuilt from them, and the queue of what this station sends.
#include "archive/Archiwum.h"
#include "common/Pliki.h"
#include "store/BazaWynikow.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray TekstWyniku(const QString &Czas, const QString &Wynik, double Wartosc)
{
    QByteArray t = "\xEF\xBB\xBF";
    t += "Detal;K\r\nNazwa;Korpus\r\nRysunek;K.pdf\r\nData;" + Czas.toUtf8() + "\r\nWynik;" + Wynik.toUtf8()
        + "\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n";
    t += "1;pomiar;10;0,1;0,1;" + QByteArray::number(Wartosc).replace('.', ',') + ";0;OK;średnica;0\r\n";
    t += "2;wzór;5;0,05;0,05;;;POMINIĘTY;;\r\n";
    return t;
}

// Every row of the index, ids left out, in a stable order.
QStringList Zawartosc(const QString &PlikBazy)
{
    QStringList w;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("podglad"));
        db.setDatabaseName(PlikBazy);
        if (!db.open())
            return {QStringLiteral("nie otwarto")};
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT p.sciezka, p.klucz, p.czytelny, p.czas, p.wynik, p.detal, p.nazwa, p.rysunek,"
                              " w.nr, w.obliczany, w.nominal, w.tol_minus, w.tol_plus, w.pominiety, w.ma_wartosc,"
                              " w.wartosc, w.ok, w.opis FROM pomiary p LEFT JOIN wymiary w ON w.pomiar = p.nr"
                              " ORDER BY p.sciezka, w.nr"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 18; ++i)
                r << q.value(i).toString();
            w << r.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("podglad"));
    return w;
}
} // namespace

class TstBazaWynikow : public QObject
{
    Q_OBJECT
    QTemporaryDir Tmp;
    QString Folder, Baza;

    QString Wynik(const QString &Nazwa, const QString &Wynik = QStringLiteral("OK"), double Wartosc = 10.02)
    {
        const QString p = Folder + Nazwa;
        Pisz(p, TekstWyniku(QStringLiteral("2026-12-01 10:00:00"), Wynik, Wartosc));
        return p;
    }

private slots:
    void init()
    {
        QVERIFY(Tmp.isValid());
        Folder = Tmp.path() + QStringLiteral("/K/Measurements/");
        QDir(Folder).removeRecursively();
        QVERIFY(QDir().mkpath(Folder));
        Baza = Tmp.path() + QStringLiteral("/dane/wyniki.sqlite");
        for (const QString &f : {Baza, Baza + "-wal", Baza + "-shm", PlikWlasnych(Baza), PlikWlasnych(Baza) + "-wal",
                                 PlikWlasnych(Baza) + "-shm"})
            QFile::remove(f);
    }

    // The keys from the database are the keys the files give, as long as
    // nothing in the folder changed; a change is noticed and caught up.
    void kluczeZgodneZPlikami()
    {
        Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        Wynik(QStringLiteral("K_2026-12-01_11-00-00.csv"), QStringLiteral("NOK (1)"), 10.5);
        Wynik(QStringLiteral("obcy.csv"), QStringLiteral("OK"));
        Pisz(Folder + QStringLiteral("zly.csv"), QByteArray("\x00\x01\x02 to nie wynik", 14));
        TBazaWynikow b(Baza);
        QVERIFY2(b.Otwarta(), qPrintable(b.Blad()));
        QVERIFY(b.Nowa());
        QStringList klucze;
        QVERIFY(!b.KluczeFolderu(Folder, klucze)); // nothing indexed yet
        QCOMPARE(b.Uzgodnij(Folder), 4);
        QVERIFY(b.KluczeFolderu(Folder, klucze));
        QCOMPARE(klucze, WczytajKlucze(Folder));
        QCOMPARE(b.Uzgodnij(Folder), 0);

        // Rewritten, added and removed files: out of step until caught up.
        QTest::qWait(5);
        Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"), QStringLiteral("NOK (1)"), 11.0);
        QVERIFY(!b.KluczeFolderu(Folder, klucze));
        QCOMPARE(b.Uzgodnij(Folder), 1);
        Wynik(QStringLiteral("K_2026-12-02_08-00-00.csv"));
        QVERIFY(QFile::remove(Folder + QStringLiteral("obcy.csv")));
        QVERIFY(!b.KluczeFolderu(Folder, klucze));
        QCOMPARE(b.Uzgodnij(Folder), 2);
        QVERIFY(b.KluczeFolderu(Folder, klucze));
        QCOMPARE(klucze, WczytajKlucze(Folder));
        QCOMPARE(b.Foldery(), QStringList{Folder});
    }

    // The folder's own stamp lets the database list it without looking at
    // every file; a folder that changed (or was changing when it was
    // checked) is not taken as in step.
    void kluczeZBazyPoStemplu()
    {
        Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        Wynik(QStringLiteral("K_2026-12-01_11-00-00.csv"), QStringLiteral("NOK (1)"), 10.5);
        TBazaWynikow b(Baza);
        QVERIFY2(b.Otwarta(), qPrintable(b.Blad()));
        QStringList klucze;
        bool pewne = true;
        QVERIFY(!b.KluczeZBazy(Folder, klucze, pewne)); // never checked

        QCOMPARE(b.Uzgodnij(Folder), 2); // the folder changed a moment ago
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne));
        QVERIFY(!pewne);
        QCOMPARE(klucze, WczytajKlucze(Folder));

        Postarz(Folder);
        QCOMPARE(b.Uzgodnij(Folder), 0);
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne));
        QVERIFY(pewne);
        QCOMPARE(klucze, WczytajKlucze(Folder));

        // Another station's file, then one removed: the stamp tells, the
        // keys stay the database's until it catches up.
        const QString obcy = Wynik(QStringLiteral("K_2026-12-02_08-00-00.csv"));
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne));
        QVERIFY(!pewne);
        QCOMPARE(klucze.size(), 2);
        QCOMPARE(b.Uzgodnij(Folder), 1);
        Postarz(Folder);
        QCOMPARE(b.Uzgodnij(Folder), 0);
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne) && pewne);
        QCOMPARE(klucze.size(), 3);
        QVERIFY(QFile::remove(obcy));
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne));
        QVERIFY(!pewne);

        // A folder made anew under the same name is another folder.
        QCOMPARE(b.Uzgodnij(Folder), 1);
        Postarz(Folder);
        QCOMPARE(b.Uzgodnij(Folder), 0);
        const QString stary = Tmp.path() + QStringLiteral("/K/stary");
        QVERIFY(QDir().rename(Folder, stary));
        QVERIFY(!b.KluczeZBazy(Folder, klucze, pewne)); // gone
        QVERIFY(QDir().mkpath(Folder));
        Postarz(Folder);
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne));
        QVERIFY(!pewne);
        QVERIFY(QDir(stary).removeRecursively());
    }

    // Only this station's files are queued; a rewrite during sending keeps
    // the newer version waiting.
    void kolejkaWlasnychWynikow()
    {
        const QString wlasny = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        const QString obcy = Wynik(QStringLiteral("K_2026-12-01_10-00-00_2.csv"));
        TBazaWynikow b(Baza);
        QVERIFY(b.OznaczWlasny(wlasny));
        QVERIFY(b.Zapisz(wlasny));
        QVERIFY(b.Zapisz(obcy));
        QCOMPARE(b.IleCzeka(), 1);
        QVector<TRekordWyniku> r = b.DoWyslania(10);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].Plik, QStringLiteral("K_2026-12-01_10-00-00.csv"));
        QCOMPARE(r[0].W.Detal, QStringLiteral("K"));
        QCOMPARE(r[0].W.Werdykt, QStringLiteral("OK"));
        QCOMPARE(r[0].W.Czas, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        QCOMPARE(r[0].W.Wiersze.size(), 2);
        QCOMPARE(r[0].W.Wiersze[0].Wartosc, 10.02);
        QCOMPARE(r[0].W.Wiersze[0].Opis, QStringLiteral("średnica"));
        QVERIFY(r[0].W.Wiersze[1].Pominiety && r[0].W.Wiersze[1].Obliczany);

        // Rewritten while on its way: the old version's receipt keeps it.
        Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"), QStringLiteral("NOK (1)"), 10.4);
        QVERIFY(b.Zapisz(wlasny));
        QVERIFY(b.Wyslano(r[0].Id, r[0].Wersja));
        QCOMPARE(b.IleCzeka(), 1);
        const QVector<TRekordWyniku> nowszy = b.DoWyslania(10);
        QCOMPARE(nowszy[0].Id, r[0].Id); // the same result, not a new one
        QCOMPARE(nowszy[0].W.Werdykt, QStringLiteral("NOK (1)"));
        QVERIFY(b.Wyslano(nowszy[0].Id, nowszy[0].Wersja));
        QCOMPARE(b.IleCzeka(), 0);

        // A removed file leaves the index and the queue.
        QVERIFY(b.Zapisz(wlasny));
        QCOMPARE(b.IleCzeka(), 1);
        QVERIFY(QFile::remove(wlasny));
        QVERIFY(b.Zapisz(wlasny));
        QCOMPARE(b.IleCzeka(), 0);
    }

    // A stop between the file and its record: the next start finds the
    // folder through the station's own file and queues it.
    void zatrzymaniePoZapisiePliku()
    {
        const QString wlasny = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        {
            TBazaWynikow b(Baza);
            QVERIFY(b.OznaczWlasny(wlasny));
        }
        TBazaWynikow b(Baza);
        QCOMPARE(b.Foldery(), QStringList{Folder});
        QCOMPARE(b.Uzgodnij(Folder), 1);
        QCOMPARE(b.IleCzeka(), 1);
    }

    // Deleted or damaged: made anew, the damaged file kept aside, and the
    // files give back identical rows.
    void odbudowa_data()
    {
        QTest::addColumn<QByteArray>("zastap"); // empty: the file is deleted
        QTest::newRow("usunieta") << QByteArray();
        QTest::newRow("smieci") << QByteArray(8192, '\x5a');
        QTest::newRow("obcieta") << QByteArray("SQLite format 3\0", 16);
    }
    void odbudowa()
    {
        QFETCH(QByteArray, zastap);
        const QString wlasny = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        Wynik(QStringLiteral("K_2026-12-01_11-00-00.csv"), QStringLiteral("NOK (1)"), 10.5);
        QStringList przed;
        {
            TBazaWynikow b(Baza);
            QVERIFY(b.OznaczWlasny(wlasny));
            QCOMPARE(b.Uzgodnij(Folder), 2);
            const QVector<TRekordWyniku> r = b.DoWyslania(5);
            QCOMPARE(r.size(), 1);
            QVERIFY(b.Wyslano(r[0].Id, r[0].Wersja));
        }
        przed = Zawartosc(Baza);
        QCOMPARE(przed.size(), 4);
        for (const QString &f : {Baza, Baza + "-wal", Baza + "-shm"})
            QFile::remove(f);
        if (!zastap.isEmpty())
            Pisz(Baza, zastap);

        TBazaWynikow b(Baza);
        QVERIFY2(b.Otwarta(), qPrintable(b.Blad()));
        QVERIFY(b.Nowa());
        if (!zastap.isEmpty()) {
            const QStringList obok = QDir(QFileInfo(Baza).path()).entryList({"wyniki.sqlite.uszkodzona-*"});
            QCOMPARE(obok.size(), 1);
            QCOMPARE(Czytaj(QFileInfo(Baza).path() + "/" + obok[0]), zastap);
            QFile::remove(QFileInfo(Baza).path() + "/" + obok[0]);
        }
        // The station's own files are known still: its folder is found and
        // its result goes to the server again (as the same row there).
        QCOMPARE(b.Foldery(), QStringList{Folder});
        QVERIFY(b.Odbuduj(b.Foldery()));
        QCOMPARE(Zawartosc(Baza), przed);
        QCOMPARE(b.IleCzeka(), 1);
        QStringList klucze;
        QVERIFY(b.KluczeFolderu(Folder, klucze));
    }
};

QTEST_GUILESS_MAIN(TstBazaWynikow)
#include "tst_baza_wynikow.moc"
