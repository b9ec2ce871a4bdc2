#pragma once
// Where a dimension's entry box and its numbered marker stand, and the
// marker's notched outline; sizes follow the font size of the fields.
#include <QPolygonF>
#include <QRect>

constexpr int SZEROKOSC_POLA = 50; // field width at font size 9
constexpr int PROG_PRZESUNIECIA = 4;

// Field width for a font size: round(Rozmiar x 50 / 9).
int SzerokoscPolaDla(int Rozmiar);

// Entry box (its size given) centred on (cx, cy) and the marker touching
// its left edge: as high as the box, as wide as the box is high, plus room
// for each digit past the first (Nr > 9, Nr > 99) and for the notch.
struct TUkladPola {
    QRect Pole;
    QRect Znacznik;
};
TUkladPola UkladPola(int cx, int cy, int SzerokoscPola, int WysokoscPola, int Rozmiar, bool Wciecie, int Nr);

// Notch radius: 0 without the notch, else max(3, round(height of "0" x 0.36)).
int PromienWciecia(int WysokoscZera, bool Wciecie);
// The marker outline W x H with a half-disc of radius R bitten out of the
// middle of its left edge: 4 corners then 17 arc points.
QPolygonF KsztaltZnacznika(int W, int H, int R);
