// The central results server on this machine (a private PostgreSQL,
// fsync on): results per second sent by one station and by 10 stations at
// once; the statistics of one part over 100,000 results of 15 dimensions
// from four stations (read from the server + computed); the archive list
// (headers only) of the part's last 30 days. The results are spread over 29
// days, so the archive list holds all of them.
#include "common/KlasterPostgres.h"
#include "common/Mediana.h"
#include "stats/Statystyka.h"
#include "store/SerwerWynikow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
TWynikCzesci Wynik(int Stacja, int i)
{
    TWynikCzesci w;
    w.Plik = QStringLiteral("W15_%1_%2.csv").arg(Stacja).arg(i);
    w.Czas = QDateTime::currentDateTime().addSecs(-i);
    w.Detal = QStringLiteral("W15");
    w.Nazwa = QStringLiteral("Korpus łożyska");
    w.Rysunek = QStringLiteral("W15.pdf");
    w.Werdykt = QStringLiteral("OK");
    for (int nr = 1; nr <= 15; ++nr) {
        TWierszWyniku r;
        r.Nr = nr;
        r.Nominal = 10 + nr;
        r.TolMinus = r.TolPlus = 0.1;
        r.MaWartosc = r.OK = true;
        r.Wartosc = r.Nominal + 0.02 * std::sin(i * 0.37 + nr);
        r.Opis = QStringLiteral("Ø%1 otwór").arg(nr);
        w.Wiersze << r;
    }
    return w;
}

