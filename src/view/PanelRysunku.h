#pragma once
// The drawing panel: a desk with one rounded card and the drawing sheet in
// it, at the current zoom and position. It loads the drawing, composes the
// panel image with the overlays the main window draws, and handles the wheel
// zoom, panning by drag and the view animation. The geometry itself is TWidok.
//
// A PDF page never renders on the GUI thread: every frame is composed from
// images already held (TObrazyArkusza: the last sharp render of the card
// window and a whole-sheet image made once after opening), and a sharp render
// of the card window is asked from the render thread (TWatekRenderu) when the
// view comes to rest; it replaces the composed frame when it arrives, so a
// view at rest shows exactly what RenderujObszar gives for its window.
// Raster drawings are resampled here at once, as before (that is fast).
#include "view/KartaRysunku.h"
#include "view/ObrazyArkusza.h"
#include "view/PdfRender.h"
#include "view/WatekRenderu.h"
#include "view/Widok.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

// One mouse event of the drawing surface.
struct TMyszRysunku {
    QPoint Pozycja;                  // panel pixels
    QPoint PozycjaEkranu;            // screen pixels
    Qt::MouseButton Przycisk;        // the button pressed or released; NoButton for a move
    Qt::MouseButtons Przyciski;      // buttons held
    Qt::KeyboardModifiers Klawisze;
};

class TPanelRysunku : public QWidget {
    Q_OBJECT
public:
    explicit TPanelRysunku(QWidget *rodzic = nullptr);
    ~TPanelRysunku() override;

    // ---- The drawing ----
    // ".pdf" (any case) opens page Strona when 1..LiczbaStron, else page 1;
    // anything else is a raster picture. The previous drawing is freed first;
    // errors (EBladMervo / EPdfBlad) pass on to the caller. Zoom 1, centred.
    // A drawing whose sheet is in the disk cache shows it at once and opens
    // (a PDF) or decodes (a picture) in the background; a failure found then
    // goes to OnWczytanyWTle. Czekaj: the drawing is fully open on return
    // (its page count read, its errors thrown here), cache or not.
    void WczytajRysunek(const QString &Plik, int Strona, bool Czekaj = false);
    bool MaRysunek() const
    {
        return FPdf != nullptr || FPdfCzeka || !FOryginal.isNull() || !FZastepczy.isNull();
    }
    // The cached sheet of a PDF is shown while the document opens in the
    // background (tests, benchmarks).
    bool OtwieraPdf() const { return FPdfCzeka; }
    // A picture shown from the disk cache while the file itself is decoded
    // on a worker (tests, benchmarks).
    bool DekodujeObraz() const { return !FZastepczy.isNull(); }
    // The open PDF: read its page count and size here; it renders only on
    // the render thread (through a TKlientRenderu with PdfWspolny()).
    TPdfRysunek *Pdf() { return FPdf.get(); }
    const TPdf &PdfWspolny() const { return FPdf; }
    // Closes the PDF (its file can then be renamed); the last image stays
    // on screen until the next load.
    void ZwolnijPdf();
    // Pages of the PDF; 1 for a raster or a PDF still opening, 0 without a
    // drawing.
    int LiczbaStron() const;
    // Shows another PDF page, then rescales (a PDF still opening is opened
    // at that page, waiting).
    void UstawStrone(int Nr);

    // ---- Rendering ----
    // New size after a resize or zoom change, keeping the sheet point at the
    // view centre; then renders.
    void PrzeskalujRysunek();
    // The view changed: re-places fields and markers (PoRenderowaniu) at
    // once, composes the frame from the images held (a raster is resampled)
    // at once, or at the next paint while an animation or a drag moves the
    // view, and asks for the sharp render once the view rests.
    void RenderujWidok();
    // Recomposes the panel image from the cache and the overlays.
    void OdswiezObraz();
    // The same where only `Obszar` changed: the fields elsewhere on the
    // panel are not painted again.
    void OdswiezObraz(const QRect &Obszar);
    // The frame shows the sharp render of the current view (a raster always).
    bool Ostry() const;
    // Whether the whole-sheet image in full resolution is made.
    bool PodgladGotowy() const { return FPodgladGotowy; }
    // The whole-sheet image now shown came from the disk cache (tests).
    bool PodgladZPamieciDyskowej() const { return FZPamieci; }
    // Nothing of the PDF page to show yet: the panel says it is loading.
    bool Wczytywanie() const { return JestPdf() && FArkusz.Podglad.empty() && !FArkusz.MaOstry; }
    // Bytes held in the view's images (sheet images, card cache, composition).
    qint64 PamiecObrazow() const;
    // The pending resize rescale now (tests).
    void PrzeskalujTeraz() { TimerSkalowaniaTimer(); }

