#pragma once
// The result file of one measured part: a ";"-separated UTF-8 text with a
// byte-order mark in the project's results folder, written when the part is
// complete and rewritten (same file) after every further value.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct TDokument;
struct TWynik;
class TPlikIni;
class IDialogi;

inline const QString NAGLOWEK_KOLUMN_POMIARU =
    QStringLiteral("Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją");
inline const QString TEKST_BLAD_ZAPISU_POMIARU = QStringLiteral("✗ Błąd zapisu pomiaru!");
inline const QColor KOLOR_BLEDU_ZAPISU = QColor(0xFF, 0x00, 0x00);

// Every measured (not computed) dimension 1..pozycja_max has a value, and
// there is at least one; skipped ones count as measured.
bool PomiarKompletny(const TDokument &d);
// At least one measured (not computed) dimension has a value.
bool CosZmierzono(const TDokument &d);
// Dimensions 1..pozycja_max marked both measured and skipped.
int LiczbaPominietych(const TDokument &d);
// "NOK" (any latest row not OK), else "OK" (complete), else "NIEKOMPLETNY";
// with " (pominięte: n)" when n dimensions were skipped.
QString WerdyktPomiaru(const TDokument &d);
// A description fit for a ";" field: trimmed, ";" -> ",", '"' -> "'".
QString OczyscOpis(const QString &opis);
// The project file name without folder and extension.
QString NazwaDetalu(const QString &plikProjektu);
// The header of a result file.
struct TNaglowekWyniku {
    QString Detal, Nazwa, Rysunek;
    QDateTime Czas;
    QString Werdykt;
    // Order, batch, serial, operator, machine: lines after "Wynik;" when set.
    QString Identyfikacja;
};
// The text of a result file: the header, then one row per dimension with
// its description (`Opisy` beside `Wiersze`).
QString TekstPlikuWyniku(const TNaglowekWyniku &N, const QVector<TWynik> &Wiersze, const QStringList &Opisy);
// The whole file text (without the byte-order mark). Descriptions come from
// `projekt`; without it they are empty.
QString TekstPlikuPomiaru(const TDokument &d, const TPlikIni *projekt);
// folder + detal + "_" + time + ".csv", or with "_2", "_3", ... before
// ".csv" when that name is taken.
QString WolnaNazwaPlikuPomiaru(const QString &folder, const QString &detal, const QDateTime &czas);
// The part's `licznik`-th name: folder + detal + "_" + time + ".csv" for 1,
// "_2.csv", "_3.csv", ... after it.
QString NazwaPlikuPomiaru(const QString &folder, const QString &detal, const QDateTime &czas, int licznik);
// Stores a part's first file under the first of its names nobody has; the
// name is taken at the moment the file is published, so two stations saving
// parts in the same second never overwrite each other. One attempt.
bool UtworzPlikPomiaru(const QString &folder, const QString &detal, const QDateTime &czas, const QByteArray &dane,
                       QString *plik, QString *blad);
// "✓ Pomiar zapisany 14:05:09   (OK)" or "✓ Pomiar zaktualizowany ...".
QString TekstZapisanegoPomiaru(bool pierwszy, const QTime &czas, const QString &werdykt);

// What the save-status label of the window shows after a save.
struct TStatusZapisu {
    QString Tekst;
    QString Podpowiedz; // the file's full path
    bool Blad = false;  // red (KOLOR_BLEDU_ZAPISU) instead of the window-text colour
};
using TPokazStatusu = std::function<void(const TStatusZapisu &)>;

struct TLosCzesci;
// What the status line says when the writer tells what became of a part
// the window left on the station: the saved text of the part it last
// showed, once that reached its folder on the first attempt; a refusal in
// red. Empty `Tekst`: it stays as it is (`Biezacy`).
TStatusZapisu StatusPoLosieCzesci(const TLosCzesci &Los, const QString &Biezacy);

enum TWynikZapisuPomiaru {
    zpNic,            // no project or no drawing: nothing written
    zpZapisany,       // first save of the part
    zpZaktualizowany, // the part's file rewritten
    zpBladFolderu,    // the results folder could not be created
    zpBladZapisu      // the file could not be written after all attempts
};

// Writes (or rewrites) the file of the part being measured, through the
// result writer: in its folder when the share answers in time, else kept on
// the station until it does (no message then). The status goes to
// `pokazStatus` (before any message box); failures of a share that answers
// are told through `dialogi`. The measurement itself is never changed; after
// a failure the next save tries the same file again.
TWynikZapisuPomiaru ZapiszPomiar(TDokument &d, IDialogi &dialogi, const TPokazStatusu &pokazStatus = {});

// Before the part is abandoned: asks whether an unsaved measurement should
// be stored. True = the caller may go on (the measurement was reset through
// `zerujPomiar` when there was something to decide), false = stay.
bool ZakonczPomiar(TDokument &d, IDialogi &dialogi, const std::function<void()> &zerujPomiar,
                   const TPokazStatusu &pokazStatus = {});
// The last save of the part's file failed (it stays to be retried).
bool OstatniZapisPomiaruNieudany(const TDokument &d);
// The part's values are not in its file: the last save failed, or the part
// is complete and never got a file (its folder could not be made).
bool PomiarNiezapisany(const TDokument &d);

// Told the path of every result file just written (the results database
// indexes it); must return at once. An empty function: no one is told.
void UstawPoZapisiePomiaru(std::function<void(const QString &Plik)> Powiadom);

// Tells the function set by UstawPoZapisiePomiaru (on the GUI thread).
void PowiadomOZapisiePomiaru(const QString &Plik);

// The clock of the first-save time and the status time (tests); an empty
// function restores the system clock.
void UstawZegarPomiaru(std::function<QDateTime()> zegar);
