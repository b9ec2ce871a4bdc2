#include "editing/HistoriaEdycji.h"

#include "project/PlikIni.h"

TKrokWymiaru ZdejmijWymiar(const TPlikIni &Ini, int Nr, qint64 Kolejnosc)
{
    TKrokWymiaru k;
    k.Kolejnosc = Kolejnosc;
    k.Nr = Nr;
    const QString s = QString::number(Nr);
    for (int i = 0; i < LICZBA_KLUCZY_WYMIARU && i < KLUCZE_WYMIARU.size(); ++i) {
        k.Byly[i] = Ini.KluczIstnieje(s, KLUCZE_WYMIARU[i]);
        k.Wartosci[i] = k.Byly[i] ? Ini.CzytajTekst(s, KLUCZE_WYMIARU[i]) : QString();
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
    for (int i = 0; i < LICZBA_KLUCZY_WYMIARU && i < KLUCZE_WYMIARU.size(); ++i) {
        if (Krok.Byly[i])
            Ini.PiszTekst(s, KLUCZE_WYMIARU[i], Krok.Wartosci[i]);
        else if (Ini.KluczIstnieje(s, KLUCZE_WYMIARU[i]))
            Ini.UsunKlucz(s, KLUCZE_WYMIARU[i]);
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
