// Opening the archive over a large measurements folder: from PokazArchiwum
// being called to the list filled, the newest result shown and the window
// painted (warm file cache), the filter over the keys, and the memory the
// open window holds, for 10,000 and 100,000 result files of 15 dimensions;
// and the opening again with the station's results database in step.
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "common/Mediana.h"
#include "store/MagazynWynikow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include <sys/time.h>

namespace {

QByteArray Tresc(int i, const QDateTime &czas)
{
    const bool nok = i % 9 == 0;
    QString t = QStringLiteral("Detal;W15\r\nNazwa;Korpus łożyska\r\nRysunek;W15.pdf\r\nData;%1\r\nWynik;%2\r\n\r\n"
                               "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n")
                    .arg(czas.toString("yyyy-MM-dd HH:mm:ss"), nok ? "NOK" : "OK");
    for (int nr = 1; nr <= 15; ++nr) {
        const bool zly = nok && nr == 7;
        t += QStringLiteral("%1;%2;%3,50;0,05;0,10;%3,%4;%5;%6;Ø%1 otwór, fazka 0,5x45°;%7\r\n")
                 .arg(nr)
                 .arg(nr % 5 == 0 ? "wzór" : "pomiar")
                 .arg(10 + nr)
                 .arg(zly ? "75" : "52")
                 .arg(zly ? "0,25" : "0,02")
                 .arg(zly ? "NOK" : "OK")
                 .arg(zly ? "0,15" : "0,00");
    }
    return "\xEF\xBB\xBF" + t.toUtf8();
}

// `n` results spread over the last 29 days, all inside "ostatnie 30 dni".
bool Przygotuj(const QString &folder, int n)
{
    QDir().mkpath(folder);
    const QDateTime koniec = QDateTime::currentDateTime().addSecs(-60);
    const qint64 krok = std::max<qint64>(1, 29LL * 86400 / n);
    for (int i = 0; i < n; ++i) {
        const QDateTime czas = koniec.addSecs(-krok * i);
        QFile f(folder + "W15_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + (i % 50 == 7 ? "_2" : "") + ".csv");
        if (!f.open(QIODevice::WriteOnly) || f.write(Tresc(i, czas)) < 0)
            return false;
    }
    return true;
}

long RssKB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Seconds from PokazArchiwum to the filled, painted window.
double Otwarcie(const QString &folder, int oczekiwane, bool *ok)
{
    QElapsedTimer t;
    double s = -1;
    QTimer::singleShot(0, [&] {
        auto *okno = qobject_cast<TOknoArchiwum *>(QApplication::activeModalWidget());
        if (okno) {
            okno->repaint();
            s = t.nsecsElapsed() / 1e9;
            *ok = okno->Lista->model()->rowCount() == oczekiwane && okno->Siatka->model()->rowCount() == 15;
            okno->reject();
        }
    });
    t.start();
    PokazArchiwum(folder, "Korpus łożyska  [W15]");
    return s;
}

// The same when the folder changed since the database last checked it (one
// file added): seconds to the painted list from the database, and to the
// list again after the check on the worker found the new file.
std::pair<double, double> OtwarcieZeSprawdzeniem(const QString &folder, int oczekiwane, bool *ok)
{
    QElapsedTimer t;
    double s = -1, sprawdzone = -1;
    // A timer of its own, not a posted call: the results the check posts are
    // then delivered to the loop below.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        auto *okno = qobject_cast<TOknoArchiwum *>(QApplication::activeModalWidget());
        if (!okno)
            return;
        okno->repaint();
        s = t.nsecsElapsed() / 1e9;
        // The check may already be over on a fast worker: what counts is
        // the list it leaves.
        *ok = true;
        QEventLoop petla;
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            if (!okno->Sprawdzanie() || t.elapsed() > 60000)
                petla.quit();
        });
        zegar.start(1);
        petla.exec();
        okno->repaint();
        sprawdzone = t.nsecsElapsed() / 1e9;
        *ok = *ok && okno->Lista->model()->rowCount() == oczekiwane;
        okno->reject();
    });
    start.start(0);
    t.start();
    PokazArchiwum(folder, "Korpus łożyska  [W15]");
    return {s, sprawdzone};
}

