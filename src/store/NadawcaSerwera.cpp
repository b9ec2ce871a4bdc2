#include "store/NadawcaSerwera.h"

#include "project/CyklProjektu.h"
#include "project/Liczebniki.h"
#include "project/Tlo.h"
#include "project/ZapisBezpieczny.h"
#include "store/BazaWynikow.h"
#include "store/PrzyrzadySerwera.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <functional>
#include <thread>

namespace {
QAtomicInteger<int> PonowienieWszystkich;

// The sender that is told of renames (the one running with the program).
TNadawcaSerwera *SluchaZmianNazw = nullptr;

// Renames waiting for the server, one "old<TAB>new" a line, oldest first.
// Read and rewritten under the lock, never across a call to the server.
QMutex ZamekZmian;
using TZmiany = QVector<QPair<QString, QString>>;

TZmiany CzytajZmiany(const QString &Plik)
{
    TZmiany l;
    QFile f(Plik);
    if (!f.open(QIODevice::ReadOnly))
        return l;
    for (const QByteArray &linia : f.readAll().split('\n')) {
        const QList<QByteArray> p = linia.split('\t');
        if (p.size() == 2 && !p[0].isEmpty() && !p[1].isEmpty())
            l.append({QString::fromUtf8(p[0]), QString::fromUtf8(p[1])});
    }
    return l;
}

bool ZapiszZmiany(const QString &Plik, const TZmiany &L)
{
    if (L.isEmpty())
        return !QFile::exists(Plik) || QFile::remove(Plik);
    QByteArray b;
    for (const auto &z : L)
        b += z.first.toUtf8() + '\t' + z.second.toUtf8() + '\n';
    return ZapiszAtomowo(Plik, b);
}

qint64 Teraz()
{
    static const QElapsedTimer zegar = [] {
        QElapsedTimer z;
        z.start();
        return z;
    }();
    return zegar.elapsed() + 1; // never 0: 0 means "no statement running"
}
} // namespace

struct TNadawcaSerwera::TWspolne {
    mutable QMutex Zamek;
    QWaitCondition Budzik;
    bool Stop = false;
    bool Obudzony = false;
    bool Porzucony = false;
    QString Stan;
    int Wyslane = 0;
    int Odrzucone = 0;
    int Czeka = 0;
    int Ponowienie = 0;
    qint64 PoczatekZapytania = 0; // Teraz() when a call to the server began
    std::function<void()> Przerwanie;

    // Held while a signal goes out: the object is not gone meanwhile.
    QMutex Emisja;
    TNadawcaSerwera *Nadawca = nullptr;

    void UstawStan(const QString &Tekst)
    {
        {
            QMutexLocker z(&Zamek);
            if (Stan == Tekst)
                return;
            Stan = Tekst;
        }
        QMutexLocker e(&Emisja);
        if (Nadawca)
            emit Nadawca->Status(Tekst);
    }
    void Wyslano(int Ile)
    {
        {
            QMutexLocker z(&Zamek);
            Wyslane += Ile;
        }
        QMutexLocker e(&Emisja);
        if (Nadawca)
            emit Nadawca->WyslanoWyniki(Ile);
    }
    bool Zatrzymany() const
    {
        QMutexLocker z(&Zamek);
        return Stop;
    }
    // Waits up to `Ms` or until woken or stopped; false when stopped.
    bool Czekaj(int Ms)
    {
        QMutexLocker z(&Zamek);
        if (!Stop && !Obudzony)
            Budzik.wait(&Zamek, QDeadlineTimer(Ms));
        Obudzony = false;
        return !Stop;
    }
    void Zapytanie(bool Trwa)
    {
        QMutexLocker z(&Zamek);
        PoczatekZapytania = Trwa ? Teraz() : 0;
    }
};

QString LiczbaWynikow(int N)
{
    return Liczebnik(N, QStringLiteral("wynik"), QStringLiteral("wyniki"), QStringLiteral("wyników"));
}

// "1 wynik czeka", "2 wyniki czekają", "5 wyników czeka".
QString WynikiCzekaja(int N)
{
    return LiczbaWynikow(N) + QLatin1Char(' ')
        + FormaLiczebnika(N, QStringLiteral("czeka"), QStringLiteral("czekają"), QStringLiteral("czeka"));
}

QString PlikZmianNazw(const QString &PlikBazy)
{
    QString p = PlikBazy;
    if (p.endsWith(QLatin1String(".sqlite")))
        p.chop(7);
    return p + QStringLiteral("-zmiany-nazw.txt");
}

