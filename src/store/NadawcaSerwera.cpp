#include "store/NadawcaSerwera.h"

#include "store/BazaWynikow.h"
#include "project/Liczebniki.h"

#include <QThread>

#include <algorithm>
#include <memory>

TNadawcaSerwera::TNadawcaSerwera(const TUstawieniaSerwera &U, const QString &PlikBazy, QObject *Rodzic)
    : QObject(Rodzic), FU(U), FPlikBazy(PlikBazy)
{
}

TNadawcaSerwera::~TNadawcaSerwera()
{
    Zatrzymaj();
}

void TNadawcaSerwera::Start()
{
    if (FWatek)
        return;
    {
        QMutexLocker z(&FZamek);
        FStop = false;
    }
    FWatek = QThread::create([this] { Praca(); });
    FWatek->setObjectName(QStringLiteral("NadawcaSerwera"));
    FWatek->start(QThread::LowPriority);
}

void TNadawcaSerwera::Obudz()
{
    QMutexLocker z(&FZamek);
    FObudzony = true;
    FBudzik.wakeAll();
}

void TNadawcaSerwera::Zatrzymaj()
{
    if (!FWatek)
        return;
    {
        QMutexLocker z(&FZamek);
        FStop = true;
        FBudzik.wakeAll();
    }
    FWatek->wait();
    delete FWatek;
    FWatek = nullptr;
}

QString TNadawcaSerwera::Stan() const
{
    QMutexLocker z(&FZamek);
    return FStan;
}

int TNadawcaSerwera::Wyslane() const
{
    QMutexLocker z(&FZamek);
    return FWyslane;
}

void TNadawcaSerwera::UstawStan(const QString &Tekst)
{
    {
        QMutexLocker z(&FZamek);
        if (FStan == Tekst)
            return;
        FStan = Tekst;
    }
    emit Status(Tekst);
}

bool TNadawcaSerwera::Czekaj(int Ms)
{
    QMutexLocker z(&FZamek);
    if (!FStop && !FObudzony)
        FBudzik.wait(&FZamek, QDeadlineTimer(Ms));
    FObudzony = false;
    return !FStop;
}

void TNadawcaSerwera::Praca()
{
    auto zatrzymany = [this] {
        QMutexLocker z(&FZamek);
        return FStop;
    };
    // Both live and die on this thread: Qt SQL connections belong to it.
    std::unique_ptr<TBazaWynikow> baza;
    std::unique_ptr<TPolaczenieSerwera> serwer;
    int przerwa = MinPrzerwa;
    auto niedostepny = [&](int Czeka) {
        // Refused by the server (password, database...): its own words;
        // not reached at all: how much is waiting.
        const QString blad = serwer ? serwer->Blad() : QString();
        if (serwer && serwer->Osiagalny() && !blad.isEmpty())
            UstawStan(blad);
        else
            UstawStan(QStringLiteral("serwer niedostępny – ")
                      + Liczebnik(Czeka, QStringLiteral("wynik"), QStringLiteral("wyniki"), QStringLiteral("wyników"))
                      + QLatin1Char(' ')
                      + FormaLiczebnika(Czeka, QStringLiteral("czeka"), QStringLiteral("czekają"),
                                        QStringLiteral("czeka")));
        serwer.reset();
    };
    while (!zatrzymany()) {
        if (!baza)
            baza = std::make_unique<TBazaWynikow>(FPlikBazy);
        if (!baza->Otwarta()) {
            UstawStan(QStringLiteral("serwer: nie można otworzyć bazy wyników – ") + baza->Blad());
            baza.reset();
            if (!Czekaj(MaksPrzerwa))
                break;
            continue;
        }
        if (!serwer || !serwer->Otwarte())
            serwer = std::make_unique<TPolaczenieSerwera>(FU);
        if (zatrzymany())
            break;
        if (!serwer->Otwarte()) {
            niedostepny(baza->IleCzeka());
            if (!Czekaj(przerwa))
                break;
            przerwa = std::min(MaksPrzerwa, przerwa * 2);
            continue;
        }
        const QVector<TRekordWyniku> paczka = baza->DoWyslania(Paczka);
        int wyslane = 0;
        bool blad = false;
        for (const TRekordWyniku &r : paczka) {
            if (zatrzymany())
                break;
            TWynikCzesci w = r.W;
            w.Plik = r.Plik;
            if (!serwer->Wyslij(FU.Stanowisko, w, r.Id)) {
                blad = true;
                break;
            }
            baza->Wyslano(r.Id, r.Wersja);
            ++wyslane;
        }
        if (wyslane > 0) {
            {
                QMutexLocker z(&FZamek);
                FWyslane += wyslane;
            }
            emit WyslanoWyniki(wyslane);
        }
        if (blad) {
            // A connection that died is made anew after the pause; a result
            // the server will not take is tried again later as well, so
            // nothing leaves the queue unsent.
            if (!serwer->Otwarte())
                niedostepny(baza->IleCzeka());
            else
                UstawStan(serwer->Blad());
            if (!Czekaj(przerwa))
                break;
            przerwa = std::min(MaksPrzerwa, przerwa * 2);
            continue;
        }
        przerwa = MinPrzerwa;
        if (paczka.size() >= Paczka)
            continue; // more waiting
        UstawStan(QStringLiteral("serwer: połączono"));
        // Nothing to send: wait for a new result, checking now and then
        // that the server is still there.
        if (!Czekaj(30000))
            break;
        if (baza->IleCzeka() == 0 && !serwer->Zyje())
            niedostepny(0);
    }
    serwer.reset();
    baza.reset();
}