    // ---- Zoom ----
    // Keeps the sheet point under (MX, MY); clamped to 1..8. Never raises
    // (a failed render goes to OnBlad), as all zoom operations.
    void ZmienZoom(double Nowy, int MX, int MY);
    void Powieksz();
    void Pomniejsz();
    void Dopasuj();
    double Zoom() const { return Widok.FZoom; }
    // Wheel turned with the pointer at a screen position: zooms by
    // 1.2^(Delta/120) around it when it lies over the panel and a sheet is
    // shown. True when handled (the form's wheel handler can call it too).
    bool ObsluzKolko(int Delta, const QPoint &PozycjaEkranu);
    // round(zoom x 100) followed by " %".
    QString TekstZoomu() const;

    // ---- Animation ----
    // Glides so that dimension Nr's field comes into view (zoomed only).
    void PokazPoleWWidoku(int Nr, bool Wymus);
    // The automatic zoom to 200 % on dimension 1; the caller posts it.
    void AutoPowiekszenieAsync();
    void ZatrzymajAnimacje();
    bool Animuje() const { return Widok.FAnimuje; }
    // Timer ticks, public for tests.
    void TimerPrzesuwuTimer();
    void TimerSkalowaniaTimer();

    // ---- State ----
    TWidok Widok;
    QImage FOryginal;                  // raster drawing, Format_RGB32
    TPdf FPdf;                         // PDF drawing, used on the render thread
    TObrazyArkusza FArkusz;            // images held of the PDF page
    QImage FSkalowany;                 // the sheet in the card, card-sized
    QImage Obraz;                      // composed panel image (a moving view brings it up
                                       // to date at the next paint; OdswiezObraz() at once)
    int FOffX = 0, FOffY = 0;          // card offset while overlays are drawn
    QTimer *TimerSkalowania = nullptr; // 150 ms resize debounce
    QTimer *FTimerPrzesuwu = nullptr;  // 15 ms animation
    QTimer *FTimerOstrego = nullptr;   // a short rest before the sharp render is asked

    // Set by the main window: edit mode with the line tool on (a left press
    // then belongs to the line tool instead of click / pan).
    bool NarzedzieLinii = false;
    // Left press not yet resolved into a click or a pan.
    bool FLewyWcisniety = false;
    int FKlikX = 0, FKlikY = 0;
    QPoint FPanStart;
    int FPanX0 = 0, FPanY0 = 0;

