#pragma once
// The part's identity for customer reports, kept in the project: part
// number, drawing number, revision and the drawing's zone grid (main
// section), and each dimension's designator. A project without these keys
// reads and is written as before.
#include <QString>

class TPlikIni;

struct TDaneCzesci {
    QString NrCzesci, NrRysunku, Rewizja;
    QString Strefy; // "8x6"; empty: the standard's grid of the sheet
};

TDaneCzesci CzytajDaneCzesci(const TPlikIni &ini);
// Writes what changed; an empty value removes its key. False with the
// Polish reason, nothing written, when the grid is not "kolumny x wiersze".
bool UstawDaneCzesci(TPlikIni &ini, const TDaneCzesci &d, QString *Blad = nullptr);
// "K", "C" or empty (the key removed) for dimension `nr`.
void UstawOznaczenieCechy(TPlikIni &ini, int nr, const QString &oznaczenie);
