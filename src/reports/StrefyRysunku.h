#pragma once
// The reference location of a point of the drawing: the zone of the sheet's
// grid (ISO 5457), a row letter and a column number as the frame prints
// them. No window, no file.
#include <QRectF>
#include <QSizeF>
#include <QString>

class TPlikIni;

// Main section: the project's own grid, "kolumny x wiersze" ("8x6").
inline const QString KLUCZ_STREF = QStringLiteral("STREFY");

struct TSiatkaStref {
    int Kolumny = 0, Wiersze = 0;
    bool Wlasna = false; // the project's own: the frame divided evenly
    bool Pusta() const { return Kolumny <= 0 || Wiersze <= 0; }
};

// "A0" … "A4" when the size (mm, either orientation) is that sheet within
// 3 %, else empty.
QString FormatArkusza(const QSizeF &mm);
// The standard's grid of an A sheet in its orientation (A0 24 × 16, A1
// 16 × 12, A2 12 × 8, A3 8 × 6, A4 6 × 4, long side first); for another
// size as many 50 mm fields as fit, evenly rounded.
TSiatkaStref SiatkaNormowa(const QSizeF &mm);
// "8x6", "8×6", "8 x 6"; anything else (or over 50 × 50) gives an empty grid.
TSiatkaStref CzytajSiatke(const QString &tekst);
QString TekstSiatki(const TSiatkaStref &s);
// The frame: 20 mm from the left edge, 10 mm from the others.
QRectF RamkaArkusza(const QSizeF &mm);
// The row letters from the top: A … Z without I and O, then AA, AB …
QString LiteraWiersza(int wiersz);
// The zone of a point (0..1 of the sheet from its top left corner): "B3".
// The standard's grid counts 50 mm fields from the sheet's axes, the outer
// ones reaching the frame; a project's own grid divides the frame evenly.
// A point outside the frame is in its nearest edge zone. Empty without a
// sheet size.
QString StrefaPunktu(double x, double y, const QSizeF &mm, const TSiatkaStref &siatka);

// The sheet's size in mm of the project's drawing (a PDF page's crop box,
// a picture's pixels at its resolution, 300 dpi when it names none); an
// empty size when the drawing cannot be read.
QSizeF RozmiarArkuszaProjektu(const QString &PlikProjektu, const TPlikIni &ini);
// The project's grid: its key when set and valid, else the standard's.
TSiatkaStref SiatkaProjektu(const TPlikIni &ini, const QSizeF &mm);
