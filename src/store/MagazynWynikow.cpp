#include "store/MagazynWynikow.h"

#include "measuring/PlikPomiaru.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"
#include "store/BazaWynikow.h"
#include "store/NadawcaSerwera.h"
#include "store/PrzyrzadySerwera.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace {
// More changed files than this are not caught up while the archive opens:
// it reads the files, and the worker catches up meanwhile.
constexpr int NAJWIECEJ_ZMIAN_OD_RAZU = 200;
constexpr int CZEKANIE_ARCHIWUM_MS = 2000;
// A part's file is rewritten at every reading: what was saved is handed
// to the worker this long after the first save since the last hand-over,
// so a run of readings is indexed once, not at every reading.
constexpr int ZWLOKA_INDEKSU_MS = 1500;
// The main thread's index connection waits this long at most for another
// program's lock: the window never waits out a busy database.
constexpr int CZEKANIE_GLOWNE_MS = 200;
// An index held by another program at start is tried again this often,
// each try waiting a little, so that a stop never waits long.
constexpr int CZEKANIE_OTWARCIA_MS = 1000;
constexpr int PONOWIENIE_INDEKSU_MS = 5000;
// A mark that could not be written is tried again this often.
constexpr int PONOWIENIE_ZNAKU_MS = 5000;
// The stop waits this long for the worker's last task; a worker still
// busy then (a disk that hangs) is left to end with the process.
constexpr int CZEKANIE_ZATRZYMANIA_MS = 3000;

struct TStan {
    QString Plik;
    QThread Watek;
    TPrzekaznikTla *Robotnik = nullptr;         // lives on Watek
    TPrzekaznikTla Glowny;                      // the main thread's end of the worker's answers
    std::unique_ptr<TBazaWynikow> BazaWatku;    // used on Watek only
    std::unique_ptr<TBazaWynikow> BazaGlowna;   // used on the main thread only
    QSet<QString> Oznaczone;                    // own files already marked
    QStringList DoOznaczenia;                   // own files whose mark could not be written yet
    QStringList Czekajace;                      // saved, not yet handed to the worker
    QTimer Zwloka, PonowZnaki;
    std::atomic<bool> IndeksOtwarty{false};     // the worker has opened the index
    std::atomic<bool> Koniec{false};            // stopping: the worker opens nothing more
    QString Uwaga;                              // the damaged companion, told once
    TMagazynWynikow Sygnaly;
    std::unique_ptr<TNadawcaSerwera> Nadawca;   // only with a server set up; changed under ZamekNadawcy
    std::mutex ZamekNadawcy;                    // the worker wakes the sender
};
TStan *Stan = nullptr;

void NaWatku(std::function<void()> Zadanie)
{
    WyslijNaWatek(Stan->Robotnik, std::move(Zadanie));
}

// Runs on the worker and waits for it, at most `LimitMs` (negative: no
// limit). False when the time ran out; the task still runs later.
bool NaWatkuICzekaj(std::function<void()> Zadanie, int LimitMs)
{
    auto gotowe = std::make_shared<QSemaphore>();
    NaWatku([Zadanie = std::move(Zadanie), gotowe] {
        Zadanie();
        gotowe->release();
    });
    return LimitMs < 0 ? (gotowe->acquire(), true) : gotowe->tryAcquire(1, LimitMs);
}

// Any thread: the sender lives as long as the store.
void ObudzNadawce()
{
    if (!Stan)
        return;
    std::lock_guard<std::mutex> l(Stan->ZamekNadawcy);
    if (Stan->Nadawca)
        Stan->Nadawca->Obudz();
}

void UruchomNadawce()
{
    const TUstawieniaSerwera u = UstawieniaSerweraZKonfiguracji();
    if (!u.Jest()) {
        emit Stan->Sygnaly.StatusSerwera(QString(), false);
        return;
    }
    auto nadawca = std::make_unique<TNadawcaSerwera>(u, Stan->Plik);
    QObject::connect(nadawca.get(), &TNadawcaSerwera::Status, &Stan->Sygnaly, [](const QString &Tekst) {
        emit Stan->Sygnaly.StatusSerwera(Tekst, !Tekst.startsWith(QStringLiteral("serwer: połączono")));
    });
    nadawca->Start();
    UstawBudzikPrzyrzadow([] { ObudzNadawce(); });
    std::lock_guard<std::mutex> l(Stan->ZamekNadawcy);
    Stan->Nadawca = std::move(nadawca);
}

// Hands the saved files to the worker. Whatever needs the database in
// step (the archive, a stop, a test) calls it first.
void Indeksuj()
{
    Stan->Zwloka.stop();
    if (Stan->Czekajace.isEmpty())
        return;
    QStringList pliki;
    pliki.swap(Stan->Czekajace);
    NaWatku([pliki] {
        if (Stan->BazaWatku)
            for (const QString &p : pliki)
                Stan->BazaWatku->Zapisz(p);
        ObudzNadawce();
    });
}

