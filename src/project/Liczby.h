#pragma once
// Number rounding, parsing and formatting shared by every subsystem.
#include <QString>

// Nearest integer, ties to even.
double ZaokraglijDoParzystej(double x);
// Rounds to `miejsca` decimals: x / 10^-n rounded ties-to-even, times 10^-n.
double Zaokraglij(double x, int miejsca);

// The regional decimal separator (of the default QLocale).
QString SeparatorDziesietny();

// Formats like the patterns "##0.00", "0.00", "0.00#", "0.000000":
// '0' digits are always written, '#' digits only when not zero.
// The separator is the regional one unless `separator` is given.
QString FormatFloat(const QString &wzorzec, double x);
QString FormatFloat(const QString &wzorzec, double x, QChar separator);

// Accepts "." and "," as the decimal separator; blanks around are trimmed.
// On failure returns false and sets `wartosc` to 0.
bool ProbujTekstNaLiczbe(const QString &tekst, double &wartosc);
// The same conversion; a blank or unreadable text gives the default.
double TekstIniNaLiczbe(const QString &tekst, double domyslna);
// Project-file form of the program's own numbers: "0.000000" with ".".
QString LiczbaDoIni(double x);
