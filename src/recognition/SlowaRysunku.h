#pragma once
// The words of one drawing page with their boxes and reading direction: from
// a PDF's text layer here, from OCR of the rendered sheet later. The
// callout grouping takes either.
#include <QRectF>
#include <QString>

#include <atomic>
#include <vector>

enum class TOrientacja { Pozioma, Pionowa, Ukosna };

struct TSlowo {
    QString Tekst;
    QRectF Ramka;          // axis-aligned box, fractions of the page from its top-left
    double Kat = 0;        // reading direction, degrees counter-clockwise: 0 left to right, 90 bottom to top
    bool KatZnany = true;  // false for one character whose direction the source cannot tell
    double Wysokosc = 0;   // text height across the reading direction, page units; 0 = from the box
    double Pewnosc = 1;    // the source's confidence in the text, 1 for a text layer
};

struct TStronaSlow {
    double Szerokosc = 0;  // the page in its own units (points, pixels)
    double Wysokosc = 0;
    bool ZOcr = false;
    std::vector<TSlowo> Slowa;
};

TOrientacja Orientacja(double kat);

enum class TBladSlow { Brak, Plik, Haslo, Strona, Przerwano };

struct TWynikSlow {
    TBladSlow Blad = TBladSlow::Brak;
    QString Opis;          // Polish, for the user
    int Stron = 0;
    TStronaSlow Strona;
};

// The words of page `strona` (from 0) of a PDF through poppler. `przerwij`,
// when given and set, stops the extraction (Blad Przerwano).
TWynikSlow SlowaZPdf(const QString &plik, int strona, const std::atomic_bool *przerwij = nullptr);
