// The drawing view in motion, in real time, in a 1600 x 900 window (drawing
// panel 1016 x 818, a measurement box beside it): a glide to a field with
// its 600 ms flash, the flash alone, a wheel-zoom series and a drag pan, on
// the benchmark drawing and on an A1 page of 200,000+ path segments; then
// the A1 page as the drawing of a project of 15 and of 999 dimensions in
// the main window, its entry boxes and markers riding along.
// For each: GUI-thread time per frame (all events handled between two
// repaints, the repaint included) p50 / p99 / max; the time from the view
// coming to rest to the sharp image on screen, beside the render of that
// window on the render thread; and the delay of keys typed into the box
// while a render runs. "Dawniej" is what one frame cost before: a render of
// the same window on the GUI thread.
// MERVO_BENCH_SMOKE=1: light drawings, a quick pass.
#include "RysunekSegmentow.h"
#include "app/Unit1.h"
#include "common/CiezkiRysunek.h"
#include "common/CzekanieWidoku.h"
#include "common/DialogiTestowe.h"
#include "common/ProjektLaw.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PolePomiarowe.h"
#include "settings/Konfiguracja.h"
#include "project/Dokument.h"
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

constexpr int PANEL_W = 1016;
constexpr int PANEL_H = 818;

QElapsedTimer Zegar;
double Teraz()
{
    return Zegar.nsecsElapsed() / 1e6;
}

// CPU time of the calling thread: what the GUI thread itself spends, apart
// from the time other programs on a loaded machine take from it.
double CzasWatku()
{
#if defined(Q_OS_UNIX)
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
#else
    return Teraz();
#endif
}

double Percentyl(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5));
    return v[i];
}

// Times every event the GUI thread handles at the top level.
class TAplikacja : public QApplication {
public:
    using QApplication::QApplication;

    bool Mierz = false;
    double Zebrane = 0, ZebraneCpu = 0; // GUI time since the last repaint
    std::vector<double> Klatki, KlatkiCpu; // per frame: wall, thread CPU
    QObject *Pole = nullptr;
    struct TKlawisz {
        double Wyslany;
        bool PodczasRenderu;
    };
    std::unordered_map<const QEvent *, TKlawisz> Wyslane;
    std::vector<double> Opoznienia; // keys sent while a render ran
    std::vector<double> OpoznieniaWszystkie;
    std::function<void(QObject *, QEvent *)> Po;
    std::function<void()> PoKlatce;
    bool Szczegoly = qEnvironmentVariableIntValue("MERVO_BENCH_ZDARZENIA") == 1;
    std::map<int, std::pair<double, double>> PoTypie; // event type: total, max

    bool notify(QObject *o, QEvent *e) override
    {
        if (FGlebokosc > 0) {
            ++FGlebokosc;
            const bool r = QApplication::notify(o, e);
            --FGlebokosc;
            return r;
        }
        if (e->type() == QEvent::KeyPress && o == Pole) {
            auto it = Wyslane.find(e);
            if (it != Wyslane.end()) {
                const double d = Teraz() - it->second.Wyslany;
                OpoznieniaWszystkie.push_back(d);
                if (it->second.PodczasRenderu)
                    Opoznienia.push_back(d);
                Wyslane.erase(it);
            }
        }
        const QEvent::Type typ = e->type();
        const double t0 = Teraz(), c0 = CzasWatku();
        ++FGlebokosc;
        const bool r = QApplication::notify(o, e);
        --FGlebokosc;
        const double dt = Teraz() - t0, dc = CzasWatku() - c0;
        if (Mierz) {
            if (Szczegoly) {
                auto &z = PoTypie[int(typ)];
                z.first += dt;
                z.second = std::max(z.second, dt);
            }
            Zebrane += dt;
            ZebraneCpu += dc;
            if (typ == QEvent::UpdateRequest) {
                Klatki.push_back(Zebrane);
                KlatkiCpu.push_back(ZebraneCpu);
                Zebrane = ZebraneCpu = 0;
                if (PoKlatce)
                    PoKlatce();
            }
        }
        if (Po)
            Po(o, e);
        return r;
    }

private:
    int FGlebokosc = 0;
};

