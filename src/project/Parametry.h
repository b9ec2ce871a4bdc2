#pragma once
// Moving the current dimension's parameters between the project file and
// the edit panel.
#include <QString>
#include <functional>

struct TDokument;
class TPlikIni;

// What the edit panel shows for dimension pozycja_pomiaru.
struct TParametryWymiaru {
    QString Etykieta;   // "D" + number
    QString Wzor;       // "CALC"
    QString Opis;       // "OPIS"
    bool Obliczany = false;
    bool PrzelacznikDostepny = false;
    QString Nominal, TolPlus, TolMinus; // "##0.00"
};
TParametryWymiaru WczytajParametry(const TDokument &d, const TPlikIni &ini);

// Writes one key of the current dimension (edit mode, no undo being
// applied, a dimension chosen, a drawing loaded). `krokCofania` runs before
// anything is written when the value really changes; `odswiezWiersz` runs
// before the save. Returns whether the key was written.
bool ZapiszParametr(const TDokument &d, const QString &klucz, const QString &wartosc,
                    const std::function<void()> &krokCofania = {},
                    const std::function<void()> &odswiezWiersz = {});
