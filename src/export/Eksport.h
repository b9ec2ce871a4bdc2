#pragma once
// A part's results handed on: the AQDEF K-key file that quality-statistics
// systems read, and one table of all results for a spreadsheet. Window-free;
// the archive window and mervo-dane both call it.
#include "archive/WynikiCzesci.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <map>

enum TFormatEksportu { feDfq, feCsv };
enum TKodowanieEksportu { keCp1250, keUtf8 };

// One dimension of the exported results. Its description and limits are
// those of the newest result that holds it.
struct TCechaEksportu {
    int Nr = 0;
    QString Opis;
    double Nominal = 0, TolMinus = 0, TolPlus = 0; // signed, as stored
    bool Zmieniona = false; // nominal or tolerances differ between the results
};

// The characteristics gathered one result at a time (oldest first).
class TCechyEksportu {
public:
    void Dodaj(const TWynikCzesci &W);
    QVector<TCechaEksportu> Lista() const; // ascending number
    int Niepoprawnych = 0;                 // rows set aside (WierszNiepoprawny)
    // Which of order, batch, serial, operator, machine any result names,
    // and whether any row names its gauge: the table's last columns.
    bool JestPole[LICZBA_POL_IDENTYFIKACJI] = {};
    bool JestPrzyrzad = false;

private:
    std::map<int, TCechaEksportu> FCechy;
};

// Every dimension number found in `Wyniki` (oldest first), ascending.
QVector<TCechaEksportu> CechyWynikow(const QVector<TWynikCzesci> &Wyniki);

// The file's bytes: CR LF lines "Kxxxx value", "." decimals, no byte-order
// mark. Values only where a dimension has a judged value; rows set aside as
// invalid (WierszNiepoprawny) give neither values nor limits. Each value
// carries its part's batch (K0006), serial number (K0014) and order
// (K0053); operator (K0008), machine (K0010) and the row's gauge (K0012)
// are catalogue numbers there, so a name that is no plain number goes into
// the value's text (K0009) instead.
QByteArray TekstDfq(const QVector<TWynikCzesci> &Wyniki, TKodowanieEksportu Kodowanie);
// One row per result under three rows of limits, the result files' own
// conventions (UTF-8 with byte-order mark, ";", regional decimal separator).
// After the dimensions' columns: "Zlecenie", "Partia", "Nr detalu",
// "Operator", "Maszyna" and "Przyrząd" (the row's gauges), each only when
// some result has it.
QByteArray TekstTabeli(const QVector<TWynikCzesci> &Wyniki);

// Numbers of the AQDEF file: "." always, as many decimals as the value has
// (up to six).
QByteArray LiczbaDfq(double x);
// Numbers of the table, exactly as FormatFloat("0.00#") writes them, faster.
QChar SeparatorTabeli(); // the regional one
QString LiczbaTabeli(double x, QChar Separator);

QByteArray TekstEksportu(const QVector<TWynikCzesci> &Wyniki, TFormatEksportu Format, TKodowanieEksportu Kodowanie);
// "dfq" or "csv".
QString RozszerzenieEksportu(TFormatEksportu Format);

struct TRaportEksportu {
    bool Zapisano = false;
    QString Blad;           // the system's reason when the file could not be written
    int Wynikow = 0;
    QVector<int> Zmienione; // dimensions whose limits changed within the results
    int Nieczytelnych = 0;  // result files left out
    int Urwanych = 0;       // of them, files cut short
    int Niepoprawnych = 0;  // values set aside as invalid (WierszNiepoprawny)
};
// Builds the file and writes it crash-safely, with the usual retries.
TRaportEksportu ZapiszEksport(const QString &Plik, const TWynikiCzesci &Wyniki, TFormatEksportu Format,
                              TKodowanieEksportu Kodowanie);

// Results in time order, each handed to the function given; may be walked
// more than once.
using TPrzegladWynikow = std::function<void(const std::function<void(const TWynikCzesci &)> &)>;
// Results that need not stand in memory: the walk, the newest one's header
// (its Detal, Nazwa, Rysunek) and the counts of the report.
struct TDaneEksportu {
    TPrzegladWynikow Przegladaj;
    TWynikCzesci Najnowszy;
    int Wynikow = 0, Nieczytelnych = 0, Urwanych = 0;
};
// The same file from a walk over the results (twice: the characteristics,
// then the values), written as it is made.
TRaportEksportu ZapiszEksport(const QString &Plik, const TDaneEksportu &Dane, TFormatEksportu Format,
                              TKodowanieEksportu Kodowanie);

// Polish lines for the user: how many results went out and where, changed
// limits, files left out. Lines end with "\r\n".
QString OpisEksportu(const TRaportEksportu &Raport, const QString &Plik);
// "Pominięto niepoprawne wartości (...): n." for values set aside.
QString TekstNiepoprawnych(int Ile);
// "Nie udało się zapisać pliku eksportu: ..." with the reason.
QString BladEksportu(const TRaportEksportu &Raport, const QString &Plik);
