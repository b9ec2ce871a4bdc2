/*
 * Runs PDF opening, rendering and closing on one worker thread and brings finished images back to
 * the clients that asked. A request goes from TKlientRenderu::Zlec into one of two render queues,
 * Petla takes it after waiting functions, and the result travels through Posrednik to Dostarcz,
 * which accepts it only if its number is still the expected one. The mutex S->M guards the queues
 * and flags, while the client map belongs to the GUI thread. Document deleters queue their closing
 * here too, so handles must not be released while S->M is held.
 */
#include "view/WatekRenderu.h"

#include "project/Tlo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Holds its own reference to the document, so a document released by its user stays open until
// this job is done or dropped.
struct TZadanieRenderu {
    quint64 Klient = 0;
    quint64 Numer = 0;
    TPdf Pdf;
    TObszarRenderu Obszar;
};

TWatekRenderu *Jedyny = nullptr;

// How long the program's exit waits for the job in progress.
constexpr int CZAS_ZAKONCZENIA_MS = 3000;

void ZatrzymajPrzyWyjsciu()
{
    if (Jedyny)
        Jedyny->Zatrzymaj();
}

} // namespace

// Cv serves two kinds of waiters, Petla waiting for work and Zatrzymaj waiting for the end, which
// is why it is signalled with notify_all.
struct TWatekRenderu::TStan {
    mutable std::mutex M;
    std::condition_variable Cv;
    std::deque<std::function<void()>> Funkcje; // opening, closing, Wykonaj: before any render
    std::deque<TZadanieRenderu> Pilne, Tlo;
    // Stop is the request and Zatrzymany the thread's answer once its queues are drained. Between
    // the two, functions are still accepted and run, but new renders are refused.
    bool Stop = false;
    bool Zatrzymany = false;
    bool Pracuje = false;
    bool Renderuje = false;
    quint64 Rendery = 0;
    // Starts at 1 because 0 means no request, both as the result of Zlec and in FOczekiwany.
    quint64 NastepnyNumer = 1;
    std::thread Watek;

    // GUI thread only.
    TPrzekaznikTla Posrednik;
    std::unordered_map<quint64, TKlientRenderu *> Klienci;
    quint64 NastepnyKlient = 1;
};

TWatekRenderu &TWatekRenderu::Wspolny()
{
    if (!Jedyny) {
        Jedyny = new TWatekRenderu; // lives to the end of the process; its thread is stopped at exit
        ZarejestrujZatrzymanie(QStringLiteral("wątek renderowania"), ZatrzymajPrzyWyjsciu);
    }
    return *Jedyny;
}

TWatekRenderu::TWatekRenderu() : S(std::make_unique<TStan>())
{
    std::lock_guard<std::mutex> l(S->M); // the thread waits until it is fully set up
    S->Watek = std::thread([this] { Petla(); });
}

TWatekRenderu::~TWatekRenderu()
{
    Zatrzymaj();
}

// Guards against the thread waiting for itself. Once the thread is joined or detached its stored
// id matches no running thread, so this returns false.
bool TWatekRenderu::NaWatku() const
{
    return std::this_thread::get_id() == S->Watek.get_id();
}

namespace {

// The document's deleter: documents are closed where they were opened.
void ZamknijNaWatku(TPdfRysunek *p, TWatekRenderu *w);

} // namespace