struct TWynik {
    const char *Nazwa;
    size_t Klatek = 0;
    double P50 = 0, P99 = 0, Max = 0, Cpu50 = 0, Cpu99 = 0;
    double DoOstrego = -1, Render = 0;
    double KlawiszP50 = 0, KlawiszP99 = 0, KlawiszMax = 0;
    size_t Klawiszy = 0;
    double Dawniej = 0;
};

class TBench {
public:
    TBench(TAplikacja &app, bool dym) : App(app), Dym(dym)
    {
        Okno.resize(1600, 900);
        Panel = new TPanelRysunku(&Okno);
        Panel->setGeometry(0, 56, 1016, 818);
        Pole = new QLineEdit(&Okno);
        Pole->setGeometry(1100, 120, 160, 28);
        App.Pole = Pole;
        Okno.show();
        Pole->setFocus();
        QObject::connect(Panel, &TPanelRysunku::ObrazOstry, [this] { FOstryPrzyszedl = true; });
        App.PoKlatce = [this] {
            if (FOstryPrzyszedl && FSpoczynek >= 0 && FNaEkranie < 0)
                FNaEkranie = Teraz();
            FOstryPrzyszedl = false;
        };
        // The flash: a highlight over field 2, its strength by phase.
        Panel->RysujNakladki = [this](QPainter &c, int offX, int offY) {
            if (FFaza < 0)
                return;
            const TWidok &v = Panel->Widok;
            const int x = v.PunktX(Dokument().PozX[2]) - offX, y = v.PunktY(Dokument().PozY[2]) - offY;
            c.setRenderHint(QPainter::Antialiasing);
            c.setPen(QPen(QColor(255, 140, 0), 3));
            c.setBrush(QColor(255, 200, 0, 40 + (FFaza % 10) * 18));
            c.drawRoundedRect(QRect(x - 60, y - 20, 120, 40), 6, 6);
        };
    }

    // The drawing panel of a main window with a project open: its entry
    // boxes and markers are moved, and painted, with every frame.
    TBench(TAplikacja &app, bool dym, TForm1 &okno) : App(app), Dym(dym)
    {
        // The window's own flash of the current field.
        FBlyskOkna = [&okno](int Nr) {
            if (okno.edit_pomiar[Nr])
                okno.edit_pomiar[Nr]->setFocus(); // current: the ring is drawn round it
            okno.StartBlysku(Nr);
        };
        FBlyskTrwa = [&okno] { return okno.FTimerBlysku->isActive(); };
        Panel = okno.PanelRysunek;
        Pole = okno.edit_pomiar[1];
        App.Pole = Pole;
        QObject::connect(Panel, &TPanelRysunku::ObrazOstry, [this] { FOstryPrzyszedl = true; });
        App.PoKlatce = [this] {
            if (FOstryPrzyszedl && FSpoczynek >= 0 && FNaEkranie < 0)
                FNaEkranie = Teraz();
            FOstryPrzyszedl = false;
        };
    }

    void Drawing(const QString &plik, const char *opis)
    {
        std::printf("\n%s\n", opis);
        const double t0 = Teraz();
        Panel->WczytajRysunek(plik, 1);
        ZaczekajNaOstry(*Panel, 120000);
        const double pierwszy = Teraz() - t0;
        ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 300000);
        std::printf("  otwarcie do pierwszego ostrego obrazu %.0f ms, obraz całego arkusza gotowy po %.0f ms "
                    "(%d x %d), pamięć obrazów widoku %.1f MiB\n",
                    pierwszy, Teraz() - t0, Panel->FArkusz.SzerokoscPodgladu(),
                    Panel->FArkusz.Podglad.empty() ? 0 : Panel->FArkusz.Podglad.front().height(),
                    Panel->PamiecObrazow() / 1048576.0);
        TDokument &d = Dokument();
        d.pozycja_max = 2;
        d.PozX[1] = 0.3;
        d.PozY[1] = 0.6;
        d.PozX[2] = 0.86;
        d.PozY[2] = 0.78;
        Scenariusze(2);
    }

    // The project's drawing is open already; the glide goes to field `Cel`.
    void Pola(const char *opis, int Cel)
    {
        std::printf("\n%s\n", opis);
        Spocznij();
        Scenariusze(Cel);
    }

