#pragma once
// Computed dimensions during measuring: every formula whose references all
// have values is evaluated, judged like a reading and written into the
// value tables; the others say in their tooltip what they still wait for.
// Works on the dimension table only; the window shows what changed.
#include "project/Dokument.h"

#include <QColor>
#include <QString>
#include <array>

class TPlikIni;

// What one computed field should show after a recalculation. A flag says
// whether the part was set; the last setting of several passes wins.
struct TPoleWzoru {
    bool MaPodpowiedz = false;
    QString Podpowiedz;
    bool MaTekst = false;
    QString Tekst;
    bool MaKolor = false;
    QColor Kolor;
};
using TPolaWzorow = std::array<TPoleWzoru, MAX_WYMIAROW + 1>;

inline const QString TEKST_BLEDU_WZORU = QStringLiteral("błąd");
inline const QString TEKST_POMINIETEGO = QStringLiteral("---");

// Recalculates every computed dimension 1..pozycja_max in passes (at most
// pozycja_max; stops after a pass without change), reading "CALC",
// "NOMINAL", "TOL_MINUS" and "TOL_PLUS" from `projekt`. New values are
// judged through pomiar() and get a result row; a reference to a skipped
// dimension makes the dimension skipped. pozycja_pomiaru is kept. Returns
// the number of changes.
int PrzeliczWzory(TDokument &d, const TPlikIni &projekt, bool ZapisujPowtorzone, TPolaWzorow &pola);
