/*
 * Runs closures on one thread pool, tracks each until it ends, and hands results to a chosen
 * thread through Qt events. A task's state is shared by its handle, its work and a process-wide
 * registry, whose mutex guards the end flag and whose condition variable wakes those who wait.
 * Deliveries go to a relay object and check again for cancellation when they run. The serial queue
 * is built on the same tasks, with a runner draining a deque. Stopping closes the registry for
 * good, so work that must still start has to come before it.
 */
#include "project/Tlo.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

// Qt's queues and pool are not built with ThreadSanitizer: what passes
// through them is handed over in its eyes here. One address for all: the
// receiver cannot read its capture before the hand-off.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
namespace {
char Przekazanie;
}
#define ODDAJ() __tsan_release(&Przekazanie)
#define PRZEJMIJ() __tsan_acquire(&Przekazanie)
#else
#define ODDAJ() ((void)0)
#define PRZEJMIJ() ((void)0)
#endif

// One task's state, kept alive by whoever holds a shared pointer to it: handles, the pool closure,
// the registry and posted deliveries. Przerwane is atomic because the work polls it without the
// lock.
struct TloSzczegoly::TStan {
    QString Opis;
    TWyjscieZadania Wyjscie = twCzekaj;
    std::atomic<bool> Przerwane{false};
    bool Skonczone = false; // under the synchronizer's lock
    // Both used on the context's thread only; the relay lives there and is
    // let go by the task's last post, so posting to it is always safe.
    QPointer<QObject> Kontekst;
    TPrzekaznikTla *Przekaznik = nullptr; // the program's on the GUI thread, else one of the task's own
    bool WlasnyPrzekaznik = false;
};

namespace {
using TloSzczegoly::TStan;

void ZatrzymajPrzyKoncuAplikacji();

struct TZatrzymanie {
    int Nr;
    QString Opis;
    std::function<void()> Zatrzymaj;
};

// M guards the lists, the next number, the stopping flag and each task's Skonczone. Code here
// takes a queue's own mutex before this one and never the other way round; reversing that could
// deadlock.
struct TSynchronizator {
    std::mutex M;
    std::condition_variable Cv;
    std::vector<std::shared_ptr<TStan>> Zadania;
    std::vector<TZatrzymanie> Zatrzymania;
    int NastepnyNr = 1;
    bool Zatrzymywanie = false;
    QThreadPool Pula;
};

// Never destroyed: a task left running at exit may still end and report here.
TSynchronizator &Synchronizator()
{
    static TSynchronizator *s = [] {
        auto *n = new TSynchronizator;
        n->Pula.setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        n->Pula.setObjectName(QStringLiteral("Tlo"));
        // Tests and tools leave without main's call: the application's end
        // stops what is left.
        qAddPostRoutine(ZatrzymajPrzyKoncuAplikacji);
        return n;
    }();
    return *s;
}

void ZatrzymajPrzyKoncuAplikacji()
{
    ZatrzymajTlo();
}

// Runs on the pool thread as the last step of a task. The flag and the list change under one lock,
// so a waiter cannot see a task that has ended but is still listed.
void Zakoncz(const std::shared_ptr<TStan> &S)
{
    if (S->WlasnyPrzekaznik)
        S->Przekaznik->deleteLater(); // after the deliveries posted before
    TSynchronizator &s = Synchronizator();
    {
        std::lock_guard<std::mutex> l(s.M);
        S->Skonczone = true;
        s.Zadania.erase(std::remove(s.Zadania.begin(), s.Zadania.end(), S), s.Zadania.end());
    }
    s.Cv.notify_all();
}
} // namespace

bool TPracaWTle::Przerwana() const
{
    return S && S->Przerwane.load();
}

void TPracaWTle::Dostarcz(std::function<void()> f) const
{
    if (!S || !S->Przekaznik || S->Przerwane)
        return;
    // The checks are repeated on the receiving thread, because a cancel or the context's end may
    // come while the event is queued. The captured state keeps both readable after the handle is
    // gone.
    WyslijNaWatek(S->Przekaznik, [s = S, f = std::move(f)] {
        if (s->Kontekst && !s->Przerwane)
            f();
    });
}

namespace {
const QEvent::Type PRZESYLKA = QEvent::Type(QEvent::registerEventType());

struct TPrzesylka : QEvent {
    explicit TPrzesylka(std::function<void()> f) : QEvent(PRZESYLKA), F(std::move(f)) {}
    std::function<void()> F;
};
} // namespace

bool TPrzekaznikTla::event(QEvent *e)
{
    PRZEJMIJ(); // before the event is read
    if (e->type() != PRZESYLKA)
        return QObject::event(e);
    static_cast<TPrzesylka *>(e)->F();
    return true;
}

void WyslijNaWatek(TPrzekaznikTla *Odbiorca, std::function<void()> f)
{
    auto *p = new TPrzesylka(std::move(f));
    ODDAJ();
    QCoreApplication::postEvent(Odbiorca, p);
}

void TZadanieTla::Przerwij()
{
    if (S)
        S->Przerwane = true;
}

