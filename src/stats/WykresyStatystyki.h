#pragma once
// The charts of one dimension drawn with a painter: individuals with the
// tolerance, centre and control lines, moving ranges, the histogram with its
// normal curve, and the figures. The window, the PNG and the printed card
// all draw through here.
#include "stats/Statystyka.h"

#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVector>

class QPainter;

inline constexpr QColor W_BURSZTYN{0xD0, 0x80, 0x00}; // Cpk 1,00 … 1,33, control limits

// Colour of a Cpk as shown (two decimals): green from 1,33, amber from
// 1,00, red below; grey when there is none.
QColor KolorCpk(const TLiczbaOpc &Cpk);
// "1,33" or "—".
QString TekstIndeksu(const TLiczbaOpc &I);

// A value axis: the range shown for values Od … Do (a margin added; from
// 0 when `OdZera`), lines at round steps and their labels with the
// digits the step needs.
struct TPodzialka {
    double Od = 0, Do = 1;
    QVector<double> Kreski;
    QStringList Napisy;
};
TPodzialka Podzialka(double Od, double Do, bool OdZera = false);

struct TUkladWykresow {
    QRect Indywidualne, MR, Histogram, Liczby; // the cards
    QRect PoleIndywidualnych, PoleMR;          // their plotting areas
};
TUkladWykresow UkladWykresow(const QRect &R);

// Everything in R; `Czasy` is the time of each point's result, `Zaznaczony`
// a point to ring (-1: none).
void RysujWykresy(QPainter &C, const QRect &R, const TStatystykaWymiaru &S, const QVector<QDateTime> &Czasy,
                  int Zaznaczony = -1);
// The point drawn nearest to `P` (within a few pixels of its column) on the
// individuals or moving-range chart, or -1.
int PunktWMiejscu(const QRect &R, const TStatystykaWymiaru &S, const QPoint &P);