private:
    void Scenariusze(int Cel)
    {
        std::vector<TWynik> wyniki;
        // Glide at 300 % to the field, with its flash, as a focus change does.
        Panel->ZmienZoom(3, Panel->width() / 2, Panel->height() / 2);
        Spocznij();
        wyniki.push_back(Scenariusz("poślizg do pola + błysk", [this, Cel] {
            Blysk(Cel);
            Panel->PokazPoleWWidoku(Cel, true);
        }));
        wyniki.push_back(Scenariusz("błysk 600 ms (spoczynek)", [this, Cel] { Blysk(Cel); }));
        // Wheel: six notches 25 ms apart around a point, zooming out from 300 %.
        wyniki.push_back(Scenariusz("kółko: 6 kroków co 25 ms", [this] {
            for (int i = 0; i < 6; ++i)
                QTimer::singleShot(25 * i, Panel, [this, i] {
                    const QPoint p = WPanelu(380 + 5 * i, 300);
                    QWheelEvent e(QPointF(p), QPointF(Panel->mapToGlobal(p)), QPoint(), QPoint(0, i < 3 ? -120 : 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(Panel, &e);
                    FSpoczynek = Teraz();
                });
        }, 25 * 6));
        // Drag: 40 moves 8 ms apart, 300 px across, then release.
        wyniki.push_back(Scenariusz("przeciąganie 40 ruchów co 8 ms", [this] {
            Mysz(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, WPanelu(600, 400));
            for (int i = 1; i <= 41; ++i)
                QTimer::singleShot(8 * i, Panel, [this, i] {
                    if (i <= 40) {
                        Mysz(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, WPanelu(600 - 7 * i, 400 - 3 * i));
                    } else {
                        Mysz(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, WPanelu(320, 280));
                        FSpoczynek = Teraz();
                    }
                });
        }, 8 * 41));

        std::printf("  %-32s %6s %15s %22s | %12s %9s %6s | %22s %4s | %10s\n", "scenariusz", "klatek",
                    "CPU p50/p99 ms", "ścienny p50/p99/max ms", "spocz.→ostry", "render ms", "narzut",
                    "klawisz p50/p99/max ms", "n", "dawniej ms");
        for (const TWynik &w : wyniki) {
            char ostry[64] = "-";
            char narzut[32] = "-";
            if (w.DoOstrego >= 0) {
                std::snprintf(ostry, sizeof ostry, "%.0f", w.DoOstrego);
                std::snprintf(narzut, sizeof narzut, "%.0f", w.DoOstrego - w.Render);
            }
            char klawisz[64];
            std::snprintf(klawisz, sizeof klawisz, "%.1f / %.1f / %.1f", w.KlawiszP50, w.KlawiszP99, w.KlawiszMax);
            char cpu[32], sciana[48];
            std::snprintf(cpu, sizeof cpu, "%.1f / %.1f", w.Cpu50, w.Cpu99);
            std::snprintf(sciana, sizeof sciana, "%.1f / %.1f / %.1f", w.P50, w.P99, w.Max);
            char dawniej[32] = "-";
            if (w.Dawniej >= 0)
                std::snprintf(dawniej, sizeof dawniej, "%.0f", w.Dawniej);
            std::printf("  %-32s %6zu %15s %22s | %12s %9.0f %6s | %22s %4zu | %10s\n", w.Nazwa, w.Klatek, cpu,
                        sciana, ostry, w.Render, narzut, klawisz, w.Klawiszy, dawniej);
        }
    }

    TAplikacja &App;
    bool Dym;
    QWidget Okno;
    TPanelRysunku *Panel = nullptr;
    QLineEdit *Pole = nullptr;
    bool FOstryPrzyszedl = false;
    double FSpoczynek = -1, FNaEkranie = -1;
    int FFaza = -1;

    // A point given for the 1016 x 818 panel, in the panel as it is.
    QPoint WPanelu(int x, int y) const { return QPoint(x * Panel->width() / PANEL_W, y * Panel->height() / PANEL_H); }

    void Mysz(QEvent::Type typ, Qt::MouseButton b, Qt::MouseButtons bb, QPoint p)
    {
        QMouseEvent e(typ, QPointF(p), QPointF(Panel->mapToGlobal(p)), b, bb, Qt::NoModifier);
        QApplication::sendEvent(Panel, &e);
    }

    void Spocznij()
    {
        ZaczekajNaOstry(*Panel, 120000);
        ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 120000);
    }

    std::function<void(int)> FBlyskOkna;
    std::function<bool()> FBlyskTrwa;

    // The flash: a repaint of the overlays every 30 ms for 600 ms (the
    // window's own flash of field `Nr` when there is a window).
    void Blysk(int Nr)
    {
        if (FBlyskOkna) {
            FBlyskOkna(Nr);
            return;
        }
        FFaza = 0;
        auto *t = new QTimer(Panel);
        t->setInterval(30);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, Panel, [this, t] {
            if (++FFaza > 20) {
                FFaza = -1;
                t->deleteLater();
                t->stop();
            }
            Panel->OdswiezObraz();
        });
        t->start();
    }

    TWynik Scenariusz(const char *nazwa, const std::function<void()> &start, int czasWejscia = 0)
    {
        TWynik w{nazwa};
        Spocznij();
        App.Klatki.clear();
        App.KlatkiCpu.clear();
        App.Opoznienia.clear();
        App.OpoznieniaWszystkie.clear();
        App.Zebrane = App.ZebraneCpu = 0;
        FSpoczynek = -1;
        FNaEkranie = -1;
        FOstryPrzyszedl = false;
        bool animowal = false;
        App.Po = [&](QObject *, QEvent *) {
            // The glide rests on the tick that ends it.
            if (Panel->Animuje())
                animowal = true;
            else if (animowal && FSpoczynek < 0)
                FSpoczynek = Teraz();
        };
        // Keys typed into the box every 37 ms all along.
        QTimer klawisze;
        klawisze.setInterval(37);
        QObject::connect(&klawisze, &QTimer::timeout, [&] {
            auto *e = new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
            App.Wyslane[e] = {Teraz(), TWatekRenderu::Wspolny().Renderuje()};
            QCoreApplication::postEvent(Pole, e);
            if (Pole->text().size() > 20)
                Pole->clear();
        });
        klawisze.start();

        const double t0 = Teraz();
        App.Mierz = true;
        start();
        const bool ruch = Panel->Animuje() || czasWejscia > 0;
        QEventLoop petla;
        QTimer koniec;
        koniec.setInterval(5);
        QObject::connect(&koniec, &QTimer::timeout, [&] {
            const double uplynelo = Teraz() - t0;
            const bool blyska = FFaza >= 0 || (FBlyskTrwa && FBlyskTrwa());
            const bool wejscie = uplynelo < czasWejscia + 20;
            // A view that came back to where it was needs no new render.
            const bool bezRenderu = FSpoczynek >= 0 && Teraz() - FSpoczynek > 1500;
            if (uplynelo > 180000 || (!blyska && !wejscie && !Panel->Animuje() && Panel->Ostry()
                                      && (!ruch || FNaEkranie >= 0 || bezRenderu) && uplynelo > 650))
                petla.quit();
        });
        koniec.start();
        petla.exec();
        App.Mierz = false;
        App.Po = nullptr;
        klawisze.stop();
        koniec.stop();
        QCoreApplication::processEvents();

        if (App.Szczegoly) {
            for (const auto &[typ, z] : App.PoTypie)
                std::printf("    [%s] zdarzenie %d: razem %.1f ms, max %.1f ms\n", nazwa, typ, z.first, z.second);
            App.PoTypie.clear();
        }
        w.Klatek = App.Klatki.size();
        w.P50 = Percentyl(App.Klatki, 0.5);
        w.P99 = Percentyl(App.Klatki, 0.99);
        w.Max = Percentyl(App.Klatki, 1.0);
        w.Cpu50 = Percentyl(App.KlatkiCpu, 0.5);
        w.Cpu99 = Percentyl(App.KlatkiCpu, 0.99);
        if (ruch && FSpoczynek >= 0 && FNaEkranie >= 0)
            w.DoOstrego = FNaEkranie - FSpoczynek;
        w.Render = Panel->FArkusz.OstryCzasMs;
        const std::vector<double> &k = App.Opoznienia.empty() ? App.OpoznieniaWszystkie : App.Opoznienia;
        w.Klawiszy = App.Opoznienia.size();
        w.KlawiszP50 = Percentyl(k, 0.5);
        w.KlawiszP99 = Percentyl(k, 0.99);
        w.KlawiszMax = Percentyl(k, 1.0);
        // A flash alone recomposed without rendering before too.
        w.Dawniej = ruch ? RenderBezposredni() : -1;
        return w;
    }

    // One render of the view's window on the render thread, as each frame
    // cost on the GUI thread before.
    double RenderBezposredni()
    {
        Spocznij();
        const TWidok &v = Panel->Widok;
        const TProstokat k = v.ObszarKarty();
        TKlientRenderu klient;
        double czas = 0;
        klient.Zlec(Panel->PdfWspolny(),
                    TObszarRenderu{k.Width(), k.Height(), v.FRysX - k.Left, v.FRysY - k.Top, v.FRysW, v.FRysH,
                                   KOLOR_POZA_ARKUSZEM},
                    [&](const TWynikRenderu &w) { czas = w.CzasMs; });
        ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 120000);
        return czas;
    }
};

