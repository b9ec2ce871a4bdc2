#pragma once
// The embedded logo images and the routine that draws the logo.
#include <QImage>
#include <QPainter>

namespace Logo {

// Resource paths of the three embedded PNGs (opaque RGB, own background).
inline constexpr const char *LOGO_32 = ":/logo/logo_32.png";
inline constexpr const char *LOGO_40 = ":/logo/logo_40.png";
inline constexpr const char *LOGO_256 = ":/logo/logo_256.png";

// Decoded image Nr (0: 32 px, 1: 40 px, 2: 256 px), decoded on first use and
// cached; a null image when Nr is out of range or the PNG cannot be read.
QImage Obraz(int Nr);
// Draws the logo as a Rozmiar x Rozmiar square at (X, Y): the 32 and 40 px
// images unscaled, the 256 px image smoothly reduced for any other size.
// A logo that cannot be decoded is simply left out.
void RysujLogo(QPainter &C, int X, int Y, int Rozmiar);
// Frees the cached images; run once when the program ends.
void Zwolnij();

} // namespace Logo

using Logo::RysujLogo;
