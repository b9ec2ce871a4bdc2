#include "store/WynikiStanowisk.h"

#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/TekstBleduSystemu.h"
#include "project/Tlo.h"
#include "store/SerwerWynikow.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <functional>
#include <memory>

bool SerwerWynikowUstawiony()
{
    return UstawieniaSerweraZKonfiguracji().Jest();
}

namespace {
// Odczyt(the server's settings, answer) on the helper. A connect or a
// statement the server does not answer cannot be interrupted: the
// program's exit does not wait for it.
TZadanieTla NaSerwerze(QObject *Kontekst, std::function<void(const TUstawieniaSerwera &, TOdczytStanowisk &)> Odczyt,
                       TGotoweStanowiska Gotowe)
{
    const TUstawieniaSerwera u = UstawieniaSerweraZKonfiguracji();
    return UruchomWTle(
        Kontekst, QStringLiteral("odczyt wyników z serwera"),
        [u, Odczyt = std::move(Odczyt)] {
            TOdczytStanowisk o;
            if (u.Jest())
                Odczyt(u, o);
            else
                o.Blad = QStringLiteral("Serwer wyników nie jest ustawiony.");
            return o;
        },
        std::move(Gotowe), twNieCzekaj);
}
} // namespace

TZadanieTla WczytajWszystkieStanowiska(QObject *Kontekst, const QString &Detal, const TFiltrWynikow &F,
                                       bool ZWymiarami, TGotoweStanowiska Gotowe)
{
    return NaSerwerze(
        Kontekst,
        [Detal, F, ZWymiarami](const TUstawieniaSerwera &U, TOdczytStanowisk &O) {
            O.Ok = WczytajZSerwera(U, Detal, F, ZWymiarami, O.W, O.Blad);
        },
        std::move(Gotowe));
}

TZadanieTla WczytajWynikiStanowisk(QObject *Kontekst, const QString &Detal, const TFiltrWynikow &F,
                                   const QVector<TWynikStanowiska> &Wyniki, TGotoweStanowiska Gotowe)
{
    return NaSerwerze(
        Kontekst,
        [Detal, F, Wyniki](const TUstawieniaSerwera &U, TOdczytStanowisk &O) {
            QVector<TWynikStanowiska> reszta = Wyniki;
            if (Wyniki.size() > 1) {
                // One read for the whole list, not one per result.
                if (!WczytajZSerwera(U, Detal, F, true, O.W, O.Blad))
                    return;
                QSet<QPair<QString, QString>> sa;
                for (const TWynikCzesci &w : O.W.Wyniki)
                    sa.insert({w.Stanowisko, w.Plik});
                reszta.erase(std::remove_if(reszta.begin(), reszta.end(),
                                            [&sa](const TWynikStanowiska &w) {
                                                return sa.contains({w.Stanowisko, w.Plik});
                                            }),
                             reszta.end());
                O.Ok = true;
            }
            for (const TWynikStanowiska &w : reszta) {
                TWynikCzesci r;
                QString blad;
                if (WczytajWynikZSerwera(U, Detal, w.Stanowisko, w.Plik, r, blad)) {
                    O.W.Wyniki.append(std::move(r));
                    O.Ok = true;
                } else if (O.Blad.isEmpty())
                    O.Blad = blad;
            }
            O.Ok = O.Ok || reszta.isEmpty();
        },
        std::move(Gotowe));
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
