#include "view/PanelRysunku.h"

#include "project/Dokument.h"
#include "project/Tlo.h"
#include "ui/Wyglad.h"
#include "view/ObrazRysunku.h"
#include "view/PamiecArkuszy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int PROG_PRZESUNIECIA = 4;
constexpr QColor KOLOR_TEKSTU_WCZYTYWANIA{0x96, 0x96, 0x96};
// A zoom step by wheel or key: the sharp render is asked when no further
// step follows within this time (a quick series costs one render).
constexpr int SPOCZYNEK_ZOOMU_MS = 30;
// A drag held still this long gets its sharp render before the release.
constexpr int SPOCZYNEK_PRZESUWANIA_MS = 250;
// The whole-sheet image stored on disk: the largest halved copy up to this
// size, quick enough to read back for an instant first frame.
constexpr qint64 NAJWIEKSZY_ARKUSZ_W_PAMIECI_PX = 4'000'000;
// The whole-sheet image is rendered in this many bands, each queued behind
// any render of the view, so it never holds the view up by more than a band.
constexpr int LICZBA_PASOW_PODGLADU = 8;

qint64 CzasSystemu()
{
    static QElapsedTimer zegar;
    if (!zegar.isValid())
        zegar.start();
    return zegar.elapsed();
}

TMyszRysunku Mysz(const QMouseEvent *e)
{
    return TMyszRysunku{e->position().toPoint(), e->globalPosition().toPoint(), e->button(), e->buttons(),
                        e->modifiers()};
}

} // namespace

TPanelRysunku::TPanelRysunku(QWidget *rodzic) : QWidget(rodzic), Zegar(CzasSystemu)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    TimerSkalowania = new QTimer(this);
    TimerSkalowania->setSingleShot(true);
    TimerSkalowania->setInterval(150);
    connect(TimerSkalowania, &QTimer::timeout, this, [this] { TimerSkalowaniaTimer(); });

    FTimerPrzesuwu = new QTimer(this);
    FTimerPrzesuwu->setInterval(15);
    FTimerPrzesuwu->setTimerType(Qt::PreciseTimer);
    connect(FTimerPrzesuwu, &QTimer::timeout, this, [this] { TimerPrzesuwuTimer(); });

    FTimerOstrego = new QTimer(this);
    FTimerOstrego->setSingleShot(true);
    connect(FTimerOstrego, &QTimer::timeout, this, [this] { ZlecOstry(); });
    FKlientOstry = std::make_unique<TKlientRenderu>();
    FKlientPodgladu = std::make_unique<TKlientRenderu>();

    SynchronizujRozmiar();
}

TPanelRysunku::~TPanelRysunku()
{
    // Answers on the way are dropped with the clients; the document closes
    // on the render thread once a render using it has ended.
    FKlientOstry.reset();
    FKlientPodgladu.reset();
    FPdf.reset();
}

template <typename F> void TPanelRysunku::Bezpiecznie(F f, bool Pozniej)
{
    QString komunikat;
    try {
        f();
        return;
    } catch (const EBladMervo &e) {
        komunikat = e.Komunikat;
    } catch (const std::bad_alloc &) {
        komunikat = QStringLiteral("Za mało pamięci do wyświetlenia rysunku.");
    }
    ZatrzymajAnimacje();
    if (!OnBlad)
        return;
    if (Pozniej) // no message box inside a paint
        QMetaObject::invokeMethod(
            this, [this, komunikat] { if (OnBlad) OnBlad(komunikat); }, Qt::QueuedConnection);
    else
        OnBlad(komunikat);
}

void TPanelRysunku::SynchronizujRozmiar()
{
    Widok.PanelW = width();
    Widok.PanelH = height();
}

// ---- The drawing ----

void TPanelRysunku::WczytajRysunek(const QString &Plik, int Strona, bool Czekaj)
{
    ZatrzymajAnimacje();
    TimerSkalowania->stop();
    PorzucObrazyPdf();
    FOryginal = QImage();
    FZastepczy = QImage();
    ++FNrDekodowania;
    FPdf.reset();
    FPdfCzeka = false;
    ++FNrOtwarcia;
    FPlikPdf.clear();
    FSkalowany = QImage();
    FPoziomy.clear();
    Obraz = QImage();
    Widok.NowyRysunek(0, 0);
    FLewyWcisniety = false;
    update();

    if (QFileInfo(Plik).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        if (Czekaj || !PdfZPamieci(Plik, Strona)) {
            // Waits for a render in progress (of another drawing) to end.
            FPdf = TWatekRenderu::Wspolny().Otworz(Plik, Strona);
            Widok.NowyRysunek(FPdf->SzerokoscPt(), FPdf->WysokoscPt());
            FPlikPdf = Plik;
            FKluczPamieci = KluczArkusza(Plik, FPdf->NrStrony());
            PodgladZPamieci();
        }
    } else if (Czekaj || !ObrazZPamieci(Plik)) {
        FOryginal = WczytajObrazRysunku(Plik);
        Widok.NowyRysunek(FOryginal.width(), FOryginal.height());
        ZapiszObrazWPamieci(Plik);
    }
    FPokazanyZoom = -1;
    UstawKursor();
    PrzeskalujRysunek();
}

