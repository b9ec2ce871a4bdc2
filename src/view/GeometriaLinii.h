#pragma once
// Dimension lines without a window: where a line stands on the card, how
// its arrows are shaped, hit testing, the free end of a line being drawn,
// and the edits of the line list with their undo steps.
#include "project/Linie.h"
#include "view/Gladkie.h"
#include "view/Widok.h"

#include <QList>
#include <QtGlobal>

constexpr int MIN_DL_LINII = 5;      // shortest line (screen pixels) a drag creates
constexpr int PROMIEN_TRAFIENIA = 6; // a line is hit below this + 0.5 pixels
constexpr int HALO = 3;              // white halo on each side of a line

enum TRodzajOperacji { roDodanie = 0, roUsuniecie = 1, roZmiana = 2 };

// One undo step of the line list.
struct TOperacjaLinii {
    qint64 Kolejnosc = 0;
    TRodzajOperacji Rodzaj = roDodanie;
    int Indeks = 0;
    TLinia Linia; // the added line, the deleted one, or the line before the change
};

// Distance from P to the segment AB.
double OdlegloscOdOdcinka(double PX, double PY, double AX, double AY, double BX, double BY);

// Index of the line nearest to panel point (X, Y) closer than 6.5 pixels
// (the earlier one on a tie), -1 for none.
int ZnajdzLinie(const QList<TLinia> &Linie, const TWidok &v, double X, double Y);

// Whether the first end is the "left" one: the smaller x for a line at
// least as wide as high (the first end on a tie), else the upper one.
bool PierwszyKoniecLewy(double X1, double Y1, double X2, double Y2);
// Which ends carry an arrow for an arrow mode (0 both, 1 left, 2 right).
void KonceZeStrzalka(int Strzalki, bool PierwszyLewy, bool &Grot1, bool &Grot2);

// One arrowhead: a dart notched at the back to 78 % of its length.
struct TGrot {
    TPunktF P[4];
};
// The dart with tip T pointing from the line's inside (direction V into the
// line), length D, half-width S.
TGrot Grot(double TX, double TY, double VX, double VY, double D, double S);

// What a smooth line draws, in card-bitmap pixels: a white halo pass, then
// the colour pass.
struct TKsztaltLinii {
    bool Widoczna = false;   // shorter than 1 pixel: nothing
    TPunktF A, B;            // the shaft
    double Szerokosc = 0;    // colour pass width
    double DlGrotu = 0, SzerGrotu = 0;
    bool Grot1 = false, Grot2 = false;
    TGrot Kolor1, Kolor2;    // arrowheads of the colour pass
    TGrot Halo1, Halo2;      // larger arrowheads of the halo pass
};
// Line L on a card whose pixel (0, 0) is panel pixel (OffX, OffY).
TKsztaltLinii KsztaltLinii(const TLinia &L, const TWidok &v, int OffX, int OffY, bool Podswietlona);

// A line being drawn starts at panel point (X, Y), both ends there.
TLinia PoczatekLinii(const TWidok &v, int X, int Y);
// Moves the free end to panel point (X, Y), kept on the sheet; Prosto
// (Shift) makes the line horizontal or vertical, horizontal on a tie.
void UstawKoniec(TLinia &L, const TWidok &v, int X, int Y, bool Prosto);
// On-screen length of a line.
double DlugoscNaEkranie(const TLinia &L, const TWidok &v);

// The line list with its undo history and the counter shared with the
// dimension history. Every edit returns whether the list changed.
struct TLinieEdycja {
    QList<TLinia> &Linie;
    QList<TOperacjaLinii> &Historia;
    qint64 &Licznik;

    // Inserts at Idx clamped to 0..count.
    void Wstaw(int Idx, const TLinia &L, bool ZHistoria);
    bool Usun(int Idx, bool ZHistoria);
    // both -> left -> right -> both; always recorded.
    bool PrzelaczStrzalki(int Idx);
    // Reverses the last step without recording; false when none.
    bool Cofnij();
};
