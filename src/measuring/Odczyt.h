#pragma once
// One reading of a measured dimension, the skip rule, the walk between the
// entry boxes and the texts and counts of the measurement panel; all
// without a window.
#include "tolerances/TolerancjeWymiaru.h"

#include <QString>
#include <functional>

struct TDokument;
class TPlikIni;

// A reading from 0 to this (mm) means "skipped" while skipping is on.
constexpr double PROG_POMINIECIA = 0.02;
constexpr double EPS_POMINIECIA = 0.000000001;
// Idle time before the current field blinks as a reminder (ms).
constexpr int CZAS_PRZYPOMNIENIA = 5000;

// Whether a (rounded) reading counts as skipped.
bool OdczytPominiety(double odczyt, bool PomijaniePomiarow);

// The warning for a text that is not a number, typed into the box of Nr.
QString TekstNiepoprawnejWartosci(const QString &tekst, int Nr);
inline const QString TYTUL_NIEPOPRAWNEJ_WARTOSCI = QStringLiteral("Niepoprawna wartość");

// What a reading of one dimension is judged and shown with, as read from
// the project file.
struct TWymiarZPliku {
    TTolerancjaWymiaru Tolerancja;
    QString Opis, Wzor;
};
// Dimension Nr of `projekt`. A file that does not hold it at the moment (a
// share gone for a while) gives the values last read for that project
// file, never the zeros of missing keys; false when there are none. What
// is read is remembered.
bool WymiarDoOceny(const TPlikIni &projekt, int Nr, TWymiarZPliku &w);
// The same of project `plik` in memory (ModelProjektu): when it holds
// nothing for Nr the file is read once more (it may be back).
bool WymiarProjektu(const QString &plik, int Nr, TWymiarZPliku &w);
// Remembers dimensions 1..ile of `projekt` (the project was opened) and
// forgets any other of that file.
void ZapamietajWymiary(const TPlikIni &projekt, int ile);
// Forgets what was read of every project, the open one's content too
// (tests).
void ZapomnijWymiary();
// The status line's text for a reading refused because dimension Nr has
// no values to be judged against.
QString TekstOdczytuBezWymiaru(const QString &tekst, int Nr);

// Stores the reading `wartosc` of measured dimension Nr: rounds it to
// 0.001, sets wymiar / Zmierzony / Pominiety, then records the skip or
// judges it against `t` (d.kolor gets the colour). pozycja_pomiaru
// becomes Nr. Returns true when it was recorded as skipped.
bool PrzyjmijOdczyt(TDokument &d, int Nr, double wartosc, const TTolerancjaWymiaru &t, bool PomijaniePomiarow,
                    bool ZapisujPowtorzone);

// The character a typed key puts into a measurement box holding `tekst`
// (selection and caret as FiltrZnakuLiczby takes them): what the number
// filter passes; nothing for a blank or a leading "+" (a caliper sends
// them); anything else as typed (a separator as ","), so that a text that
// is no number gets its warning at Enter instead of becoming another number.
QChar ZnakPolaPomiaru(const QString &tekst, int selStart, int selDlugosc, int kursor, QChar Key);

// Whether dimension Nr has an entry box (set by the window).
using TMaPole = std::function<bool(int Nr)>;

// The first measured dimension with a box, 0 when none.
int PierwszePole(const TDokument &d, const TMaPole &maPole);
// From `Biezace` one measured box in direction `Kierunek` (-1 / +1),
// computed boxes skipped; `Biezace` itself at either end (no wrap).
int SasiedniePole(const TDokument &d, int Biezace, int Kierunek, const TMaPole &maPole);

// The footer figures of the current-dimension bar: measured boxes in all,
// those without a value, and the next measured box after Nr (0 = none).
struct TPozostale {
    int Wszystkie = 0, Niezmierzone = 0, Nastepny = 0;
};
TPozostale PozostaleWymiary(const TDokument &d, int Nr, const TMaPole &maPole);
// "następny: D4   ·   zostało 3 z 5", "ostatni wymiar   ·   zostało 1 z 5"
// or "wszystkie wymiary zmierzone (5)".
QString TekstStopki(const TPozostale &p);

// The counts of the progress panel.
struct TPostep {
    int Mierzone = 0, Zmierzone = 0; // A, Z
    int OK = 0, NOK = 0, Pominiete = 0;
};
TPostep PostepPomiaru(const TDokument &d);

// The status of a complete part whose file could not be written.
inline const QString TEKST_STANU_NIEZAPISANY =
    QStringLiteral("Pomiar kompletny, ale niezapisany  ·  „Nowy pomiar” – ponów zapis");

// What the status line tells the operator; Nr = the current dimension.
QString TekstStanuPomiaru(const TDokument &d, bool NarzedzieLinii, int Nr);
