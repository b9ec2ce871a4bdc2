#pragma once
// The edit undo history without a window: snapshots of a dimension's
// section taken just before a change, which history the next undo takes
// from (the step with the higher sequence number), and the undone steps
// that redo does again.
#include "view/GeometriaLinii.h"

#include <QList>
#include <QString>
#include <array>

class TPlikIni;

// KLUCZE_WYMIARU, then the fit code that gave the tolerances and the place
// of the callout.
constexpr int LICZBA_KLUCZY_WYMIARU = 12;
constexpr int MAX_KROKOW_WYMIARU = 100;   // the oldest step goes first

// One dimension step: the keys of section Nr as they were.
struct TKrokWymiaru {
    qint64 Kolejnosc = 0;
    int Nr = 0;
    std::array<QString, LICZBA_KLUCZY_WYMIARU> Wartosci; // empty when missing
    std::array<bool, LICZBA_KLUCZY_WYMIARU> Byly = {};
};

// The keys of section Nr now.
TKrokWymiaru ZdejmijWymiar(const TPlikIni &Ini, int Nr, qint64 Kolejnosc);
// Appends; beyond MAX_KROKOW_WYMIARU the oldest step is dropped.
void DodajKrokWymiaru(QList<TKrokWymiaru> &Historia, const TKrokWymiaru &Krok);
// Writes the keys back and deletes those that did not exist. Does not save.
void PrzywrocSekcje(TPlikIni &Ini, const TKrokWymiaru &Krok);

enum TCofniecie { tcNic, tcWymiar, tcLinia };
// The most recent step of either history (a line step on a tie, which the
// shared counter never gives).
TCofniecie CoCofnac(const QList<TOperacjaLinii> &Linie, const QList<TKrokWymiaru> &Wymiary);

// The steps undo took back, for redo: each one restores what the undo
// replaced. Their own counter orders them (the last undone is redone
// first); an edit made since the last undo or redo forgets them all.
struct TPonowienia {
    QList<TOperacjaLinii> Linie;
    QList<TKrokWymiaru> Wymiary;
    qint64 Licznik = 0;
    qint64 PoOstatnim = 0; // the shared counter after the last undo or redo

    // Before an undo or redo: drops the steps when the shared counter moved.
    void Sprawdz(qint64 LicznikOperacji);
    void Wyczysc();
};

// The line step that takes back the undo of Krok, given the lines as they
// are before that undo: an addition undone is redone by putting the line
// back, a deletion by deleting it again, a change by the line as it is now.
TOperacjaLinii OdwrotnoscKroku(const TOperacjaLinii &Krok, const QList<TLinia> &Linie, qint64 Kolejnosc);