bool Pomiar(const QString &folder, int n, int powtorzen)
{
    bool ok = false;
    Otwarcie(folder, n, &ok); // warms the file cache
    std::vector<double> czasy;
    for (int i = 0; i < powtorzen; ++i) {
        czasy.push_back(Otwarcie(folder, n, &ok));
        if (!ok) {
            std::fprintf(stderr, "the window did not list %d results\n", n);
            return false;
        }
    }
    std::printf("%7d files: PokazArchiwum to list filled, newest shown, painted: median %.3f s (n = %d)\n", n,
                Mediana(czasy), powtorzen);

    // The same with the station's database in step with the folder.
    {
        QTemporaryDir baza;
        // Written a while ago, as a part's folder usually is when its
        // archive opens.
        struct timeval czasy[2];
        ::gettimeofday(&czasy[0], nullptr);
        czasy[0].tv_sec -= 60;
        czasy[1] = czasy[0];
        ::utimes(QFile::encodeName(folder).constData(), czasy);
        QElapsedTimer t;
        t.start();
        UruchomMagazynWynikow(baza.path() + QStringLiteral("/wyniki.sqlite"));
        Otwarcie(folder, n, &ok); // out of step: read from the files, caught up behind
        ZaczekajNaMagazyn();
        std::printf("%7d files: indexing the folder into the database: %.1f s\n", n, t.nsecsElapsed() / 1e9);
        std::vector<double> zBazy;
        for (int i = 0; i < powtorzen; ++i) {
            zBazy.push_back(Otwarcie(folder, n, &ok));
            if (!ok) {
                std::fprintf(stderr, "the window did not list %d results from the database\n", n);
                return false;
            }
        }
        std::printf("%7d files: the same from the station's database: median %.3f s (n = %d)\n", n, Mediana(zBazy),
                    powtorzen);
        std::vector<double> pokazane, sprawdzone;
        for (int i = 0; i < powtorzen; ++i) {
            const QString obcy = folder + QStringLiteral("W15_%1_obcy.csv").arg(i);
            QFile f(obcy);
            if (!f.open(QIODevice::WriteOnly) || f.write(Tresc(1, QDateTime::currentDateTime().addSecs(-30))) < 0)
                return false;
            f.close();
            const auto [s, z] = OtwarcieZeSprawdzeniem(folder, n + i + 1, &ok);
            if (!ok) {
                std::fprintf(stderr, "the window did not list the new result after its check\n");
                return false;
            }
            pokazane.push_back(s);
            sprawdzone.push_back(z);
        }
        std::printf("%7d files: one file added since the last check: listed from the database %.3f s, the list "
                    "with the new file after the check %.3f s (medians, n = %d)\n",
                    n, Mediana(pokazane), Mediana(sprawdzone), powtorzen);
        ZaczekajNaMagazyn();
        for (int i = 0; i < powtorzen; ++i)
            QFile::remove(folder + QStringLiteral("W15_%1_obcy.csv").arg(i));
        ZatrzymajMagazynWynikow();
    }

    QElapsedTimer t;
    t.start();
    const QStringList klucze = WczytajKlucze(folder);
    std::printf("%7d files: reading the folder alone (WczytajKlucze): %.3f s\n", n, t.nsecsElapsed() / 1e9);

    std::vector<double> filtr, calyFiltr;
    for (int i = 0; i < 20; ++i) {
        t.start();
        const TWynikFiltra w = FiltrujKlucze(klucze, ProgOkresu(i % 2 ? ok30Dni : ok7Dni, QDate::currentDate()), i % 4 == 3);
        filtr.push_back(t.nsecsElapsed() / 1e6);
        if (w.Ile == 0)
            return false;
    }
    {
        const long przed = RssKB();
        TOknoArchiwum okno(folder, "W15");
        const long po = RssKB();
        for (int i = 0; i < 20; ++i) {
            t.start();
            okno.CheckNOK->setChecked(i % 2 == 0);
            okno.Filtruj();
            calyFiltr.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("%7d files: memory held by the open window: %.1f MB (%.0f bytes per result)\n", n,
                    (po - przed) / 1024.0, (po - przed) * 1024.0 / n);
    }
    std::printf("%7d keys: filtering the keys: median %.2f ms; Filtruj in the window (refill, newest shown): "
                "median %.2f ms\n",
                n, Mediana(filtr), Mediana(calyFiltr));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    for (int n : smoke ? std::vector<int>{200} : std::vector<int>{10000, 100000}) {
        const QString folder = tmp.path() + QStringLiteral("/M%1/").arg(n);
        QElapsedTimer t;
        t.start();
        if (!Przygotuj(folder, n)) {
            std::fprintf(stderr, "cannot write the folder\n");
            return 1;
        }
        std::printf("%7d files written in %.1f s\n", n, t.nsecsElapsed() / 1e9);
        if (!Pomiar(folder, n, smoke ? 2 : (n > 20000 ? 3 : 7)))
            return 1;
    }
    return 0;
}
