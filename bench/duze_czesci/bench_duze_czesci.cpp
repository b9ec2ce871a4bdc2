// A part of 999 dimensions with 10,000 stored results (warm file cache):
// one result file read (as the archive shows it, as statistics read it);
// the archive opened, another result shown, its protocol previewed and
// printed to PDF; the statistics window opened and a dimension picked; the
// export of the results. Wall clock, with the processor time of all threads.
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "archive/PodgladWydruku.h"
#include "archive/Protokol.h"
#include "archive/Wydruk.h"
#include "archive/WynikiCzesci.h"
#include "common/Mediana.h"
#include "common/Pamiec.h"
#include "export/Eksport.h"
#include "stats/OknoStatystyki.h"
#include "stats/Statystyka.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {
constexpr int N = 999;

// The rows of one result: every dimension wobbles with the part's index,
// every 7th part has one dimension out.
QByteArray Wiersze(int i)
{
    QByteArray b;
    b.reserve(N * 60);
    char l[160];
    for (int nr = 1; nr <= N; ++nr) {
        const double nom = 10 + nr % 50;
        const bool zly = i % 7 == 0 && nr == 1 + i % N;
        const double w = zly ? nom + 0.25 : nom + 0.03 * std::sin(i * 0.37 + nr);
        const int n = std::snprintf(l, sizeof l, "%d;%s;%.2f;0,10;0,10;%.3f;%.3f;%s;otwór %d;%s\r\n", nr,
                                    nr % 10 == 0 ? "wzór" : "pomiar", nom, w, w - nom, zly ? "NOK" : "OK", nr,
                                    zly ? "0,15" : "0,00");
        for (int k = 0; k < n; ++k)
            if (l[k] == '.')
                l[k] = ',';
        b.append(l, n);
    }
    return b;
}

QByteArray Tresc(int i, const QDateTime &czas, const QByteArray &wiersze)
{
    const bool nok = i % 7 == 0;
    return "\xEF\xBB\xBF" + QStringLiteral("Detal;W999\r\nNazwa;Korpus przekładni\r\nRysunek;W999.pdf\r\nData;%1\r\n"
                                           "Wynik;%2\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;"
                                           "Poza tolerancją\r\n")
                                .arg(czas.toString("yyyy-MM-dd HH:mm:ss"), nok ? "NOK" : "OK")
                                .toUtf8()
        + wiersze;
}

// `n` results over the last 29 days; 64 row sets in turn.
bool Przygotuj(const QString &folder, int n, QStringList &pliki)
{
    QDir().mkpath(folder);
    std::vector<QByteArray> zestawy;
    for (int k = 0; k < 64; ++k)
        zestawy.push_back(Wiersze(k));
    const QDateTime koniec = QDateTime::currentDateTime().addSecs(-60);
    const qint64 krok = std::max<qint64>(1, 29LL * 86400 / n);
    for (int i = 0; i < n; ++i) {
        const QDateTime czas = koniec.addSecs(-krok * (n - 1 - i));
        const QString p = folder + "W999_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv";
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(Tresc(i, czas, zestawy[i % 64])) < 0)
            return false;
        pliki << p;
    }
    return true;
}

double Procesor()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

