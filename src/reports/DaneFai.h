#pragma once
// What the user fills in for a first-article report and keeps with the
// part: the product accountability rows (materials, special processes,
// functional tests), a few fields of the part number accountability, and
// per characteristic a non-conformance number and a note. One file beside
// the project ("<part>.fai"), written crash-safely; a part without it has
// empty rows.
#include <QHash>
#include <QString>
#include <QVector>

inline const QString ROZSZ_DANYCH_FAI = QStringLiteral(".fai");

// Materials and special processes (fields 5–10 of the form).
struct TMaterialFai {
    QString Nazwa, Specyfikacja, Kod, Dostawca, Zatwierdzenie, Certyfikat;
    bool Pusty() const;
};
// Functional tests (fields 11–12).
struct TTestFai {
    QString Procedura, Raport;
    bool Pusty() const;
};

struct TDaneFai {
    QString NrRaportu;          // empty: made from the part and the piece
    QString DodatkoweZmiany;    // field 8
    QString ProcesTechnologiczny; // field 9
    QString KodDostawcy;        // field 11
    QString NrZamowienia;       // field 12
    bool Czesciowy = false;     // field 14: a partial FAI
    QString PowodCzesciowego;
    QString Uwagi;              // form 1's comments
    QVector<TMaterialFai> Materialy;
    QVector<TTestFai> Testy;
    QHash<int, QString> Niezgodnosci; // characteristic -> non-conformance number
    QHash<int, QString> UwagiCech;    // characteristic -> note
};

// "<folder>/<part>.fai" beside the project.
QString PlikDanychFai(const QString &PlikProjektu);
// A missing file gives empty data and true; false with the Polish reason
// when it exists and cannot be read.
bool CzytajDaneFai(const QString &Plik, TDaneFai &D, QString *Blad = nullptr);
// Writes the whole file crash-safely, with retries; false with the reason.
bool ZapiszDaneFai(const QString &Plik, const TDaneFai &D, QString *Blad = nullptr);
