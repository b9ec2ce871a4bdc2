#pragma once
// The tolerance field of one dimension as the project file gives it: typed
// (possibly off the nominal), from a fit code, or from the part's general
// class when nothing is typed.
#include <QString>

class TPlikIni;

// Dimension section: the fit code the tolerances were filled from.
inline const QString KLUCZ_PASOWANIA = QStringLiteral("PASOWANIE");
// "MAIN": the part's general tolerance class, "f", "m", "c" or "v".
inline const QString KLUCZ_TOLERANCJI_OGOLNYCH = QStringLiteral("TOLERANCJE_OGOLNE");

// Below this width a caliper that reads 0,01 mm cannot judge the field.
constexpr double NAJWEZSZE_POLE_SUWMIARKI = 0.10;

enum class TZrodloTolerancji { Wpisana, Pasowanie, KlasaOgolna };

struct TTolerancjaWymiaru {
    double Nominal = 0;
    double TolMinus = 0; // the lower limit is Nominal - TolMinus (may be negative)
    double TolPlus = 0;  // the upper limit is Nominal + TolPlus (may be negative)
    TZrodloTolerancji Zrodlo = TZrodloTolerancji::Wpisana;
    QString Kod;        // fit code, or the general class letter
    QString Uwaga;      // why a general class gave nothing, for the edit panel
};

// Nominal and tolerances of dimension `nr` as judged. Typed values win; a
// dimension with both tolerances blank or zero and no fit code takes the
// general class of the part (when one is set and covers the size).
TTolerancjaWymiaru CzytajTolerancjeWymiaru(const TPlikIni &ini, int nr);

// A short note after the tolerances where they were not typed:
// " (H7)" or " (ISO 2768-m)"; empty for typed ones.
QString OpisZrodlaTolerancji(const TTolerancjaWymiaru &t);

// The part's general class: "" (none), "f", "m", "c" or "v".
QString KlasaOgolnaProjektu(const TPlikIni &ini);

// The field's limits.
inline double DolnaGranica(double nominal, double tolMinus) { return nominal - tolMinus; }
inline double GornaGranica(double nominal, double tolPlus) { return nominal + tolPlus; }
// The lower limit would lie above the upper one.
bool PoleOdwrocone(double tolMinus, double tolPlus);
// The field is too narrow for a caliper (a micrometer or a gauge is needed).
bool PotrzebnyMikrometr(double tolMinus, double tolPlus);
// The rule of ten: a gauge judges a field at least ten times its resolution.
constexpr double REGULA_DZIESIECIU = 10;
bool RozdzielczoscZaGruba(double rozdzielczosc, double tolMinus, double tolPlus);

// Signed tolerance texts for rows and prints: the lower one with its own
// sign ("-0,02", "+0,01" when above the nominal), the upper one likewise
// ("+0,10", "-0,01" when below). `wzorzec` as FormatFloat takes it.
QString TekstTolerancjiDolnej(const QString &wzorzec, double tolMinus);
QString TekstTolerancjiGornej(const QString &wzorzec, double tolPlus);

// A tolerance box text: two decimals as before, more only when the value
// needs them (fit codes give micrometres).
QString TekstPolaTolerancji(double x);