void TPanelRysunku::ZwolnijPdf()
{
    if (!JestPdf())
        return;
    ZatrzymajAnimacje();
    PorzucObrazyPdf();
    FPdf.reset();
    // An open still on its way closes on the render thread when it arrives.
    FPdfCzeka = false;
    ++FNrOtwarcia;
}

bool TPanelRysunku::PdfZPamieci(const QString &Plik, int Strona)
{
    // The key needs only the file, so the cached sheet shows before the
    // engine has even parsed the document; the sheet's size comes with it.
    TArkuszZPamieci a;
    const QString klucz = KluczArkusza(Plik, Strona);
    if (klucz.isEmpty() || !CzytajArkusz(klucz, a) || !(a.Zrodlo.width() > 0) || !(a.Zrodlo.height() > 0))
        return false;
    Widok.NowyRysunek(a.Zrodlo.width(), a.Zrodlo.height());
    FArkusz.UstawPodglad(a.Obraz);
    FZPamieci = true;
    FKluczPamieci = klucz;
    FPlikPdf = Plik;
    FPdfCzeka = true;
    FStronaCzeka = Strona;
    const quint64 nr = ++FNrOtwarcia;
    TWatekRenderu::Wspolny().OtworzPozniej(Plik, Strona, this, [this, nr](const TPdf &Pdf, const QString &Blad) {
        if (nr == FNrOtwarcia && FPdfCzeka)
            PdfOtwartyWTle(Pdf, Blad);
    });
    return true;
}

void TPanelRysunku::PdfOtwartyWTle(const TPdf &Pdf, const QString &Blad)
{
    FPdfCzeka = false;
    if (!Pdf) {
        // The same end as a load that throws: no drawing, nothing shown. Its
        // entry goes too, so the next open fails at once, as without it.
        UsunArkusz(FKluczPamieci);
        ZatrzymajAnimacje();
        TimerSkalowania->stop();
        PorzucObrazyPdf();
        FPlikPdf.clear();
        FSkalowany = QImage();
        Obraz = QImage();
        Widok.NowyRysunek(0, 0);
        FLewyWcisniety = false;
        UstawKursor();
        update();
        WczytanyWTle(Blad.isEmpty() ? QStringLiteral("Nie można otworzyć pliku PDF.") : Blad);
        return;
    }
    FPdf = Pdf;
    if (FPdf->NrStrony() != FStronaCzeka || std::fabs(Widok.ZrodloW - FPdf->SzerokoscPt()) > 0.01
        || std::fabs(Widok.ZrodloH - FPdf->WysokoscPt()) > 0.01) {
        // Not the sheet the cache promised: shown as if opened without it.
        ZatrzymajAnimacje();
        PorzucObrazyPdf();
        Widok.NowyRysunek(FPdf->SzerokoscPt(), FPdf->WysokoscPt());
        FKluczPamieci = KluczArkusza(FPlikPdf, FPdf->NrStrony());
        PodgladZPamieci();
        FPokazanyZoom = -1;
        UstawKursor();
        Bezpiecznie([this] { PrzeskalujRysunek(); });
    } else {
        // The view may have moved meanwhile; the sharp render is asked for
        // wherever it rests.
        Bezpiecznie([this] { RenderujWidok(); });
    }
    WczytanyWTle(QString());
}

void TPanelRysunku::WczytanyWTle(const QString &Blad)
{
    if (OnWczytanyWTle)
        OnWczytanyWTle(Blad);
    else if (!Blad.isEmpty() && OnBlad)
        OnBlad(Blad);
}

void TPanelRysunku::PorzucObrazyPdf()
{
    FTimerOstrego->stop();
    FKlientOstry->Anuluj();
    FKlientPodgladu->Anuluj();
    FArkusz.Wyczysc();
    FZleconyObszar = TObszarRenderu();
    FPierwszyCzeka = false;
    FPodgladNowy = QImage();
    FWysPasa = FGotowePasy = 0;
    FPodgladGotowy = false;
    FKluczPamieci.clear();
    FZPamieci = false;
}

void TPanelRysunku::PodgladZPamieci()
{
    TArkuszZPamieci a;
    if (FKluczPamieci.isEmpty() || !FPdf || !CzytajArkusz(FKluczPamieci, a))
        return;
    // Another page size under the same key would be a stale entry.
    if (std::fabs(a.Zrodlo.width() - FPdf->SzerokoscPt()) > 0.01
        || std::fabs(a.Zrodlo.height() - FPdf->WysokoscPt()) > 0.01)
        return;
    FArkusz.UstawPodglad(a.Obraz);
    FZPamieci = true;
}

