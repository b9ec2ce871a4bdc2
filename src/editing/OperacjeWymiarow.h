#pragma once
// Adding, inserting and deleting dimensions in the project store, and the
// texts of the edit panel that need no window. The store is changed in
// memory only; the caller saves it once, so one edit is one write.
#include <QString>
#include <QStringList>

class TPlikIni;

// Makes dimension Nowy (1..Ile+1) a new measured dimension at (X, Y) with
// nominal and tolerances `Zero`, in a project of Ile dimensions. Inserting
// (Nowy <= Ile) moves sections Nowy..Ile one up, from the top down, and
// renumbers every formula; appending (Nowy = Ile+1) leaves formulas alone.
// A stale dimension section just past the new end is erased, so reopening
// counts exactly the dimensions the window shows.
void WstawWymiar(TPlikIni &ini, int Ile, int Nowy, double X, double Y, const QString &Zero);

// The dimensions among 1..Ile (other than Nr) whose formulas use Nr, as
// "D3", "D7" in increasing order, each once.
QStringList UzytkownicyWymiaru(const TPlikIni &ini, int Ile, int Nr);

// Deletes dimension Nr of Ile: sections above move one down, the last one
// is erased, references to Nr become "D?" and those above drop by one.
void UsunWymiar(TPlikIni &ini, int Ile, int Nr);

// Texts of the refusal and the question.
QString TekstLimituWymiarow(int Ile);
inline const QString TYTUL_LIMITU_WYMIAROW = QStringLiteral("Limit wymiarów");
QString PytanieUsunieciaWymiaru(int Nr, const QStringList &Uzytkownicy);
// The question before deleting a dimension no formula uses.
QString PytanieUsunieciaWymiaru(int Nr);
// Nothing typed into dimension Nr yet: nominal and tolerances zero or
// missing, no formula, description or fit code.
bool WymiarPusty(const TPlikIni &ini, int Nr);
inline const QString TEKST_BEZ_PROJEKTU =
    QStringLiteral("Najpierw wybierz rysunek (Plik > Nowy) albo otwórz projekt (Plik > Otwórz).");

// The limits preview: "granice", a line break and "9,90 … 10,20", or "—"
// when any of the three texts is not a number.
QString TekstGranic(const QString &Nominal, const QString &TolMinus, const QString &TolPlus);

// Whether the text of a nominal box may be stored: a number ("," or "."),
// not negative. Blank is not a value. Tolerances may be negative (a field
// off the nominal) and are checked where they are stored.
bool WartoscDoZapisu(const QString &Tekst);

// A nominal as drawings write it: "20 H7", "Ø20 g6", "⌀20", "20h9". Gives
// the number's text and the fit code (empty when none); false when the text
// is not a nominal, with or without a diameter sign and a fit code. The
// code's letters and grade are checked where it is applied.
bool RozbierzNominal(const QString &Tekst, QString &Liczba, QString &Kod);