bool TZadanieTla::Trwa() const
{
    return !Zaczekaj(0);
}

bool TZadanieTla::Zaczekaj(int Ms) const
{
    if (!S)
        return true;
    TSynchronizator &s = Synchronizator();
    std::unique_lock<std::mutex> l(s.M);
    auto koniec = [this] { return S->Skonczone; };
    if (Ms < 0) {
        s.Cv.wait(l, koniec);
        return true;
    }
    // The overload with a predicate returns the predicate's value, so an Ms of 0 is a plain poll;
    // Trwa relies on this.
    return s.Cv.wait_for(l, std::chrono::milliseconds(Ms), koniec);
}

TZadanieTla TloSzczegoly::Uruchom(QObject *Kontekst, const QString &Opis, TWyjscieZadania Wyjscie,
                                  std::function<void(const TPracaWTle &)> Praca)
{
    auto stan = std::make_shared<TStan>();
    stan->Opis = Opis;
    stan->Wyjscie = Wyjscie;
    TSynchronizator &s = Synchronizator();
    {
        // Refusing and registering happen under one lock: a task is either turned away here or
        // already in the list when the stop sets the cancel flags.
        std::lock_guard<std::mutex> l(s.M);
        if (s.Zatrzymywanie) {
            stan->Przerwane = true;
            stan->Skonczone = true;
            return TZadanieTla{stan};
        }
        s.Zadania.push_back(stan);
    }
    if (Kontekst) {
        stan->Kontekst = Kontekst;
        QCoreApplication *aplikacja = QCoreApplication::instance();
        // Contexts on the application's thread share one relay; for another thread the task gets
        // its own, deleted in Zakoncz. moveToThread can only push an object away from the thread
        // it lives in, so the thread that creates the relay must also move it.
        if (aplikacja && aplikacja->thread() == Kontekst->thread()) {
            static TPrzekaznikTla *glowny = [aplikacja] {
                auto *p = new TPrzekaznikTla; // never deleted: tasks may end after the application
                p->moveToThread(aplikacja->thread());
                return p;
            }();
            stan->Przekaznik = glowny;
        } else {
            stan->Przekaznik = new TPrzekaznikTla;
            stan->Przekaznik->moveToThread(Kontekst->thread());
            stan->WlasnyPrzekaznik = true;
        }
    }
    ODDAJ();
    s.Pula.start([stan, Praca = std::move(Praca)] {
        PRZEJMIJ();
        // Nothing may escape the work: Zakoncz has to run after it, or the task stays listed and
        // an unbounded wait for it never returns.
        try {
            Praca(TPracaWTle{stan});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "MERVO: zadanie w tle „%s” przerwane błędem: %s\n", stan->Opis.toLocal8Bit().constData(),
                         e.what());
        } catch (...) {
            std::fprintf(stderr, "MERVO: zadanie w tle „%s” przerwane błędem\n", stan->Opis.toLocal8Bit().constData());
        }
        Zakoncz(stan);
    });
    return TZadanieTla{stan};
}

struct TKolejkaTla::TStan {
    QString Opis;
    QObject *Kontekst = nullptr;
    std::mutex M;
    std::deque<std::function<void(const TPracaWTle &)>> Kolejka;
    bool Biegnie = false;
    int Pokolenie = 0; // a cancel starts a new one: the old runner stops
    std::vector<TZadanieTla> Biegacze; // not known to have ended
};

TKolejkaTla::TKolejkaTla(const QString &Opis, QObject *Kontekst) : S(std::make_shared<TStan>())
{
    S->Opis = Opis;
    S->Kontekst = Kontekst;
}

TKolejkaTla::~TKolejkaTla()
{
    Przerwij();
    Zaczekaj();
}

void TKolejkaTla::Dodaj(std::function<void(const TPracaWTle &)> Praca)
{
    // The lock is held until the new runner is recorded. The runner's first job needs the same
    // lock, so it cannot have ended by the time Trwa is asked below: false there can only mean
    // that Uruchom refused it.
    std::lock_guard<std::mutex> l(S->M);
    S->Kolejka.push_back(std::move(Praca));
    if (S->Biegnie)
        return;
    S->Biegnie = true;
    std::weak_ptr<TStan> slaby = S;
    const int pokolenie = S->Pokolenie;
    // The program's stop does not drop the jobs waiting: they are what the
    // program still had to write, and the stop's bound holds for them too.
    TZadanieTla biegacz =
        TloSzczegoly::Uruchom(S->Kontekst, S->Opis, twCzekaj, [slaby, pokolenie](const TPracaWTle &p) {
            const std::shared_ptr<TStan> k = slaby.lock();
            if (!k)
                return;
            for (;;) {
                std::function<void(const TPracaWTle &)> praca;
                {
                    std::lock_guard<std::mutex> l(k->M);
                    // Say the runner began with generation 0 and a cancel made it 1: it leaves
                    // here without touching Biegnie, which may by now belong to a newer runner.
                    if (k->Pokolenie != pokolenie)
                        return;
                    if (k->Kolejka.empty()) {
                        k->Biegnie = false;
                        return;
                    }
                    praca = std::move(k->Kolejka.front());
                    k->Kolejka.pop_front();
                }
                praca(p);
            }
        });
    if (!biegacz.Trwa()) { // the program is stopping
        S->Kolejka.clear();
        S->Biegnie = false;
        return;
    }
    S->Biegacze.erase(std::remove_if(S->Biegacze.begin(), S->Biegacze.end(),
                                     [](const TZadanieTla &z) { return !z.Trwa(); }),
                      S->Biegacze.end());
    S->Biegacze.push_back(biegacz);
}