void PonowOdrzuconeWyniki()
{
    PonowienieWszystkich.fetchAndAddRelaxed(1);
}

namespace {
struct TUstawieniaWatku {
    TUstawieniaSerwera U;
    QString PlikBazy;
    int MinPrzerwa, MaksPrzerwa, Paczka, LimitZapytaniaMs;
};

void Praca(const std::shared_ptr<TNadawcaSerwera::TWspolne> &W, const TUstawieniaWatku &P);
} // namespace

TNadawcaSerwera::TNadawcaSerwera(const TUstawieniaSerwera &U, const QString &PlikBazy, QObject *Rodzic)
    : QObject(Rodzic), FU(U), FPlikBazy(PlikBazy), FW(std::make_shared<TWspolne>())
{
    FW->Nadawca = this;
}

TNadawcaSerwera::~TNadawcaSerwera()
{
    Zatrzymaj();
    QMutexLocker e(&FW->Emisja);
    FW->Nadawca = nullptr;
}

void TNadawcaSerwera::Start()
{
    if (FWatek)
        return;
    {
        QMutexLocker z(&FW->Zamek);
        FW->Stop = false;
    }
    const TUstawieniaWatku p{FU, FPlikBazy, MinPrzerwa, MaksPrzerwa, Paczka, LimitZapytaniaMs};
    std::shared_ptr<TWspolne> w = FW;
    FWatek = QThread::create([w, p] { Praca(w, p); });
    FWatek->setObjectName(QStringLiteral("NadawcaSerwera"));
    FWatek->start(QThread::LowPriority);
    // The program's end stops it, bounded, like every long-lived worker.
    FZatrzymanie = ZarejestrujZatrzymanie(QStringLiteral("nadawca serwera wyników"), [this] { Zatrzymaj(); });
    // A statement the server does not answer: the thread cannot say so.
    if (!FStraz) {
        FStraz = new QTimer(this);
        connect(FStraz, &QTimer::timeout, this, &TNadawcaSerwera::Pilnuj);
    }
    FStraz->start(std::clamp(LimitZapytaniaMs / 4, 50, 1000));
    SluchaZmianNazw = this;
    const QString plik = PlikZmianNazw(FPlikBazy);
    UstawPoZmianieNazwyDetalu([this, plik](const QString &Stara, const QString &Nowa) {
        if (Stara == Nowa || Stara.contains(QLatin1Char('\t')) || Nowa.contains(QLatin1Char('\t')))
            return;
        {
            QMutexLocker z(&ZamekZmian);
            TZmiany l = CzytajZmiany(plik);
            l.append({Stara, Nowa});
            ZapiszZmiany(plik, l);
        }
        Obudz();
    });
}

void TNadawcaSerwera::Pilnuj()
{
    int czeka = 0;
    {
        QMutexLocker z(&FW->Zamek);
        if (!FW->PoczatekZapytania || Teraz() - FW->PoczatekZapytania <= LimitZapytaniaMs)
            return;
        czeka = FW->Czeka;
    }
    FW->UstawStan(QStringLiteral("serwer nie odpowiada – ") + WynikiCzekaja(czeka));
}

void TNadawcaSerwera::Obudz()
{
    QMutexLocker z(&FW->Zamek);
    FW->Obudzony = true;
    FW->Budzik.wakeAll();
}

void TNadawcaSerwera::Zatrzymaj()
{
    if (!FWatek)
        return;
    WyrejestrujZatrzymanie(FZatrzymanie);
    FZatrzymanie = 0;
    if (SluchaZmianNazw == this) {
        UstawPoZmianieNazwyDetalu({});
        SluchaZmianNazw = nullptr;
    }
    if (FStraz)
        FStraz->stop();
    std::function<void()> przerwij;
    {
        QMutexLocker z(&FW->Zamek);
        FW->Stop = true;
        FW->Budzik.wakeAll();
        if (FW->PoczatekZapytania)
            przerwij = FW->Przerwanie;
    }
    // The cancel request reaches the server over a connection of its own,
    // which a dead network could hold: never on this thread.
    if (przerwij)
        std::thread(std::move(przerwij)).detach();
    if (FWatek->wait(QDeadlineTimer(std::max(0, LimitZatrzymaniaMs)))) {
        delete FWatek;
    } else {
        {
            QMutexLocker z(&FW->Zamek);
            FW->Porzucony = true;
        }
        {
            QMutexLocker e(&FW->Emisja);
            FW->Nadawca = nullptr;
        }
        // The thread still waits for the server; its object goes when it
        // ends (or with the process).
        connect(FWatek, &QThread::finished, FWatek, &QObject::deleteLater);
        FW = std::make_shared<TWspolne>();
        FW->Nadawca = this;
    }
    FWatek = nullptr;
}

