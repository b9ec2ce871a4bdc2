#include "formula/Przeliczanie.h"

#include "formula/OdwolaniaWzoru.h"
#include "formula/ParserWzoru.h"
#include "measuring/Odczyt.h"
#include "measuring/Tolerancja.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"

#include <algorithm>
#include <cmath>

namespace {
void Podpowiedz(TPoleWzoru &p, const QString &t)
{
    p.MaPodpowiedz = true;
    p.Podpowiedz = t;
}

void Tekst(TPoleWzoru &p, const QString &t)
{
    p.MaTekst = true;
    p.Tekst = t;
}

void Kolor(TPoleWzoru &p, const QColor &k)
{
    p.MaKolor = true;
    p.Kolor = k;
}

// The references not yet measured, each as " D" + number.
QString Brakuje(const TDokument &d, int i, const QList<int> &odwolania)
{
    QString b;
    if (odwolania.isEmpty()) {
        // A constant waits for every measured dimension before it.
        for (int k = 1; k < i; ++k)
            if (!d.Obliczany[k] && !d.Zmierzony[k])
                b += QStringLiteral(" D") + QString::number(k);
        return b;
    }
    for (int r : odwolania) {
        if (r == i)
            b += QStringLiteral(" D") + QString::number(r) + QStringLiteral(" (własny wymiar!)");
        else if (!d.Zmierzony[r])
            b += QStringLiteral(" D") + QString::number(r);
    }
    return b;
}

// One dimension of one pass; true when its value or state changed.
bool Przelicz(TDokument &d, const TPlikIni &projekt, bool ZapisujPowtorzone, int i, TPoleWzoru &pole)
{
    // As a reading: the values last read while the file is away.
    TWymiarZPliku wymiar;
    WymiarDoOceny(projekt, i, wymiar);
    const QString wzor = wymiar.Wzor;
    if (wzor.isEmpty()) {
        Podpowiedz(pole, QStringLiteral("Wymiar wyliczany bez wzoru - wpisz wzór w trybie edycji."));
        return false;
    }
    const QList<int> odwolania = OdwolaniaWzoru(wzor);
    const QString brakuje = Brakuje(d, i, odwolania);
    if (!brakuje.isEmpty()) {
        Podpowiedz(pole, QStringLiteral("Wzór: ") + wzor + QStringLiteral("\nCzeka na pomiar:") + brakuje);
        return false;
    }
    Podpowiedz(pole, QStringLiteral("Wzór: ") + wzor);

    if (std::any_of(odwolania.begin(), odwolania.end(), [&](int r) { return d.Pominiety[r]; })) {
        if (d.Zmierzony[i] && d.Pominiety[i])
            return false;
        d.Zmierzony[i] = true;
        d.Pominiety[i] = true;
        d.wymiar[i] = 0;
        Tekst(pole, TEKST_POMINIETEGO);
        Kolor(pole, KOLOR_WYNIKU_POMINIETY);
        ZapiszPominiecie(d, i, wymiar.Tolerancja, ZapisujPowtorzone);
        return true;
    }

    double wartosc = 0;
    QString blad;
    if (!ObliczWzor(wzor, wartosc, blad, d.wymiar)) {
        Tekst(pole, TEKST_BLEDU_WZORU);
        Podpowiedz(pole, QStringLiteral("Wzór: ") + wzor + QStringLiteral("\nBłąd: ") + blad);
        return false;
    }
    wartosc = Zaokraglij(wartosc, 3);
    if (d.Zmierzony[i] && !d.Pominiety[i] && std::fabs(wartosc - d.wymiar[i]) <= 1e-9)
        return false;

    d.wymiar[i] = wartosc;
    d.Zmierzony[i] = true;
    d.Pominiety[i] = false;
    d.odczyt = wartosc;
    d.pozycja_pomiaru = i;
    Tekst(pole, FormatFloat(QStringLiteral("0.00"), wartosc));
    const TTolerancjaWymiaru &t = wymiar.Tolerancja;
    const double tolPlus = t.TolPlus;
    const double tolMinus = t.TolMinus;
    const double nominal = t.Nominal;
    pomiar(d, nominal, tolMinus, tolPlus, ZapisujPowtorzone);
    Kolor(pole, d.kolor);
    return true;
}
} // namespace

int PrzeliczWzory(TDokument &d, const TPlikIni &projekt, bool ZapisujPowtorzone, TPolaWzorow &pola)
{
    if (d.nazwa_rysunku.isEmpty())
        return 0;
    const int zapamietana = d.pozycja_pomiaru;
    const int ile = std::clamp(d.pozycja_max, 0, MAX_WYMIAROW);
    int zmian = 0;
    for (int przejscie = 0; przejscie < ile; ++przejscie) {
        int wPrzejsciu = 0;
        for (int i = 1; i <= ile; ++i)
            if (d.Obliczany[i] && Przelicz(d, projekt, ZapisujPowtorzone, i, pola[i]))
                ++wPrzejsciu;
        zmian += wPrzejsciu;
        if (wPrzejsciu == 0)
            break;
    }
    d.pozycja_pomiaru = zapamietana;
    return zmian;
}