void TPanelRysunku::ZapiszPodgladWPamieci()
{
    if (FKluczPamieci.isEmpty() || !FPdf || FArkusz.Podglad.empty())
        return;
    const QImage *wybrany = nullptr;
    for (const QImage &p : FArkusz.Podglad)
        if (qint64(p.width()) * p.height() <= NAJWIEKSZY_ARKUSZ_W_PAMIECI_PX) {
            wybrany = &p;
            break;
        }
    if (wybrany)
        ZapiszArkuszWTle(FKluczPamieci, TArkuszZPamieci{*wybrany, QSizeF(FPdf->SzerokoscPt(), FPdf->WysokoscPt())});
}

int TPanelRysunku::LiczbaStron() const
{
    if (FPdf)
        return FPdf->LiczbaStron();
    return MaRysunek() ? 1 : 0;
}

bool TPanelRysunku::ObrazZPamieci(const QString &Plik)
{
    TArkuszZPamieci a;
    const QString klucz = KluczArkusza(Plik, 1);
    if (klucz.isEmpty() || !CzytajArkusz(klucz, a) || a.Zrodlo.width() < 1 || a.Zrodlo.height() < 1)
        return false;
    // The cached sheet stands in at once; the picture itself is decoded
    // on a worker and replaces it when ready.
    FZastepczy = a.Obraz;
    Widok.NowyRysunek(qRound(a.Zrodlo.width()), qRound(a.Zrodlo.height()));
    const quint64 nr = ++FNrDekodowania;
    struct TDekodowanie {
        QImage Obraz;
        QString Blad;
    };
    UruchomWTle(
        this, QStringLiteral("wczytanie rysunku"),
        [Plik] {
            TDekodowanie d;
            try {
                d.Obraz = WczytajObrazRysunku(Plik);
            } catch (const EBladMervo &e) {
                d.Blad = e.Komunikat;
            } catch (...) {
                d.Blad = QStringLiteral("Nie udało się wczytać rysunku:\n") + Plik;
            }
            return d;
        },
        [panel = this, nr](TDekodowanie d) {
            const QImage &obraz = d.Obraz;
            const QString &blad = d.Blad;
            if (nr != panel->FNrDekodowania)
                return;
            panel->FZastepczy = QImage();
            if (obraz.isNull()) {
                // As a load that throws leaves it: no drawing.
                panel->ZatrzymajAnimacje();
                panel->FSkalowany = QImage();
                panel->Obraz = QImage();
                panel->Widok.NowyRysunek(0, 0);
                panel->FLewyWcisniety = false;
                panel->UstawKursor();
                panel->update();
                panel->WczytanyWTle(blad);
                return;
            }
            panel->FOryginal = obraz;
            panel->FPoziomy.clear();
            panel->Widok.ZrodloW = obraz.width();
            panel->Widok.ZrodloH = obraz.height();
            panel->Bezpiecznie([p = panel] { p->RenderujWidok(); });
            panel->WczytanyWTle(QString());
        });
    return true;
}

void TPanelRysunku::ZapiszObrazWPamieci(const QString &Plik)
{
    if (!PamiecArkuszyWlaczona() || FOryginal.isNull())
        return;
    const QString klucz = KluczArkusza(Plik, 1);
    if (klucz.isEmpty())
        return;
    // Halved (exact 2 x 2 means, as the view does) down to a size that reads
    // back at once; on a worker, the picture is shared, not copied.
    const QImage oryginal = FOryginal;
    ZapiszArkuszWTle(klucz, [oryginal] {
        QImage m = oryginal;
        while (qint64(m.width()) * m.height() > NAJWIEKSZY_ARKUSZ_W_PAMIECI_PX && m.width() > 1 && m.height() > 1)
            m = PomniejszDwukrotnie(m);
        return TArkuszZPamieci{m, QSizeF(oryginal.width(), oryginal.height())};
    });
}

void TPanelRysunku::UstawStrone(int Nr)
{
    if (!JestPdf())
        return;
    ZatrzymajAnimacje();
    PorzucObrazyPdf();
    if (FPdfCzeka) {
        // Still opening in the background: opened here at that page instead.
        FPdfCzeka = false;
        ++FNrOtwarcia;
        FPdf = TWatekRenderu::Wspolny().Otworz(FPlikPdf, Nr);
    } else {
        const TPdf pdf = FPdf;
        TWatekRenderu::Wspolny().Wykonaj([pdf, Nr] { pdf->UstawStrone(Nr); });
    }
    Widok.ZrodloW = FPdf->SzerokoscPt();
    Widok.ZrodloH = FPdf->WysokoscPt();
    FKluczPamieci = KluczArkusza(FPlikPdf, FPdf->NrStrony());
    PodgladZPamieci();
    PrzeskalujRysunek();
}

// ---- Rendering ----

void TPanelRysunku::PrzeskalujRysunek()
{
    SynchronizujRozmiar();
    if (!MaRysunek())
        return;
    if (Widok.PrzeskalujRysunek())
        RenderujWidok();
}