// Waits at most CZAS_OTWARCIA_MS. An error raised by the opening itself comes out of
// WykonajNajwyzej unchanged; running out of time is reported as a damaged file.
TPdf TWatekRenderu::Otworz(const QString &Plik, int Strona)
{
    // Shared with the job: it may end after this call gave up on it, and
    // then closes what it opened.
    struct TOtwarcie {
        std::mutex M;
        bool Porzucone = false;
        std::unique_ptr<TPdfRysunek> Wynik;
    };
    auto otwarcie = std::make_shared<TOtwarcie>();
    const bool gotowe = WykonajNajwyzej(CZAS_OTWARCIA_MS, [otwarcie, Plik, Strona] {
        auto pdf = std::make_unique<TPdfRysunek>();
        pdf->Otworz(Plik);
        // Page 1 is already selected by the opening, so a number out of range simply leaves it.
        if (Strona >= 1 && Strona <= pdf->LiczbaStron())
            pdf->UstawStrone(Strona);
        // If the caller has given up, pdf stays with this job and is destroyed when it ends, on
        // the render thread.
        std::lock_guard<std::mutex> l(otwarcie->M);
        if (!otwarcie->Porzucone)
            otwarcie->Wynik = std::move(pdf);
    });
    // The decision is made under the mutex the job also takes: either the result is already there
    // and is used, or the job will find Porzucone set. The document cannot be lost between them.
    std::lock_guard<std::mutex> l(otwarcie->M);
    // (A document that came just after the bound is taken all the same.)
    if (!gotowe && !otwarcie->Wynik) {
        otwarcie->Porzucone = true;
        throw EPdfBlad(KomunikatUszkodzonegoPdf(Plik));
    }
    return TPdf(otwarcie->Wynik.release(), [this](TPdfRysunek *p) { ZamknijNaWatku(p, this); });
}

void TWatekRenderu::OtworzPozniej(const QString &Plik, int Strona, QObject *Odbiorca, TOtwarty Gotowe)
{
    // The receiver is checked on the GUI thread only, where it is deleted.
    QPointer<QObject> odbiorca(Odbiorca);
    // Nobody waits for this job, so failures are turned into text for the callback and do not
    // leave the function.
    WykonajPozniej([this, Plik, Strona, odbiorca, Gotowe = std::move(Gotowe)] {
        TPdfRysunek *wynik = nullptr;
        QString blad;
        try {
            auto pdf = std::make_unique<TPdfRysunek>();
            pdf->Otworz(Plik);
            if (Strona >= 1 && Strona <= pdf->LiczbaStron())
                pdf->UstawStrone(Strona);
            wynik = pdf.release();
        } catch (const EBladMervo &e) {
            blad = e.Komunikat;
        } catch (const std::bad_alloc &) {
            blad = QStringLiteral("Za mało pamięci do otwarcia pliku PDF.");
        } catch (...) {
            blad = QStringLiteral("Nie można otworzyć pliku PDF.");
        }
        // Wrapped before it is sent, so if the receiver is gone by then, dropping the last handle
        // still closes the document on the render thread.
        TPdf pdf(wynik, [this](TPdfRysunek *p) { ZamknijNaWatku(p, this); });
        WyslijNaWatek(&S->Posrednik, [odbiorca, Gotowe, pdf, blad]() mutable {
            if (odbiorca)
                Gotowe(pdf, blad);
        });
    });
}

namespace {

// The null check is needed because a failed OtworzPozniej wraps a null pointer with this same
// deleter.
void ZamknijNaWatku(TPdfRysunek *p, TWatekRenderu *w)
{
    // Queued without waiting: a render in progress holds its own reference,
    // so it never renders the document closed here.
    if (p)
        w->WykonajPozniej([p] { delete p; });
}

} // namespace

// Queues f, or runs it at once when called on the render thread or after that thread has stopped.
// The direct call comes after the lock is released, since f may come back here and take the mutex
// again.
void TWatekRenderu::WykonajPozniej(std::function<void()> f)
{
    {
        std::unique_lock<std::mutex> l(S->M);
        if (!S->Zatrzymany && !NaWatku()) {
            S->Funkcje.push_back(std::move(f));
            l.unlock();
            S->Cv.notify_all();
            return;
        }
    }
    f();
}