// The A1 sheet as the drawing of a project of `ile` dimensions in the main
// window (1600 x 900): zoom, pan and glide with the fields riding along.
bool PolaNaArkuszu(TAplikacja &app, bool dym, const QString &pdf, long long segmenty, int ile)
{
    Dokument() = TDokument();
    TSrodowiskoTestowe s(true);
    const QString plik = s.Plik(QStringLiteral("Parts/A1/A1.mervo"), ProjektLaw(ile, QStringLiteral("A1.pdf")));
    if (!QFile::copy(pdf, s.Biblioteka() + QStringLiteral("A1/A1.pdf")))
        return false;
    TDialogiTestowe dialogi;
    AutoPowiekszanie = false;
    bool dobrze = false;
    {
        TForm1 okno;
        okno.show();
        okno.showNormal(); // not the size the settings keep
        okno.resize(1600, 900);
        QCoreApplication::processEvents();
        okno.OtworzProjekt(plik, QString());
        dobrze = Dokument().pozycja_max == ile && okno.edit_pomiar[ile];
        if (dobrze) {
            ZaczekajNaOstry(*okno.PanelRysunek, 120000);
            TBench b(app, dym, okno);
            b.Pola(QStringLiteral("Okno programu 1600 x 900, arkusz A1 (%1 odcinków) z %2 polami wymiarów")
                       .arg(segmenty)
                       .arg(ile)
                       .toUtf8()
                       .constData(),
                   ile);
        }
        Dokument().FPlikIni.clear(); // nothing to ask at close
    }
    app.Pole = nullptr;
    app.PoKlatce = nullptr;
    return dobrze;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Zegar.start();
    TAplikacja app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool dym = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    const QString ciezki = temp.filePath(QStringLiteral("ciezki.pdf"));
    const QString segmenty = temp.filePath(QStringLiteral("segmenty.pdf"));
    const int sciezki = dym ? 2000 : 40000;
    UtworzCiezkiRysunek(ciezki, sciezki);
    const long long liczbaSegmentow = UtworzRysunekSegmentow(segmenty, dym ? 20000 : 200000);

    std::printf("Okno 1600 x 900, panel 1016 x 818; klatka = cały czas wątku GUI między dwoma odmalowaniami\n");
    TBench b(app, dym);
    b.Drawing(ciezki, QStringLiteral("Rysunek testowy: %1 ścieżek, A3 poziomo").arg(sciezki).toUtf8().constData());
    b.Drawing(segmenty,
              QStringLiteral("Arkusz A1 poziomo: %1 odcinków ścieżek").arg(liczbaSegmentow).toUtf8().constData());
    for (int ile : {15, LIMIT_WYMIAROW})
        if (!PolaNaArkuszu(app, dym, segmenty, liczbaSegmentow, ile))
            return 1;
    return 0;
}