// Marks that could not be written (the companion held by another program)
// are tried again; a file indexed meanwhile is indexed again, now as own.
// The first that fails ends the try: the window waits for one at most.
void OznaczZalegle()
{
    while (!Stan->DoOznaczenia.isEmpty()) {
        const QString p = Stan->DoOznaczenia.first();
        if (!Stan->BazaGlowna->OznaczWlasny(p))
            break;
        Stan->DoOznaczenia.removeFirst();
        Stan->Oznaczone.insert(p);
        if (!Stan->Czekajace.contains(p))
            Stan->Czekajace.append(p);
        if (!Stan->Zwloka.isActive())
            Stan->Zwloka.start();
    }
    if (Stan->DoOznaczenia.isEmpty())
        Stan->PonowZnaki.stop();
    else if (!Stan->PonowZnaki.isActive())
        Stan->PonowZnaki.start();
}

void Zapisano(const QString &Plik)
{
    if (!Stan || Plik.isEmpty())
        return;
    // Marked on this thread, synced, before the save is shown as done and
    // before the worker hears of it: a stop or a power cut right now still
    // leaves the file known as this station's. Until it is indexed, the
    // next start's catch-up finds it by the mark.
    if (!Stan->Oznaczone.contains(Plik) && !Stan->DoOznaczenia.contains(Plik)) {
        // While earlier marks wait, this one waits behind them.
        if (Stan->DoOznaczenia.isEmpty() && Stan->BazaGlowna->OznaczWlasny(Plik)) {
            Stan->Oznaczone.insert(Plik);
        } else {
            Stan->DoOznaczenia.append(Plik);
            if (!Stan->PonowZnaki.isActive())
                Stan->PonowZnaki.start();
        }
    }
    // Not indexed after every reading: on a small machine the worker's
    // read and write of the file would take time from the next reading.
    if (!Stan->Czekajace.contains(Plik))
        Stan->Czekajace.append(Plik);
    if (!Stan->Zwloka.isActive())
        Stan->Zwloka.start();
}

// Measurement folders of the library's parts (one level of part folders).
QStringList FolderyBiblioteki(const QString &Katalog)
{
    QStringList wynik;
    if (Katalog.isEmpty())
        return wynik;
    QDirIterator it(Katalog, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString czesc = ZUkosnikiem(it.next());
        for (const QString &nazwa : QStringList{FOLDER_POMIAROW} + STARE_FOLDERY_POMIAROW)
            if (QFileInfo(czesc + nazwa).isDir())
                wynik.append(czesc + nazwa + QLatin1Char('/'));
    }
    return wynik;
}

// Worker: the catch-up of a start, once the index is open. Results written
// while the program was not running, or in the moment before a stop, or
// while the index was held by another program; a database made anew
// (missing or damaged) reads the library's part folders too.
void Nadrob(const QString &Katalog, bool Nowa)
{
    TBazaWynikow &b = *Stan->BazaWatku;
    const int odzyskane = b.UzgodnijWlasne();
    QStringList foldery = b.Foldery() + (Nowa ? FolderyBiblioteki(Katalog) : QStringList());
    foldery.removeDuplicates();
    for (const QString &f : foldery)
        b.Uzgodnij(f);
    Stan->IndeksOtwarty = true;
    ObudzNadawce();
    if (!Stan->Uwaga.isEmpty()) {
        const QString tekst = Stan->Uwaga
            + (odzyskane > 0 ? QStringLiteral(", odtworzone z bazy wyników: %1").arg(odzyskane) : QString());
        std::fprintf(stderr, "MERVO: %s\n", tekst.toLocal8Bit().constData());
        // Said on the main thread: the status line listens from there.
        QMetaObject::invokeMethod(
            &Stan->Sygnaly, [tekst] { emit Stan->Sygnaly.StatusSerwera(tekst, true); }, Qt::QueuedConnection);
    }
}

// Worker: opens the index, or tries again a while later while another
// program holds it. The marks meanwhile go on, on the main thread.
// `Nowa`: the main thread made the database anew (-1: it did not open it).
void OtworzIndeksNaWatku(const QString &Katalog, int Nowa)
{
    if (Stan->Koniec)
        return;
    if (!Stan->BazaWatku)
        Stan->BazaWatku = std::make_unique<TBazaWynikow>(Stan->Plik, 10000, CZEKANIE_OTWARCIA_MS);
    else
        Stan->BazaWatku->OtworzIndeks();
    if (Stan->BazaWatku->Otwarta()) {
        Nadrob(Katalog, Nowa > 0 || (Nowa < 0 && Stan->BazaWatku->Nowa()));
        return;
    }
    QTimer::singleShot(PONOWIENIE_INDEKSU_MS, Stan->Robotnik, [Katalog, Nowa] { OtworzIndeksNaWatku(Katalog, Nowa); });
}
} // namespace

