#pragma once
// Gauges in the windows: the status line's calibration message, and the
// edit panel's choice of a dimension's gauge from the register.
#include <QString>

class TPasekStanu;
class TForm1;
class TPlikIni;

// The line shows the last reading's gauge: red when its calibration does
// not hold, a warning when it runs out soon.
void PodlaczKalibracje(TPasekStanu &p);

// The edit panel's "Przyrząd" row: the register's gauges in a list; the
// chosen one is stored as the dimension's PRZYRZAD key, and one too coarse
// for the field (or not valid) is told under it.
void PodlaczPrzyrzadWymiaru(TForm1 &F);
void UlozPrzyrzadWymiaru(TForm1 &F, int y, int W);
void PokazPrzyrzadWymiaru(TForm1 &F, bool Widoczny);
// The current dimension's gauge, as stored.
void WczytajPrzyrzadWymiaru(TForm1 &F, const TPlikIni &Ini);
// Stores `id` (empty: none) as the current dimension's gauge.
void UstawPrzyrzadWymiaru(TForm1 &F, const QString &id);
// The flag for the boxes' tolerances (texts as typed).
void OdswiezUwagePrzyrzadu(TForm1 &F, const QString &TolMinus, const QString &TolPlus);
