#pragma once
// Judging a value against a dimension's nominal and tolerances, and the
// result rows of the part being measured.
#include <QColor>
#include <QString>

struct TDokument;
struct TWynik;
struct TTolerancjaWymiaru;
class TPlikIni;

constexpr double EPS_TOLERANCJI = 0.000001;
inline const QColor KOLOR_WYNIKU_OK = QColor(0x1E, 0x7D, 0x28);
inline const QColor KOLOR_WYNIKU_NOK = QColor(0xFF, 0x00, 0x00);
inline const QColor KOLOR_WYNIKU_POMINIETY = QColor(0x80, 0x80, 0x80);

// Amount out of tolerance: positive above, negative below, 0 inside.
double OdchylkaPozaTolerancja(double Nominal, double TolMinus, double TolPlus, double Wartosc);
// "+0,002", "−0,002" (U+2212) or "—" (U+2014).
QString TekstPozaTolerancja(double Poza);

// "−0,02 / +0,018": the field's limits from the nominal, lower first, each
// with its own sign (a field may lie off the nominal), with the digits the
// value needs; the one order of the result table and the current bar.
QString TekstTolerancjiTabeli(double TolMinus, double TolPlus);
// The tolerance line of the current bar: "nom. 6,00     −0,00 / +0,018".
QString TekstTolerancjiPaska(double Nominal, double TolMinus, double TolPlus);
// A value of the table with the digits it has, as the result file writes
// it: 6,007 stays 6,007, 6 is 6,00.
QString LiczbaTabeli(double x);

// The texts of one row of the result table.
struct TTekstyWiersza {
    QString Odczyt, Nominal, Tolerancja, Odchylka;
};
TTekstyWiersza TekstyWierszaWyniku(const TWynik &W);

// Judges d.odczyt as the value of dimension d.pozycja_pomiaru and adds or
// replaces its row. Sets kolor, srodek, odchylka, wykres, spacja1..4 and
// FBylOK/FBylNOK. May set odczyt to 0 for display. Returns the row index.
int pomiar(TDokument &d, double aNominal, double aTolMinus, double aTolPlus, bool ZapisujPowtorzone);

// Records dimension `Nr` as skipped; nominal and tolerances from `ini`.
int ZapiszPominiecie(TDokument &d, int Nr, const TPlikIni &ini, bool ZapisujPowtorzone);
// The same with the nominal and tolerances given.
int ZapiszPominiecie(TDokument &d, int Nr, const TTolerancjaWymiaru &t, bool ZapisujPowtorzone);

// Adds or replaces the row of d.pozycja_pomiaru; returns its index.
int DodajWierszListy(TDokument &d, const QString &Wiersz, const QColor &AKolor, const TWynik &W,
                     bool ZapisujPowtorzone);
// Forgets every row (a new part).
void ZapomnijWierszeListy(TDokument &d);
// Top row that makes row `idx` the last fully visible one.
int GornyWierszListy(int idx, int wysokoscObszaru, int wysokoscWiersza);