TMagazynWynikow *TMagazynWynikow::Instancja()
{
    return Stan ? &Stan->Sygnaly : nullptr;
}

void UruchomMagazynWynikow(const QString &PlikBazy)
{
    if (Stan)
        return;
    Stan = new TStan;
    Stan->Plik = PlikBazy.isEmpty() ? PlikBazyWynikow() : PlikBazy;
    // Made before the worker starts: the schema is settled here, unless
    // another program holds the index; the window never waits for that
    // (the worker then settles it).
    Stan->BazaGlowna = std::make_unique<TBazaWynikow>(Stan->Plik, CZEKANIE_GLOWNE_MS);
    Stan->Uwaga = Stan->BazaGlowna->Uwaga();
    Stan->Zwloka.setSingleShot(true);
    Stan->Zwloka.setInterval(ZWLOKA_INDEKSU_MS);
    QObject::connect(&Stan->Zwloka, &QTimer::timeout, [] { Indeksuj(); });
    Stan->PonowZnaki.setInterval(PONOWIENIE_ZNAKU_MS);
    QObject::connect(&Stan->PonowZnaki, &QTimer::timeout, [] { OznaczZalegle(); });
    Stan->Robotnik = new TPrzekaznikTla;
    Stan->Robotnik->moveToThread(&Stan->Watek);
    QObject::connect(&Stan->Watek, &QThread::finished, Stan->Robotnik, &QObject::deleteLater);
    Stan->Watek.setObjectName(QStringLiteral("BazaWynikow"));
    Stan->Watek.start(QThread::LowPriority);
    const int nowa = Stan->BazaGlowna->Otwarta() ? int(Stan->BazaGlowna->Nowa()) : -1;
    NaWatku([katalog = KatalogDetali, nowa] { OtworzIndeksNaWatku(katalog, nowa); });
    UstawPoZapisiePomiaru(Zapisano);
    UruchomNadawce();
    // Stopped with the program's other workers (and its sender with it);
    // stopping it twice is harmless.
    static const int zatrzymanie =
        ZarejestrujZatrzymanie(QStringLiteral("baza wyników stanowiska i nadawca serwera"), ZatrzymajMagazynWynikow);
    Q_UNUSED(zatrzymanie);
}

void ZastosujUstawieniaSerwera()
{
    if (!Stan)
        return;
    std::unique_ptr<TNadawcaSerwera> stary;
    {
        std::lock_guard<std::mutex> l(Stan->ZamekNadawcy);
        stary.swap(Stan->Nadawca);
    }
    // The old sender may be mid-way through a result with a server that
    // does not answer: told to stop, it is not waited for and ends on its
    // own; the new one sends that result again (one row per file).
    if (stary) {
        stary->LimitZatrzymaniaMs = 0;
        stary->Zatrzymaj();
    }
    stary.reset();
    UruchomNadawce();
}

void ZatrzymajMagazynWynikow()
{
    if (!Stan)
        return;
    UstawPoZapisiePomiaru({});
    OznaczZalegle();
    for (const QString &p : Stan->DoOznaczenia)
        std::fprintf(stderr, "MERVO: nie zapisano oznaczenia wyniku tego stanowiska: %s\n", p.toLocal8Bit().constData());
    Indeksuj();
    Stan->Koniec = true;
    if (Stan->Nadawca)
        Stan->Nadawca->Zatrzymaj();
    const bool skonczyl = NaWatkuICzekaj([] { Stan->BazaWatku.reset(); }, CZEKANIE_ZATRZYMANIA_MS);
    {
        std::lock_guard<std::mutex> l(Stan->ZamekNadawcy);
        Stan->Nadawca.reset();
    }
    Stan->Watek.quit();
    if (!skonczyl || !Stan->Watek.wait(QDeadlineTimer(CZEKANIE_ZATRZYMANIA_MS))) {
        // Its state stays for the worker; the files it indexes are whole already.
        std::fprintf(stderr, "MERVO: baza wyników stanowiska nie zakończyła pracy na czas\n");
        Stan = nullptr;
        return;
    }
    delete Stan;
    Stan = nullptr;
}

bool MagazynWynikowWlaczony()
{
    return Stan != nullptr;
}

QString PlikMagazynuWynikow()
{
    return Stan ? Stan->Plik : QString();
}