const QImage &TPanelRysunku::ZrodloRastra(int W, int H)
{
    // Each halving is an exact 2 x 2 mean, so resampling the smaller copy
    // looks the same and a 40-megapixel scan costs what the screen costs.
    if (FOryginal.isNull())
        return FZastepczy;
    const QImage *zrodlo = &FOryginal;
    size_t poziom = 0;
    for (;;) {
        const int nw = (zrodlo->width() + 1) / 2, nh = (zrodlo->height() + 1) / 2;
        if (zrodlo->width() < 2 || zrodlo->height() < 2 || nw < W || nh < H)
            break;
        if (poziom == FPoziomy.size()) {
            QImage mniejszy = PomniejszDwukrotnie(*zrodlo);
            if (mniejszy.isNull())
                break;
            FPoziomy.push_back(std::move(mniejszy));
        }
        zrodlo = &FPoziomy[poziom];
        ++poziom;
    }
    return *zrodlo;
}

void TPanelRysunku::RenderujWidok()
{
    Pokaz(Widok.FAnimuje || Widok.FPrzesuwanie ? TSpoczynek::WRuchu : TSpoczynek::Teraz);
}

TObszarRenderu TPanelRysunku::ObszarWidoku() const
{
    const TProstokat k = Widok.ObszarKarty();
    return TObszarRenderu{k.Width(), k.Height(), Widok.FRysX - k.Left, Widok.FRysY - k.Top,
                          Widok.FRysW, Widok.FRysH, KOLOR_POZA_ARKUSZEM};
}

void TPanelRysunku::Pokaz(TSpoczynek Spoczynek)
{
    SynchronizujRozmiar();
    if (!MaRysunek() || !Widok.MoznaRenderowac())
        return;
    const TObszarRenderu o = ObszarWidoku();
    if (Spoczynek == TSpoczynek::WRuchu) {
        // Ticks and drag steps may come faster than frames: one composition
        // per frame, at the paint.
        FDoZlozenia = true;
        update();
    } else {
        ZlozSkalowany();
        OdswiezObraz();
    }
    if (PoRenderowaniu)
        PoRenderowaniu();
    PokazInfoZoom();
    if (!FPdf)
        return;
    if (Spoczynek == TSpoczynek::Teraz) {
        ZlecOstry();
        return;
    }
    // Moving on: a render not started yet for an older view is of no use.
    if (FZleconyObszar != o)
        FKlientOstry->PorzucCzekajacy();
    if (Spoczynek == TSpoczynek::Wkrotce)
        FTimerOstrego->start(SPOCZYNEK_ZOOMU_MS);
    else if (Widok.FPrzesuwanie)
        FTimerOstrego->start(SPOCZYNEK_PRZESUWANIA_MS);
    else
        FTimerOstrego->stop();
}

void TPanelRysunku::ZlozSkalowany()
{
    FDoZlozenia = false;
    if (!MaRysunek() || !Widok.MoznaRenderowac())
        return;
    const TObszarRenderu o = ObszarWidoku();
    if (JestPdf())
        ZlozArkusz(FArkusz, o, FSkalowany);
    else
        SkalujObszar(ZrodloRastra(Widok.FRysW, Widok.FRysH), FSkalowany, o.BW, o.BH, o.X, o.Y, o.W, o.H,
                     KOLOR_POZA_ARKUSZEM);
}

void TPanelRysunku::ZlecOstry()
{
    FTimerOstrego->stop();
    SynchronizujRozmiar();
    // A pending resize rescales first and asks for its own render.
    if (!FPdf || !Widok.MoznaRenderowac() || TimerSkalowania->isActive())
        return;
    const TObszarRenderu o = ObszarWidoku();
    if (FArkusz.OstryDla(o) || (FPierwszyCzeka && FPierwszyObszar == o)) {
        FKlientOstry->Anuluj();
        return;
    }
    if (!FArkusz.MaOstry && FArkusz.Podglad.empty() && !FPierwszyCzeka) {
        // The first image of a new page: it also gives the whole-sheet image
        // as soon as it shows the whole sheet.
        FKlientOstry->Anuluj();
        FPierwszyCzeka = true;
        FPierwszyObszar = o;
        FKlientPodgladu->Zlec(FPdf, o, [this](const TWynikRenderu &w) { OdbierzPierwszy(w); });
        return;
    }
    if (FKlientOstry->Zajety() && FZleconyObszar == o)
        return;
    FZleconyObszar = o;
    FKlientOstry->Zlec(FPdf, o, [this](const TWynikRenderu &w) { OdbierzOstry(w); });
}