QString TNadawcaSerwera::Stan() const
{
    QMutexLocker z(&FW->Zamek);
    return FW->Stan;
}

int TNadawcaSerwera::Wyslane() const
{
    QMutexLocker z(&FW->Zamek);
    return FW->Wyslane;
}

int TNadawcaSerwera::Odrzucone() const
{
    QMutexLocker z(&FW->Zamek);
    return FW->Odrzucone;
}

void TNadawcaSerwera::PonowOdrzucone()
{
    QMutexLocker z(&FW->Zamek);
    ++FW->Ponowienie;
    FW->Obudzony = true;
    FW->Budzik.wakeAll();
}

namespace {
void Praca(const std::shared_ptr<TNadawcaSerwera::TWspolne> &W, const TUstawieniaWatku &P)
{
    // Both live and die on this thread: Qt SQL connections belong to it.
    std::unique_ptr<TBazaWynikow> baza;
    std::unique_ptr<TPolaczenieSerwera> serwer;
    // Set aside: "id/version" of results the server refused, and why.
    QSet<QString> odrzucone;
    QString powod;
    int ponowienie = W->Ponowienie, ponowienieWszystkich = PonowienieWszystkich.loadRelaxed();
    int wersjaSchematu = -1;
    int przerwa = P.MinPrzerwa;
    auto ustawCzeka = [&](int N) {
        QMutexLocker z(&W->Zamek);
        W->Czeka = N;
        W->Odrzucone = int(odrzucone.size());
    };
    auto niedostepny = [&](int Czeka) {
        // Refused by the server (password, database...): its own words;
        // not reached at all: how much is waiting.
        const QString blad = serwer ? serwer->Blad() : QString();
        if (serwer && serwer->Osiagalny() && !blad.isEmpty())
            W->UstawStan(blad);
        else
            W->UstawStan(QStringLiteral("serwer niedostępny – ") + WynikiCzekaja(Czeka));
        serwer.reset();
        QMutexLocker z(&W->Zamek);
        W->Przerwanie = nullptr;
    };
    // A call to the server, timed for the watch on the owner's thread.
    auto naSerwerze = [&](auto &&Wywolanie) {
        W->Zapytanie(true);
        auto wynik = Wywolanie();
        W->Zapytanie(false);
        return wynik;
    };
    auto porzucony = [&] {
        QMutexLocker z(&W->Zamek);
        return W->Porzucony;
    };
    // Parts renamed while this sender ran: a result still carrying the old
    // name goes under the new one.
    QHash<QString, QString> nazwy;
    const QString plikZmian = PlikZmianNazw(P.PlikBazy);
    // The renames waiting, oldest first; false when one could not be done.
    auto zmienNazwy = [&] {
        TZmiany l;
        {
            QMutexLocker z(&ZamekZmian);
            l = CzytajZmiany(plikZmian);
        }
        int zrobione = 0;
        for (const auto &z : l) {
            // One the server refuses for good is dropped, not waited on.
            const bool zrobiona = naSerwerze([&] { return serwer->ZmienDetal(P.U.Stanowisko, z.first, z.second); });
            if (!zrobiona && !(serwer->Otwarte() && serwer->Odrzucony()))
                break;
            for (QString &n : nazwy)
                if (n == z.first)
                    n = z.second;
            nazwy.insert(z.first, z.second);
            ++zrobione;
        }
        if (zrobione) {
            QMutexLocker z(&ZamekZmian);
            TZmiany teraz = CzytajZmiany(plikZmian);
            teraz.remove(0, std::min<qsizetype>(zrobione, teraz.size()));
            ZapiszZmiany(plikZmian, teraz);
        }
        return zrobione == l.size();
    };
    while (!W->Zatrzymany()) {
        {
            QMutexLocker z(&W->Zamek);
            const int wszystkie = PonowienieWszystkich.loadRelaxed();
            if (W->Ponowienie != ponowienie || wszystkie != ponowienieWszystkich) {
                ponowienie = W->Ponowienie;
                ponowienieWszystkich = wszystkie;
                odrzucone.clear();
                W->Odrzucone = 0;
            }
        }
        if (!baza)
            baza = std::make_unique<TBazaWynikow>(P.PlikBazy);
        if (!baza->Otwarta()) {
            W->UstawStan(QStringLiteral("serwer: nie można otworzyć bazy wyników – ") + baza->Blad());
            baza.reset();
            if (!W->Czekaj(P.MaksPrzerwa))
                break;
            continue;
        }
        ustawCzeka(baza->IleCzeka());
        if (!serwer || !serwer->Otwarte()) {
            serwer = naSerwerze([&] { return std::make_unique<TPolaczenieSerwera>(P.U, true, P.LimitZapytaniaMs); });
            QMutexLocker z(&W->Zamek);
            W->Przerwanie = serwer->Otwarte() ? serwer->Przerwanie() : nullptr;
        }
        if (W->Zatrzymany())
            break;
        if (!serwer->Otwarte()) {
            niedostepny(baza->IleCzeka());
            if (!W->Czekaj(przerwa))
                break;
            przerwa = std::min(P.MaksPrzerwa, przerwa * 2);
            continue;
        }
        // A schema changed since (another station brought it up to date):
        // what it refused may fit now.
        if (serwer->WersjaSchematu() != wersjaSchematu) {
            if (wersjaSchematu >= 0)
                odrzucone.clear();
            wersjaSchematu = serwer->WersjaSchematu();
        }
        // Renames first: what is sent after them goes under the new name.
        bool blad = !zmienNazwy();
        const int ile = blad ? 0 : P.Paczka + int(odrzucone.size());
        const QVector<TRekordWyniku> paczka = blad ? QVector<TRekordWyniku>() : baza->DoWyslania(ile);
        if (!blad && paczka.size() < ile) {
            // Whole queue in hand: what left it is no longer set aside.
            QSet<QString> wKolejce;
            for (const TRekordWyniku &r : paczka)
                wKolejce.insert(r.Id + QLatin1Char('/') + QString::number(r.Wersja));
            odrzucone.intersect(wKolejce);
        }
        int wyslane = 0;
        for (const TRekordWyniku &r : paczka) {
            if (W->Zatrzymany())
                break;
            const QString klucz = r.Id + QLatin1Char('/') + QString::number(r.Wersja);
            if (odrzucone.contains(klucz))
                continue;
            TWynikCzesci w = r.W;
            w.Plik = r.Plik;
            if (const auto n = nazwy.constFind(w.Detal); n != nazwy.constEnd())
                w.Detal = *n;
            if (!naSerwerze([&] { return serwer->Wyslij(P.U.Stanowisko, w, r.Id); })) {
                if (porzucony())
                    break;
                if (serwer->Otwarte() && serwer->Odrzucony()) {
                    // This one result: kept in the queue, set aside, and
                    // the next one goes.
                    odrzucone.insert(klucz);
                    powod = serwer->Powod();
                    continue;
                }
                blad = true;
                break;
            }
            if (porzucony())
                break;
            baza->Wyslano(r.Id, r.Wersja);
            ++wyslane;
        }
        if (porzucony())
            break;
        ustawCzeka(baza->IleCzeka());
        if (wyslane > 0)
            W->Wyslano(wyslane);
        if (blad) {
            // A connection that died is made anew after the pause; the
            // server's state (a lock, a shutdown) is waited out the same way.
            if (!serwer->Otwarte())
                niedostepny(baza->IleCzeka());
            else
                W->UstawStan(serwer->Blad());
            if (!W->Czekaj(przerwa))
                break;
            przerwa = std::min(P.MaksPrzerwa, przerwa * 2);
            continue;
        }
        przerwa = P.MinPrzerwa;
        // The gauge register for the office, between results (one that
        // fails waits for the next pass; results never wait for it).
        naSerwerze([&] { return WyslijZgloszonePrzyrzady(*serwer, P.U.Stanowisko); });
        if (paczka.size() >= ile)
            continue; // more waiting
        if (odrzucone.isEmpty())
            W->UstawStan(QStringLiteral("serwer: połączono"));
        else
            W->UstawStan(QStringLiteral("serwer odrzucił %1: %2").arg(LiczbaWynikow(int(odrzucone.size())), powod));
        // Nothing to send: wait for a new result, checking now and then
        // that the server is still there.
        if (!W->Czekaj(15000))
            break;
        if (baza->IleCzeka() <= int(odrzucone.size()) && !naSerwerze([&] { return serwer->Zyje(); }))
            niedostepny(0);
    }
    if (porzucony() && (!QCoreApplication::instance() || QCoreApplication::closingDown())) {
        // Left behind by a program that is ending: nothing more is touched,
        // not even to close.
        (void)serwer.release();
        (void)baza.release();
        return;
    }
    {
        QMutexLocker z(&W->Zamek);
        W->Przerwanie = nullptr;
    }
    serwer.reset();
    baza.reset();
}
} // namespace