// Results per second of `Stacje` stations sending `Ile` results each; -1
// when any was not sent (the figure would measure failures).
double Wysylanie(const TKlasterPostgres &K, const QString &Baza, int Stacje, int Ile)
{
    std::atomic<int> bledy{0};
    QVector<QThread *> watki;
    for (int s = 0; s < Stacje; ++s)
        watki << QThread::create([&, s] {
            const TUstawieniaSerwera u = K.Ustawienia(Baza, QStringLiteral("B%1-%2").arg(Stacje).arg(s));
            TPolaczenieSerwera p(u);
            for (int i = 0; i < Ile; ++i)
                if (!p.Wyslij(u.Stanowisko, Wynik(s, i), QString()))
                    ++bledy;
        });
    QElapsedTimer t;
    t.start();
    for (QThread *w : watki)
        w->start();
    for (QThread *w : watki) {
        w->wait();
        delete w;
    }
    const double s = t.nsecsElapsed() / 1e9;
    if (bledy) {
        std::fprintf(stderr, "%d results were not sent\n", bledy.load());
        return -1;
    }
    return Stacje * Ile / s;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    TKlasterPostgres K(true);
    if (!K.Dziala()) {
        std::printf("PostgreSQL cannot run here: %s\n", qPrintable(K.Powod()));
        return 0;
    }
    const QString baza = QStringLiteral("lawka");
    if (!K.NowaBaza(baza))
        return std::fprintf(stderr, "no database: %s\n", qPrintable(K.Wyjscie())), 1;
    {
        TPolaczenieSerwera p(K.Ustawienia(baza));
        if (!p.Otwarte())
            return std::fprintf(stderr, "%s\n", qPrintable(p.Blad())), 1;
    }
    std::printf("%d processor threads\n", QThread::idealThreadCount());
    const int ile = smoke ? 50 : 1000;
    const double jedna = Wysylanie(K, baza, 1, ile);
    if (jedna < 0)
        return 1;
    std::printf("sending, 1 station: %.0f results/s (%d results of 15 dimensions)\n", jedna, ile);
    const double dziesiec = Wysylanie(K, baza, 10, ile / 2);
    if (dziesiec < 0)
        return 1;
    std::printf("sending, 10 stations at once: %.0f results/s in all (%d results each)\n", dziesiec, ile / 2);

    // The part's history made on the server itself: sending it would take
    // minutes. Each result is written once with its packed dimensions, as
    // sending writes it (rewriting every row afterwards would leave the
    // table and its indexes twice their size).
    const int n = smoke ? 2000 : 100000;
    const QString wartosci = QStringLiteral(
        "CREATE TABLE lawka_wartosci AS SELECT i, nr, w FROM generate_series(1, %1) i, generate_series(1, 15) nr, "
        "LATERAL (SELECT CAST(round(CAST(10 + nr + 0.02 * sin(hashtext('W15_' || i || '.csv') * 0.37 + nr) + "
        "CASE WHEN nr = 7 AND hashtext('W15_' || i || '.csv') % 9 = 0 THEN 0.2 ELSE 0 END AS numeric), 3) AS float8) "
        "AS w) x")
                                 .arg(n);
    const QString pomiary = QStringLiteral(
        "INSERT INTO pomiary (id, stanowisko, detal, nazwa, rysunek, czas, wynik, plik, wiersze) "
        "SELECT gen_random_uuid(), 'S' || (i % 4), 'W15', 'Korpus łożyska', 'W15.pdf', "
        "localtimestamp - make_interval(secs => (%1 - i) * (29.0 * 86400 / %1)) - interval '1 minute', "
        "CASE WHEN i % 9 = 0 THEN 'NOK (1)' ELSE 'OK' END, 'W15_' || i || '.csv', wiersze FROM "
        "(SELECT i, string_agg(concat_ws(chr(31), nr, 'p', CAST(10 + nr AS float8), CAST(0.1 AS float8), "
        "CAST(0.1 AS float8), w, CASE WHEN abs(w - 10 - nr) > 0.1 THEN 'N' ELSE 'O' END, 'Ø' || nr || ' otwór'), "
        "chr(30) ORDER BY nr) AS wiersze FROM lawka_wartosci GROUP BY i) a ORDER BY i")
                                .arg(n);
    const QString wymiary = QStringLiteral(
        "INSERT INTO wymiary SELECT p.id, nr, 'pomiar', 10 + nr, 0.1, 0.1, w, w - 10 - nr, "
        "greatest(abs(w - 10 - nr) - 0.1, 0), CASE WHEN abs(w - 10 - nr) > 0.1 THEN 'NOK' ELSE 'OK' END, "
        "'Ø' || nr || ' otwór' FROM pomiary p JOIN lawka_wartosci x ON p.plik = 'W15_' || x.i || '.csv'");
    QElapsedTimer t;
    t.start();
    for (const QString &sql : {QStringLiteral("DELETE FROM pomiary"), wartosci, pomiary, wymiary,
                               QStringLiteral("DROP TABLE lawka_wartosci"), QStringLiteral("VACUUM ANALYZE")})
        if (!K.Wykonaj(baza, sql))
            return std::fprintf(stderr, "filling failed: %s\n", qPrintable(K.Wyjscie())), 1;
    std::printf("%d results of 15 dimensions from 4 stations made on the server in %.1f s\n", n,
                t.nsecsElapsed() / 1e9);

    const TUstawieniaSerwera u = K.Ustawienia(baza);
    // Wall time, and this program's processor time (the server's is apart):
    // on a busy machine the second shows what the reading itself costs.
    std::vector<double> odczyt, statystyka, archiwum, cpuOdczyt, cpuArchiwum;
    for (int r = 0; r < (smoke ? 1 : 5); ++r) {
        TWynikiCzesci w;
        QString blad;
        t.start();
        std::clock_t c = std::clock();
        if (!WczytajZSerwera(u, QStringLiteral("W15"), {}, true, w, blad) || w.Wyniki.size() != n)
            return std::fprintf(stderr, "reading failed: %s\n", qPrintable(blad)), 1;
        odczyt.push_back(t.nsecsElapsed() / 1e9);
        cpuOdczyt.push_back(double(std::clock() - c) / CLOCKS_PER_SEC);
        const TStatystykaCzesci s = ObliczStatystyke(w);
        statystyka.push_back(t.nsecsElapsed() / 1e9);
        if (s.Wymiary.size() != 15)
            return std::fprintf(stderr, "statistics of %d dimensions\n", int(s.Wymiary.size())), 1;

        TFiltrWynikow f;
        f.Od = QDate::currentDate().addDays(-29);
        t.start();
        c = std::clock();
        if (!WczytajZSerwera(u, QStringLiteral("W15"), f, false, w, blad) || w.Wyniki.isEmpty())
            return std::fprintf(stderr, "reading the list failed: %s\n", qPrintable(blad)), 1;
        archiwum.push_back(t.nsecsElapsed() / 1e9);
        cpuArchiwum.push_back(double(std::clock() - c) / CLOCKS_PER_SEC);
    }
    std::printf("statistics of one part over %d results (read from the server + computed): median %.3f s "
                "(of which reading %.3f s, processor time of this program %.3f s)\n",
                n, Mediana(statystyka), Mediana(odczyt), Mediana(cpuOdczyt));
    std::printf("archive list of the last 30 days (%d results, no rows): median %.3f s (processor time of this "
                "program %.3f s)\n",
                n, Mediana(archiwum), Mediana(cpuArchiwum));
    std::printf("load average at the end: %s", qPrintable(QString::fromLatin1([] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?\n");
                }())));
    return 0;
}
