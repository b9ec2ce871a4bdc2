#pragma once
// The card look of the drawing view: the shadowed rounded card on the desk
// and the right-hand panel's card.
#include <QColor>
#include <QPainter>
#include <QRect>

// Soft shadow of a card of radius PROMIEN_KARTY around R on Tlo.
void RysujCienKarty(QPainter &C, const QRect &R, const QColor &Tlo);
// The shadow, then R filled with Wypelnienie and outlined in KOLOR_RAMKI_KARTY.
void RysujKarte(QPainter &C, const QRect &R, const QColor &Tlo, const QColor &Wypelnienie);
// The right panel: desk fill, then its card on (6, 12, w - 12, h - 12).
void RysujPanelPrawy(QPainter &C, int w, int h);