// Waits without a time limit and passes on what f throws. On the render thread f is called
// directly, because waiting there for its own queue would never end.
void TWatekRenderu::Wykonaj(const std::function<void()> &f)
{
    if (NaWatku()) {
        f();
        return;
    }
    std::promise<void> gotowe;
    std::future<void> wynik = gotowe.get_future();
    {
        std::unique_lock<std::mutex> l(S->M);
        if (S->Zatrzymany) {
            l.unlock();
            f();
            return;
        }
        // Capturing locals by reference works because wynik.get() below does not return before the
        // job has set the promise.
        S->Funkcje.push_back([&f, &gotowe] {
            try {
                f();
                gotowe.set_value();
            } catch (...) {
                gotowe.set_exception(std::current_exception());
            }
        });
    }
    S->Cv.notify_all();
    wynik.get();
}

// Returns false when Ms runs out, but does not cancel: f stays queued or goes on running. It must
// therefore own what it uses, as the lambda in Otworz does.
bool TWatekRenderu::WykonajNajwyzej(int Ms, std::function<void()> f)
{
    if (NaWatku()) {
        f();
        return true;
    }
    struct TWynik {
        std::promise<void> Gotowe;
    };
    // Shared with the job, which may set the promise long after this call has returned.
    auto wynik = std::make_shared<TWynik>();
    std::future<void> gotowe = wynik->Gotowe.get_future();
    {
        std::unique_lock<std::mutex> l(S->M);
        if (S->Zatrzymany) {
            l.unlock();
            f();
            return true;
        }
        S->Funkcje.push_back([wynik, f = std::move(f)] {
            try {
                f();
                wynik->Gotowe.set_value();
            } catch (...) {
                wynik->Gotowe.set_exception(std::current_exception());
            }
        });
    }
    S->Cv.notify_all();
    if (gotowe.wait_for(std::chrono::milliseconds(Ms)) != std::future_status::ready)
        return false;
    // Already finished, so this does not wait; it rethrows an exception raised by f.
    gotowe.get();
    return true;
}

// A job leaves its queue before it runs, so empty queues alone do not mean idle and Pracuje is
// checked as well.
bool TWatekRenderu::Bezczynny() const
{
    std::lock_guard<std::mutex> l(S->M);
    return !S->Pracuje && S->Funkcje.empty() && S->Pilne.empty() && S->Tlo.empty();
}

bool TWatekRenderu::Renderuje() const
{
    std::lock_guard<std::mutex> l(S->M);
    return S->Renderuje;
}

quint64 TWatekRenderu::LiczbaRenderow() const
{
    std::lock_guard<std::mutex> l(S->M);
    return S->Rendery;
}

// The first call asks the thread to stop and waits for it up to CZAS_ZAKONCZENIA_MS; later calls
// return at once. A call from the render thread only sets the request, as a thread cannot join
// itself.
void TWatekRenderu::Zatrzymaj()
{
    {
        std::lock_guard<std::mutex> l(S->M);
        if (S->Zatrzymany || S->Stop)
            return;
        S->Stop = true;
    }
    S->Cv.notify_all();
    if (!S->Watek.joinable() || NaWatku())
        return;
    // An engine that never came back from a damaged file must not keep the
    // program from closing: that thread is left to end with the process.
    std::unique_lock<std::mutex> l(S->M);
    // wait_for gives up the mutex while waiting, which Petla needs in order to drain its queues
    // and set Zatrzymany.
    if (S->Cv.wait_for(l, std::chrono::milliseconds(CZAS_ZAKONCZENIA_MS), [this] { return S->Zatrzymany; })) {
        l.unlock();
        S->Watek.join();
    } else {
        S->Watek.detach();
    }
}

