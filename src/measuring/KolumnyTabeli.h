#pragma once
// Column positions (px) of the result table: the headings of the progress
// panel and the rows of the results list line up on them.
#include <algorithm>
#include <initializer_list>

struct TKolumnyTabeli {
    int Nr = 6;
    int Odczyt = 52;
    int Nominal = 116;
    int Tolerancja = 176;
    int Odchylka = 276;
    int Poza = 340;
    int Pasek = 410;       // start of the tolerance bar
    int Ocena = 470;       // badge column
    int PasekKoniec = 456; // end of the tolerance bar
};

// The columns for a table `Szerokosc` pixels wide. A part numbered past
// D99 gets a wider number column ("D999 =" in bold), the others move right.
inline TKolumnyTabeli KolumnyTabeli(int Szerokosc, int NajwyzszyNr = 0)
{
    TKolumnyTabeli k;
    const int d = NajwyzszyNr >= 100 ? 14 : 0;
    for (int *x : {&k.Odczyt, &k.Nominal, &k.Tolerancja, &k.Odchylka, &k.Poza, &k.Pasek})
        *x += d;
    k.Ocena = std::max(Szerokosc - 52, 470 + d);
    k.PasekKoniec = k.Ocena - 14;
    return k;
}
