#pragma once
// Proposals of the recognition window without a window: their texts, which
// of them already have a field, the reading order, and writing the accepted
// ones as ordinary dimensions.
#include "recognition/GrupowanieWymiarow.h"

#include <QPointF>
#include <QString>

#include <vector>

class TPlikIni;

enum class TStanPropozycji { Czeka, Przyjeta, Odrzucona, JuzJest };

struct TPropozycja {
    TWymiarNaRysunku W;
    TStanPropozycji Stan = TStanPropozycji::Czeka;
    double Nominal = 0; // as the technologist may have corrected them
    bool SaGranice = false;
    double Dolna = 0, Gorna = 0;
    int Klikniecie = 0; // when it was first chosen (0 = never), for "w kolejności klikania"
};

// Below this confidence a proposal is flagged.
constexpr double PROG_PEWNOSCI = 0.8;
// A proposal this close (fraction of the sheet) to an existing field is there already.
constexpr double ODLEGLOSC_ISTNIEJACEGO = 0.02;

// "liniowy", "średnica", ...
QString RodzajPolski(TRodzajWymiaru r);
std::vector<TPropozycja> ZrobPropozycje(const TWynikGrupowania &w, const std::vector<QPointF> &istniejace);
// Indices of the proposals in reading order by zones: bands of `pasmo` from the
// top, left to right within each band.
std::vector<int> KolejnoscStref(const std::vector<TPropozycja> &p, double pasmo = 0.1);
// Appends the given proposals (in this order) as dimensions Ile+1.. and
// sets the part's general class when it has none and `klasa` is given.
// Returns the number written (never past LIMIT_WYMIAROW). Does not save.
// With `Rozwin` a callout for several features ("4× Ø6,6") becomes one
// dimension per feature, each field a little right of the one before; a
// proposal is written whole or not at all. `Pierwsze`, when given, gets
// the first number of each proposal written.
int ZapiszPropozycje(TPlikIni &ini, int Ile, const std::vector<const TPropozycja *> &p, QChar klasa,
                     bool Rozwin = false, std::vector<int> *Pierwsze = nullptr);
// The step between the fields of one expanded callout (fraction of the sheet).
constexpr double KROK_ROZWINIETYCH = 0.015;
