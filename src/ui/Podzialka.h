#pragma once
// Round values for a chart's value axis: steps of 1, 2 or 5 times a power
// of ten, so that the labels read as a ruler does.
#include <QVector>

// The ticks within [Od, Do], at most Najwiecej of them (at least two when
// the range allows); empty for a range that is not finite.
QVector<double> PodzialkaOsi(double Od, double Do, int Najwiecej = 6);
// Decimal places that show every tick of the step apart (0–6).
int MiejscaPodzialki(const QVector<double> &Podzialka);
