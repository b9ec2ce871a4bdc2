#pragma once
// The images the view holds of a PDF page, and the card image composed from
// them for any view without asking the engine: the last sharp render of the
// view's window and one whole-sheet image with its halved copies. No window.
#include "view/WatekRenderu.h"

#include <QImage>
#include <vector>

// Largest whole-sheet image kept, in pixels (48 MiB at 4 bytes a pixel; its
// halved copies add at most a third of that).
constexpr qint64 LIMIT_PODGLADU_PX = 12'000'000;
// Halved copies are made down to this width.
constexpr int NAJMNIEJSZY_PODGLAD = 200;

struct TObrazyArkusza {
    // Whole sheet, [0] the largest, then each half the one before.
    std::vector<QImage> Podglad;
    // The last sharp render accepted and the window it shows.
    QImage Ostry;
    TObszarRenderu OstryObszar;
    bool MaOstry = false;
    double OstryCzasMs = 0; // how long its render took

    // Takes a whole-sheet image (made smaller when above the limit) and its halved copies.
    void UstawPodglad(const QImage &Caly);
    int SzerokoscPodgladu() const { return Podglad.empty() ? 0 : Podglad.front().width(); }
    void Wyczysc();
    qint64 Bajty() const;
    // Whether the sharp image is exactly the window O.
    bool OstryDla(const TObszarRenderu &O) const { return MaOstry && OstryObszar == O; }
};

// Dst becomes the card image of window O (BW x BH): the sharp image itself
// when it shows exactly O; otherwise the background, the white sheet, the
// whole-sheet image scaled to it and, over that, the sharp image moved (same
// scale: pixel for pixel) or scaled when it is finer than the whole-sheet image.
void ZlozArkusz(const TObrazyArkusza &Obrazy, const TObszarRenderu &O, QImage &Dst);
