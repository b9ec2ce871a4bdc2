// The central results server against a real private PostgreSQL server:
// schema creation and upgrade, one result sent and read back, a rewritten
// file, the filters, and the Polish answers to a server that refuses or
// cannot be reached.
#include "common/KlasterPostgres.h"
#include "common/Pliki.h"
#include "project/Liczebniki.h"
#include "store/BazaWynikow.h"
#include "store/NadawcaSerwera.h"
#include "store/SerwerWynikow.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {
TWierszWyniku Wiersz(int Nr, double Nom, double TM, double TP, double Wart, const QString &Opis = QString())
{
    TWierszWyniku w;
    w.Nr = Nr;
    w.Nominal = Nom;
    w.TolMinus = TM;
    w.TolPlus = TP;
    w.MaWartosc = true;
    w.Wartosc = Wart;
    w.OK = Wart >= Nom - TM - 1e-9 && Wart <= Nom + TP + 1e-9;
    w.Opis = Opis.isEmpty() ? QStringLiteral("Ø%1").arg(Nr) : Opis;
    return w;
}

TWynikCzesci Wynik(const QString &Plik, const QDateTime &Czas, const QString &Detal = QStringLiteral("W15"))
{
    TWynikCzesci w;
    w.Plik = Plik;
    w.Czas = Czas;
    w.Detal = Detal;
    w.Nazwa = QStringLiteral("Korpus łożyska");
    w.Rysunek = QStringLiteral("W15.pdf");
    w.Wiersze = {Wiersz(1, 10, 0.1, 0.1, 10.02), Wiersz(2, 20, 0.05, 0.05, 20.08, QStringLiteral("Długość; \"całk\"")),
                 Wiersz(3, 5, -0.01, 0.03, 5.011)};
    TWierszWyniku pom;
    pom.Nr = 4;
    pom.Nominal = 8;
    pom.TolMinus = 0.02;
    pom.TolPlus = 0.02;
    pom.Pominiety = true;
    pom.Opis = QStringLiteral("Otwór");
    TWierszWyniku wzor = Wiersz(5, 30, 0.1, 0.1, 30.05);
    wzor.Obliczany = true;
    w.Wiersze << pom << wzor;
    bool nok = false;
    for (const TWierszWyniku &r : w.Wiersze)
        nok |= !r.Pominiety && !r.OK;
    w.Werdykt = nok ? QStringLiteral("NOK") : QStringLiteral("OK");
    return w;
}

