// GUI-thread cost of one RenderujWidok (the frame composed for the view; a
// PDF's sharp render runs on the render thread, a raster is resampled here)
// of the drawing panel in a 1600 x 900 window (panel 1016 x 818) for a heavy
// vector PDF and a 40-megapixel scan at zoom 1, 2 and 8, and of one
// animation tick with its composition. bench_widok_ruch times the view in
// motion in real time, with the render thread at work.
// MERVO_BENCH_SMOKE=1: a couple of iterations, a lighter PDF and fewer ticks.
// MERVO_BENCH_PNG=<folder>: also saves grabs of the panel there.
#include "common/CiezkiRysunek.h"
#include "common/CzekanieWidoku.h"
#include "common/Mediana.h"
#include "common/SkanRysunku.h"
#include "project/Dokument.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int PANEL_W = 1016;
constexpr int PANEL_H = 818;

double Zmierz(int iteracje, const std::function<void()> &f)
{
    std::vector<double> czasy;
    QElapsedTimer zegar;
    for (int i = 0; i < iteracje; ++i) {
        zegar.start();
        f();
        czasy.push_back(zegar.nsecsElapsed() / 1e6);
    }
    return Mediana(czasy);
}

void Zrzut(TPanelRysunku &panel, const QString &folder, const QString &nazwa)
{
    if (!folder.isEmpty())
        panel.grab().save(QDir(folder).filePath(nazwa));
}

// The drawing at zoom 1, 2 and 8 around the panel centre, then the ticks of
// an automatic zoom (1 -> 2) and of a glide at zoom 4.
void Zmierz(TPanelRysunku &panel, const QString &plik, const char *nazwa, int iteracje, int krok,
            const QString &folderPng)
{
    QElapsedTimer zegar;
    zegar.start();
    try {
        panel.WczytajRysunek(plik, 1);
        ZaczekajNaOstry(panel, 600000);
    } catch (const EBladMervo &e) {
        std::fprintf(stderr, "%s\n", e.Komunikat.toLocal8Bit().constData());
        std::exit(1);
    }
    const double wczytanie = zegar.nsecsElapsed() / 1e6;
    std::printf("%s: %lld KiB, wczytanie do pierwszego ostrego obrazu %.0f ms\n", nazwa, QFileInfo(plik).size() / 1024,
                wczytanie);
    std::printf("  %-6s %-13s %12s %12s\n", "zoom", "arkusz [px]", "RenderujWidok", "OdswiezObraz");
    for (int zoom : {1, 2, 8}) {
        panel.Dopasuj();
        panel.ZmienZoom(zoom, PANEL_W / 2, PANEL_H / 2);
        panel.RenderujWidok(); // warm-up (halved copies of a scan are made once)
        ZaczekajNaOstry(panel, 600000);
        const double render = Zmierz(iteracje, [&] { panel.RenderujWidok(); });
        const double kompozycja = Zmierz(iteracje, [&] { panel.OdswiezObraz(); });
        std::printf("  %-6d %-13s %10.1f ms %9.2f ms\n", zoom,
                    QStringLiteral("%1 x %2").arg(panel.Widok.FRysW).arg(panel.Widok.FRysH).toLatin1().constData(),
                    render, kompozycja);
        Zrzut(panel, folderPng, QStringLiteral("%1_zoom%2.png").arg(QString::fromLatin1(nazwa)).arg(zoom));
    }

    // Automatic zoom: every 15 ms tick between 1 and 2.
    qint64 teraz = 0;
    panel.Zegar = [&] { return teraz; };
    TDokument &d = Dokument();
    d.pozycja_max = 1;
    d.PozX[1] = 0.3;
    d.PozY[1] = 0.6;
    panel.Dopasuj();
    panel.AutoPowiekszenieAsync();
    std::vector<double> czasy;
    for (teraz = OPOZNIENIE_AUTO_ZOOM + krok; panel.Animuje(); teraz += krok) {
        zegar.start();
        panel.TimerPrzesuwuTimer();
        panel.OdswiezObraz(); // a tick's frame is composed at the paint
        czasy.push_back(zegar.nsecsElapsed() / 1e6);
    }
    const double autoZoom = Mediana(czasy);
    // Glide at zoom 4 to the far corner.
    czasy.clear();
    panel.ZmienZoom(4, PANEL_W / 2, PANEL_H / 2);
    d.PozX[2] = 0.95;
    d.PozY[2] = 0.9;
    panel.PokazPoleWWidoku(2, true);
    for (teraz += krok; panel.Animuje(); teraz += krok) {
        zegar.start();
        panel.TimerPrzesuwuTimer();
        panel.OdswiezObraz(); // a tick's frame is composed at the paint
        czasy.push_back(zegar.nsecsElapsed() / 1e6);
    }
    std::printf("  takt animacji: automatyczne powiększenie %.1f ms, przesunięcie przy 400 %% %.1f ms\n", autoZoom,
                Mediana(czasy));
    panel.Zegar = [] { return qint64(0); };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures appear as they come
    const bool dym = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    const QString folderPng = qEnvironmentVariable("MERVO_BENCH_PNG");
    const int iteracje = dym ? 2 : 15;
    const int sciezki = dym ? 3000 : 40000;
    const int krok = dym ? 150 : 15; // animation ticks measured every `krok` ms

    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    const QString pdf = temp.filePath(QStringLiteral("ciezki.pdf"));
    const QString jpg = temp.filePath(QStringLiteral("skan.jpg"));
    UtworzCiezkiRysunek(pdf, sciezki);
    if (!UtworzSkan(jpg))
        return 1;

    TPanelRysunku panel;
    panel.resize(PANEL_W, PANEL_H);
    std::printf("Panel %d x %d (okno 1600 x 900), %d iteracji, mediany\n", PANEL_W, PANEL_H, iteracje);
    Zmierz(panel, pdf, "pdf", iteracje, krok, folderPng);
    std::printf("  (PDF: %d ścieżek, A3 poziomo)\n", sciezki);
    Zmierz(panel, jpg, "jpg", iteracje, krok, folderPng);
    std::printf("  (JPG: 7800 x 5200 pikseli)\n");
    return 0;
}