struct TCzas {
    std::vector<double> Sciana, Cpu;
    void Mierz(const std::function<void()> &f)
    {
        const double p0 = Procesor();
        QElapsedTimer t;
        t.start();
        f();
        Sciana.push_back(t.nsecsElapsed() / 1e6);
        Cpu.push_back((Procesor() - p0) * 1e3);
    }
    void Drukuj(const char *co) const
    {
        std::printf("%-66s median %9.1f ms  (processor %9.1f ms; n = %zu)\n", co, Mediana(Sciana), Mediana(Cpu),
                    Sciana.size());
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    const int n = smoke ? 50 : qEnvironmentVariableIntValue("MERVO_BENCH_WYNIKOW") > 0 ? qEnvironmentVariableIntValue("MERVO_BENCH_WYNIKOW") : 10000;
    const int powtorzen = smoke ? 2 : 5;
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    const QString folder = tmp.path() + "/Measurements/";
    QStringList pliki;
    {
        QElapsedTimer t;
        t.start();
        if (!Przygotuj(folder, n, pliki))
            return std::fprintf(stderr, "cannot write the folder\n"), 1;
        std::printf("%d results of %d dimensions written in %.1f s (%.1f MB each)\n", n, N, t.nsecsElapsed() / 1e9,
                    QFileInfo(pliki.first()).size() / 1e6);
    }
    const QString najnowszy = pliki.last(), inny = pliki[pliki.size() / 2];

    // One result file of 999 rows.
    {
        TCzas csv, dane;
        for (int i = 0; i < 50; ++i) {
            csv.Mierz([&] {
                QStringList L;
                WczytajCSV(L, najnowszy);
            });
            dane.Mierz([&] {
                TWynikCzesci w;
                WczytajWynikCzesci(najnowszy, w);
            });
        }
        csv.Drukuj("result file of 999 rows read as the archive shows it (WczytajCSV)");
        dane.Drukuj("the same read as data for statistics/export (WczytajWynikCzesci)");
    }

    // The archive.
    {
        TCzas otwarcie, pokaz, podglad, strona, druk;
        for (int i = 0; i < powtorzen; ++i) {
            bool ok = false;
            otwarcie.Mierz([&] {
                QTimer::singleShot(0, [&] {
                    if (auto *o = qobject_cast<TOknoArchiwum *>(QApplication::activeModalWidget())) {
                        o->repaint();
                        ok = o->Lista->model()->rowCount() == n && o->Siatka->model()->rowCount() == N;
                        o->reject();
                    }
                });
                PokazArchiwum(folder, "Korpus przekładni  [W999]");
            });
            if (!ok)
                return std::fprintf(stderr, "the archive did not list %d results of %d rows\n", n, N), 1;
        }
        TOknoArchiwum okno(folder, "W999");
        okno.resize(1100, 700);
        okno.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < powtorzen; ++i) {
            pokaz.Mierz([&] {
                okno.ZaznaczPlik(i % 2 ? najnowszy : inny);
                okno.Siatka->scrollToBottom();
                okno.grab();
            });
            if (okno.Siatka->model()->rowCount() != N)
                return std::fprintf(stderr, "the result was not shown\n"), 1;
        }
        QStringList L;
        WczytajCSV(L, inny);
        int stron = 0;
        for (int i = 0; i < powtorzen; ++i) {
            podglad.Mierz([&] {
                TPodgladWydruku p(inny, L);
                stron = p.LiczbaStron();
                p.show();
                p.grab();
            });
            strona.Mierz([&] {
                QImage obraz(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
                obraz.fill(Qt::white);
                QPainter C(&obraz);
                RysujProtokol(C, L, inny, SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, stron, stron);
            });
            druk.Mierz([&] {
                QPrinter p(QPrinter::HighResolution);
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(tmp.path() + "/protokol.pdf");
                DrukujPomiar(p, inny);
            });
        }
        std::printf("%d results, %d dimensions each; the protocol has %d pages\n", n, N, stron);
        otwarcie.Drukuj("archive: PokazArchiwum to list filled, newest shown, painted");
        pokaz.Drukuj("archive: another result selected, shown, scrolled to D999, painted");
        podglad.Drukuj("print preview: window built (pages counted), page 1 shown");
        strona.Drukuj("print preview: the last page drawn");
        druk.Drukuj("protocol printed to a PDF file (all pages)");
    }

    // Statistics.
    {
        TCzas okno, wybor, wykresy, lista;
        qint64 pamiec = 0;
        for (int i = 0; i < std::max(2, powtorzen / 2); ++i) {
            const qint64 przed = Pamiec("VmRSS:");
            std::unique_ptr<TOknoStatystyki> o;
            // Once: later windows reuse what the first one gave back.
            okno.Mierz([&] {
                o = std::make_unique<TOknoStatystyki>(folder, "W999", ok30Dni, false);
                o->show();
                o->grab();
            });
            if (i == 0)
                pamiec = Pamiec("VmRSS:") - przed;
            if (o->ListaWymiarow->rowCount() != N || o->Statystyka().Wyniki != n)
                return std::fprintf(stderr, "the statistics did not show %d results of %d dimensions\n", n, N), 1;
            for (int k = 0; k < 5; ++k) {
                wybor.Mierz([&] { o->ListaWymiarow->setCurrentCell(N - 1 - 97 * k, 0); });
                wykresy.Mierz([&] { o->grab(); });
            }
            lista.Mierz([&] {
                o->FiltrChange();
                o->grab();
            });
        }
        TCzas czytanie, liczenie;
        for (int i = 0; i < 2; ++i) {
            TWynikiCzesci w;
            czytanie.Mierz([&] { w = WczytajWynikiCzesci(folder, TFiltrWynikow()); });
            liczenie.Mierz([&] { ObliczStatystyke(w); });
        }
        okno.Drukuj("statistics window: built, results read, list filled, painted");
        czytanie.Drukuj("  of it: the results read (WczytajWynikiCzesci)");
        liczenie.Drukuj("  of it: the figures of every dimension (ObliczStatystyke)");
        lista.Drukuj("statistics window: read again (filter changed)");
        wybor.Drukuj("statistics window: a dimension picked (its figures and rule breaks listed)");
        wykresy.Drukuj("statistics window: then painted with its charts");
        std::printf("statistics window: memory held while open %.0f MB\n", pamiec / 1024.0);
    }

    // Export.
    {
        TCzas dfq, csv;
        const TWynikiCzesci w = WczytajWynikiCzesci(pliki);
        for (int i = 0; i < std::max(1, powtorzen / 2); ++i) {
            dfq.Mierz([&] { ZapiszEksport(tmp.path() + "/e.dfq", w, feDfq, keCp1250); });
            csv.Mierz([&] { ZapiszEksport(tmp.path() + "/e.csv", w, feCsv, keCp1250); });
        }
        dfq.Drukuj("export AQDEF of the read results (built and written)");
        csv.Drukuj("export CSV table of the read results (built and written)");
        std::printf("export: AQDEF file %.0f MB, CSV file %.0f MB\n", QFileInfo(tmp.path() + "/e.dfq").size() / 1e6,
                    QFileInfo(tmp.path() + "/e.csv").size() / 1e6);
    }
    return 0;
}
