#pragma once
// Gauges at a reading: which gauge a reading is taken with (the port's
// cable or the dimension's own), whether its calibration holds today, and
// the station's copy of the register that decides it. The copy is read off
// the GUI thread once and whenever the file changes, never per reading.
#include "project/Tlo.h"
#include "traceability/IdentyfikacjaCzesci.h"
#include "traceability/RejestrPrzyrzadow.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <functional>

class TPlikIni;

// The dimension's key naming its gauge.
inline const QString KLUCZ_PRZYRZADU = QStringLiteral("PRZYRZAD");
// The gauge named by dimension Nr of `projekt`; empty when none.
QString PrzyrzadWymiaru(const TPlikIni &projekt, int Nr);

// Settings: the gauge on the serial port's cable, and whether a reading
// with a gauge past its date (or withdrawn) is refused instead of marked.
extern QString PrzyrzadPortu;
extern bool BlokujNiewaznePrzyrzady;
void DodajKluczePrzyrzadow(QVector<TKluczIdentyfikacji> &k);
void CzytajUstawieniaPrzyrzadow(const std::function<QString(const QString &klucz)> &czytaj);
void UstawDomyslnePrzyrzady();

// The project's own rule (its main section's KLUCZ_BLOKADY_PRZYRZADOW = 1):
// readings with a gauge past its date are refused for this part.
inline const QString KLUCZ_BLOKADY_PRZYRZADOW = QStringLiteral("BLOKUJ_NIEWAZNE_PRZYRZADY");
bool BlokujPrzyrzadyProjektu(const TPlikIni &projekt);
// The key written, or removed when off (the file as it was).
void ZapiszBlokadePrzyrzadow(TPlikIni &projekt, bool blokuj);
// The settings' rule or the project's.
bool OdrzucajNiewazne(const TPlikIni &projekt);

// A reading from the port is the port's gauge when one is tied to it;
// otherwise (and from the keys) the dimension's.
QString PrzyrzadOdczytu(const QString &przyrzadWymiaru, bool zPortu, const QString &przyrzadPortu);

enum class TWagaPrzyrzadu { Brak, Wazny, Ostrzezenie, Niewazny };
struct TOcenaPrzyrzadu {
    QString Id;    // empty: the reading names no gauge
    TWagaPrzyrzadu Waga = TWagaPrzyrzadu::Brak;
    QString Tekst; // the status line's text; empty when all is well
};
// `p` the register's gauge of `id` (null: not in it); `rejestrZnany`: the
// register was read, so a gauge missing from it is told.
TOcenaPrzyrzadu OcenPrzyrzad(const QString &id, const TPrzyrzad *p, bool rejestrZnany, const QDate &dzis);
// The status text of a reading `odczyt` (as typed) refused for its gauge.
QString TekstOdmowyPrzyrzadu(const QString &odczyt, const TOcenaPrzyrzadu &o);

// The edit panel's flag for gauge `id` (`p` its entry, null when not in
// the register) on a field of these tolerances: "SUW-0042: rozdzielczość
// 0,1 mm za gruba …", the calibration's state, or both; empty when the
// gauge fits and is valid.
QString UwagaPrzyrzaduWymiaru(const TPrzyrzad *p, const QString &id, double TolMinus, double TolPlus);

// The station's copy of the register in the parts library (KatalogDetali).
class TPrzyrzadyStanowiska : public QObject {
    Q_OBJECT
public:
    TPrzyrzadyStanowiska();
    ~TPrzyrzadyStanowiska() override;

    const QList<TPrzyrzad> &Przyrzady() const { return FPrzyrzady; }
    // Whether the register has been read (a missing file is an empty one).
    bool Znany() const { return FZnany; }
    const TPrzyrzad *Znajdz(const QString &id) const;
    // The gauge `id` as of today (Dzis()).
    TOcenaPrzyrzadu Ocen(const QString &id) const;

    // Looks at the file on a worker; a changed one is taken in here.
    void SprawdzZmiane();
    // Waits for a check in flight (tests).
    void CzekajNaSprawdzenie() { FSprawdzenie.Zaczekaj(10000); }
    // What the register window has just saved.
    void Przyjmij(const QString &plik, const QList<TPrzyrzad> &przyrzady);

    // The status line's message of the last reading's gauge (Waga says
    // how it reads).
    const TOcenaPrzyrzadu &Komunikat() const { return FKomunikat; }
    void UstawKomunikat(const TOcenaPrzyrzadu &o);

    // Today, for the due dates (tests set their own day).
    static QDate Dzis();
    static void UstawDzis(std::function<QDate()> dzis);

signals:
    void Zmienione();
    void KomunikatZmieniony(const QString &Tekst, TWagaPrzyrzadu Waga);

private:
    QString FPlik;
    QDateTime FCzas;
    qint64 FRozmiar = -1;
    bool FZnany = false;
    bool FSprawdzanie = false;
    quint64 FPokolenie = 0;
    QList<TPrzyrzad> FPrzyrzady;
    TOcenaPrzyrzadu FKomunikat;
    TZadanieTla FSprawdzenie;
    QTimer FTimer;
};

// How often the register's file is looked at (ms).
constexpr int ODSTEP_SPRAWDZANIA_PRZYRZADOW = 10000;

TPrzyrzadyStanowiska &PrzyrzadyStanowiska();
