// The station's local results database: in step with the result files,
// rebuilt from them, and the queue of what this station sends.
#include "archive/Archiwum.h"
#include "common/Pliki.h"
#include "store/BazaWynikow.h"
#include "ZajetaBaza.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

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

// The marks of own files as the companion holds them, sorted.
QStringList Wlasne(const QString &PlikBazy)
{
    QStringList w;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("podglad"));
        db.setDatabaseName(PlikWlasnych(PlikBazy));
        if (!db.open())
            return {QStringLiteral("nie otwarto")};
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT sciezka FROM wlasne ORDER BY sciezka"));
        while (q.next())
            w << q.value(0).toString();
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

    // A folder replaced by a copy of itself that carries the same time (a
    // backup put back) is another folder too: its files may differ.
    void kopiaFolderuZTymSamymCzasem()
    {
        Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        TBazaWynikow b(Baza);
        QCOMPARE(b.Uzgodnij(Folder), 1);
        Postarz(Folder);
        QCOMPARE(b.Uzgodnij(Folder), 0);
        QStringList klucze;
        bool pewne = false;
        QVERIFY(b.KluczeZBazy(Folder, klucze, pewne) && pewne);

        const QString stary = Tmp.path() + QStringLiteral("/K/stary");
        QVERIFY(QDir().rename(Folder, stary));
        QVERIFY(QDir().mkpath(Folder));
        Pisz(Folder + QStringLiteral("K_2026-12-01_10-00-00.csv"),
             TekstWyniku(QStringLiteral("2026-12-01 10:00:00"), QStringLiteral("NOK (1)"), 10.5));
        struct stat s;
        QCOMPARE(::stat(QFile::encodeName(stary).constData(), &s), 0);
        const struct timespec czasy[2] = {s.st_atim, s.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(Folder).constData(), czasy, 0), 0);
        struct stat n;
        QCOMPARE(::stat(QFile::encodeName(Folder).constData(), &n), 0);
        QCOMPARE(n.st_mtim.tv_sec, s.st_mtim.tv_sec);
        QCOMPARE(n.st_mtim.tv_nsec, s.st_mtim.tv_nsec);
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

    // Held by another program: the marks go on at once and the opening
    // gives up soon; once the index is free it opens and catches up.
    void indeksZajety()
    {
        const QString wlasny = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        {
            TBazaWynikow b(Baza);
            QVERIFY(b.Otwarta());
        }
        TZajetaBaza zajeta(Baza);
        QVERIFY(zajeta.Trzyma() && zajeta.BezOdczytu());
        QElapsedTimer czas;
        czas.start();
        TBazaWynikow b(Baza, 200);
        QVERIFY2(czas.elapsed() < 2000, qPrintable(QString::number(czas.elapsed())));
        QVERIFY(!b.Otwarta());
        QVERIFY(b.WlasneOtwarte());
        czas.restart();
        QVERIFY2(b.OznaczWlasny(wlasny), qPrintable(b.Blad()));
        QVERIFY2(czas.elapsed() < 1000, qPrintable(QString::number(czas.elapsed())));
        QVERIFY(!b.OtworzIndeks());

        zajeta.Zwolnij();
        QVERIFY2(b.OtworzIndeks(), qPrintable(b.Blad()));
        QCOMPARE(b.UzgodnijWlasne(), 0);
        QCOMPARE(b.Foldery(), QStringList{Folder});
        QCOMPARE(b.Uzgodnij(Folder), 1);
        QCOMPARE(b.IleCzeka(), 1);
    }

    // A mark written after the file's record (it was tried again later) still
    // sends the file, once; a result sent stays sent.
    void oznaczeniePoIndeksie()
    {
        const QString plik = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        TBazaWynikow b(Baza);
        QVERIFY(b.Zapisz(plik));
        QCOMPARE(b.UzgodnijWlasne(), 0);
        QCOMPARE(b.IleCzeka(), 0);
        QVERIFY(b.OznaczWlasny(plik));
        QCOMPARE(b.UzgodnijWlasne(), 0);
        QCOMPARE(b.IleCzeka(), 1);
        const QVector<TRekordWyniku> r = b.DoWyslania(5);
        QCOMPARE(r.size(), 1);
        QVERIFY(b.Wyslano(r[0].Id, r[0].Wersja));
        QCOMPARE(b.UzgodnijWlasne(), 0);
        QCOMPARE(b.IleCzeka(), 0);
    }

    // The mark is a synced commit of its own small file: a power cut right
    // after "Pomiar zapisany" keeps it.
    void oznaczenieTrwale()
    {
        const QString plik = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        TBazaWynikow b(Baza);
        QVERIFY(b.OznaczWlasny(plik));
        QSqlQuery q(QSqlDatabase::database(b.PolaczenieWlasnych(), false));
        QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
        QVERIFY2(q.value(0).toInt() >= 2, qPrintable(q.value(0).toString())); // FULL or EXTRA
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM wlasne WHERE sciezka = '") + plik + "'") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A damaged companion of own files is kept aside, said so, and its
    // marks come back: what it still gives, and what the index knew.
    void uszkodzoneWlasne_data()
    {
        QTest::addColumn<bool>("strona"); // one page broken, else garbage throughout
        QTest::newRow("smieci") << false;
        QTest::newRow("strona") << true;
    }
    void uszkodzoneWlasne()
    {
        QFETCH(bool, strona);
        const QString wyslany = Wynik(QStringLiteral("K_2026-12-01_10-00-00.csv"));
        const QString czeka = Wynik(QStringLiteral("K_2026-12-01_11-00-00.csv"));
        const QString obcy = Wynik(QStringLiteral("K_2026-12-01_12-00-00.csv"));
        QStringList inne; // enough marks for more than one page
        for (int i = 0; i < 3000; ++i)
            inne << QStringLiteral("/zz/%1/K_2026-01-01_00-00-00.csv").arg(i, 5, 10, QChar('0'));
        {
            TBazaWynikow b(Baza);
            QVERIFY(b.OznaczWlasny(wyslany));
            QVERIFY(b.OznaczWlasny(czeka));
            QCOMPARE(b.Uzgodnij(Folder), 3);
            const QVector<TRekordWyniku> r = b.DoWyslania(5);
            QCOMPARE(r.size(), 2);
            QVERIFY(b.Wyslano(r[0].Id, r[0].Wersja));
            if (strona)
                for (const QString &p : inne)
                    QVERIFY(b.OznaczWlasny(p));
        }
        const QString plik = PlikWlasnych(Baza);
        QVERIFY(!QFileInfo::exists(plik + "-wal"));
        QByteArray zepsuty = Czytaj(plik);
        if (strona) { // the last page, where the last marks went
            QVERIFY(zepsuty.size() > 3 * 4096);
            for (qsizetype i = zepsuty.size() - 4096; i < zepsuty.size(); ++i)
                zepsuty[i] = char(0x5a);
        } else {
            zepsuty = QByteArray(8192, '\x5a');
        }
        Pisz(plik, zepsuty);

        TBazaWynikow b(Baza);
        QVERIFY2(b.Otwarta(), qPrintable(b.Blad()));
        QVERIFY(!b.Nowa());
        const QStringList obok = QDir(QFileInfo(Baza).path()).entryList({"wyniki-wlasne.sqlite.uszkodzona-*"});
        QCOMPARE(obok.size(), 1);
        QCOMPARE(Czytaj(QFileInfo(Baza).path() + "/" + obok[0]), zepsuty);
        QVERIFY2(b.Uwaga().contains(obok[0]), qPrintable(b.Uwaga()));
        const QStringList uratowane = Wlasne(Baza);
        if (strona) // the pages before the broken one still give their marks
            QVERIFY2(uratowane.size() > 1000, qPrintable(QString::number(uratowane.size())));
        else
            QVERIFY(uratowane.isEmpty());
        // The index gives back what it knew as own; the rebuild sends them
        // again (the server takes them as the same rows), not another
        // station's file.
        QVERIFY(b.UzgodnijWlasne() >= 0);
        const QStringList wlasne = Wlasne(Baza);
        QVERIFY(wlasne.contains(wyslany) && wlasne.contains(czeka));
        QVERIFY(!wlasne.contains(obcy));
        QCOMPARE(b.IleCzeka(), 1);
        QVERIFY(b.Odbuduj(b.Foldery()));
        QCOMPARE(b.IleCzeka(), 2);
        QFile::remove(QFileInfo(Baza).path() + "/" + obok[0]);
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
