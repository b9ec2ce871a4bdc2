#pragma once
// The gauge register: every gauge of the shop with its calibration dates,
// kept in one file in the parts library so that stations sharing a library
// share it. No window here.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TPlikIni;

// The register's file in a library folder.
inline const QString NAZWA_PLIKU_PRZYRZADOW = QStringLiteral("przyrzady.cfg");
QString PlikRejestruPrzyrzadow(const QString &folderBiblioteki);

// The types offered; a file may hold another word, kept as it is.
extern const QStringList TYPY_PRZYRZADOW;
// A warning this many days before the due date.
constexpr int DNI_OSTRZEZENIA_KALIBRACJI = 14;

struct TPrzyrzad {
    QString Id;      // "SUW-0042": what readings and dimensions refer to
    QString Nazwa;
    QString Typ;     // one of TYPY_PRZYRZADOW
    double ZakresOd = 0, ZakresDo = 0; // mm
    double Rozdzielczosc = 0;          // mm; 0 = not given
    QString Miejsce;                   // owner or place
    QDate Kalibracja;                  // last calibration
    QDate Termin;                      // next due date; valid through that day
    bool Wycofany = false;
};

// A usable identifier: not blank, at most 40 characters, none of [ ] = ;
// nor control characters. Empty when fine, else the Polish reason.
QString BladIdentyfikatora(const QString &id);

enum class TStanTerminu { Wazny, Wkrotce, PoTerminie, BezTerminu, Wycofany };
// Days from `dzis` to the due date (negative when past; 0 without one).
int DniDoTerminu(const TPrzyrzad &p, const QDate &dzis);
TStanTerminu StanTerminu(const TPrzyrzad &p, const QDate &dzis);
// A gauge in use that may not be trusted today: past its due date or
// without one.
bool NiewaznaKalibracja(const TPrzyrzad &p, const QDate &dzis);
// "SUW-0042: kalibracja minęła 12.11.2026", "SUW-0042: kalibracja za 9 dni
// (12.01.2027)", "SUW-0042: przyrząd wycofany", …
QString TekstTerminu(const TPrzyrzad &p, const QDate &dzis);
// The table's column: "za 9 dni", "dziś", "12 dni po terminie"; "—" for
// a withdrawn gauge or one without a date.
QString TekstDoTerminu(const TPrzyrzad &p, const QDate &dzis);
// A size in mm for people: "0,01", "150".
QString TekstMm(double x);
// "w użyciu" / "wycofany".
QString TekstStanu(const TPrzyrzad &p);

// The rule of ten for a chosen gauge: its resolution is coarser than a
// tenth of the field's width (a gauge without a resolution is not judged).
bool PrzyrzadZaGruby(const TPrzyrzad &p, double tolMinus, double tolPlus);
// The edit panel's hint for such a gauge; empty when it fits.
QString TekstRegulyDziesieciu(const TPrzyrzad &p, double tolMinus, double tolPlus);

class TRejestrPrzyrzadow {
public:
    explicit TRejestrPrzyrzadow(const QString &plik);
    ~TRejestrPrzyrzadow();
    TRejestrPrzyrzadow(const TRejestrPrzyrzadow &) = delete;
    TRejestrPrzyrzadow &operator=(const TRejestrPrzyrzadow &) = delete;

    const QString &Plik() const { return FPlik; }
    // Reads the file (a missing one is an empty register). False, with the
    // user's message, when it cannot be read or is damaged: the register is
    // then empty and never written, so nothing stored in it is lost.
    bool Wczytaj(QString *blad = nullptr);
    bool Uszkodzony() const { return !FBlad.isEmpty(); }
    const QString &Blad() const { return FBlad; }

    // Sorted by due date (gauges in use first, those without a date before
    // the rest), then by identifier.
    const QList<TPrzyrzad> &Przyrzady() const { return FPrzyrzady; }
    const TPrzyrzad *Znajdz(const QString &id) const;
    // In the file (read or saved); only other gauges may be deleted.
    bool Zapisany(const QString &id) const;
    bool Zmieniony() const { return !FZmienione.isEmpty(); }

    // A new gauge, or a changed one under the same identifier (case does
    // not matter). False with the reason when the identifier is unusable,
    // or taken by another gauge when `nowy`.
    bool Ustaw(const TPrzyrzad &p, bool nowy, QString *blad = nullptr);
    bool Wycofaj(const QString &id);
    // Only a gauge never saved: a withdrawn one stays for traceability.
    bool Usun(const QString &id);

    // Writes the changed gauges over the file as it is now (under its lock,
    // so another station's edits of other gauges stay; the same gauge
    // edited on both keeps the later save) and reads the result back.
    bool Zapisz(QString *blad = nullptr);

private:
    void Sortuj();
    void CzytajZIni();

    QString FPlik;
    QString FBlad;
    std::unique_ptr<TPlikIni> FIni;
    QList<TPrzyrzad> FPrzyrzady;
    QStringList FZapisane;  // identifiers in the file, folded
    QStringList FZmienione; // folded
};
