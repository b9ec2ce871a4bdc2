#pragma once
// Dimension lines as stored in the project's "LINIE" section.
#include <QList>

class TPlikIni;

struct TLinia {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // fractions 0..1 of the sheet
    int Strzalki = 0;                       // 0 both ends, 1 left/top, 2 right/bottom
};

// Entries that are empty or missing are skipped; coordinates are clamped
// to 0..1 and the arrow mode to 0..2.
QList<TLinia> WczytajLinie(const TPlikIni &ini);
// Erases "LINIE" and writes it again (so it stands last); absent when empty.
// Does not save.
void ZapiszLinie(TPlikIni &ini, const QList<TLinia> &linie);
