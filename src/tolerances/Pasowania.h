#pragma once
// Limit deviations from ISO 286 fit codes ("H7", "g6", "js12") and from the
// ISO 2768-1 general classes for linear sizes (f, m, c, v).
#include <QString>

// Signed limit deviations in millimetres: the field is
// [nominal + Dolna, nominal + Gorna]. On failure Ok is false and Blad holds
// a Polish sentence for the user.
struct TOdchylki {
    bool Ok = false;
    double Dolna = 0;
    double Gorna = 0;
    QString Blad;
};

// Fit codes: upper-case letters are holes, lower-case shafts; the grade is
// IT1..IT16. Sizes above 0 up to 500 mm.
TOdchylki OdchylkiPasowania(double nominal, const QString &kod);

// General class 'f', 'm', 'c' or 'v' (either case). No value below 0,5 mm,
// above 4000 mm, for class f above 2000 mm and for class v up to 3 mm.
TOdchylki OdchylkiKlasyOgolnej(double nominal, QChar klasa);

// ISO 2768-1's own table for external radii and chamfer heights: classes
// f and m ±0,2 mm from 0,5 up to 3 mm, ±0,5 over 3 up to 6, ±1 over 6;
// c and v ±0,4, ±1, ±2. No value below 0,5 mm.
TOdchylki OdchylkiPromieniaKlasyOgolnej(double nominal, QChar klasa);

// ISO 2768-1's angular deviations in degrees, by the length in mm of the
// shorter leg of the angle.
TOdchylki OdchylkiKataKlasyOgolnej(double ramie, QChar klasa);

// "2768-m" (a general class) or a fit code, as the command line takes them.
TOdchylki OdchylkiKodu(double nominal, const QString &kod);

// The standard tolerance of grade `it` (1..16) in micrometres for a size,
// or a negative value outside the table.
double TolerancjaNormalnaUm(int it, double nominal);

// Whether the text reads as a fit code whose letter and grade the table
// knows (the size is not checked).
bool ZnanyKodPasowania(const QString &kod);
