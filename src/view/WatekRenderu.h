#pragma once
// The render thread: the one thread that calls into the PDF engine module.
// The module (and Qt PDF under it) must never be called from two threads at
// once, so every open, page change, render and close of a PDF document runs
// here, one job at a time; the GUI thread composes its frames from images it
// already holds and never waits for a render.
//
// How to use it (GUI thread):
//
//   TPdf pdf = TWatekRenderu::Wspolny().Otworz(plik, strona); // EPdfBlad passes on
//   TKlientRenderu klient;               // one per user: view, magnifier, thumbnail
//   klient.Zlec(pdf, TObszarRenderu{BW, BH, X, Y, W, H, tlo},
//               [](const TWynikRenderu &w) { /* w.Obraz, on the GUI thread */ });
//
// A magnifier asks for a small window at a higher scale the same way; a
// start-screen thumbnail opens its own short-lived document and asks for
// TObszarRenderu{W, H, 0, 0, W, H} (the whole page at W x H on white).
//
// TObszarRenderu has the meaning of TPdfRysunek::RenderujObszar: a BW x BH
// image showing the page scaled to W x H with its top-left corner at (X, Y),
// so a window of the page at any scale is one request, and the image is
// exactly what RenderujObszar gives for the same arguments.
//
// Rules:
// - A client has at most one request waiting: a newer Zlec replaces the one
//   not started yet. Only the answer to the client's latest request is
//   delivered; the answer to a replaced or cancelled request, or to a client
//   that is gone, is dropped. A render that has started runs to its end
//   (the engine cannot be interrupted), so its cost bounds every wait.
// - Requests of priority Pilny go before Tlo ones (background work such as a
//   whole-sheet image is queued in small pieces at Tlo).
// - Documents are shared: the last TPdf let go closes the document on this
//   thread, after any render still using it. A TPdfRysunek held through TPdf
//   may be read (page count, size) on the GUI thread, never rendered there.
// - Otworz, UstawStrone-like work and Wykonaj wait for the job in progress;
//   they are for opening a drawing, not for frames. Otworz and
//   WykonajNajwyzej give up after their bound.
// - At program exit the thread finishes the job in progress, closes the
//   documents still queued and ends; later requests are never answered. A
//   thread still inside the engine after a few seconds is left behind.
#include "view/PdfRender.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

using TPdf = std::shared_ptr<TPdfRysunek>;

// One window of a page at one scale (RenderujObszar's arguments).
struct TObszarRenderu {
    int BW = 0, BH = 0, X = 0, Y = 0, W = 0, H = 0;
    QColor Tlo = QColor(0xFF, 0xFF, 0xFF);
    bool operator==(const TObszarRenderu &o) const
    {
        return BW == o.BW && BH == o.BH && X == o.X && Y == o.Y && W == o.W && H == o.H && Tlo == o.Tlo;
    }
    bool operator!=(const TObszarRenderu &o) const { return !(*this == o); }
};

struct TWynikRenderu {
    quint64 Numer = 0;     // what Zlec returned
    TObszarRenderu Obszar;
    QImage Obraz;          // BW x BH, Format_RGB32; null on failure
    QString Blad;          // the failure's message (EPdfBlad or memory)
    double CzasMs = 0;     // the render itself, on the render thread
};

enum class TPriorytetRenderu { Pilny, Tlo };

class TWatekRenderu {
public:
    // The process's render thread, started on first use (from the GUI thread).
    static TWatekRenderu &Wspolny();

    // Opens the PDF on the render thread and selects page Strona when it is
    // 1..LiczbaStron (else page 1). Waits, at most CZAS_OTWARCIA_MS (an
    // engine that does not come back from a damaged file is left to it, the
    // file reported as damaged); EPdfBlad passes on.
    static constexpr int CZAS_OTWARCIA_MS = 5000;
    TPdf Otworz(const QString &Plik, int Strona = 1);
    // Opens the PDF as Otworz does, without waiting: Gotowe gets the document
    // (null with the error's message on failure) later on the GUI thread,
    // unless Odbiorca is gone by then (the document is then closed).
    using TOtwarty = std::function<void(const TPdf &Pdf, const QString &Blad)>;
    void OtworzPozniej(const QString &Plik, int Strona, QObject *Odbiorca, TOtwarty Gotowe);
    // Runs f on the render thread and waits for it; its exception passes on.
    // On the render thread itself, or once stopped, f runs at once.
    void Wykonaj(const std::function<void()> &f);
    // Runs f on the render thread and waits for it at most Ms: true when it
    // ended (its exception passes on), false when it did not (it runs on, or
    // starts later, alone). f must own everything it touches.
    bool WykonajNajwyzej(int Ms, std::function<void()> f);
    // Runs f on the render thread before any waiting render, without waiting.
    void WykonajPozniej(std::function<void()> f);

    // No job running or waiting (tests, benchmarks).
    bool Bezczynny() const;
    // A render is running now.
    bool Renderuje() const;
    // Renders done since start (tests).
    quint64 LiczbaRenderow() const;

    // Ends the thread after the job in progress (program exit).
    void Zatrzymaj();
    bool NaWatku() const;

    ~TWatekRenderu();

private:
    friend class TKlientRenderu;
    struct TStan;
    TWatekRenderu();
    quint64 Zlec(quint64 Klient, TPdf Pdf, const TObszarRenderu &Obszar, TPriorytetRenderu Priorytet);
    bool Anuluj(quint64 Klient);
    void Petla();
    std::unique_ptr<TStan> S;
};

// One user of the render thread on the GUI thread (the view, the magnifier,
// a thumbnail). Destroying it drops its request and any answer on the way.
class TKlientRenderu : public QObject {
public:
    using TGotowe = std::function<void(const TWynikRenderu &)>;

    explicit TKlientRenderu(QObject *Rodzic = nullptr);
    ~TKlientRenderu() override;

    // Renders Obszar of the document's current page; Gotowe is called later
    // on the GUI thread with the image. Replaces this client's request not
    // started yet. Returns the request's number (0 = the thread is stopped,
    // nothing will come).
    quint64 Zlec(const TPdf &Pdf, const TObszarRenderu &Obszar, TGotowe Gotowe,
                 TPriorytetRenderu Priorytet = TPriorytetRenderu::Pilny);
    // Drops the waiting request; the answer of a running one is ignored.
    void Anuluj();
    // Drops the request only when it has not started; a running one is
    // still answered. True when one was dropped.
    bool PorzucCzekajacy();
    // A request of this client waits or runs.
    bool Zajety() const { return FOczekiwany != 0; }
    quint64 Oczekiwany() const { return FOczekiwany; }

private:
    friend class TWatekRenderu;
    void Dostarcz(const TWynikRenderu &Wynik);
    quint64 FId = 0;
    quint64 FOczekiwany = 0;
    TGotowe FGotowe;
};
