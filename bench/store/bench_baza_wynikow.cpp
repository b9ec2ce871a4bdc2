// The station's results database over one big measurements folder:
// indexing it (files per second), then the archive keys from the database
// in step with the folder, against reading the files, for 100,000 results.
#include "archive/Archiwum.h"
#include "common/Mediana.h"
#include "store/BazaWynikow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/time.h>

namespace {
QByteArray Tresc(int i, const QDateTime &czas)
{
    QString t = QStringLiteral("Detal;W15\r\nNazwa;Korpus\r\nRysunek;W15.pdf\r\nData;%1\r\nWynik;%2\r\n\r\n"
                               "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n")
                    .arg(czas.toString("yyyy-MM-dd HH:mm:ss"), i % 9 ? "OK" : "NOK");
    for (int nr = 1; nr <= 15; ++nr)
        t += QStringLiteral("%1;pomiar;%2,50;0,05;0,10;%2,52;0,02;OK;Ø%1 otwór;0\r\n").arg(nr).arg(10 + nr);
    return "\xEF\xBB\xBF" + t.toUtf8();
}

double Sekundy(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    const int n = smoke ? 300 : 100000;
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/W15/Measurements/");
    QDir().mkpath(folder);
    const QDateTime koniec = QDateTime::currentDateTime();
    for (int i = 0; i < n; ++i) {
        QFile f(folder + "W15_" + koniec.addSecs(-25LL * i).toString("yyyy-MM-dd_HH-mm-ss") + ".csv");
        if (!f.open(QIODevice::WriteOnly) || f.write(Tresc(i, koniec.addSecs(-25LL * i))) < 0)
            return 1;
    }
    TBazaWynikow b(tmp.path() + QStringLiteral("/wyniki.sqlite"));
    int zmiany = 0;
    const double indeks = Sekundy([&] { zmiany = b.Uzgodnij(folder); });
    if (zmiany != n) {
        std::fprintf(stderr, "indexed %d of %d\n", zmiany, n);
        return 1;
    }
    std::printf("%d results indexed in %.1f s (%.0f files/s)\n", n, indeks, n / indeks);

    std::vector<double> zBazy, lista, zPlikow;
    for (int i = 0; i < (smoke ? 1 : 5); ++i) {
        QStringList k;
        zBazy.push_back(Sekundy([&] {
            if (!b.KluczeFolderu(folder, k) || k.size() != n)
                std::fprintf(stderr, "out of step\n");
        }));
        lista.push_back(Sekundy([&] { PlikiArchiwum(folder); }));
    }
    // The folder left alone for a while, checked once more: from then on
    // its own stamp tells it has not changed.
    struct timeval t[2];
    ::gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= 60;
    t[1] = t[0];
    ::utimes(QFile::encodeName(folder).constData(), t);
    b.Uzgodnij(folder);
    std::vector<double> zeStemplem;
    for (int i = 0; i < (smoke ? 1 : 5); ++i) {
        QStringList k;
        bool pewne = false;
        zeStemplem.push_back(Sekundy([&] {
            if (!b.KluczeZBazy(folder, k, pewne) || !pewne || k.size() != n)
                std::fprintf(stderr, "not in step by the stamp\n");
        }));
    }
    std::printf("%d results: archive keys from the database by the folder's stamp: median %.3f s\n", n,
                Mediana(zeStemplem));
    zPlikow.push_back(Sekundy([&] { WczytajKlucze(folder); }));
    std::printf("%d results: archive keys from the database (in step, checked): median %.3f s, of it the folder "
                "listing %.3f s; from the files: %.3f s (warm cache)\n",
                n, Mediana(zBazy), Mediana(lista), Mediana(zPlikow));
    return 0;
}
