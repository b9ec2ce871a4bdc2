#pragma once
// Who and what a part belongs to: order, batch, serial number, operator and
// machine. Kept for the station between parts (the serial counts up), read
// from a scanner typing "prefix + text + Enter" into any box, written into
// the result file's header and checked before a part's first reading.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

enum TPoleIdentyfikacji { piZlecenie, piPartia, piNrDetalu, piOperator, piMaszyna, LICZBA_POL_IDENTYFIKACJI };

// "Zlecenie", "Partia", "Nr detalu", "Operator", "Maszyna": the strip's
// captions and the result file's header keys.
QString NazwaPolaIdentyfikacji(int pole);
// The settings key of a field's scan prefix ("PrefiksZlecenia" …) and its
// default ("Z:", "P:", "N:", "O:", "M:").
QString KluczPrefiksu(int pole);
QString PrefiksDomyslny(int pole);

// Why `prefiks` cannot mark a scan of field `pole`: blank, or made only of
// what a reading holds (digits, separators, signs; a reading would then be
// taken for a scan). Empty when usable.
QString BladPrefiksu(int pole, const QString &prefiks);

struct TIdentyfikacja {
    QString Pola[LICZBA_POL_IDENTYFIKACJI];
    bool Pusta() const;
};

// A scan: which field (-1: none) and its value. A text starting with one of
// `prefiksy` (case-insensitive, the longest first) is a scan of that field;
// the value is what follows, trimmed.
struct TSkan {
    int Pole = -1;
    QString Wartosc;
};
TSkan RozpoznajSkan(const QString &tekst, const QStringList &prefiksy);
// Whether `tekst` may be the start of a scan still being typed: it begins
// with a prefix or is the start of one (a reading box then takes its
// characters as they come instead of filtering them as a number).
bool MozeBycSkanem(const QString &tekst, const QStringList &prefiksy);

// The next part's serial number: the last run of digits counted up, its
// width kept ("S-0041" → "S-0042", "0099" → "0100", "A9" → "A10"); a text
// without digits stays as it is.
QString NastepnyNumer(const QString &numer);

// The project's main-section key naming the required fields
// ("ZLECENIE,OPERATOR").
inline const QString KLUCZ_WYMAGANYCH = QStringLiteral("WYMAGANE_DANE");
QString KodPola(int pole); // "ZLECENIE", "PARTIA", "NR_DETALU", "OPERATOR", "MASZYNA"
QVector<int> WymaganePola(const QString &wartoscKlucza);
QString WartoscWymaganych(const QVector<int> &pola);
// The required fields `id` leaves empty, in the strip's order.
QVector<int> BrakujacePola(const TIdentyfikacja &id, const QVector<int> &wymagane);
// "Przed pomiarem detalu uzupełnij: Zlecenie, Operator."
QString TekstBrakujacych(const QVector<int> &brakujace);

// The header lines of the set fields: "Zlecenie;ZL-1\r\n" …, cleaned as a
// description is (no ";" or line break in a value).
QString LinieNaglowka(const TIdentyfikacja &id);
// A header line's field by its key ("Zlecenie;…"): -1 for any other line.
int PoleLiniiNaglowka(const QString &linia);

// The station's current values and scan prefixes (the settings keep them).
TIdentyfikacja &IdentyfikacjaStanowiska();
QStringList &PrefiksySkanu();
// The station's values for the next part: the serial counted up.
void NastepnaCzesc(TIdentyfikacja &id);

// The settings keys of the station's values ("Zlecenie", "Partia",
// "NrDetalu", "Operator", "Maszyna") and of the prefixes, each with its
// default (a key at its default is not written).
struct TKluczIdentyfikacji {
    QString Klucz, Wartosc, Domyslna;
};
QVector<TKluczIdentyfikacji> KluczeUstawienIdentyfikacji();
// Taken from the settings file (`czytaj` gives a key's text, empty when not there).
void CzytajUstawieniaIdentyfikacji(const std::function<QString(const QString &klucz)> &czytaj);
void UstawDomyslnaIdentyfikacje();

class TPlikIni;
class TSesjaPomiaru;
class QObject;
// The fields `projekt` requires (its main section's KLUCZ_WYMAGANYCH) that
// the station leaves empty.
QVector<int> BrakujaceDoPomiaru(const TPlikIni &projekt);
// The serial counts up when a part begins after one was stored with it (a
// project opened, an edit ended or a part dropped unstored keep it). Tied
// to `kontekst`'s lifetime.
void PodlaczIdentyfikacje(TSesjaPomiaru &sesja, QObject *kontekst);
// A value typed or scanned: stored at once (the settings), and a serial
// typed after a stored part is that of the next one.
void UstawPoleIdentyfikacji(int pole, const QString &wartosc);

// What the strip listens to: the station's values changed, or a box is
// asked for (a required one missing at a reading).
class TZmianyIdentyfikacji : public QObject {
    Q_OBJECT
signals:
    void Zmienione();
    void Wskazane(int pole);
};
TZmianyIdentyfikacji &ZmianyIdentyfikacji();
// Writes the required fields into the project's main section (the key
// removed when none is).
void ZapiszWymagane(TPlikIni &projekt, const QVector<int> &pola);
