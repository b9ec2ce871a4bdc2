#pragma once
// The expected callouts of a test drawing, in the same JSON as
// `mervo-dane wymiary --json` prints its proposals, plus the sheet's size.
#include <QString>
#include <QVector>

#include <optional>

struct TWymiarRysunku {
    double X = 0, Y = 0; // centre, fractions of the sheet from its top-left corner
    QString Tekst;
    QString Rodzaj;      // linear, diameter, radius, thread, angle, chamfer, limits
    double Nominal = 0;
    std::optional<double> Dolna, Gorna;
    QString Pasowanie;   // empty: null
    int Ilosc = 1;
};

struct TEtykietyRysunku {
    QString Ogolne;            // "2768-m", empty: null
    QString Format;            // "A4", "A3", "A1"; empty when unknown
    double SzerokoscMm = 0, WysokoscMm = 0;
    QVector<TWymiarRysunku> Wymiary;
};

QByteArray DoJson(const TEtykietyRysunku &e);
// False with `blad` set when the text is no such object.
bool ZJson(const QByteArray &json, TEtykietyRysunku &e, QString *blad = nullptr);

// The positions as they lie on a sheet turned by `stopnie` clockwise about
// its centre, the picture keeping its size (as ImageMagick's
// `-distort SRT` turns it).
void Obroc(TEtykietyRysunku &e, double stopnie);