bool ZaczekajNaMagazyn(int LimitMs)
{
    if (!Stan)
        return true;
    Indeksuj();
    return NaWatkuICzekaj([] {}, LimitMs);
}

bool IdentyfikacjeZMagazynu(const QString &Folder, QHash<QString, TIdentyfikacja> &Id)
{
    Id.clear();
    return Stan && Stan->BazaGlowna && Stan->BazaGlowna->IdentyfikacjeFolderu(Folder, Id);
}

bool KluczeZMagazynu(const QString &Folder, QStringList &Klucze, bool *Sprawdzic)
{
    if (Sprawdzic)
        *Sprawdzic = false;
    if (!Stan || Folder.isEmpty())
        return false;
    // The station's own saves of the last moments are in first.
    if (!Stan->Czekajace.isEmpty()) {
        Indeksuj();
        NaWatkuICzekaj([] {}, CZEKANIE_ARCHIWUM_MS);
    }
    // Held by another program at start: opened here once the worker could.
    if (!Stan->BazaGlowna->Otwarta() && Stan->IndeksOtwarty)
        Stan->BazaGlowna->OtworzIndeks();
    // A folder checked before lists from the database at once; when it
    // has changed since, the caller has it checked right after.
    bool pewne = false;
    if (Stan->BazaGlowna->KluczeZBazy(Folder, Klucze, pewne) && (pewne || Sprawdzic)) {
        if (Sprawdzic)
            *Sprawdzic = !pewne;
        return true;
    }
    int roznice = -1;
    if (Stan->BazaGlowna->KluczeFolderu(Folder, Klucze, &roznice)) {
        // In step, but never checked as a whole: the worker leaves the
        // folder's stamp for the next time.
        NaWatku([Folder] {
            if (Stan->BazaWatku)
                Stan->BazaWatku->Uzgodnij(Folder);
        });
        return true;
    }
    if (roznice >= 0 && roznice <= NAJWIECEJ_ZMIAN_OD_RAZU
        && NaWatkuICzekaj([Folder] { if (Stan->BazaWatku) Stan->BazaWatku->Uzgodnij(Folder); }, CZEKANIE_ARCHIWUM_MS)
        && Stan->BazaGlowna->KluczeFolderu(Folder, Klucze))
        return true;
    NaWatku([Folder] {
        if (Stan->BazaWatku)
            Stan->BazaWatku->Uzgodnij(Folder);
    });
    return false;
}

void UzgodnijWTle(const QString &Folder, QObject *Odbiorca, std::function<void(bool, const QStringList &)> Gotowe)
{
    if (!Stan || Folder.isEmpty())
        return;
    NaWatku([Folder, odbiorca = QPointer<QObject>(Odbiorca), Gotowe = std::move(Gotowe)]() mutable {
        // The keys are read here too: other work of the worker may have
        // changed the records since the caller read them.
        bool pewne = false;
        QStringList klucze;
        const bool ok = Stan->BazaWatku && Stan->BazaWatku->Uzgodnij(Folder) >= 0
            && Stan->BazaWatku->KluczeZBazy(Folder, klucze, pewne);
        // The store outlives its worker's answers: its stop waits for them.
        WyslijNaWatek(&Stan->Glowny, [odbiorca, ok, klucze, Gotowe = std::move(Gotowe)] {
            if (odbiorca)
                Gotowe(ok, klucze);
        });
    });
}

void OdbudujBazeWynikow(QObject *Odbiorca, TOdbudowano Gotowe)
{
    if (!Stan) {
        Gotowe(false, QStringLiteral("Baza wyników nie jest włączona."), 0);
        return;
    }
    Indeksuj();
    // The library may be on a share: listed on the worker too.
    NaWatku([katalog = KatalogDetali, odbiorca = QPointer<QObject>(Odbiorca), Gotowe = std::move(Gotowe)]() mutable {
        bool ok = false;
        int ile = 0;
        QString blad;
        TBazaWynikow *b = Stan->BazaWatku.get();
        if (!b || !b->Otwarta()) {
            blad = b ? b->Blad() : QString();
        } else {
            QStringList foldery = b->Foldery() + FolderyBiblioteki(katalog);
            foldery.removeDuplicates();
            ok = b->Odbuduj(foldery);
            blad = b->Blad();
            ile = b->LiczbaWynikow();
        }
        if (!ok)
            blad = QStringLiteral("Nie udało się odbudować bazy wyników.")
                + (blad.isEmpty() ? QString() : QStringLiteral("\n") + blad);
        WyslijNaWatek(&Stan->Glowny, [odbiorca, ok, blad, ile, Gotowe = std::move(Gotowe)] {
            if (odbiorca)
                Gotowe(ok, ok ? QString() : blad, ile);
        });
    });
}
