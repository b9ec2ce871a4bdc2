#include "stats/MonitorAlarmu.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// The window holds more than the rules look at: a part stored here may
// sort before another station's newer one.
constexpr int NAJWIECEJ_W_OKNIE = 2 * OKNO_ALARMU;

QString Nazwa(const QString &Plik)
{
    return QFileInfo(Plik).fileName();
}

// In stored order, the newest `Ile` kept.
void Uporzadkuj(QVector<TWynikCzesci> &Wyniki, int Ile)
{
    TWynikiCzesci w;
    w.Wyniki = std::move(Wyniki);
    const QVector<int> k = KolejnoscWynikow(w);
    Wyniki.clear();
    Wyniki.reserve(std::min<qsizetype>(k.size(), Ile));
    for (qsizetype i = std::max<qsizetype>(0, k.size() - Ile); i < k.size(); ++i)
        Wyniki.append(std::move(w.Wyniki[k[i]]));
}

// The same file under another spelling of its folder is one result.
void Wstaw(QVector<TWynikCzesci> &Wyniki, const TWynikCzesci &W)
{
    const QString n = Nazwa(W.Plik);
    const auto jest =
        std::find_if(Wyniki.begin(), Wyniki.end(), [&](const TWynikCzesci &x) { return Nazwa(x.Plik) == n; });
    if (jest != Wyniki.end())
        *jest = W;
    else
        Wyniki.append(W);
}
} // namespace

TMonitorAlarmu::TMonitorAlarmu(QObject *Rodzic) : QObject(Rodzic) {}

TMonitorAlarmu::~TMonitorAlarmu()
{
    // The worker owns what it reads and delivers nothing to an object gone;
    // it is still let end (a folder on a share that hangs: not for long).
    FZasiew.Przerwij();
    FZasiew.Zaczekaj(2000);
}

void TMonitorAlarmu::Zasiej(const QString &Folder, bool OdNowa)
{
    const QString folder = QDir::cleanPath(Folder);
    if (Folder.isEmpty()) {
        Zapomnij();
        return;
    }
    if (folder == FFolder && !OdNowa)
        return;
    const QVector<TWynikCzesci> oczekujace = folder == FFolder ? FOczekujace : QVector<TWynikCzesci>();
    Zapomnij();
    FFolder = folder;
    FOczekujace = oczekujace;
    const quint64 numer = FNumer;
    FWersjaKart = WersjaUstawienKart();
    auto wynik = std::make_shared<TZasiew>();
    FWynikZasiewu = wynik;
    FZasiew = UruchomWTle(
        this, QStringLiteral("wyniki do alarmu trendu"),
        [folder, wynik, zrodlo = FZrodlo ? FZrodlo() : TNajnowsze()](const TPracaWTle &p) {
            TZasiew &z = *wynik;
            QStringList pliki;
            // A few more than the window: the source may order one second's names otherwise.
            z.BezListowania = zrodlo && zrodlo(folder, OKNO_ALARMU + 5, pliki);
            if (!z.BezListowania)
                pliki = NajnowszePliki(folder, OKNO_ALARMU);
            TWynikiCzesci w = WczytajWynikiCzesci(pliki, [&p](int, int) { return !p.Przerwana(); });
            z.Wyniki = std::move(w.Wyniki);
            Uporzadkuj(z.Wyniki, OKNO_ALARMU);
            z.Karty = WczytajUstawieniaKart(folder);
            z.Gotowy = !p.Przerwana();
        },
        [this, numer, wynik] { PrzyjmijZasiew(numer, *wynik); });
}

void TMonitorAlarmu::PrzyjmijGotowy()
{
    // The task's end is seen under the helper's lock: the worker's writes are done.
    if (!FZasiany && FWynikZasiewu && !FZasiew.Trwa() && FWynikZasiewu->Gotowy)
        PrzyjmijZasiew(FNumer, *FWynikZasiewu);
}

void TMonitorAlarmu::PrzyjmijZasiew(quint64 Numer, const TZasiew &Z)
{
    if (Numer != FNumer || FZasiany)
        return;
    FZasiany = true;
    FBezListowania = Z.BezListowania;
    FOkno = Z.Wyniki;
    FKarty = Z.Karty;
    // The reading may already hold a part stored meanwhile: taken once.
    for (const TWynikCzesci &w : std::as_const(FOczekujace))
        Dodaj(w);
    const QString ostatni = FOczekujace.isEmpty() ? QString() : FOczekujace.last().Plik;
    FOczekujace.clear();
    if (!ostatni.isEmpty())
        Ocen(ostatni);
}

void TMonitorAlarmu::Zapisano(const QString &Folder, const TWynikCzesci &W)
{
    if (Folder.isEmpty() || W.Plik.isEmpty())
        return;
    Zasiej(Folder);
    // A reading done but not yet taken in is taken now, not waited for.
    if (!FZasiany)
        PrzyjmijGotowy();
    if (!FZasiany) {
        // The newest last: it is the one judged when the reading comes.
        const QString n = Nazwa(W.Plik);
        FOczekujace.erase(std::remove_if(FOczekujace.begin(), FOczekujace.end(),
                                         [&](const TWynikCzesci &x) { return Nazwa(x.Plik) == n; }),
                          FOczekujace.end());
        FOczekujace.append(W);
        return;
    }
    Dodaj(W);
    Ocen(W.Plik);
}

void TMonitorAlarmu::Zapomnij()
{
    ++FNumer;
    FZasiew.Przerwij();
    FZasiew = TZadanieTla();
    FWynikZasiewu.reset();
    FFolder.clear();
    FZasiany = false;
    FOkno.clear();
    FOczekujace.clear();
    FKarty = TUstawieniaKart();
}

bool TMonitorAlarmu::Zaczekaj(int LimitMs)
{
    if (FZasiany || FFolder.isEmpty())
        return true;
    if (!FZasiew.Zaczekaj(LimitMs))
        return false;
    PrzyjmijGotowy();
    return FZasiany;
}

void TMonitorAlarmu::Dodaj(const TWynikCzesci &W)
{
    Wstaw(FOkno, W);
    Uporzadkuj(FOkno, NAJWIECEJ_W_OKNIE);
}

void TMonitorAlarmu::OdswiezKarty()
{
    const quint64 v = WersjaUstawienKart();
    if (v == FWersjaKart)
        return;
    // Saved here meanwhile (the statistics window): taken from memory.
    TUstawieniaKart u;
    quint64 wersja = 0;
    if (ZapisaneUstawieniaKart(FFolder, u, &wersja) && wersja > FWersjaKart)
        FKarty = u;
    FWersjaKart = v;
}

void TMonitorAlarmu::Ocen(const QString &Plik)
{
    OdswiezKarty();
    TWynikiCzesci w;
    w.Wyniki = FOkno;
    const QVector<TAlarmWymiaru> a = SprawdzAlarm(w, Plik, FKarty);
    ++FOcenione;
    emit Ocena(Plik, a);
}

void TMonitorAlarmu::UstawKomunikat(const QString &Tekst)
{
    if (FKomunikat == Tekst)
        return;
    FKomunikat = Tekst;
    emit KomunikatZmieniony(FKomunikat);
}
