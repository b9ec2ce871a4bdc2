#pragma once
// Stored results of a part read as data (statistics, exports): the header of
// each result file and the latest row of every dimension. Tolerant as the
// archive is: foreign and damaged files are listed, never fatal.
#include "traceability/IdentyfikacjaCzesci.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

// The flags kept together: a part's history holds millions of these.
struct TWierszWyniku {
    int Nr = 0;
    bool Obliczany = false; // "wzór"
    bool Pominiety = false; // "POMINIĘTY"
    bool MaWartosc = false; // judged (OK/NOK) with a readable value
    bool OK = false;
    // As stored, signed: the field is [Nominal - TolMinus, Nominal + TolPlus].
    double Nominal = 0, TolMinus = 0, TolPlus = 0;
    double Wartosc = 0;
    bool Niepoprawny = false; // a number out of range: set aside (see WierszNiepoprawny)
    QString Opis;
    QString Przyrzad; // field 10, the gauge the value was taken with; empty when none
};

// No real part measures this much (mm): a number beyond it, or one that is
// not finite, comes from a damaged file or a caliper sending garbage.
constexpr double NAJWIEKSZA_WARTOSC = 1e6;
// Whether a number of a row is out of that range: the row is set aside as
// invalid before statistics, charts and export (its limits are not taken
// either). Rows from any source go through it.
bool WierszNiepoprawny(const TWierszWyniku &W);

struct TWynikCzesci {
    QString Plik;
    QDateTime Czas; // "Data", else the time in the file name, else the file's time
    QString Werdykt;
    QString Detal, Nazwa, Rysunek;
    TIdentyfikacja Identyfikacja; // "Zlecenie;" … of the header, empty when not there
    QString Stanowisko; // the station, for results read from the server; empty for this station's files
    QVector<TWierszWyniku> Wiersze; // latest row per dimension, ascending Nr
    bool Nok() const { return Werdykt.startsWith(QLatin1String("NOK")); }
};

// False for a file that is no result file or is damaged: its last line has
// no line end (every file the program writes ends with one), i.e. it was
// cut short. Header values and descriptions are kept up to
// NAJDLUZSZY_TEKST characters: a huge foreign value is never held whole.
bool WczytajWynikCzesci(const QString &Plik, TWynikCzesci &W, QString *Blad = nullptr);
constexpr qsizetype NAJDLUZSZY_TEKST = 1024;
// The same from the file's text held in memory (the part just written), as
// the file would read.
bool WynikCzesciZTekstu(const QString &Plik, const QString &Tekst, TWynikCzesci &W);

// Invalid dates: no limit; both days count whole.
struct TFiltrWynikow {
    QDate Od, Do;
    bool TylkoNOK = false;
    // Only results of that order, batch, serial… (each field set must be
    // equal, letters' case aside); empty: no limit.
    TIdentyfikacja Identyfikacja;
};
// Whether `W`'s fields match those `Filtr` sets (trimmed, case aside).
bool PasujeIdentyfikacja(const TIdentyfikacja &W, const TIdentyfikacja &Filtr);

// A value set aside by WierszNiepoprawny.
struct TNiepoprawnaWartosc {
    QString Plik;
    int Nr = 0;
};

struct TWynikiCzesci {
    QVector<TWynikCzesci> Wyniki; // oldest first (time, then file name)
    QStringList Nieczytelne;      // unreadable and damaged files, left out
    QStringList Urwane;           // the damaged ones (also in Nieczytelne)
    QVector<TNiepoprawnaWartosc> Niepoprawne; // rows of Wyniki set aside as invalid
    bool Przerwano = false;
};

// Cut short at a line end: a result whose verdict says the part was whole
// but whose rows stop before the dimensions both its neighbours in time
// hold (the nearest older sound one and the nearest newer one; a project
// may have gained or lost dimensions in between, never both ways at once).
// Such results move from Wyniki to Nieczytelne and Urwane.
void OdrzucUrwane(TWynikiCzesci &W);
// The same rule over results in time order given by their verdict and
// highest dimension number: which of them are cut short.
struct TSkrotWyniku {
    QString Werdykt;
    int NajwyzszyNr = 0;
};
std::vector<bool> UrwaneWsrod(const std::vector<TSkrotWyniku> &W);

// Called now and then while reading; false cancels.
using TPostepWczytywania = std::function<bool(int Zrobione, int Wszystkie)>;

// Every "*.csv" of a measurements folder that passes the filter.
TWynikiCzesci WczytajWynikiCzesci(const QString &FolderPomiarow, const TFiltrWynikow &F,
                                  const TPostepWczytywania &Postep = {});
// The given files in time order.
TWynikiCzesci WczytajWynikiCzesci(const QStringList &Pliki, const TPostepWczytywania &Postep = {});

// Every "*.csv" of a measurements folder that passes the filter, handed to
// `Wez` one at a time on the calling thread (in no set order) and kept
// nowhere here, so that a million results need not fit in memory. The
// unreadable and damaged files are named in W.Nieczytelne and W.Urwane;
// W.Wyniki stays empty, and OdrzucUrwane (which needs every result in time
// order) and the list of invalid values are the caller's.
using TOdbiorWyniku = std::function<void(TWynikCzesci &W)>;
void CzytajWynikiCzesci(const QString &FolderPomiarow, const TFiltrWynikow &F, const TOdbiorWyniku &Wez,
                        TWynikiCzesci &W);
