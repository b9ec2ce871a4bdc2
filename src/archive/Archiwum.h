#pragma once
// The archive of stored results: reading result files tolerantly (files
// edited elsewhere included), the key list of a measurements folder and its
// filters. Nothing here writes a file.
//
// The windows (archive, print preview) and printing are declared in
// OknoArchiwum.h and Wydruk.h; this header also gives the main window the
// one call it needs.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QWidget;

// Lines of a result file (CR LF, LF or CR ends), UTF-8, the byte-order mark
// of the first line removed (UTF-16 with its mark, and Windows-1250 where
// the bytes are no UTF-8, are read too: see TekstPliku.h). False (and
// `blad` set) when it cannot be read.
bool WczytajCSV(QStringList &L, const QString &Plik, QString *blad = nullptr);
// The bytes of a result file, as WczytajCSV reads them (the same size limit).
bool WczytajBajtyWyniku(QByteArray &Dane, const QString &Plik, QString *blad = nullptr);
// Lines of UTF-8 bytes, as WczytajCSV reads them.
QStringList LinieTekstu(const QByteArray &Dane);
// Value of header line "Klucz;..." (case-insensitive key) before the first
// empty line; empty when absent. At most Najwiecej characters of it when
// that is not negative (what a page can show of a huge foreign value).
QString WartoscNaglowka(const QStringList &L, const QString &Klucz, qsizetype Najwiecej = -1);
// Time stamp "yyyy-mm-dd_hh-nn-ss" at the end of the file name.
bool CzasZNazwy(const QString &Plik, QDateTime &Czas);
// A number of a result file: "," or "." as decimal separator, optional sign
// and exponent, no grouping. Only finite numbers.
bool Liczba(const QString &S, double &V);
// Leading and trailing blanks and control characters removed.
QString Przytnij(const QString &S);
// Amount out of tolerance of a split row, recomputed from its fields 2..5;
// empty for skipped rows and unreadable numbers.
QString PozaZPol(const QStringList &Pola);
// Place of the value in its tolerance field: -1 lower limit, 0 centre,
// +1 upper limit (not clamped). Tolerances are taken as amounts.
double PozycjaWPolu(double Nom, double TM, double TP, double Wart);
// Index of the line after the column heading ("Nr;..."), or -1.
int PoczatekTabeli(const QStringList &L);

// ---- Archive keys: "yyyymmddhhnnss|verdict|full path" ----

QString KluczArchiwum(const QDateTime &Czas, const QString &Werdykt, const QString &Sciezka);
QString WerdyktKlucza(const QString &Klucz);
QString SciezkaKlucza(const QString &Klucz);
// Verdict of a result file ("Wynik" header), "?" when it cannot be read.
QString WerdyktPliku(const QString &Plik);
// A "*.csv" entry of a measurements folder: regular files and dangling
// links (listed as unreadable); pipes and devices are left out.
struct TPlikArchiwum {
    QString Sciezka;         // folder + "/" + name
    qint64 ZmienionyMs = -1; // modification time, ms since the epoch; -1: none (dangling link)
    qint64 Rozmiar = 0;
};
QVector<TPlikArchiwum> PlikiArchiwum(const QString &Folder);
// The same with the station's waiting results for the folder (a waiting
// copy stands in for the folder's file of the part it holds anew).
QVector<TPlikArchiwum> PlikiArchiwumZOczekujacymi(const QString &Folder);
// The archive key of one entry (reads the file's verdict).
QString KluczPliku(const TPlikArchiwum &P);
// Adds the keys of the folder's waiting results to its keys, dropping those
// they stand in for.
void DolaczOczekujace(QStringList &Klucze, const QString &Folder);
// Keys of every "*.csv" file of the folder and of its waiting results,
// sorted ascending (case-insensitively). Missing folder: empty.
QStringList WczytajKlucze(const QString &Folder);
// Sorts keys the way the archive keeps them.
void SortujKlucze(QStringList &Klucze);

// Items of the period box.
enum TOkres { okDzisiaj = 0, ok7Dni = 1, ok30Dni = 2, okWszystkie = 3 };
// Lowest listed time stamp for the period box's index relative to `Dzis`;
// empty = no limit.
QString ProgOkresu(int Indeks, const QDate &Dzis);

// The listed results, newest first.
struct TWynikFiltra {
    QVector<int> Indeksy; // into the key list
    QStringList Pliki;    // paths, in list order
    int Ile = 0;
    int IleNOK = 0;
};
TWynikFiltra FiltrujKlucze(const QStringList &Klucze, const QString &Prog, bool TylkoNOK);
// "Pomiarów: %d   (NOK: %d)"
QString TekstLiczby(int Ile, int IleNOK);

// Opens a file or folder with the system's default program. Tests replace
// the hand-over (an empty function restores the system's).
bool OtworzWEksploratorze(const QString &Sciezka);
void UstawOtwieranie(std::function<bool(const QString &)> Otworz);

// The archive window for the measurements folder, modal; see OknoArchiwum.h.
void PokazArchiwum(const QString &FolderPomiarow, const QString &NazwaDetalu, QWidget *Rodzic = nullptr);