// Keeps at most one waiting render per client: if request 5 is still queued when 6 arrives, 5 is
// removed. A render already running is not in a queue and finishes; its number no longer matches
// in Dostarcz.
quint64 TWatekRenderu::Zlec(quint64 Klient, TPdf Pdf, const TObszarRenderu &Obszar, TPriorytetRenderu Priorytet)
{
    // Releasing a last handle calls WykonajPozniej, which locks S->M; doing that under the lock
    // would deadlock.
    std::vector<TZadanieRenderu> porzucone; // released outside the lock (a last reference closes its document)
    quint64 numer = 0;
    {
        std::lock_guard<std::mutex> l(S->M);
        if (S->Stop || S->Zatrzymany)
            return 0;
        // Both queues are searched, since the client's earlier request may have had the other
        // priority.
        for (auto *kolejka : {&S->Pilne, &S->Tlo})
            for (auto it = kolejka->begin(); it != kolejka->end();) {
                if (it->Klient == Klient) {
                    porzucone.push_back(std::move(*it));
                    it = kolejka->erase(it);
                } else {
                    ++it;
                }
            }
        numer = S->NastepnyNumer++;
        TZadanieRenderu z{Klient, numer, std::move(Pdf), Obszar};
        (Priorytet == TPriorytetRenderu::Pilny ? S->Pilne : S->Tlo).push_back(std::move(z));
    }
    S->Cv.notify_all();
    return numer;
}

// Removes the client's waiting renders and tells whether there were any. One in progress is not
// interrupted and does not count.
bool TWatekRenderu::Anuluj(quint64 Klient)
{
    std::vector<TZadanieRenderu> porzucone;
    std::lock_guard<std::mutex> l(S->M);
    for (auto *kolejka : {&S->Pilne, &S->Tlo})
        for (auto it = kolejka->begin(); it != kolejka->end();) {
            if (it->Klient == Klient) {
                porzucone.push_back(std::move(*it));
                it = kolejka->erase(it);
            } else {
                ++it;
            }
        }
    // porzucone dies after the lock is released (declared before it)
    return !porzucone.empty();
}

// Holds the mutex except while running a job. Functions go first, then urgent renders, then
// background ones, so a background render starts only when nothing else waits.
void TWatekRenderu::Petla()
{
    std::unique_lock<std::mutex> l(S->M);
    for (;;) {
        S->Cv.wait(l, [this] { return S->Stop || !S->Funkcje.empty() || !S->Pilne.empty() || !S->Tlo.empty(); });
        if (!S->Funkcje.empty()) {
            std::function<void()> f = std::move(S->Funkcje.front());
            S->Funkcje.pop_front();
            S->Pracuje = true;
            l.unlock();
            f();
            // Destroys the captures while the mutex is free: they may hold a document handle whose
            // deleter locks it.
            f = nullptr;
            l.lock();
            S->Pracuje = false;
            continue;
        }
        // Tested after the functions, so those already queued run before the stop, whereas waiting
        // renders are dropped.
        if (S->Stop)
            break;
        auto &kolejka = S->Pilne.empty() ? S->Tlo : S->Pilne;
        TZadanieRenderu z = std::move(kolejka.front());
        kolejka.pop_front();
        S->Pracuje = S->Renderuje = true;
        l.unlock();

        TWynikRenderu w;
        w.Numer = z.Numer;
        w.Obszar = z.Obszar;
        QElapsedTimer zegar;
        zegar.start();
        try {
            const TObszarRenderu &o = z.Obszar;
            z.Pdf->RenderujObszar(w.Obraz, o.BW, o.BH, o.X, o.Y, o.W, o.H, o.Tlo);
        } catch (const EBladMervo &e) {
            w.Obraz = QImage();
            w.Blad = e.Komunikat;
        } catch (const std::bad_alloc &) {
            w.Obraz = QImage();
            w.Blad = QStringLiteral("Za mało pamięci do wyświetlenia strony PDF.");
        }
        // Nanoseconds to milliseconds with the fraction kept: 2500000 becomes 2.5.
        w.CzasMs = zegar.nsecsElapsed() / 1e6;
        // Must come before the lock is taken again, because the deleter locks S->M. On this thread
        // WykonajPozniej then deletes the document directly.
        z.Pdf.reset(); // the last owner gone: closed here, now
        // The id travels with the result, not a pointer: the client may be deleted before
        // delivery, and the lookup then finds nothing.
        const quint64 klient = z.Klient;
        WyslijNaWatek(&S->Posrednik, [this, klient, w = std::move(w)] {
            auto it = S->Klienci.find(klient);
            if (it != S->Klienci.end())
                it->second->Dostarcz(w);
        });

        l.lock();
        S->Pracuje = S->Renderuje = false;
        // Counts failed renders as well as successful ones.
        ++S->Rendery;
    }
    // Stopping: renders are dropped, documents still get closed.
    std::vector<TZadanieRenderu> porzucone(std::make_move_iterator(S->Pilne.begin()),
                                           std::make_move_iterator(S->Pilne.end()));
    porzucone.insert(porzucone.end(), std::make_move_iterator(S->Tlo.begin()), std::make_move_iterator(S->Tlo.end()));
    S->Pilne.clear();
    S->Tlo.clear();
    l.unlock();
    // Cleared with the mutex free, as the handles' deleters lock it.
    porzucone.clear();
    l.lock();
    // The queue is checked again after each function, because others may add to it while the lock
    // is open. Zatrzymany is set under the same lock that saw it empty, so no function is left
    // behind; later ones run on their caller's thread.
    while (!S->Funkcje.empty()) {
        std::function<void()> f = std::move(S->Funkcje.front());
        S->Funkcje.pop_front();
        l.unlock();
        f();
        f = nullptr;
        l.lock();
    }
    S->Zatrzymany = true;
    S->Cv.notify_all();
}

