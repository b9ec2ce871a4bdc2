// The gauge register's copy on the results server, against a real private
// PostgreSQL server: the table made on first use, gauges upserted (an
// unchanged one keeps its time), and the sender carrying a register handed
// over from the GUI thread.
#include "common/KlasterPostgres.h"
#include "common/Przyrzady.h"
#include "store/NadawcaSerwera.h"
#include "store/PrzyrzadySerwera.h"
#include "store/SerwerWynikow.h"

#include <QTemporaryDir>
#include <QTest>

// Checks how gauges get from memory into the server's `przyrzady` table, first by calling
// `WyslijPrzyrzady` on an open connection and then through the background sender. The cluster is
// started once for the class, and each test begins with a new database, so the row counts start
// from zero. Tests judge the outcome by SQL run through `K`, apart from the connection under test.
// In the sender test the register is handed over on this thread and sent on another, so its result
// is polled rather than read once.
class TestPrzyrzadowSerwera : public QObject, TKlasterTestu {
    Q_OBJECT

private slots:
    void initTestCase() { UruchomKlaster(); }
    void init() { NowaBazaTestu(QStringLiteral("przyrzady")); }
    void cleanupTestCase() { K.reset(); }

    void upsert()
    {
        TPolaczenieSerwera s(K->Ustawienia(Baza, QStringLiteral("Tokarka 2")));
        QVERIFY2(s.Otwarte(), qPrintable(s.Blad()));
        QString blad;
        TPrzyrzad suwmiarka = Przyrzad(QStringLiteral("SUW-0042"), QDate(2026, 11, 12));
        suwmiarka.Miejsce = QStringLiteral("Hala 2");
        QVERIFY2(WyslijPrzyrzady(s, {suwmiarka, Przyrzad(QStringLiteral("MIK-7"), QDate(2027, 6, 1))},
                                 QStringLiteral("Tokarka 2"), &blad),
                 qPrintable(blad));
        // The table was not created by this test, so a count at all shows that sending made it.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady")), 2);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE id = 'SUW-0042' AND "
                                                "termin = '2026-11-12' AND kalibracja = '2025-11-12' AND NOT "
                                                "wycofany AND rozdzielczosc = 0.01 AND miejsce = 'Hala 2' AND "
                                                "stanowisko = 'Tokarka 2'")),
                 1);
        // An old date serves as a marker: a row still carrying it after the next send was not
        // touched, while a changed row gets a new time.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("UPDATE przyrzady SET zmieniono = '2020-01-01'")));
        // Calibrated and one withdrawn: those rows change, the other keeps its time.
        TPrzyrzad bezTerminu = Przyrzad(QStringLiteral("CZ-3"), QDate());
        // Both dates are cleared so that an invalid `QDate` is shown to arrive as SQL NULL in
        // `termin` and in `kalibracja`.
        bezTerminu.Kalibracja = QDate();
        QVERIFY2(WyslijPrzyrzady(s, {Przyrzad(QStringLiteral("SUW-0042"), QDate(2027, 11, 12)),
                                     Przyrzad(QStringLiteral("MIK-7"), QDate(2027, 6, 1)), bezTerminu},
                                 QStringLiteral("Tokarka 2"), &blad),
                 qPrintable(blad));
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady")), 3);
        // Of the three gauges sent, SUW-0042 has a new date and CZ-3 is new, so just MIK-7 may
        // keep the marker.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE zmieniono = '2020-01-01'")), 1);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE id = 'MIK-7' AND "
                                                "zmieniono = '2020-01-01'")),
                 1);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE id = 'CZ-3' AND termin IS NULL "
                                                "AND kalibracja IS NULL")),
                 1);
        // The row is found by the gauge's id alone: another station sending MIK-7 takes the row
        // over, and `stanowisko` changes with it.
        QVERIFY(WyslijPrzyrzady(s, {Przyrzad(QStringLiteral("MIK-7"), QDate(2027, 6, 1), true)},
                                QStringLiteral("Frezarka"), &blad));
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE id = 'MIK-7' AND wycofany AND "
                                                "stanowisko = 'Frezarka'")),
                 1);
    }

    // Handed over on this thread, carried by the sender's; a newer register
    // handed over later replaces the one waiting.
    void przezNadawce()
    {
        QTemporaryDir folder;
        TNadawcaSerwera n(K->Ustawienia(Baza), folder.filePath(QStringLiteral("wyniki.sqlite")));
        // Set before `Start`, while no other thread uses the sender.
        n.MinPrzerwa = 50;
        // The waker holds a reference to the local `n`, so it has to be taken off again before `n`
        // goes out of scope.
        UstawBudzikPrzyrzadow([&n] { n.Obudz(); });
        // Handed over before the sender runs, so the register has to be kept until the thread
        // picks it up.
        ZglosPrzyrzadyDoSerwera({Przyrzad(QStringLiteral("SUW-0042"), QDate(2026, 11, 12))});
        n.Start();
        QTRY_COMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE id = 'SUW-0042'")), 1);
        ZglosPrzyrzadyDoSerwera({Przyrzad(QStringLiteral("SUW-0042"), QDate(2027, 11, 12)),
                                 Przyrzad(QStringLiteral("MIK-7"), QDate(2027, 6, 1))});
        // The first register's date, 2026-11-12, does not pass this condition, so a count of 2
        // needs both the new date of SUW-0042 and the added MIK-7.
        QTRY_COMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM przyrzady WHERE termin > '2027-01-01'")), 2);
        n.Zatrzymaj();
        UstawBudzikPrzyrzadow({});
    }
};

QTEST_GUILESS_MAIN(TestPrzyrzadowSerwera)

#include "tst_przyrzady_serwera.moc"
