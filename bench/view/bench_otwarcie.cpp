// Opening a drawing: time from the open request to the first image on
// screen, with the sheet-image cache empty (cold: the first open) and
// filled (warm: a later open, a new panel reading the disk cache, nothing
// held in memory), and the time until the sharp render settles. The cold
// first image is set against the one panel-size render it needs.
// Drawings: a heavy A3 PDF, an A1 sheet of 200,000 path segments and a
// 40-megapixel JPG, in a 1016 x 818 panel (window 1600 x 900).
// MERVO_BENCH_SMOKE=1: one round and lighter drawings.
#include "common/CiezkiRysunek.h"
#include "common/CzekanieWidoku.h"
#include "common/Mediana.h"
#include "common/SkanRysunku.h"
#include "view/PamiecArkuszy.h"
#include "view/PanelRysunku.h"
#include "RysunekSegmentow.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {
constexpr int PANEL_W = 1016;
constexpr int PANEL_H = 818;

struct TPomiar {
    double Pierwszy = 0; // open request -> first image composed
    double Ostry = 0;    // open request -> sharp render on screen
    double Render = 0;   // the panel-size render itself (PDF)
    bool ZPamieci = false;
};

bool PierwszyObraz(const TPanelRysunku &p)
{
    return p.MaRysunek() && !p.Wczytywanie() && !p.Obraz.isNull();
}

TPomiar Otworz(const QString &plik)
{
    TPomiar w;
    TPanelRysunku p;
    p.resize(PANEL_W, PANEL_H);
    QElapsedTimer t;
    t.start();
    p.WczytajRysunek(plik, 1);
    p.OdswiezObraz();
    while (!PierwszyObraz(p) && t.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    w.Pierwszy = t.nsecsElapsed() / 1e6;
    w.ZPamieci = p.PodgladZPamieciDyskowej() || p.DekodujeObraz();
    while ((!p.Ostry() || p.DekodujeObraz()) && t.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    w.Ostry = t.nsecsElapsed() / 1e6;
    w.Render = p.FArkusz.OstryCzasMs;
    // Whatever the open left queued (whole-sheet bands, cache stores) ends
    // before the next round.
    ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 120000);
    ZaczekajNaZapisyArkuszy();
    QCoreApplication::processEvents();
    return w;
}

void Zmierz(const QString &plik, const char *opis, int rundy)
{
    std::vector<double> zimny, zimnyRender, cieply, ostryZimny, ostryCieply;
    bool trafienia = true;
    for (int r = 0; r < rundy; ++r) {
        WyczyscPamiecArkuszy();
        const TPomiar z = Otworz(plik);
        zimny.push_back(z.Pierwszy);
        zimnyRender.push_back(z.Render);
        ostryZimny.push_back(z.Ostry);
        const TPomiar c = Otworz(plik);
        trafienia = trafienia && c.ZPamieci;
        cieply.push_back(c.Pierwszy);
        ostryCieply.push_back(c.Ostry);
    }
    std::printf("%s (wpis w pamięci dyskowej %.1f MB)\n", opis, RozmiarPamieciArkuszy() / 1048576.0);
    std::printf("  zimna pamięć: pierwszy obraz %.1f ms (render okna %.1f ms), ostry %.1f ms\n", Mediana(zimny),
                Mediana(zimnyRender), Mediana(ostryZimny));
    std::printf("  ciepła pamięć: pierwszy obraz %.1f ms%s, ostry %.1f ms\n", Mediana(cieply),
                trafienia ? "" : " (BEZ TRAFIENIA W PAMIĘĆ)", Mediana(ostryCieply));
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool dym = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    const int rundy = dym ? 1 : 5;
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    UstawFolderPamieciArkuszy(temp.filePath(QStringLiteral("pamiec")));
    WlaczPamiecArkuszy(LIMIT_PAMIECI_ARKUSZY_MB_DOMYSLNY);

    const QString ciezki = temp.filePath(QStringLiteral("ciezki.pdf"));
    const QString segmenty = temp.filePath(QStringLiteral("segmenty.pdf"));
    const QString skan = temp.filePath(QStringLiteral("skan.jpg"));
    const int sciezki = dym ? 3000 : 40000;
    UtworzCiezkiRysunek(ciezki, sciezki);
    const long long liczba = UtworzRysunekSegmentow(segmenty, dym ? 20000 : 200000);
    if (!UtworzSkan(skan))
        return 1;

    std::printf("Panel %d x %d (okno 1600 x 900), %d rund, mediany\n", PANEL_W, PANEL_H, rundy);
    Zmierz(ciezki, QStringLiteral("A3 poziomo, %1 ścieżek").arg(sciezki).toUtf8().constData(), rundy);
    Zmierz(segmenty, QStringLiteral("A1 poziomo, %1 odcinków").arg(liczba).toUtf8().constData(), rundy);
    Zmierz(skan, "Skan JPG 7800 x 5200 (40 MP)", rundy);
    WyczyscPamiecArkuszy();
    return 0;
}
