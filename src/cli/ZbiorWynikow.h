#pragma once
// A part's results for mervo-dane, in as few bytes as the figures need: per
// result its time, verdict and file; per dimension one cell of 16 bytes per
// stored row (value, result, state, and an index into the few distinct
// nominal, tolerances and description the dimension had). A million results
// of ten dimensions take some 200 MB here, not gigabytes as whole results
// would. Filled one result at a time as the files are read.
#include "archive/WynikiCzesci.h"

#include <QByteArray>
#include <QFile>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class TZbiorWynikow {
public:
    // One result as read (any order).
    void Dodaj(const TWynikCzesci &W);
    // Puts the results in time order (time, then file), moves those cut
    // short (OdrzucUrwane's rule) to W.Nieczytelne and W.Urwane and lists
    // the invalid values in W.Niepoprawne. Call once, after the last Dodaj.
    void Zakoncz(TWynikiCzesci &W);

    int Ile() const { return int(FRekordy.size()); }
    QDateTime Czas(int Wynik) const { return FRekordy[size_t(Wynik)].Czas; } // time order
    // The newest result's header; the newest "Detal" that is not empty.
    const TWynikCzesci &Najnowszy() const { return FNajnowszy; }
    QString Detal() const { return FDetal; }

    // Every result in time order, rebuilt (time, verdict, rows).
    void Przegladaj(const std::function<void(const TWynikCzesci &)> &F) const;
    // The dimension numbers, ascending, and the rows of one of them in time
    // order with their result's index.
    QVector<int> Numery() const;
    void PrzegladajWymiar(int Nr, const std::function<void(const TWierszWyniku &, int Wynik)> &F) const;

private:
    struct TRekord {
        QDateTime Czas;
        quint32 Plik = 0;    // into FPliki
        quint32 Werdykt = 0; // into FWerdykty
        int NajwyzszyNr = 0;
        quint32 Identyfikacja = 0; // into FIdentyfikacje (0: none)
    };
    struct TKomorka {
        double Wartosc;
        quint32 Wynik;        // into FRekordy, after Zakoncz the time order
        quint32 WariantIStan; // variant in the low 27 bits, STAN_* above
    };
    struct TWariant {
        double Nominal, TolMinus, TolPlus;
        QString Opis;
        QString Przyrzad;
    };
    struct TKolumna {
        int Nr = 0;
        std::vector<TKomorka> Komorki;
        QVector<TWariant> Warianty;
        QHash<QByteArray, quint32> Gdzie; // variant's bytes -> index
    };

    QString Sciezka(quint32 Plik) const;
    bool Wczesniej(const QDateTime &Czas, quint32 Plik, const QDateTime &Czas2, quint32 Plik2) const;
    TWierszWyniku Wiersz(const TKolumna &K, const TKomorka &C) const;

    std::vector<TRekord> FRekordy;
    QString FFolder;     // of the first file; the others' paths are kept after it
    QByteArray FPliki;   // paths, each ended by 0
    QStringList FWerdykty;
    QHash<QString, quint32> FGdzieWerdykt;
    // Orders, batches, serials…: as many as the results, but each one a few bytes.
    QVector<TIdentyfikacja> FIdentyfikacje{TIdentyfikacja()};
    QHash<QString, quint32> FGdzieIdentyfikacja;
    std::vector<TKolumna> FKolumny;
    QHash<int, int> FGdzieKolumna;
    TWynikCzesci FNajnowszy;
    quint32 FNajnowszyPlik = 0;
    bool FJestNajnowszy = false;
    QString FDetal;
    QDateTime FDetalCzas;
    quint32 FDetalPlik = 0;
    bool FJestDetal = false;
};
