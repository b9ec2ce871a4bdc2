#pragma once
// Statistics of a part over its stored results: the values of each
// dimension in time order, their figures, capability indices, control
// limits and the run rules that point at a drifting process. No window here.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct TWynikiCzesci;
struct TWierszWyniku;

// Capability indices need this many values.
constexpr int MIN_N_INDEKSOW = 25;
// The alarm at the machine looks at this many newest results.
constexpr int OKNO_ALARMU = 25;

// Constants of the individuals and moving-range charts (subgroups of 2).
constexpr double D2_MR = 1.128;
constexpr double E2_MR = 2.66;
constexpr double D4_MR = 3.267;

// Figures of one series of values.
struct TLiczbySerii {
    int N = 0;
    double Srednia = 0;
    double S = 0;      // sample deviation (n - 1); 0 below two values
    double MRSr = 0;   // mean moving range; 0 below two values
    double SigmaW = 0; // sigma within = MRSr / 1.128
    double Min = 0, Max = 0;
};
TLiczbySerii ObliczLiczby(const QVector<double> &X);

// A number that may be missing ("—"); never infinite or NaN.
struct TLiczbaOpc {
    bool Jest = false;
    double Wartosc = 0;
};

struct TIndeksy {
    TLiczbaOpc Cp, Cpk, Pp, Ppk;
    QString Powod; // why they are missing, empty when they are there
};
// Cp, Cpk (sigma within) and Pp, Ppk (s) for the field [Dolna, Gorna].
TIndeksy ObliczIndeksy(const TLiczbySerii &L, double Dolna, double Gorna);

// One rule break, at the point (index into the series) that completed it.
struct TNaruszenie {
    int Regula = 0; // 1..5
    int Indeks = 0;
    bool operator==(const TNaruszenie &o) const { return Regula == o.Regula && Indeks == o.Indeks; }
};

// The rules whose pattern ends at point `i` (bit r-1 for rule r), with the
// centre line `Srodek` and `Sigma`:
//  1 - the point beyond 3 sigma;
//  2 - 2 of 3 in a row beyond 2 sigma on one side, this point one of them;
//  3 - 4 of 5 in a row beyond 1 sigma on one side, this point one of them;
//  4 - 8 in a row on one side of the centre;
//  5 - 5 rises or 5 falls in a row (6 values).
// Near the start of the series a shorter run counts when it has as many
// points beyond the limit (two points may make "2 of 3").
unsigned RegulyWPunkcie(const QVector<double> &X, int i, double Srodek, double Sigma);
// Every break, reported at the point that first completes it; a pattern
// that goes on (the same rule on the same side or in the same direction)
// is reported again only after a point where it did not hold. A point
// beyond 3 sigma is a pattern of its own each time. Sigma 0: none.
QVector<TNaruszenie> SprawdzReguly(const QVector<double> &X, double Srodek, double Sigma);
// "punkt poza 3σ", ... for the lists and the printout.
QString OpisReguly(int Regula);

// What the quality office fixed for a part's control charts, kept beside
// its results in PLIK_KART. Without that file (or its keys) the limits come
// from the results shown and no result is marked, as they always did.
inline const QString PLIK_KART = QStringLiteral("karty_kontrolne.cfg");
struct TGraniceStale {
    int Nr = 0;
    double Srednia = 0, MRSr = 0;
    int N = 0;
};
struct TUstawieniaKart {
    // The reference period the limits were fixed from; invalid: none.
    QDateTime OkresOd, OkresDo;
    QVector<TGraniceStale> Granice; // per dimension
    // File names of results marked "korekta maszyny": the machine was
    // corrected after that part, the rules start afresh with the next one.
    QStringList Korekty;
    bool MaGranice() const { return OkresOd.isValid(); }
    const TGraniceStale *GraniceWymiaru(int Nr) const;
    bool Korekta(const QString &Plik) const;
    void UstawKorekte(const QString &Plik, bool Jest);
};
TUstawieniaKart WczytajUstawieniaKart(const QString &FolderPomiarow);
// Crash-safe, with retries; false with the user's message in `Blad`.
bool ZapiszUstawieniaKart(const QString &FolderPomiarow, const TUstawieniaKart &U, QString *Blad = nullptr);
// Grows with every save above, so a reader holding the settings in memory
// knows to take them again; the settings last saved for a folder, without
// reading the file, and the version that save made (false: none saved
// while the program runs).
quint64 WersjaUstawienKart();
bool ZapisaneUstawieniaKart(const QString &FolderPomiarow, TUstawieniaKart &U, quint64 *Wersja = nullptr);
// Fixes every dimension's centre and spread from the results of W stored
// from Od to Do (both included).
void UstalGranice(TUstawieniaKart &U, const TWynikiCzesci &W, const QDateTime &Od, const QDateTime &Do);