void TKolejkaTla::Przerwij()
{
    std::lock_guard<std::mutex> l(S->M);
    S->Kolejka.clear();
    ++S->Pokolenie;
    S->Biegnie = false;
    for (TZadanieTla &z : S->Biegacze)
        z.Przerwij();
}

bool TKolejkaTla::Zaczekaj(int Ms)
{
    // One deadline serves all runners: with Ms 100, if the first takes 70, the next gets about 30.
    // A negative Ms leaves zostalo at -1, no bound.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, Ms));
    for (;;) {
        std::vector<TZadanieTla> biegacze;
        {
            std::lock_guard<std::mutex> l(S->M);
            // A copy, because a runner needs this lock to take its next job or to finish; waiting
            // with it held would stall both sides.
            biegacze = S->Biegacze;
        }
        for (const TZadanieTla &z : biegacze) {
            int zostalo = -1;
            if (Ms >= 0)
                zostalo = int(std::max<qint64>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now())
                           .count()));
            if (!z.Zaczekaj(zostalo))
                return false;
        }
        std::lock_guard<std::mutex> l(S->M);
        S->Biegacze.erase(std::remove_if(S->Biegacze.begin(), S->Biegacze.end(),
                                         [](const TZadanieTla &z) { return !z.Trwa(); }),
                          S->Biegacze.end());
        if (S->Biegacze.empty())
            return true;
    }
}

int ZarejestrujZatrzymanie(const QString &Opis, std::function<void()> Zatrzymaj)
{
    TSynchronizator &s = Synchronizator();
    std::lock_guard<std::mutex> l(s.M);
    const int nr = s.NastepnyNr++;
    s.Zatrzymania.push_back({nr, Opis, std::move(Zatrzymaj)});
    return nr;
}

void WyrejestrujZatrzymanie(int Nr)
{
    TSynchronizator &s = Synchronizator();
    std::lock_guard<std::mutex> l(s.M);
    s.Zatrzymania.erase(std::remove_if(s.Zatrzymania.begin(), s.Zatrzymania.end(),
                                       [Nr](const TZatrzymanie &z) { return z.Nr == Nr; }),
                        s.Zatrzymania.end());
}

int LiczbaZadanTla()
{
    TSynchronizator &s = Synchronizator();
    std::lock_guard<std::mutex> l(s.M);
    return int(s.Zadania.size());
}

bool ZatrzymajTlo(int Ms, QStringList *Trwajace)
{
    TSynchronizator &s = Synchronizator();
    QStringList trwajace;
    std::vector<TZatrzymanie> zatrzymania;
    {
        std::unique_lock<std::mutex> l(s.M);
        s.Zatrzymywanie = true;
        for (const auto &z : s.Zadania)
            z->Przerwane = true;
        // Woken by each Zakoncz, this ends as soon as only twNieCzekaj tasks remain, or none, and
        // otherwise when Ms runs out. Tasks left over are still reported below.
        s.Cv.wait_for(l, std::chrono::milliseconds(std::max(0, Ms)), [&s] {
            return std::all_of(s.Zadania.begin(), s.Zadania.end(),
                               [](const std::shared_ptr<TStan> &z) { return z->Wyjscie == twNieCzekaj; });
        });
        for (const auto &z : s.Zadania)
            trwajace.append(z->Opis);
        // Taken out under the lock but run after it is released: a stop may call
        // WyrejestrujZatrzymanie, which locks the same mutex. A second ZatrzymajTlo finds these
        // gone, so each stop runs at most once.
        zatrzymania.swap(s.Zatrzymania);
    }
    for (const QString &t : trwajace)
        std::fprintf(stderr, "MERVO: przy zamykaniu nadal trwa: %s\n", t.toLocal8Bit().constData());
    // The last started may use those started before it.
    for (auto it = zatrzymania.rbegin(); it != zatrzymania.rend(); ++it)
        if (it->Zatrzymaj)
            it->Zatrzymaj();
    if (trwajace.isEmpty())
        s.Pula.waitForDone(std::max(0, Ms)); // the idle threads end too
    if (Trwajace)
        *Trwajace = trwajace;
    return trwajace.isEmpty();
}

int ZakonczPoTle(int Kod)
{
    if (ZatrzymajTlo())
        return Kod;
    // A thread still running would find the statics destroyed: the
    // process ends here, its files already written whole.
    std::fflush(nullptr);
    // _Exit runs no static destructors or atexit handlers and need not flush stdio, hence the
    // fflush before it.
    std::_Exit(Kod);
}
