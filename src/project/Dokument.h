#pragma once
// The state of the open project and of the part being measured: the
// dimension tables indexed by dimension number (D1 = index 1), shared by
// every subsystem through one instance, Dokument().
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

class TPlikIni;

constexpr int MAX_WYMIAROW = 999;   // field tables 1..999; highest D a formula may use
constexpr int LIMIT_WYMIAROW = 999; // dimensions a project may have
constexpr int MAX_WARTOSCI = 1000;  // value tables 0..1000

// One row of the result table of the part being measured.
struct TWynik {
    int Nr = 0;
    bool Obliczany = false;
    double Nominal = 0;
    double TolMinus = 0;
    double TolPlus = 0;
    double Wartosc = 0;
    double Odchylka = 0;
    double Poza = 0;
    bool OK = false;
    bool Pominiety = false;
    // The gauge the reading was taken with (empty: none named) and, when
    // its calibration did not hold then, what was wrong with it.
    QString Przyrzad;
    QString UwagaPrzyrzadu;
};

// One item of the results list: its text row and colour.
struct TWierszListy {
    QString Tekst;
    QColor Kolor;
};

struct TDokument {
    // Open project.
    int pozycja_max = 0;
    int pozycja_pomiaru = 0;
    QString nazwa_rysunku;   // full path of the loaded drawing; empty = none
    bool edycja = false;
    QString FPlikIni;        // project file path; empty = none
    QString FNazwaPrzyjazna; // "NAZWA" of the project

    // Per-field tables, 1..MAX_WYMIAROW (index 0 unused).
    double PozX[MAX_WYMIAROW + 1] = {};
    double PozY[MAX_WYMIAROW + 1] = {};
    bool Obliczany[MAX_WYMIAROW + 1] = {};

    // Values of the measurement in progress, 0..MAX_WARTOSCI.
    double wymiar[MAX_WARTOSCI + 1] = {};
    bool Zmierzony[MAX_WARTOSCI + 1] = {};
    bool Pominiety[MAX_WARTOSCI + 1] = {};

    // Working values of the evaluation.
    double odczyt = 0, nominal = 0, tol_minus = 0, tol_plus = 0, odchylka = 0, srodek = 0;
    QColor kolor;
    QString wykres, spacja1, spacja2, spacja3, spacja4;

    // Result rows of the part, sorted by Nr; the results list holds the
    // same rows as text in the same order.
    QList<TWynik> FWyniki;
    QList<TWierszListy> Lista;
    int FWierszListy[MAX_WYMIAROW + 1];
    bool FBylOK = false, FBylNOK = false;

    // Result file of the part being measured: set by its first save, so
    // later saves rewrite the same file; empty = not saved yet.
    QString FPlikPomiaru;
    QDateTime FCzasPomiaru;

    int FBiezacePole = 0;
    bool FCofanieWymiaru = false;

    TDokument();
    // Clears wymiar, Zmierzony and Pominiety (the measurement reset).
    void WyczyscWartosci();
};

// The one shared instance.
TDokument &Dokument();

// Loads PozX, PozY and Obliczany of dimension `nr` (1..MAX_WYMIAROW; others ignored).
void WczytajPozycje(TDokument &d, const TPlikIni &ini, int nr);
// Writes "X" and "Y" of `nr`, removes "L" and "T", saves. Needs a loaded drawing.
void ZapiszPozycje(const TDokument &d, int nr);
// Whether a new text of a key differs from the stored one.
bool InnaWartosc(const QString &klucz, const QString &stara, const QString &nowa);
// Copies section `z` onto `doNr` over the ten dimension keys; does not save.
void KopiujSekcjeWymiaru(TPlikIni &ini, int z, int doNr);
