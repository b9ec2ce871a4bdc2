#pragma once
// Stored results of a part read as data (statistics, exports): the header of
// each result file and the latest row of every dimension. Tolerant as the
// archive is: foreign and damaged files are listed, never fatal.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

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
    QString Opis;
};

struct TWynikCzesci {
    QString Plik;
    QDateTime Czas; // "Data", else the time in the file name, else the file's time
    QString Werdykt;
    QString Detal, Nazwa, Rysunek;
    QString Stanowisko; // the station, for results read from the server; empty for this station's files
    QVector<TWierszWyniku> Wiersze; // latest row per dimension, ascending Nr
    bool Nok() const { return Werdykt.startsWith(QLatin1String("NOK")); }
};

bool WczytajWynikCzesci(const QString &Plik, TWynikCzesci &W, QString *Blad = nullptr);
// The same from the file's text held in memory (the part just written), as
// the file would read.
bool WynikCzesciZTekstu(const QString &Plik, const QString &Tekst, TWynikCzesci &W);

// Invalid dates: no limit; both days count whole.
struct TFiltrWynikow {
    QDate Od, Do;
    bool TylkoNOK = false;
};

struct TWynikiCzesci {
    QVector<TWynikCzesci> Wyniki; // oldest first (time, then file name)
    QStringList Nieczytelne;
    bool Przerwano = false;
};

// Called now and then while reading; false cancels.
using TPostepWczytywania = std::function<bool(int Zrobione, int Wszystkie)>;

// Every "*.csv" of a measurements folder that passes the filter.
TWynikiCzesci WczytajWynikiCzesci(const QString &FolderPomiarow, const TFiltrWynikow &F,
                                  const TPostepWczytywania &Postep = {});
// The given files in time order.
TWynikiCzesci WczytajWynikiCzesci(const QStringList &Pliki, const TPostepWczytywania &Postep = {});