void TPanelRysunku::OdbierzOstry(const TWynikRenderu &Wynik)
{
    FZleconyObszar = TObszarRenderu();
    if (!Wynik.Blad.isEmpty()) {
        if (OnBlad)
            OnBlad(Wynik.Blad);
        return;
    }
    SynchronizujRozmiar();
    if (Wynik.Obraz.isNull() || !Widok.MoznaRenderowac() || Wynik.Obszar != ObszarWidoku()) {
        // The view has moved on; once it rests it asks for its own render.
        if (!Widok.FAnimuje && !Widok.FPrzesuwanie && !FTimerOstrego->isActive())
            ZlecOstry();
        return;
    }
    FArkusz.Ostry = Wynik.Obraz;
    FArkusz.OstryObszar = Wynik.Obszar;
    FArkusz.MaOstry = true;
    FArkusz.OstryCzasMs = Wynik.CzasMs;
    FSkalowany = FArkusz.Ostry;
    Bezpiecznie([this] { OdswiezObraz(); });
    emit ObrazOstry();
    ZlecPasPodgladu();
}

void TPanelRysunku::OdbierzPierwszy(const TWynikRenderu &Wynik)
{
    FPierwszyCzeka = false;
    if (!Wynik.Blad.isEmpty()) {
        if (OnBlad)
            OnBlad(Wynik.Blad);
        return;
    }
    const TObszarRenderu &o = Wynik.Obszar;
    const QRect arkusz(o.X, o.Y, o.W, o.H);
    if (FArkusz.Podglad.empty() && !Wynik.Obraz.isNull() && QRect(0, 0, o.BW, o.BH).contains(arkusz)) {
        FArkusz.UstawPodglad(Wynik.Obraz.copy(arkusz));
        ZapiszPodgladWPamieci();
    }
    SynchronizujRozmiar();
    if (!Wynik.Obraz.isNull() && Widok.MoznaRenderowac() && o == ObszarWidoku()) {
        FZleconyObszar = o;
        OdbierzOstry(Wynik);
        return;
    }
    // The view moved meanwhile: the new whole-sheet image improves its frame.
    if (Widok.MoznaRenderowac()) {
        ZlozArkusz(FArkusz, ObszarWidoku(), FSkalowany);
        Bezpiecznie([this] { OdswiezObraz(); });
        if (!Widok.FAnimuje && !Widok.FPrzesuwanie && !FTimerOstrego->isActive())
            ZlecOstry();
    }
    ZlecPasPodgladu();
}

void TPanelRysunku::ZlecPasPodgladu()
{
    if (!FPdf || FPodgladGotowy || FPierwszyCzeka || FKlientPodgladu->Zajety())
        return;
    if (FPodgladNowy.isNull()) {
        // Twice the fitted sheet: crisp up to the automatic zoom's 200 %.
        double w, h;
        const TProstokat k = Widok.ObszarKarty();
        const int aw = k.Width() - 2 * MARGINES_RYSUNKU, ah = k.Height() - 2 * MARGINES_RYSUNKU;
        if (!Widok.RozmiarZrodla(w, h) || aw < 10 || ah < 10)
            return;
        double skala = std::min(aw / w, ah / h) * ZOOM_AUTO;
        if (w * skala * h * skala > double(LIMIT_PODGLADU_PX))
            skala = std::sqrt(double(LIMIT_PODGLADU_PX) / (w * h));
        const int pw = std::max(1, int(w * skala)), ph = std::max(1, int(h * skala));
        if (pw <= FArkusz.SzerokoscPodgladu()) {
            FPodgladGotowy = true;
            return;
        }
        FPodgladNowy = QImage(pw, ph, QImage::Format_RGB32);
        if (FPodgladNowy.isNull()) { // cosmetic: the first image stays the whole-sheet image
            FPodgladGotowy = true;
            return;
        }
        FWysPasa = std::max(16, (ph + LICZBA_PASOW_PODGLADU - 1) / LICZBA_PASOW_PODGLADU);
        FGotowePasy = 0;
    }
    const int pw = FPodgladNowy.width(), ph = FPodgladNowy.height();
    const int y0 = FGotowePasy * FWysPasa;
    const TObszarRenderu pas{pw, std::min(FWysPasa, ph - y0), 0, -y0, pw, ph, QColor(0xFF, 0xFF, 0xFF)};
    FKlientPodgladu->Zlec(FPdf, pas, [this](const TWynikRenderu &w) { OdbierzPasPodgladu(w); },
                          TPriorytetRenderu::Tlo);
}

void TPanelRysunku::OdbierzPasPodgladu(const TWynikRenderu &Wynik)
{
    const TObszarRenderu &o = Wynik.Obszar;
    if (FPodgladNowy.isNull() || !Wynik.Blad.isEmpty() || Wynik.Obraz.isNull() || o.W != FPodgladNowy.width()
        || o.H != FPodgladNowy.height()) {
        FPodgladNowy = QImage(); // cosmetic work: a failure leaves the first image in use
        FPodgladGotowy = true;
        return;
    }
    const int y0 = -o.Y;
    for (int y = 0; y < o.BH && y0 + y < FPodgladNowy.height(); ++y)
        std::memcpy(FPodgladNowy.scanLine(y0 + y), Wynik.Obraz.constScanLine(y), size_t(o.BW) * 4);
    ++FGotowePasy;
    if (y0 + o.BH < FPodgladNowy.height()) {
        ZlecPasPodgladu();
        return;
    }
    FArkusz.UstawPodglad(FPodgladNowy);
    FPodgladNowy = QImage();
    FPodgladGotowy = true;
    FZPamieci = false;
    ZapiszPodgladWPamieci();
    SynchronizujRozmiar();
    if (!Ostry() && Widok.MoznaRenderowac()) {
        ZlozArkusz(FArkusz, ObszarWidoku(), FSkalowany);
        Bezpiecznie([this] { OdswiezObraz(); });
    }
}

