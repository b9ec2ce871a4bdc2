#pragma once
// Proposals read from a drawing judged against its labels: each label takes
// at most one proposal, the nearest within reach, one that agrees in kind or
// text before one that does not.
#include "Etykiety.h"

#include <QMap>
#include <QStringList>

// Reach: this share of the sheet's diagonal.
constexpr double ZASIEG_DOPASOWANIA = 0.02;
// Nominals and limits agree within this (mm or degrees).
constexpr double ZGODNOSC_WARTOSCI = 0.0005;

struct TOcena {
    int Etykiet = 0, Propozycji = 0;
    int Znalezione = 0;   // labels with a proposal
    int NominalDobry = 0; // of those, the nominal right
    int GraniceDobre = 0; // of those, both limits right (a missing one as missing)
    int RodzajDobry = 0;  // of those, the kind right
    int Falszywe = 0;     // proposals matched to no label
    QStringList Pominiete, Bledne; // texts of missed labels and false proposals
    QStringList ZleGranice;        // found with a limit wrong: the label's limits against the proposal's
    QMap<QString, int> EtykietRodzaju, ZnalezionychRodzaju; // by the label's kind

    TOcena &operator+=(const TOcena &o);
    double ProcentZnalezionych() const;
    double ProcentNominalow() const;
    double ProcentGranic() const;
    double ProcentFalszywych() const;
};

// A callout's text compared without spaces, case, and the spellings a
// drawing varies: decimal comma or point, ⌀ or Ø, × or x, − or -.
QString Znormalizuj(QString t);

// For each label the index of its proposal, or -1.
QVector<int> Dopasuj(const TEtykietyRysunku &etykiety, const TEtykietyRysunku &propozycje);
TOcena Ocen(const TEtykietyRysunku &etykiety, const TEtykietyRysunku &propozycje);
