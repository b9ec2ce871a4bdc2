#include "store/WynikiStanowisk.h"

#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "store/Czekanie.h"
#include "store/SerwerWynikow.h"

#include <QFileInfo>
#include <QThread>

#include <atomic>

bool SerwerWynikowUstawiony()
{
    return UstawieniaSerweraZKonfiguracji().Jest();
}

bool WczytajWszystkieStanowiska(const QString &Detal, const TFiltrWynikow &F, bool ZWymiarami, TWynikiCzesci &W,
                                QString &Blad)
{
    const TUstawieniaSerwera u = UstawieniaSerweraZKonfiguracji();
    if (!u.Jest()) {
        Blad = QStringLiteral("Serwer wyników nie jest ustawiony.");
        return false;
    }
    bool ok = false;
    TWynikiCzesci wynik;
    QString blad;
    // The network never holds the window: it waits in its own loop.
    std::atomic<bool> gotowe{false};
    std::unique_ptr<QThread> watek(QThread::create([&] {
        ok = WczytajZSerwera(u, Detal, F, ZWymiarami, wynik, blad);
        gotowe = true;
    }));
    watek->start();
    CzekajAz([&] { return bool(gotowe); }, QEventLoop::ExcludeUserInputEvents);
    watek->wait();
    W = std::move(wynik);
    Blad = blad;
    return ok;
}

QString DetalFolderu(const QString &FolderPomiarow)
{
    QString f = FolderPomiarow;
    while (f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return QFileInfo(QFileInfo(f).path()).fileName();
}

QString TekstWynikuZSerwera(const TWynikCzesci &W)
{
    QVector<TWynik> wiersze;
    QStringList opisy;
    for (const TWierszWyniku &r : W.Wiersze) {
        TWynik w;
        w.Nr = r.Nr;
        w.Obliczany = r.Obliczany;
        w.Nominal = r.Nominal;
        w.TolMinus = r.TolMinus;
        w.TolPlus = r.TolPlus;
        // A row without a value is shown as skipped: nothing to judge.
        w.Pominiety = r.Pominiety || !r.MaWartosc;
        w.Wartosc = r.Wartosc;
        w.Odchylka = r.Wartosc - r.Nominal;
        w.Poza = w.Pominiety ? 0 : OdchylkaPozaTolerancja(r.Nominal, r.TolMinus, r.TolPlus, r.Wartosc);
        w.OK = r.OK;
        wiersze.append(w);
        opisy.append(r.Opis);
    }
    return TekstPlikuWyniku({W.Detal, W.Nazwa, W.Rysunek, W.Czas, W.Werdykt}, wiersze, opisy);
}