bool TPanelRysunku::Ostry() const
{
    if (!FPdf)
        return !FPdfCzeka;
    if (!Widok.MoznaRenderowac())
        return true;
    return FArkusz.OstryDla(ObszarWidoku()) && FSkalowany.constBits() == FArkusz.Ostry.constBits();
}

qint64 TPanelRysunku::PamiecObrazow() const
{
    qint64 n = FArkusz.Bajty() + FPodgladNowy.sizeInBytes() + FKarta.sizeInBytes() + Obraz.sizeInBytes();
    if (FSkalowany.constBits() != FArkusz.Ostry.constBits())
        n += FSkalowany.sizeInBytes();
    return n;
}

void TPanelRysunku::PrzygotujTlo()
{
    // The desk with the card's shadow, and the pixels of the card rectangle
    // that its rounded corners leave to the desk: made once per panel size.
    const TProstokat k = Widok.ObszarKarty();
    if (FTlo.size() == size() && FTloKarta == QRect(k.Left, k.Top, k.Width(), k.Height()))
        return;
    FTloKarta = QRect(k.Left, k.Top, k.Width(), k.Height());
    FRogi.clear();
    FTlo = QImage(size(), QImage::Format_RGB32);
    if (FTlo.isNull())
        return;
    FTlo.fill(KOLOR_PULPITU);
    {
        QPainter p(&FTlo);
        RysujCienKarty(p, FTloKarta, KOLOR_PULPITU);
    }
    // Region-like clip (no antialiasing) over exactly the pixels the border
    // encloses: the sheet never shows past the card's rounded corners.
    QImage maska(size(), QImage::Format_RGB32);
    if (maska.isNull())
        return;
    maska.fill(Qt::black);
    {
        QPainter p(&maska);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath obrys;
        obrys.addRoundedRect(QRectF(FTloKarta), PROMIEN_KARTY, PROMIEN_KARTY);
        p.setClipPath(obrys);
        p.fillRect(maska.rect(), Qt::white);
    }
    const int r = 2 * PROMIEN_KARTY;
    const QRect widoczne = FTloKarta.intersected(maska.rect());
    for (const QRect &rog : {QRect(FTloKarta.left(), FTloKarta.top(), r, r),
                             QRect(FTloKarta.right() - r + 1, FTloKarta.top(), r, r),
                             QRect(FTloKarta.left(), FTloKarta.bottom() - r + 1, r, r),
                             QRect(FTloKarta.right() - r + 1, FTloKarta.bottom() - r + 1, r, r)}) {
        const QRect w = rog.intersected(widoczne);
        for (int y = w.top(); y <= w.bottom(); ++y)
            for (int x = w.left(); x <= w.right(); ++x)
                if (maska.pixel(x, y) != qRgb(255, 255, 255))
                    FRogi.push_back(QPoint(x, y));
    }
}

void TPanelRysunku::OdswiezObraz()
{
    if (FDoZlozenia)
        ZlozSkalowany();
    if (Sklad())
        update();
}

void TPanelRysunku::OdswiezObraz(const QRect &Obszar)
{
    if (FDoZlozenia)
        ZlozSkalowany();
    if (Sklad())
        update(Obszar);
}

