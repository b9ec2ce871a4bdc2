#include "view/KartaRysunku.h"

#include "ui/Wyglad.h"
#include "view/Widok.h"

void RysujCienKarty(QPainter &C, const QRect &R, const QColor &Tlo)
{
    RysujCien(C, R, Tlo, PROMIEN_KARTY);
}

void RysujKarte(QPainter &C, const QRect &R, const QColor &Tlo, const QColor &Wypelnienie)
{
    RysujCienKarty(C, R, Tlo);
    PedzelPelny(C, Wypelnienie);
    Pioro(C, KOLOR_RAMKI_KARTY);
    ZaokraglonyProstokat(C, R.left(), R.top(), R.left() + R.width(), R.top() + R.height(), 2 * PROMIEN_KARTY);
}

void RysujPanelPrawy(QPainter &C, int w, int h)
{
    C.fillRect(0, 0, w, h, KOLOR_PULPITU);
    // Edges (6, 12) - (w - 12, h - 12), right and bottom exclusive.
    RysujKarte(C, QRect(6, 12, w - 12 - 6, h - 12 - 12), KOLOR_PULPITU, KOLOR_KARTY);
}
