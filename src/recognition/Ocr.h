#pragma once
// Words read from a picture of the sheet by OCR (Tesseract), for drawings
// whose text is not in a text layer: CAD exports with text as outlines,
// scans, JPG drawings. No window here; safe to run on a worker.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>

// One word as OCR read it.
struct TSlowoOcr {
    QString Tekst;   // as read, symbols not mended
    QRectF Ramka;    // box as fractions of the sheet from its top-left corner
    int Kat = 0;     // reading direction, degrees counter-clockwise: 0 horizontal,
                     // 90 vertical read bottom to top, 270 top to bottom
    double Pewnosc = 0; // 0..1
};

struct TUstawieniaOcr {
    // Folder holding eng.traineddata / pol.traineddata; empty: FolderDanychOcr().
    QString FolderDanych;
    // Directions the sheet is read in (degrees counter-clockwise, as TSlowoOcr::Kat).
    // Right angles are exact turns; any other (aligned callouts) costs a
    // resampled copy of each tile with the long straight lines wiped, and a pass.
    QList<int> Katy{0, 90, 270};
    // Worker threads, each with its own engine; 0: two (one on a single processor).
    int Watki = 0;
    // Resolution of the picture, for the engine's size estimates.
    int Dpi = 300;
    // Grain and specks of dirt cleared before reading (a speck beside a word
    // swells its box or spoils its reading).
    bool BezSzumu = true;
    // Words below this confidence are dropped.
    double MinPewnosc = 0.45;
    // Tile edge and overlap in pixels: the overlap must hold the longest
    // callout and half its height.
    int Kafel = 2400;
    int Zakladka = 500;
    // Each line holding a digit read once more cut out on its own (and in
    // English alone, whose fit codes and digits the Polish model misreads),
    // the best scoring reading kept.
    bool Doczytaj = true;
};

struct TWynikOcr {
    QList<TSlowoOcr> Slowa; // top to bottom, then left to right
    bool Przerwane = false; // cancelled: Slowa is empty
    QString Blad;           // the engine could not start (Polish, for the user); Slowa is empty
};

// The language data folder: TESSDATA_PREFIX (the folder itself or its parent),
// "tessdata" beside the program, then the system's folders. Empty when no
// folder holds eng.traineddata.
QString FolderDanychOcr();

// Reads the words of the sheet. Postep(done, all) is called on the calling
// thread as the pieces of work finish; Przerwij, when set, stops the work
// within one engine pass and the result is marked cancelled.
TWynikOcr RozpoznajSlowaOcr(const QImage &Arkusz, const TUstawieniaOcr &Ustawienia = {},
                            const std::function<void(int, int)> &Postep = {},
                            const std::atomic<bool> *Przerwij = nullptr);
