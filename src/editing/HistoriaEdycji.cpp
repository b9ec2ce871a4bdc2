#include "editing/HistoriaEdycji.h"

#include "project/PlikIni.h"
#include "reports/RysunekZBalonami.h"
#include "tolerances/TolerancjeWymiaru.h"

namespace {
// What a step keeps: undoing a fit brings its code back with its tolerances,
// undoing a pointed callout its old place.
const QStringList &KluczeKroku()
{
    static const QStringList klucze = KLUCZE_WYMIARU + QStringList{KLUCZ_PASOWANIA, KLUCZ_ODNOSNIKA};
    return klucze;
}
} // namespace

TKrokWymiaru ZdejmijWymiar(const TPlikIni &Ini, int Nr, qint64 Kolejnosc)
{
    TKrokWymiaru k;
    k.Kolejnosc = Kolejnosc;
    k.Nr = Nr;
    const QString s = QString::number(Nr);
    for (int i = 0; i < LICZBA_KLUCZY_WYMIARU && i < KluczeKroku().size(); ++i) {
        k.Byly[i] = Ini.KluczIstnieje(s, KluczeKroku()[i]);
        k.Wartosci[i] = k.Byly[i] ? Ini.CzytajTekst(s, KluczeKroku()[i]) : QString();
    }
    return k;
}

void DodajKrokWymiaru(QList<TKrokWymiaru> &Historia, const TKrokWymiaru &Krok)
{
    while (Historia.size() >= MAX_KROKOW_WYMIARU)
        Historia.removeFirst();
    Historia.append(Krok);
}

void PrzywrocSekcje(TPlikIni &Ini, const TKrokWymiaru &Krok)
{
    const QString s = QString::number(Krok.Nr);
    for (int i = 0; i < LICZBA_KLUCZY_WYMIARU && i < KluczeKroku().size(); ++i) {
        if (Krok.Byly[i])
            Ini.PiszTekst(s, KluczeKroku()[i], Krok.Wartosci[i]);
        else if (Ini.KluczIstnieje(s, KluczeKroku()[i]))
            Ini.UsunKlucz(s, KluczeKroku()[i]);
    }
}

TCofniecie CoCofnac(const QList<TOperacjaLinii> &Linie, const QList<TKrokWymiaru> &Wymiary)
{
    const qint64 kl = Linie.isEmpty() ? -1 : Linie.last().Kolejnosc;
    const qint64 kw = Wymiary.isEmpty() ? -1 : Wymiary.last().Kolejnosc;
    if (kl == -1 && kw == -1)
        return tcNic;
    return kl < kw ? tcWymiar : tcLinia;
}

void TPonowienia::Sprawdz(qint64 LicznikOperacji)
{
    if (LicznikOperacji != PoOstatnim)
        Wyczysc();
    PoOstatnim = LicznikOperacji;
}

void TPonowienia::Wyczysc()
{
    Linie.clear();
    Wymiary.clear();
}

TOperacjaLinii OdwrotnoscKroku(const TOperacjaLinii &Krok, const QList<TLinia> &Linie, qint64 Kolejnosc)
{
    TOperacjaLinii o = Krok;
    o.Kolejnosc = Kolejnosc;
    if (Krok.Rodzaj != roUsuniecie && Krok.Indeks >= 0 && Krok.Indeks < Linie.size())
        o.Linia = Linie[Krok.Indeks];
    if (Krok.Rodzaj == roDodanie)
        o.Rodzaj = roUsuniecie;
    else if (Krok.Rodzaj == roUsuniecie)
        o.Rodzaj = roDodanie;
    return o;
}
