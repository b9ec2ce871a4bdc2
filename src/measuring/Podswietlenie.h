#pragma once
// The current field's highlight on the drawing (frame, glow and the flash
// after a change) and the magnifier's geometry and finishing touches. Only
// painting on images: the window decides when and where.
#include "project/Linie.h"
#include "view/Widok.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QtGlobal>

class QPainter;

constexpr int CZAS_BLYSKU = 600;     // ms a flash lasts
constexpr int ODSTEP_BLYSKU = 30;    // ms between its frames
constexpr double ZAKRES_LUPY = 0.12; // the magnifier's width shows this share of the sheet's width

// Phase of a flash started at Start: 0 at the start, 1 once it is over.
double FazaBlysku(qint64 Teraz, qint64 Start);

// The highlighted rectangle: the entry box of size PoleW x PoleH centred on
// (cx, cy), widened to the left by the marker (ZnacznikW, 0 = none), then
// 3 px more on every side. Right and bottom as in TProstokat.
TProstokat ProstokatPodswietlenia(int cx, int cy, int PoleW, int PoleH, int ZnacznikW);

// Frame and glow around R; with Blysk also the flash of phase A (0..1):
// a light fill fading to white and a ring moving outward.
void RysujRamkePodswietlenia(QPainter &C, const TProstokat &R, bool Blysk, double A);

// Where the sheet and the field stand in a LW x LH magnifier.
struct TGeometriaLupy {
    bool Ok = false;  // false: the magnifier stays plain
    int WF = 0, HF = 0; // the whole sheet at magnifier scale
    int CX = 0, CY = 0; // the sheet's top-left corner in the magnifier
    int MW = 0, MH = 0; // the entry box at magnifier scale
};

// SW x SH: the drawing's source size; PozX, PozY: the field's sheet point;
// PoleW x PoleH: the entry box now, with the sheet RysW pixels wide on screen.
TGeometriaLupy ObliczLupe(int LW, int LH, double SW, double SH, double PozX, double PozY, int PoleW, int PoleH,
                          int RysW);

// A magnifier image with nothing in it yet: LW x LH of the off-sheet colour.
QImage PustaLupa(int LW, int LH);

// Draws the dimension lines and the field's outline over a magnifier whose
// drawing is already in place.
void WykonczLupe(QImage &Lupa, const TGeometriaLupy &G, const QList<TLinia> &Linie, const QColor &KolorLinii);

// The dimension lines over a sheet at (X, Y) of W x H pixels, at zoom 1,
// anti-aliased with a white halo (as the view draws them at rest).
void RysujLinieNaArkuszu(QPainter &C, const QList<TLinia> &Linie, double X, double Y, double W, double H,
                         const QColor &Kolor);

// The line colour setting (0x00BBGGRR) as a colour.
QColor KolorZUstawienia(int BGR);
