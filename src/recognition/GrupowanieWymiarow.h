#pragma once
// Words of a page grouped into dimension callouts: neighbours on one
// baseline in one direction form a callout, small texts stacked right of a
// number are its deviations, two close numbers one over the other are limits,
// a general-class note anywhere sets the class. Notes, the title block and
// the frame's zone marks are left out.
#include "recognition/RozbiorWymiaru.h"
#include "recognition/SlowaRysunku.h"

#include <QPointF>
#include <QRectF>

#include <atomic>
#include <vector>

struct TWymiarNaRysunku {
    TWymiarRozpoznany Wymiar;
    QRectF Ramka;      // fractions of the page from its top-left
    QPointF Srodek;    // where the field goes: the callout's centre
    double Kat = 0;    // reading direction in degrees
    bool ZOcr = false;
};

struct TWynikGrupowania {
    QChar KlasaOgolna; // from a note or the title block, null when none
    std::vector<TWymiarNaRysunku> Wymiary;
    std::vector<TWymiarNaRysunku> NieDoSuwmiarki;
    bool Przerwano = false;
};

// `przerwij`, when given and set, stops the work (Przerwano).
TWynikGrupowania GrupujWymiary(const TStronaSlow &strona, const std::atomic_bool *przerwij = nullptr);