// One value of a dimension, from one result file.
struct TPunktStatystyki {
    double Wartosc = 0;
    double Dolna = 0, Gorna = 0; // the field stored with it
    int Wynik = 0;               // index into TWynikiCzesci::Wyniki
    bool PozaTolerancja = false; // judged by that field
    bool Korekta = false;        // the first value after a machine correction
};

struct TStatystykaWymiaru {
    int Nr = 0;
    QString Opis;
    bool Obliczany = false;
    QVector<TPunktStatystyki> Punkty; // time order
    QVector<double> X;                // the values of Punkty
    int Pominiete = 0;
    int Bledne = 0; // rows with neither a judged value nor "skipped"
    int Niepoprawne = 0; // rows set aside as invalid (WierszNiepoprawny)
    TLiczbySerii L;
    // Field of the newest value (the indices and the tolerance lines use it).
    bool MaPole = false;
    double Nominal = 0, Dolna = 0, Gorna = 0;
    bool PoleZmienione = false; // some value was stored with another field
    TIndeksy Indeksy;
    bool MaGranice = false;     // control limits (two values at least)
    double GornaKontrolna = 0, DolnaKontrolna = 0, GornaMR = 0;
    // The centre line and sigma the rules are judged against: the values'
    // own, or fixed from the reference period (`GraniceStale`).
    double Srodek = 0, Sigma = 0, MRSrodek = 0;
    bool GraniceStale = false;
    int NOdniesienia = 0;
    int PozaTolerancja = 0;
    QVector<TNaruszenie> Naruszenia;
};

struct TStatystykaCzesci {
    QString Detal; // "Detal" of the newest result
    int Wyniki = 0;
    int Nieczytelne = 0;
    QVector<TStatystykaWymiaru> Wymiary; // ascending Nr
};

// Indices into W.Wyniki in the order the results were stored: by time, in
// one second by the number of the name ("_10" after "_9").
QVector<int> KolejnoscWynikow(const TWynikiCzesci &W);

TStatystykaCzesci ObliczStatystyke(const TWynikiCzesci &W, const TUstawieniaKart &U = {});
// One stored row of the dimension, from result `Wynik`, added in time order
// (a value, a skipped or an invalid one); ObliczWymiar then gives the figures.
// true when it added a point (a value).
bool DodajWiersz(TStatystykaWymiaru &S, const TWierszWyniku &W, int Wynik);
// One dimension's figures from its points (X, limits, indices, rules);
// `G`: limits fixed from a reference period.
void ObliczWymiar(TStatystykaWymiaru &S, const TGraniceStale *G = nullptr);

// The alarm at the machine: for each dimension with a value in the newest
// result, the rules that hold at that value over the last OKNO_ALARMU
// results. Empty when nothing breaks a rule.
struct TAlarmWymiaru {
    int Nr = 0;
    QString Opis;
    int Regula = 0;
    bool Rosnie = false; // rule 5: rising (else falling)
};
// `Plik` is the part just stored (empty: the newest result).
// The window starts after the last result marked "korekta maszyny"; fixed
// limits, where there are any, replace the window's own.
QVector<TAlarmWymiaru> SprawdzAlarm(const TWynikiCzesci &W, const QString &Plik = QString(),
                                    const TUstawieniaKart &U = {});
// The line shown at the machine, e.g. "⚠ D3 (Ø8): sześć wyników z rzędu
// rośnie – sprawdź narzędzie."; empty for no alarm.
QString TekstAlarmu(const QVector<TAlarmWymiaru> &A);
// The newest `Ile` result files of a measurements folder (by the time
// stamp in the name, else the file's modification time), oldest first.
QStringList NajnowszePliki(const QString &Folder, int Ile);
// How many times NajnowszePliki listed a folder on the application's own
// thread (tests: the reading path must list none).
int ListowaniaWWatkuOkna();
// The line for the part stored in `Plik`, over the newest results of its
// folder; empty when no rule breaks.
QString AlarmPoZapisie(const QString &Folder, const QString &Plik);