bool TPanelRysunku::Sklad()
{
    const TProstokat k = Widok.ObszarKarty();
    // A stale cache means a resize is pending; its render recomposes.
    if (FSkalowany.isNull() || FSkalowany.width() != k.Width() || FSkalowany.height() != k.Height())
        return false;
    PrzygotujTlo();
    if (FTlo.isNull())
        return false;
    if (Obraz.size() != size() || !Obraz.isDetached())
        Obraz = QImage(size(), QImage::Format_RGB32);
    if (Obraz.isNull())
        return false;
    std::memcpy(Obraz.bits(), FTlo.constBits(), size_t(std::min(Obraz.sizeInBytes(), FTlo.sizeInBytes())));

    if (FKarta.size() != FSkalowany.size() || FKarta.format() != FSkalowany.format()
        || FKarta.bytesPerLine() != FSkalowany.bytesPerLine() || !FKarta.isDetached())
        FKarta = QImage(FSkalowany.size(), FSkalowany.format());
    if (FKarta.isNull())
        return false;
    std::memcpy(FKarta.bits(), FSkalowany.constBits(), size_t(FSkalowany.sizeInBytes()));

    {
        QPainter c(&FKarta);
        Pioro(c, KOLOR_RAMKI_KARTY);
        PedzelPusty(c);
        const int sx = Widok.FRysX - k.Left, sy = Widok.FRysY - k.Top;
        ZaokraglonyProstokat(c, sx - 1, sy - 1, sx + Widok.FRysW + 1, sy + Widok.FRysH + 1, 0);
        PioroIPedzelPelne(c);

        struct TPrzesuniecie {
            int &X, &Y;
            ~TPrzesuniecie() { X = Y = 0; }
        } przesuniecie{FOffX, FOffY};
        FOffX = k.Left;
        FOffY = k.Top;
        if (RysujNakladki) {
            c.save();
            RysujNakladki(c, FOffX, FOffY);
            c.restore();
        }
    }

    QPainter p(&Obraz);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(k.Left, k.Top, FKarta);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The rounded corners: the desk and shadow stay outside them.
    for (const QPoint &r : FRogi)
        reinterpret_cast<QRgb *>(Obraz.scanLine(r.y()))[r.x()] =
            reinterpret_cast<const QRgb *>(FTlo.constScanLine(r.y()))[r.x()];
    Pioro(p, KOLOR_RAMKI_KARTY);
    PedzelPusty(p);
    ZaokraglonyProstokat(p, k.Left, k.Top, k.Right, k.Bottom, 2 * PROMIEN_KARTY);
    PioroIPedzelPelne(p);
    p.end();
    return true;
}

// ---- Zoom ----

void TPanelRysunku::ZmienZoom(double Nowy, int MX, int MY)
{
    SynchronizujRozmiar();
    if (!MaRysunek())
        return;
    const bool wynik = Widok.ZmienZoom(Nowy, MX, MY);
    if (!Widok.FAnimuje)
        FTimerPrzesuwu->stop();
    if (wynik) {
        // Called from buttons, keys and the wheel: a failure goes to OnBlad.
        Bezpiecznie([this] { Pokaz(TSpoczynek::Wkrotce); });
        UstawKursor();
    }
}

void TPanelRysunku::Powieksz()
{
    ZmienZoom(Widok.FZoom * KROK_ZOOMU, width() / 2, height() / 2);
}

void TPanelRysunku::Pomniejsz()
{
    ZmienZoom(Widok.FZoom / KROK_ZOOMU, width() / 2, height() / 2);
}

void TPanelRysunku::Dopasuj()
{
    ZmienZoom(1.0, width() / 2, height() / 2);
}

bool TPanelRysunku::ObsluzKolko(int Delta, const QPoint &PozycjaEkranu)
{
    if (!MaRysunek() || Widok.FRysW <= 0 || Widok.FRysH <= 0)
        return false;
    const QPoint p = mapFromGlobal(PozycjaEkranu);
    if (!rect().contains(p))
        return false;
    ZmienZoom(Widok.FZoom * std::pow(KROK_KOLKA, Delta / 120.0), p.x(), p.y());
    return true;
}

QString TPanelRysunku::TekstZoomu() const
{
    return QString::number(Zaokr(Widok.FZoom * 100)) + QStringLiteral(" %");
}

void TPanelRysunku::PokazInfoZoom()
{
    if (Widok.FZoom == FPokazanyZoom)
        return;
    FPokazanyZoom = Widok.FZoom;
    emit ZoomZmieniony();
}

// ---- Animation ----

void TPanelRysunku::StartAnimacji()
{
    if (Widok.FAnimuje)
        FTimerPrzesuwu->start();
    else
        FTimerPrzesuwu->stop();
}

void TPanelRysunku::PokazPoleWWidoku(int Nr, bool Wymus)
{
    if (Nr < 1 || Nr > MAX_WYMIAROW || !MaRysunek())
        return;
    SynchronizujRozmiar();
    const TDokument &d = Dokument();
    if (Widok.PokazPunktWWidoku(d.PozX[Nr], d.PozY[Nr], Wymus, Zegar()))
        StartAnimacji();
}

void TPanelRysunku::AutoPowiekszenieAsync()
{
    const TDokument &d = Dokument();
    if (d.pozycja_max < 1 || !MaRysunek() || (MaPolePierwsze && !MaPolePierwsze()))
        return;
    SynchronizujRozmiar();
    if (Widok.AutoPowiekszenie(d.PozX[1], d.PozY[1], Zegar()))
        StartAnimacji();
}

void TPanelRysunku::ZatrzymajAnimacje()
{
    FTimerPrzesuwu->stop();
    Widok.ZatrzymajAnimacje();
}

void TPanelRysunku::TimerPrzesuwuTimer()
{
    SynchronizujRozmiar();
    const TDokument &d = Dokument();
    const bool zmiana = Widok.KrokAnimacji(Zegar(), d.PozX[1], d.PozY[1]);
    if (!Widok.FAnimuje)
        FTimerPrzesuwu->stop();
    if (zmiana)
        Bezpiecznie([this] { RenderujWidok(); });
    if (!Widok.FAnimuje)
        UstawKursor();
}