// ---- Client ----

TKlientRenderu::TKlientRenderu(QObject *Rodzic) : QObject(Rodzic)
{
    TWatekRenderu &w = TWatekRenderu::Wspolny();
    // Ids are handed out in rising order and not reused, so a late result cannot reach a newer
    // client.
    FId = w.S->NastepnyKlient++;
    w.S->Klienci[FId] = this;
}

// Drops the waiting render and unregisters the id, so a result already on its way finds no client.
TKlientRenderu::~TKlientRenderu()
{
    TWatekRenderu &w = TWatekRenderu::Wspolny();
    w.Anuluj(FId);
    w.S->Klienci.erase(FId);
}

quint64 TKlientRenderu::Zlec(const TPdf &Pdf, const TObszarRenderu &Obszar, TGotowe Gotowe,
                             TPriorytetRenderu Priorytet)
{
    if (!Pdf)
        return 0;
    // There is one callback per client: a new request replaces the callback together with the
    // expected number.
    FGotowe = std::move(Gotowe);
    // Becomes 0 when the thread is stopping and refuses the request, which leaves nothing
    // expected.
    FOczekiwany = TWatekRenderu::Wspolny().Zlec(FId, Pdf, Obszar, Priorytet);
    return FOczekiwany;
}

// A render in progress still finishes, but with FOczekiwany at 0 its result is ignored.
void TKlientRenderu::Anuluj()
{
    TWatekRenderu::Wspolny().Anuluj(FId);
    FOczekiwany = 0;
}

// Gives up a request only while it still waits in a queue. If it is already being rendered, this
// returns false and the result is still delivered.
bool TKlientRenderu::PorzucCzekajacy()
{
    if (!FOczekiwany || !TWatekRenderu::Wspolny().Anuluj(FId))
        return false;
    FOczekiwany = 0;
    return true;
}

void TKlientRenderu::Dostarcz(const TWynikRenderu &Wynik)
{
    if (Wynik.Numer == 0 || Wynik.Numer != FOczekiwany)
        return; // replaced or cancelled meanwhile
    // Cleared before the callback; doing it afterwards would erase the number of a request placed
    // inside it.
    FOczekiwany = 0;
    if (FGotowe) {
        const TGotowe gotowe = FGotowe; // the callback may place a new request
        gotowe(Wynik);
    }
}