// A result file of 15 dimensions as the program writes it; `Przesuniecie`
// moves every value (a rewritten file).
QByteArray Plik15(int i, double Przesuniecie = 0)
{
    const QDateTime czas = QDateTime(QDate(2026, 11, 2), QTime(6, 0)).addSecs(i * 37);
    QString t = QStringLiteral("Detal;W15\r\nNazwa;Korpus łożyska\r\nRysunek;W15.pdf\r\nData;%1\r\nWynik;OK\r\n\r\n"
                               "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n")
                    .arg(czas.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    for (int nr = 1; nr <= 15; ++nr) {
        const double w = 10 + nr + 0.001 * ((i * 7 + nr) % 40 - 20) + Przesuniecie;
        t += QStringLiteral("%1;pomiar;%2;0,1;0,1;%3;0;OK;Ø%1;0\r\n")
                 .arg(nr)
                 .arg(10 + nr)
                 .arg(QString::number(w, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    return "\xEF\xBB\xBF" + t.toUtf8();
}

QDateTime Dnia(int Dzien, int Godz = 8)
{
    return QDateTime(QDate(2026, 3, Dzien), QTime(Godz, 15, 30));
}
} // namespace

class TestSerwer : public QObject {
    Q_OBJECT
    std::unique_ptr<TKlasterPostgres> K;
    int FBaza = 0;
    QString Baza;

private slots:
    void initTestCase()
    {
        K = std::make_unique<TKlasterPostgres>();
        if (!K->Dziala())
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + K->Powod()));
    }
    void init()
    {
        Baza = QStringLiteral("test%1").arg(++FBaza);
        QVERIFY2(K->NowaBaza(Baza), qPrintable(K->Wyjscie()));
    }
    void cleanupTestCase() { K.reset(); }

    void schematOdZeraIBezZmian()
    {
        {
            TPolaczenieSerwera p(K->Ustawienia(Baza));
            QVERIFY2(p.Otwarte(), qPrintable(p.Blad()));
            QVERIFY(p.Schemat());
            QVERIFY(p.Wyslij(QStringLiteral("S1"), Wynik(QStringLiteral("a.csv"), Dnia(1)), QString()));
        }
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT max(wersja) FROM wersja_schematu")), WERSJA_SCHEMATU);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wersja_schematu")), 1);
        // The constraints the issue names.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'pomiary' AND "
                                                "indexdef LIKE '%(detal, czas)%'")),
                 1);
        // A database already at this version: nothing changes, nothing is lost.
        {
            TPolaczenieSerwera p(K->Ustawienia(Baza));
            QVERIFY2(p.Otwarte() && p.Schemat(), qPrintable(p.Blad()));
        }
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wersja_schematu")), 1);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 5);
        // Deleting a result takes its dimensions along.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("DELETE FROM pomiary")));
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 0);
    }

    void schematNaRazZWieluStanowisk()
    {
        // Stations started together build the schema at the same moment.
        constexpr int N = 6;
        std::atomic<int> udane{0};
        QVector<QThread *> watki;
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        for (int i = 0; i < N; ++i)
            watki << QThread::create([&] {
                TPolaczenieSerwera p(u);
                if (p.Otwarte() && p.Schemat())
                    ++udane;
                else
                    qWarning() << p.Blad();
            });
        for (QThread *t : watki)
            t->start();
        for (QThread *t : watki) {
            t->wait();
            delete t;
        }
        QCOMPARE(udane.load(), N);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wersja_schematu")), 1);
    }

    void wyslanyWynikWracaTakiSam()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza, QStringLiteral("Tokarka 2"));
        const TWynikCzesci w = Wynik(QStringLiteral("W15_2026-03-01_08-15-30.csv"), Dnia(1));
        {
            TPolaczenieSerwera p(u);
            QVERIFY2(p.Wyslij(u.Stanowisko, w, QStringLiteral("{6f1c0a52-3b7e-4d5c-9a51-0c2b8f0e9d11}")),
                     qPrintable(p.Blad()));
        }
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        const TWynikCzesci &x = r.Wyniki[0];
        QCOMPARE(x.Stanowisko, QStringLiteral("Tokarka 2"));
        QCOMPARE(x.Plik, w.Plik);
        QCOMPARE(x.Czas, w.Czas);
        QCOMPARE(x.Werdykt, QStringLiteral("NOK"));
        QCOMPARE(x.Detal, w.Detal);
        QCOMPARE(x.Nazwa, w.Nazwa);
        QCOMPARE(x.Rysunek, w.Rysunek);
        QCOMPARE(x.Wiersze.size(), w.Wiersze.size());
        for (int i = 0; i < w.Wiersze.size(); ++i) {
            const TWierszWyniku &a = w.Wiersze[i], &b = x.Wiersze[i];
            QCOMPARE(b.Nr, a.Nr);
            QCOMPARE(b.Obliczany, a.Obliczany);
            QCOMPARE(b.Nominal, a.Nominal);
            QCOMPARE(b.TolMinus, a.TolMinus);
            QCOMPARE(b.TolPlus, a.TolPlus);
            QCOMPARE(b.Pominiety, a.Pominiety);
            QCOMPARE(b.MaWartosc, a.MaWartosc);
            QCOMPARE(b.Wartosc, a.MaWartosc ? a.Wartosc : 0.0);
            QCOMPARE(b.OK, a.OK);
            QCOMPARE(b.Opis, a.Opis);
        }
        // The columns as other programs see them.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE id = "
                                                "'6f1c0a52-3b7e-4d5c-9a51-0c2b8f0e9d11'")),
                 1);
        QVariant v;
        QVERIFY(K->Wykonaj(Baza,
                           QStringLiteral("SELECT string_agg(concat_ws('/', nr, typ, ocena, coalesce(round(odchylka::numeric, 4)::text, '-'), "
                                          "coalesce(round(poza::numeric, 4)::text, '-'), coalesce(wartosc::text, '-')), ' ' ORDER BY nr) "
                                          "FROM wymiary"),
                           &v));
        QCOMPARE(v.toString(), QStringLiteral("1/pomiar/OK/0.0200/0.0000/10.02 2/pomiar/NOK/0.0800/0.0300/20.08 "
                                              "3/pomiar/OK/0.0110/0.0000/5.011 4/pomiar/POMINIĘTY/-/-/- "
                                              "5/wzór/OK/0.0500/0.0000/30.05"));
    }

    void przepisanyPlikZmieniaSwojWiersz()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        TWynikCzesci w = Wynik(QStringLiteral("a.csv"), Dnia(2));
        TPolaczenieSerwera p(u);
        QString id1, id2;
        QVERIFY2(p.Wyslij(u.Stanowisko, w, QUuid::createUuid().toString(), &id1), qPrintable(p.Blad()));
        // A later reading of the same part, and a local id that changed
        // (the local database rebuilt): the same row, new values.
        w.Wiersze[1].Wartosc = 20.01;
        w.Wiersze[1].OK = true;
        w.Wiersze.removeLast();
        w.Werdykt = QStringLiteral("OK");
        QVERIFY2(p.Wyslij(u.Stanowisko, w, QUuid::createUuid().toString(), &id2), qPrintable(p.Blad()));
        QCOMPARE(id2, id1);
        // The same file name of another station is another result.
        QVERIFY(p.Wyslij(QStringLiteral("S2"), w, QString()));
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 2);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 8);
        TWynikiCzesci r;
        QString blad;
        QVERIFY(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad));
        QCOMPARE(r.Wyniki.size(), 2);
        for (const TWynikCzesci &x : r.Wyniki) {
            QCOMPARE(x.Werdykt, QStringLiteral("OK"));
            QCOMPARE(x.Wiersze.size(), 4);
            QCOMPARE(x.Wiersze[1].Wartosc, 20.01);
        }
    }

    void filtryISzyk_data()
    {
        QTest::addColumn<QDate>("od");
        QTest::addColumn<QDate>("do_");
        QTest::addColumn<bool>("nok");
        QTest::addColumn<QString>("pliki");
        QTest::newRow("wszystko") << QDate() << QDate() << false << "S1:d1 S2:d2 S1:d3 S2:d3b S1:d5";
        QTest::newRow("od dnia") << QDate(2026, 3, 3) << QDate() << false << "S1:d3 S2:d3b S1:d5";
        QTest::newRow("do dnia włącznie") << QDate() << QDate(2026, 3, 3) << false << "S1:d1 S2:d2 S1:d3 S2:d3b";
        QTest::newRow("jeden dzień") << QDate(2026, 3, 3) << QDate(2026, 3, 3) << false << "S1:d3 S2:d3b";
        QTest::newRow("tylko NOK") << QDate() << QDate() << true << "S2:d2 S2:d3b";
        QTest::newRow("nic") << QDate(2027, 1, 1) << QDate() << false << "";
    }
    void filtryISzyk()
    {
        QFETCH(QDate, od);
        QFETCH(QDate, do_);
        QFETCH(bool, nok);
        QFETCH(QString, pliki);
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            // Sent out of time order; another part in between.
            auto wyslij = [&](const QString &st, const QString &plik, const QDateTime &czas, bool nok,
                              const QString &detal = QStringLiteral("W15")) {
                TWynikCzesci w = Wynik(plik, czas, detal);
                w.Werdykt = nok ? QStringLiteral("NOK (2)") : QStringLiteral("OK");
                QVERIFY2(p.Wyslij(st, w, QString()), qPrintable(p.Blad()));
            };
            wyslij(QStringLiteral("S1"), QStringLiteral("d5"), Dnia(5), false);
            wyslij(QStringLiteral("S1"), QStringLiteral("d1"), Dnia(1), false);
            wyslij(QStringLiteral("S2"), QStringLiteral("d3b"), Dnia(3, 23), true);
            wyslij(QStringLiteral("S1"), QStringLiteral("d3"), Dnia(3, 0), false);
            wyslij(QStringLiteral("S2"), QStringLiteral("d2"), Dnia(2), true);
            wyslij(QStringLiteral("S2"), QStringLiteral("inny"), Dnia(2), true, QStringLiteral("X1"));
        }
        TFiltrWynikow f;
        f.Od = od;
        f.Do = do_;
        f.TylkoNOK = nok;
        for (bool zWymiarami : {false, true}) {
            TWynikiCzesci r;
            QString blad;
            QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), f, zWymiarami, r, blad), qPrintable(blad));
            QStringList l;
            for (const TWynikCzesci &x : r.Wyniki) {
                l << x.Stanowisko + QLatin1Char(':') + x.Plik;
                QCOMPARE(x.Wiersze.size(), zWymiarami ? 5 : 0);
            }
            QCOMPARE(l.join(QLatin1Char(' ')), pliki);
        }
    }

    void serwerBezTabelIStarySchemat()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        // A server no station has sent to yet: reading finds nothing and
        // leaves the schema made.
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, false, r, blad), qPrintable(blad));
        QVERIFY(r.Wyniki.isEmpty());
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT max(wersja) FROM wersja_schematu")), WERSJA_SCHEMATU);

        // A server set up by the first version, with a result: brought up
        // to date, the result kept, the index carrying the list's headers.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("DROP INDEX pomiary_detal_czas")));
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE INDEX pomiary_detal_czas ON pomiary (detal, czas)")));
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("UPDATE wersja_schematu SET wersja = 1")));
        {
            TPolaczenieSerwera p(u, false);
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik(QStringLiteral("a.csv"), Dnia(1)), QString()));
        }
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT max(wersja) FROM wersja_schematu")), WERSJA_SCHEMATU);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'pomiary' AND "
                                                "indexdef LIKE '%(detal, czas) INCLUDE (plik, stanowisko, wynik, "
                                                "nazwa, rysunek)'")),
                 1);
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        QCOMPARE(r.Wyniki[0].Wiersze.size(), 5);
    }

    void odczytBezPrawaZapisu()
    {
        // A user who may only read (an office computer) reads the results,
        // also of a server whose schema waits for a station to upgrade it.
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik(QStringLiteral("a.csv"), Dnia(1)), QString()));
        }
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("UPDATE wersja_schematu SET wersja = 1")));
        const QString lektor = QStringLiteral("lektor_") + Baza;
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'czyta-7'").arg(lektor)));
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("GRANT SELECT ON pomiary TO %1").arg(lektor)));
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        qputenv("PGPASSWORD", "czyta-7");
        u.Uzytkownik = lektor;
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        QCOMPARE(r.Wyniki[0].Wiersze.size(), 5);
    }

    // Rows other programs wrote: missing texts and time, odd packed
    // dimensions ('|' stands for the field separator, '/' for the
    // dimension separator). Damaged dimensions are left out, never fatal.
    void wierszeInnychProgramow_data()
    {
        QTest::addColumn<QString>("wiersze");
        QTest::addColumn<QString>("wymiary");
        QTest::newRow("brak wierszy") << QString() << "";
        QTest::newRow("puste wiersze") << "" << "";
        QTest::newRow("bez wartości i opisu") << "1|p|10|0.1|0.1||O|" << "1 p 10 0.1 0.1 - 0 O ";
        QTest::newRow("pominięty z wartością") << "2|w|5|-0.01|0.03|5.2|P|Ø5 „x”"
                                               << "2 w 5 -0.01 0.03 - 0 P Ø5 „x”";
        QTest::newRow("liczby nie do odczytu") << "3|p|1,5|x|0.2|1.5e-3x|N|a"
                                               << "3 p 0 0 0.2 - 0 N a";
        QTest::newRow("uszkodzone wymiary pominięte")
            << "4|p|1|0|0|1|O/5|p|1|0|0|1|O|b|c/x|p|1|0|0|1|O|d/ł|p|1|0|0|1|O|e/6|p|2|0.1|0.1|2.05|N|f"
            << "6 p 2 0.1 0.1 2.05 1 N f";
        QTest::newRow("opis powtarza się") << "1|p|1|0|0|1|O|Otwór/2|p|1|0|0|1|O|Otwór"
                                          << "1 p 1 0 0 1 1 O Otwór; 2 p 1 0 0 1 1 O Otwór";
    }
    void wierszeInnychProgramow()
    {
        QFETCH(QString, wiersze);
        QFETCH(QString, wymiary);
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            QVERIFY(p.Otwarte());
        }
        const QString spakowane = wiersze.isNull() ? QStringLiteral("NULL")
                                                   : QStringLiteral("replace(replace('%1', '|', chr(31)), '/', chr(30))")
                                                         .arg(wiersze);
        QVERIFY2(K->Wykonaj(Baza, QStringLiteral("INSERT INTO pomiary (id, stanowisko, detal, plik, wiersze) VALUES "
                                                 "(gen_random_uuid(), 'Obcy', 'W15', 'obcy.csv', %1)")
                                      .arg(spakowane)),
                 qPrintable(K->Wyjscie()));
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        const TWynikCzesci &x = r.Wyniki[0];
        QCOMPARE(x.Stanowisko, QStringLiteral("Obcy"));
        QCOMPARE(x.Plik, QStringLiteral("obcy.csv"));
        QVERIFY(!x.Czas.isValid());
        QVERIFY(x.Werdykt.isEmpty() && x.Nazwa.isEmpty() && x.Rysunek.isEmpty());
        QStringList l;
        for (const TWierszWyniku &w : x.Wiersze)
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(w.Nr)
                     .arg(w.Obliczany ? QLatin1Char('w') : QLatin1Char('p'))
                     .arg(w.Nominal)
                     .arg(w.TolMinus)
                     .arg(w.TolPlus)
                     .arg(w.MaWartosc ? QString::number(w.Wartosc) : QStringLiteral("-"))
                     .arg(w.MaWartosc ? 1 : 0)
                     .arg(w.Pominiety ? QLatin1Char('P') : w.OK ? QLatin1Char('O') : QLatin1Char('N'))
                     .arg(w.Opis);
        QCOMPARE(l.join(QStringLiteral("; ")), wymiary);
    }

    void odmowyIBrakSerwera_data()
    {
        QTest::addColumn<QString>("co");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("osiagalny");
        QTest::newRow("złe hasło") << "haslo" << "serwer: błędne hasło lub użytkownik „intruz”" << true;
        QTest::newRow("bez hasła") << "bez hasla" << "serwer: brak hasła – zapisz je w pliku haseł PostgreSQL (.pgpass)"
                                   << true;
        QTest::newRow("brak bazy") << "baza" << "serwer: nie ma bazy „nie_ma_takiej”" << true;
        QTest::newRow("zamknięty port") << "port" << "serwer niedostępny" << false;
        QTest::newRow("SSL wymagane") << "ssl" << "serwer: serwer nie obsługuje SSL, a połączenie go wymaga" << true;
    }
    void odmowyIBrakSerwera()
    {
        QFETCH(QString, co);
        QFETCH(QString, tekst);
        QFETCH(bool, osiagalny);
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        if (co.startsWith(QLatin1String("haslo")) || co == QLatin1String("bez hasla")) {
            // A user the password file has no password for; a wrong one in the environment.
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("DROP ROLE IF EXISTS intruz")));
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE intruz LOGIN PASSWORD 'inne'")));
            u.Uzytkownik = QStringLiteral("intruz");
            if (co == QLatin1String("haslo"))
                qputenv("PGPASSWORD", "zle-haslo");
        } else if (co == QLatin1String("baza")) {
            u.Baza = QStringLiteral("nie_ma_takiej");
        } else if (co == QLatin1String("port")) {
            u.Port = 1; // nothing listens there
        } else {
            u.Ssl = QStringLiteral("require");
        }
        TPolaczenieSerwera p(u);
        QVERIFY(!p.Otwarte());
        QCOMPARE(p.Blad(), tekst);
        QCOMPARE(p.Osiagalny(), osiagalny);
        QVERIFY(!p.Blad().contains(QLatin1String("zle-haslo")));
        QCOMPARE(SprawdzPolaczenie(u), tekst);
        QVERIFY(!SprawdzPolaczenie(u).contains(QLatin1String("zle-haslo")));
    }

    void trzyStanowiskaPrzezPrzerwySerwera()
    {
        // Three stations write 1,000 results each while the server is
        // stopped and started again twice: every result arrives once.
        constexpr int STACJE = 3, WYNIKI = 1000;
        QTemporaryDir tmp;
        QVector<std::shared_ptr<TBazaWynikow>> bazy;
        QVector<std::shared_ptr<TNadawcaSerwera>> nadawcy;
        QStringList foldery;
        for (int s = 0; s < STACJE; ++s) {
            const QString plikBazy = tmp.filePath(QStringLiteral("s%1.sqlite").arg(s));
            bazy << std::make_shared<TBazaWynikow>(plikBazy);
            QVERIFY2(bazy.last()->Otwarta(), qPrintable(bazy.last()->Blad()));
            foldery << tmp.filePath(QStringLiteral("S%1/Measurements/").arg(s));
            QDir().mkpath(foldery.last());
            nadawcy << std::make_shared<TNadawcaSerwera>(K->Ustawienia(Baza, QStringLiteral("S%1").arg(s)), plikBazy);
            nadawcy.last()->Start();
        }
        QSignalSpy stany(nadawcy[0].get(), &TNadawcaSerwera::Status);
        // The sender marks results sent while the station writes: every
        // local write must succeed the first time.
        auto zapisz = [&](int s, int i, double przes = 0) {
            const QString plik = foldery[s] + QStringLiteral("W15_%1.csv").arg(i, 4, 10, QLatin1Char('0'));
            Pisz(plik, Plik15(i, przes));
            return bazy[s]->OznaczWlasny(plik) && bazy[s]->Zapisz(plik);
        };
        auto czeka = [&] {
            int n = 0;
            for (auto &b : bazy)
                n += b->IleCzeka();
            return n;
        };
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < WYNIKI; ++i) {
            if (i == 250 || i == 700)
                QVERIFY2(K->Stop(), qPrintable(K->Wyjscie()));
            if (i == 450 || i == 850)
                QVERIFY2(K->Start(), qPrintable(K->Wyjscie() + K->Dziennik()));
            for (int s = 0; s < STACJE; ++s) {
                QVERIFY2(zapisz(s, i), qPrintable(QStringLiteral("%1 %2 ").arg(s).arg(i) + bazy[s]->Blad()));
                nadawcy[s]->Obudz();
            }
        }
        // The longest pause between tries is 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(czeka() == 0, 30000);
        qInfo("written and sent in %.1f s", t.elapsed() / 1000.0);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), STACJE * WYNIKI);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), STACJE * WYNIKI * 15);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(DISTINCT (stanowisko, plik)) FROM pomiary")),
                 STACJE * WYNIKI);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM (SELECT stanowisko FROM pomiary GROUP BY "
                                                "stanowisko HAVING count(*) = %1) x")
                                     .arg(WYNIKI)),
                 STACJE);
        QTRY_COMPARE(nadawcy[0]->Stan(), QStringLiteral("serwer: połączono"));
        // The outages were seen, and told with the count waiting.
        bool niedostepny = false;
        // In the form the count takes: "1 wynik czeka", "4 wyniki czekają", "5 wyników czeka".
        const QRegularExpression wzor(
            QStringLiteral("^serwer niedostępny – (\\d+) (wynik czeka|wyniki czekają|wyników czeka)$"));
        for (const QList<QVariant> &st : stany) {
            const QRegularExpressionMatch m = wzor.match(st.at(0).toString());
            if (!m.hasMatch())
                continue;
            const int n = m.captured(1).toInt();
            QCOMPARE(m.captured(2), Liczebnik(n, QStringLiteral("wynik czeka"), QStringLiteral("wyniki czekają"),
                                              QStringLiteral("wyników czeka"))
                                        .mid(m.captured(1).size() + 1));
            niedostepny = true;
        }
        QVERIFY(niedostepny);

        // A rewritten file: its row changes, no new row.
        const qint64 przed = K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary w JOIN pomiary p ON "
                                                            "p.id = w.pomiar_id WHERE p.stanowisko = 'S1' AND "
                                                            "p.plik = 'W15_0123.csv' AND w.wartosc > 100"));
        QCOMPARE(przed, 0);
        QVERIFY(zapisz(1, 123, 100));
        nadawcy[1]->Obudz();
        QTRY_VERIFY_WITH_TIMEOUT(czeka() == 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary w JOIN pomiary p ON "
                                                                 "p.id = w.pomiar_id WHERE p.stanowisko = 'S1' AND "
                                                                 "p.plik = 'W15_0123.csv' AND w.wartosc > 100")),
                                  15, 5000);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), STACJE * WYNIKI);

        // Read back for the windows: all of them, in time order.
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(K->Ustawienia(Baza), QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), STACJE * WYNIKI);
        for (int i = 1; i < r.Wyniki.size(); ++i)
            QVERIFY(r.Wyniki[i - 1].Czas <= r.Wyniki[i].Czas);
        for (const TWynikCzesci &w : r.Wyniki)
            QCOMPARE(w.Wiersze.size(), 15);
        for (auto &n : nadawcy)
            n->Zatrzymaj();
    }

    void odmowaINiedostepnoscNicNieGubi_data()
    {
        QTest::addColumn<QString>("co");
        QTest::addColumn<QString>("status");
        QTest::newRow("złe hasło") << "haslo" << "serwer: błędne hasło lub użytkownik „intruz”";
        QTest::newRow("nieosiągalny") << "port" << "serwer niedostępny – 4 wyniki czekają";
    }
    void odmowaINiedostepnoscNicNieGubi()
    {
        QFETCH(QString, co);
        QFETCH(QString, status);
        QTemporaryDir tmp;
        const QString plikBazy = tmp.filePath(QStringLiteral("s.sqlite"));
        TBazaWynikow baza(plikBazy);
        for (int i = 0; i < 4; ++i) {
            const QString plik = tmp.filePath(QStringLiteral("W15_%1.csv").arg(i));
            Pisz(plik, Plik15(i));
            QVERIFY(baza.OznaczWlasny(plik) && baza.Zapisz(plik));
        }
        QCOMPARE(baza.IleCzeka(), 4);
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        QVERIFY(TPolaczenieSerwera(u).Otwarte()); // the schema
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        if (co == QLatin1String("haslo")) {
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("DROP ROLE IF EXISTS intruz")));
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE intruz LOGIN PASSWORD 'inne'")));
            u.Uzytkownik = QStringLiteral("intruz");
            qputenv("PGPASSWORD", "zle-haslo");
        } else {
            u.Port = 1;
        }
        TNadawcaSerwera n(u, plikBazy);
        n.MinPrzerwa = 50;
        QSignalSpy spy(&n, &TNadawcaSerwera::Status);
        n.Start();
        QTRY_COMPARE(n.Stan(), status);
        // The status reached this thread through its event loop.
        QTRY_VERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(0).toString(), status);
        // Tried again, told once, lost nothing.
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
        QElapsedTimer t;
        t.start();
        n.Zatrzymaj();
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(baza.IleCzeka(), 4);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 0);
    }

    void sprawdzeniePolaczenia()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        QCOMPARE(SprawdzPolaczenie(u),
                 QStringLiteral("Połączono z serwerem 127.0.0.1, baza „%1”: 0 wyników w bazie.").arg(Baza));
        TUstawieniaSerwera brak;
        QCOMPARE(SprawdzPolaczenie(brak), QStringLiteral("Nie podano serwera – wyniki zostają tylko na tym stanowisku."));
    }
};

QTEST_GUILESS_MAIN(TestSerwer)
#include "tst_serwer.moc"
