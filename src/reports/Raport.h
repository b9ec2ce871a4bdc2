#pragma once
// A customer report as sheets of fields and one table each, laid out the
// same in the PDF and the workbook: AS9102 forms 1–3 (revision C field
// order) and the PPAP dimensional results. No window.
#include "reports/DaneFai.h"
#include "reports/DaneRaportu.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct TKomorkaRaportu {
    QString Tekst;          // what a text cell shows (and a number's text)
    bool JestLiczba = false;
    double Liczba = 0;
    int Miejsca = 3;
    bool Nok = false;       // printed red and bold
    static TKomorkaRaportu Z(const QString &t) { return {t}; }
    static TKomorkaRaportu Z(double x, int miejsca, bool nok = false);
};

// A numbered field of the form: "1. Numer części / Part Number" and its value.
using TPoleRaportu = QPair<QString, QString>;

struct TTabelaRaportu {
    QString Tytul;                // over the table, may be empty
    QStringList Kolumny;
    QVector<double> Szerokosci;   // relative, one per column
    QVector<QVector<TKomorkaRaportu>> Wiersze;
};

struct TArkuszRaportu {
    QString Nazwa;   // the workbook's sheet name (31 characters at most)
    QString Tytul;   // over every page of it
    QVector<TPoleRaportu> Pola;   // the head: on the first page
    int PolaNaKazdejStronie = 0;  // how many of them every page repeats
    QVector<TTabelaRaportu> Tabele;
    QVector<TPoleRaportu> Stopka; // after the tables: signatures, dates
};

struct TRaport {
    QString Tytul; // the document's title
    QVector<TArkuszRaportu> Arkusze;
};

// The FAI of the chosen pieces (one piece: its values; several: a column
// each in form 3). The FAI report number and the serial number come from
// the first piece, or `fai.NrRaportu` when set.
TRaport RaportFai(const TDaneRaportu &D, const TDaneFai &fai);
// The PPAP dimensional results of the chosen pieces.
TRaport RaportPpap(const TDaneRaportu &D);
// The report number made from the part and the piece: "<part>-<yyyyMMdd-HHmmss>".
QString NumerRaportuFai(const TDaneRaportu &D);
