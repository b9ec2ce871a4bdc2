#include "store/WynikiStanowisk.h"

#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/TekstBleduSystemu.h"
#include "project/Tlo.h"
#include "store/Czekanie.h"
#include "store/SerwerWynikow.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QFileInfo>

#include <functional>
#include <memory>

bool SerwerWynikowUstawiony()
{
    return UstawieniaSerweraZKonfiguracji().Jest();
}

namespace {
// Runs Odczyt(the server's settings, error) in the background; the network
// never holds the window: it waits in its own loop, responsive.
bool NaWatkuSerwera(const std::function<bool(const TUstawieniaSerwera &, QString &)> &Odczyt, QString &Blad)
{
    const TUstawieniaSerwera u = UstawieniaSerweraZKonfiguracji();
    if (!u.Jest()) {
        Blad = QStringLiteral("Serwer wyników nie jest ustawiony.");
        return false;
    }
    struct TOdczyt {
        bool Ok = false;
        QString Blad;
    };
    auto odczyt = std::make_shared<TOdczyt>();
    // Odczyt may use the caller's locals: the loop below outlasts it.
    const TZadanieTla zadanie = UruchomWTle(QStringLiteral("odczyt wyników z serwera"),
                                            [odczyt, u, Odczyt] { odczyt->Ok = Odczyt(u, odczyt->Blad); });
    CzekajAz([&zadanie] { return !zadanie.Trwa(); }, QEventLoop::ExcludeUserInputEvents);
    Blad = odczyt->Blad;
    return odczyt->Ok;
}
} // namespace

bool WczytajWszystkieStanowiska(const QString &Detal, const TFiltrWynikow &F, bool ZWymiarami, TWynikiCzesci &W,
                                QString &Blad)
{
    TWynikiCzesci wynik;
    const bool ok = NaWatkuSerwera(
        [&](const TUstawieniaSerwera &U, QString &B) { return WczytajZSerwera(U, Detal, F, ZWymiarami, wynik, B); },
        Blad);
    W = std::move(wynik);
    return ok;
}

bool WczytajWynikStanowiska(const QString &Detal, const QString &Stanowisko, const QString &Plik, TWynikCzesci &W,
                            QString &Blad)
{
    TWynikCzesci wynik;
    const bool ok = NaWatkuSerwera(
        [&](const TUstawieniaSerwera &U, QString &B) {
            return WczytajWynikZSerwera(U, Detal, Stanowisko, Plik, wynik, B);
        },
        Blad);
    if (ok)
        W = std::move(wynik);
    return ok;
}

QString DetalFolderu(const QString &FolderPomiarow)
{
    QString f = FolderPomiarow;
    while (f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return QFileInfo(QFileInfo(f).path()).fileName();
}

namespace {
// The gauges as the eleventh field of the rows, the heading's too, when
// any row names one (a result file's own layout).
QString ZPrzyrzadami(const QString &Tekst, const QVector<TWierszWyniku> &Wiersze)
{
    bool jest = false;
    for (const TWierszWyniku &r : Wiersze)
        jest = jest || !OczyscOpis(r.Przyrzad).isEmpty();
    if (!jest || Tekst.contains(QStringLiteral(";Przyrząd\r\n")))
        return Tekst;
    QStringList linie = Tekst.split(QStringLiteral("\r\n"));
    const int naglowek = int(linie.indexOf(NAGLOWEK_KOLUMN_POMIARU));
    if (naglowek < 0)
        return Tekst;
    linie[naglowek] += QStringLiteral(";Przyrząd");
    for (int i = 0; i < Wiersze.size() && naglowek + 1 + i < linie.size(); ++i)
        linie[naglowek + 1 + i] += QLatin1Char(';') + OczyscOpis(Wiersze[i].Przyrzad);
    return linie.join(QStringLiteral("\r\n"));
}
} // namespace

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
    const QString tekst = TekstPlikuWyniku({W.Detal, W.Nazwa, W.Rysunek, W.Czas, W.Werdykt,
                                            LinieNaglowka(W.Identyfikacja)},
                                           wiersze, opisy);
    return ZPrzyrzadami(tekst, W.Wiersze);
}

QString KomunikatOdczytuStanowisk(const QString &Blad)
{
    return QStringLiteral("Nie udało się odczytać wyników z serwera.\n") + JakoZdanie(Blad);
}