    // ---- Hooks of the main window ----
    // Overlays (lines, highlight): the painter is on the card bitmap, whose
    // pixel (0, 0) is panel pixel (FOffX, FOffY).
    std::function<void(QPainter &, int FOffX, int FOffY)> RysujNakladki;
    // After every render: re-place fields and markers, update the read-out.
    std::function<void()> PoRenderowaniu;
    // Mouse events the panel's own click / pan gesture leaves alone; true
    // when handled. Presses come only while a sheet is shown. A move left
    // unhandled sets the panel's cursor (hand when zoomed), so a hook that
    // sets its own cursor returns true.
    std::function<bool(const TMyszRysunku &)> OnMyszWcisnieta;
    std::function<bool(const TMyszRysunku &)> OnMyszRuch;
    std::function<bool(const TMyszRysunku &)> OnMyszPuszczona;
    std::function<void()> OnMyszOpuszcza;
    // A left press released without becoming a pan: the press position.
    std::function<void(int X, int Y)> OnKlikniecie;
    // Whether dimension 1 has its field (automatic zoom); unset = yes.
    std::function<bool()> MaPolePierwsze;
    // Failure inside a zoom, a timer tick or a mouse handler (nothing may be
    // thrown through the event loop); unset = silently ignored.
    std::function<void(const QString &)> OnBlad;
    // A drawing shown from the disk cache finished loading in the background:
    // Blad is empty when it opened, else the message WczytajRysunek would
    // have thrown (the panel is then without a drawing). Unset: a failure
    // goes to OnBlad.
    std::function<void(const QString &Blad)> OnWczytanyWTle;
    // Milliseconds of a monotonic clock; replaceable for tests.
    std::function<qint64()> Zegar;

signals:
    void ZoomZmieniony();
    // The sharp render of the current view is on screen now.
    void ObrazOstry();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void leaveEvent(QEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    enum class TSpoczynek { Teraz, Wkrotce, WRuchu };
    void Pokaz(TSpoczynek Spoczynek);
    TObszarRenderu ObszarWidoku() const;
    void ZlecOstry();
    void OdbierzOstry(const TWynikRenderu &Wynik);
    void OdbierzPierwszy(const TWynikRenderu &Wynik);
    void ZlecPasPodgladu();
    void OdbierzPasPodgladu(const TWynikRenderu &Wynik);
    void PorzucObrazyPdf();
    void SynchronizujRozmiar();
    void PokazInfoZoom();
    void UstawKursor();
    void StartAnimacji();
    // The raster source to resample for a W x H sheet: the original or the
    // smallest halved copy still at least that large.
    const QImage &ZrodloRastra(int W, int H);
    template <typename F> void Bezpiecznie(F f, bool Pozniej = false);

    std::vector<QImage> FPoziomy; // FOryginal halved 1, 2, ... times
    std::unique_ptr<TKlientRenderu> FKlientOstry;    // sharp renders of the view
    std::unique_ptr<TKlientRenderu> FKlientPodgladu; // the first image, then the whole sheet in bands
    TObszarRenderu FZleconyObszar;                   // what FKlientOstry was asked for
    bool FPierwszyCzeka = false;                     // the first image after opening is on its way
    TObszarRenderu FPierwszyObszar;
    QImage FPodgladNowy;                             // whole sheet being made band by band
    int FWysPasa = 0, FGotowePasy = 0;
    bool FPodgladGotowy = false;
    QString FPlikPdf;
    bool FPdfCzeka = false;       // the PDF opens in the background, its cached sheet shown
    int FStronaCzeka = 0;         // the page it opens at
    quint64 FNrOtwarcia = 0;      // the latest background open; older ones are dropped
    bool JestPdf() const { return FPdf || FPdfCzeka; }
    bool PdfZPamieci(const QString &Plik, int Strona);
    void PdfOtwartyWTle(const TPdf &Pdf, const QString &Blad);
    void WczytanyWTle(const QString &Blad);
    QImage FZastepczy;            // a picture's cached sheet until its decode arrives
    quint64 FNrDekodowania = 0;   // the latest background decode; older ones are dropped
    bool ObrazZPamieci(const QString &Plik);
    void ZapiszObrazWPamieci(const QString &Plik);
    QString FKluczPamieci;        // disk-cache key of the PDF page shown; empty = none
    bool FZPamieci = false;       // the whole-sheet image came from the disk cache
    void PodgladZPamieci();
    void ZapiszPodgladWPamieci();
    QImage FKarta;                // card bitmap of the composition
    QImage FTlo;                  // desk and card shadow for the panel size
    QRect FTloKarta;              // the card FTlo was made for
    std::vector<QPoint> FRogi;    // card-rectangle pixels outside its rounded corners
    bool FDoZlozenia = false;     // a moving view composes once, at the next paint
    void PrzygotujTlo();
    void ZlozSkalowany();
    bool Sklad();
    double FPokazanyZoom = -1;
};
