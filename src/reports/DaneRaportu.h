#pragma once
// What the customer's reports are made of, read once: the part's identity,
// its characteristics (balloon number, the requirement as the drawing
// states it, limits, designator, gauge, zone) and each chosen piece's
// values and verdicts. No window; the forms are laid out from this.
#include "archive/WynikiCzesci.h"
#include "reports/StrefyRysunku.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class TPlikIni;

// Part identity in the project's main section, and per dimension its
// designator ("K" key, "C" critical, empty none) and gauge.
inline const QString KLUCZ_NR_CZESCI = QStringLiteral("NR_CZESCI");
inline const QString KLUCZ_NR_RYSUNKU = QStringLiteral("NR_RYSUNKU");
inline const QString KLUCZ_REWIZJI = QStringLiteral("REWIZJA");
inline const QString KLUCZ_CECHY = QStringLiteral("CECHA");
inline const QString KLUCZ_PRZYRZADU = QStringLiteral("PRZYRZAD");

// "K" or "C" from a key's text (either case); empty for anything else.
QString OznaczenieCechy(const QString &tekst);

struct TCechaRaportu {
    int Nr = 0;            // the balloon
    QString Wymaganie;     // "Ø20 H7 (20,000–20,021)"
    QString Opis;          // the description when it is not the callout itself
    double Nominal = 0, Dolna = 0, Gorna = 0;
    int Miejsca = 2;       // decimals the limits need
    bool Obliczany = false;
    QString Oznaczenie;    // "", "K", "C"
    QString Przyrzad;      // the gauge's identifier
    QString NazwaPrzyrzadu; // from the register, empty when not there
    double X = 0, Y = 0;   // the field, 0..1 of the sheet
    QString Strefa;        // "B3"
};

enum class TStanWartosci { Brak, Pominiety, Zmierzony };
struct TWartoscSztuki {
    TStanWartosci Stan = TStanWartosci::Brak;
    double Wartosc = 0;
    bool OK = false;
};

struct TSztukaRaportu {
    QString Plik;
    QDateTime Czas;
    QString Werdykt;
    TIdentyfikacja Identyfikacja;
    QVector<TWartoscSztuki> Wartosci; // one per characteristic, in its order
    // The serial number, else the result's time: what names the piece.
    QString Nazwa(int Indeks) const;
};

struct TDaneRaportu {
    QString PlikProjektu;
    QString NrCzesci;   // NR_CZESCI, else the project's file name
    QString NazwaCzesci; // NAZWA, else the part number
    QString NrRysunku, Rewizja;
    QString Organizacja; // the settings'
    QSizeF Arkusz;       // mm; empty when the drawing cannot be read
    QString FormatArkusza;
    TSiatkaStref Siatka;
    QVector<TCechaRaportu> Cechy;
    QVector<TSztukaRaportu> Sztuki; // oldest first
    QStringList Nieczytelne;        // result files left out
};

// The requirement as a drawing states it: the callout text when the
// description is one (else nominal, fit code or tolerances), then the
// limits: "Ø20 H7 (20,000–20,021)", "12,35 +0,10/-0,05 (12,30–12,45)".
QString TekstWymagania(const QString &Opis, double Nominal, double TolMinus, double TolPlus, const QString &Kod,
                       bool KlasaOgolna, int *Miejsca = nullptr);
// A number of the report with `miejsca` decimals, the regional separator.
QString TekstLiczbyRaportu(double x, int miejsca);

// The characteristics and identity of a project already read; the zones
// from `arkusz` (mm) and the project's grid; gauge names from `rejestr`
// (a register file, may be empty).
void CzytajCechy(const TPlikIni &ini, const QSizeF &arkusz, const QString &PlikRejestru, TDaneRaportu &D);
// Each result's values lined up with the characteristics.
void DodajSztuki(const TWynikiCzesci &W, TDaneRaportu &D);

// The project and the given result files (in time order in the report);
// false with the Polish reason when the project cannot be read.
bool CzytajDaneRaportu(const QString &PlikProjektu, const QStringList &PlikiWynikow, TDaneRaportu &D,
                       QString *Blad = nullptr);
// The project and its stored results that pass the filter.
bool CzytajDaneRaportu(const QString &PlikProjektu, const TFiltrWynikow &F, TDaneRaportu &D,
                       QString *Blad = nullptr);