void TPanelRysunku::TimerSkalowaniaTimer()
{
    TimerSkalowania->stop();
    Bezpiecznie([this] { PrzeskalujRysunek(); });
}

// ---- Events ----

void TPanelRysunku::paintEvent(QPaintEvent *)
{
    if (FDoZlozenia)
        Bezpiecznie(
            [this] {
                ZlozSkalowany();
                Sklad();
            },
            true);
    QPainter p(this);
    if (Obraz.isNull()) {
        p.fillRect(rect(), KOLOR_PULPITU);
        return;
    }
    p.drawImage(0, 0, Obraz);
    if (Wczytywanie()) {
        const TProstokat k = Widok.ObszarKarty();
        p.setPen(KOLOR_TEKSTU_WCZYTYWANIA);
        p.drawText(QRect(k.Left, k.Top, k.Width(), k.Height()), Qt::AlignCenter, QStringLiteral("Wczytywanie rysunku…"));
    }
    // Beyond a composition of the old size while a resize is pending.
    if (Obraz.width() < width())
        p.fillRect(Obraz.width(), 0, width() - Obraz.width(), height(), KOLOR_PULPITU);
    if (Obraz.height() < height())
        p.fillRect(0, Obraz.height(), std::min(width(), Obraz.width()), height() - Obraz.height(), KOLOR_PULPITU);
}

void TPanelRysunku::resizeEvent(QResizeEvent *)
{
    SynchronizujRozmiar();
    TimerSkalowania->start(); // restarts a running one: a burst costs one render
}

void TPanelRysunku::UstawKursor()
{
    if (Widok.FPrzesuwanie)
        setCursor(Qt::ClosedHandCursor);
    else if (MaRysunek() && Widok.Powiekszony())
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void TPanelRysunku::mousePressEvent(QMouseEvent *e)
{
    if (!MaRysunek() || Widok.FRysW <= 0 || Widok.FRysH <= 0)
        return;
    SynchronizujRozmiar();
    const TMyszRysunku m = Mysz(e);
    const bool panuj = m.Przycisk == Qt::MiddleButton;
    if (panuj || (m.Przycisk == Qt::LeftButton && !NarzedzieLinii)) {
        if (panuj && !Widok.Powiekszony())
            return;
        FPanStart = m.PozycjaEkranu;
        FPanX0 = Widok.FRysX;
        FPanY0 = Widok.FRysY;
        if (panuj) {
            ZatrzymajAnimacje();
            Widok.FPrzesuwanie = true;
            UstawKursor();
        } else {
            FLewyWcisniety = true;
            FKlikX = m.Pozycja.x();
            FKlikY = m.Pozycja.y();
        }
        return;
    }
    if (OnMyszWcisnieta)
        OnMyszWcisnieta(m);
}

void TPanelRysunku::mouseMoveEvent(QMouseEvent *e)
{
    SynchronizujRozmiar();
    const TMyszRysunku m = Mysz(e);
    if (FLewyWcisniety && !Widok.FPrzesuwanie
        && (std::abs(m.PozycjaEkranu.x() - FPanStart.x()) > PROG_PRZESUNIECIA
            || std::abs(m.PozycjaEkranu.y() - FPanStart.y()) > PROG_PRZESUNIECIA)) {
        if (Widok.Powiekszony()) {
            ZatrzymajAnimacje();
            Widok.FPrzesuwanie = true;
            UstawKursor();
        } else {
            FLewyWcisniety = false;
        }
    }
    if (Widok.FPrzesuwanie) {
        Widok.FRysX = FPanX0 + (m.PozycjaEkranu.x() - FPanStart.x());
        Widok.FRysY = FPanY0 + (m.PozycjaEkranu.y() - FPanStart.y());
        Widok.OgraniczPrzesuniecie();
        Bezpiecznie([this] { RenderujWidok(); });
        return;
    }
    if (OnMyszRuch && OnMyszRuch(m))
        return;
    UstawKursor();
}

void TPanelRysunku::mouseReleaseEvent(QMouseEvent *e)
{
    const TMyszRysunku m = Mysz(e);
    if (Widok.FPrzesuwanie) {
        Widok.FPrzesuwanie = false;
        FLewyWcisniety = false;
        UstawKursor();
        ZlecOstry(); // the view rests where the drag left it
        return;
    }
    if (FLewyWcisniety && m.Przycisk == Qt::LeftButton) {
        FLewyWcisniety = false;
        if (OnKlikniecie)
            OnKlikniecie(FKlikX, FKlikY);
        return;
    }
    if (OnMyszPuszczona)
        OnMyszPuszczona(m);
}

void TPanelRysunku::leaveEvent(QEvent *)
{
    if (OnMyszOpuszcza)
        OnMyszOpuszcza();
}

void TPanelRysunku::wheelEvent(QWheelEvent *e)
{
    if (ObsluzKolko(e->angleDelta().y(), e->globalPosition().toPoint()))
        e->accept();
    else
        e->ignore();
}
