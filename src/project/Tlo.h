#pragma once
// Work off the GUI thread, one way for the whole program.
//
//   UruchomWTle(this, QStringLiteral("wczytanie rysunku"),
//       [plik](const TPracaWTle &p) { return Wczytaj(plik, p); }, // on the pool
//       [this](QImage obraz) { Pokaz(obraz); });                   // on this object's thread
//
// - The work runs on the program's own pool and owns what it touches (copies,
//   not the caller's members). It may take a const TPracaWTle & to poll
//   p.Przerwana() and to send partial results with p.Dostarcz(f).
// - The result comes to the context object's thread by a queued call, and is
//   dropped when that object is gone or the task was cancelled. A null
//   context: nothing is delivered.
// - TZadanieTla::Przerwij() cancels cooperatively: the work sees the flag.
// - TKolejkaTla runs its jobs one after another on the same pool.
// - Every task is known to the synchronizer: main calls ZatrzymajTlo() before
//   the statics go; it cancels all tasks, waits a bounded time for them, says
//   on stderr what still runs, then stops the long-lived workers that
//   registered with ZarejestrujZatrzymanie(), the last registered first.
//   A task started with twNieCzekaj (a connect that cannot be interrupted)
//   is not waited for at all.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

enum TWyjscieZadania { twCzekaj, twNieCzekaj };

namespace TloSzczegoly {
struct TStan;
}

// What the work sees of its task.
class TPracaWTle {
public:
    bool Przerwana() const;
    // f runs on the context's thread, unless the context is gone or the task cancelled.
    void Dostarcz(std::function<void()> f) const;
    std::shared_ptr<TloSzczegoly::TStan> S;
};

// The caller's handle; copies share the task.
class TZadanieTla {
public:
    void Przerwij();
    bool Trwa() const;
    // True when the work has ended within Ms (-1: no bound).
    bool Zaczekaj(int Ms = -1) const;
    std::shared_ptr<TloSzczegoly::TStan> S;
};

namespace TloSzczegoly {
// Registers the task and starts Praca on the pool; when the program is
// already stopping it is not run and the handle says it has ended.
TZadanieTla Uruchom(QObject *Kontekst, const QString &Opis, TWyjscieZadania Wyjscie,
                    std::function<void(const TPracaWTle &)> Praca);

template <typename F>
auto Wywolaj(F &Praca, const TPracaWTle &P)
{
    if constexpr (std::is_invocable_v<F &, const TPracaWTle &>)
        return Praca(P);
    else
        return Praca();
}
} // namespace TloSzczegoly

// Praca() or Praca(const TPracaWTle &) on the pool; Dostawa(result) (or
// Dostawa() for no result) on Kontekst's thread.
template <typename FPraca, typename FDostawa>
TZadanieTla UruchomWTle(QObject *Kontekst, const QString &Opis, FPraca Praca, FDostawa Dostawa,
                        TWyjscieZadania Wyjscie = twCzekaj)
{
    return TloSzczegoly::Uruchom(
        Kontekst, Opis, Wyjscie,
        [Praca = std::move(Praca), Dostawa = std::move(Dostawa)](const TPracaWTle &p) mutable {
            using TWynik = decltype(TloSzczegoly::Wywolaj(Praca, p));
            if constexpr (std::is_void_v<TWynik>) {
                TloSzczegoly::Wywolaj(Praca, p);
                p.Dostarcz([Dostawa = std::move(Dostawa)]() mutable { Dostawa(); });
            } else {
                auto wynik = std::make_shared<TWynik>(TloSzczegoly::Wywolaj(Praca, p));
                p.Dostarcz([Dostawa = std::move(Dostawa), wynik]() mutable { Dostawa(std::move(*wynik)); });
            }
        });
}

// Work with nothing to deliver.
template <typename FPraca>
TZadanieTla UruchomWTle(const QString &Opis, FPraca Praca, TWyjscieZadania Wyjscie = twCzekaj)
{
    return TloSzczegoly::Uruchom(nullptr, Opis, Wyjscie,
                                 [Praca = std::move(Praca)](const TPracaWTle &p) mutable {
                                     TloSzczegoly::Wywolaj(Praca, p);
                                 });
}

// Jobs one at a time, in order (large writes that must not run side by side).
class TKolejkaTla {
public:
    // Jobs' p.Dostarcz goes to Kontekst's thread (none when null).
    explicit TKolejkaTla(const QString &Opis, QObject *Kontekst = nullptr);
    ~TKolejkaTla(); // cancels, and waits for the job in progress
    void Dodaj(std::function<void(const TPracaWTle &)> Praca);
    // Drops the waiting jobs and cancels the running one (it may still end
    // beside a job added afterwards). The program's stop drops none.
    void Przerwij();
    // True when no job runs or waits within Ms (-1: no bound).
    bool Zaczekaj(int Ms = -1);

private:
    struct TStan;
    std::shared_ptr<TStan> S;
};

// A long-lived worker's stop (it bounds its own wait); run by ZatrzymajTlo.
// The returned number takes it off again (the worker stopped on its own).
int ZarejestrujZatrzymanie(const QString &Opis, std::function<void()> Zatrzymaj);
void WyrejestrujZatrzymanie(int Nr);

// Runs what is sent to it on its thread (a long-lived anchor there).
class TPrzekaznikTla : public QObject {
public:
    using QObject::QObject;
    bool event(QEvent *e) override;
};
// f on Odbiorca's thread by a queued call (Odbiorca must outlive it), seen
// by ThreadSanitizer as a hand-off: Qt's own queue is not built with it.
void WyslijNaWatek(TPrzekaznikTla *Odbiorca, std::function<void()> f);

// Tasks registered and not ended yet.
int LiczbaZadanTla();

constexpr int CZAS_ZATRZYMANIA_TLA_MS = 3000;
// Cancels every task, waits at most Ms for those waited on, runs the stops.
// True when nothing is left running; otherwise what runs is on stderr (and in
// Trwajace) and the caller must leave without destroying the statics.
bool ZatrzymajTlo(int Ms = CZAS_ZATRZYMANIA_TLA_MS, QStringList *Trwajace = nullptr);
// Main's way out: the process ends here, without static destructors when
// something still runs.
int ZakonczPoTle(int Kod);
