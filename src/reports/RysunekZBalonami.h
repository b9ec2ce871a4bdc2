#pragma once
// The ballooned drawing: the drawing's page with a numbered balloon at every
// dimension's field (a leader to the callout where one is known), at the
// sheet's own size, optionally followed by the table of characteristics. A
// PDF page stays as it is (the balloons are laid over it); a JPG is embedded
// with its own pixels.
#include <QString>

class TPlikIni;

// Dimension section: where its callout was read from ("x;y", fractions of
// the sheet like "X" and "Y").
inline const QString KLUCZ_ODNOSNIKA = QStringLiteral("ODNOSNIK");

// Writes the PDF (crash-safely). False with a Polish message in `Blad` when
// the project or its drawing cannot be read or the file cannot be written.
bool ZapiszRysunekZBalonami(const QString &PlikProjektu, const QString &PlikPdf, bool ZTabela, QString *Blad);

// The requirement as a drawing states it, from the nominal, the fit code or
// the tolerances, with the limits: "Ø20 H7 (20,000–20,021)".
QString TekstWymagania(const TPlikIni &ini, int nr);

// "x;y" of a point of the sheet, as KLUCZ_ODNOSNIKA holds it.
QString TekstOdnosnika(double x, double y);
// Reads KLUCZ_ODNOSNIKA of dimension `nr`; false when absent or unreadable.
bool CzytajOdnosnik(const TPlikIni &ini, int nr, double &x, double &y);
