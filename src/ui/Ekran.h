#pragma once
// Windows on small screens: sizes bounded by the screen's available area
// and positions kept inside it. Dialogs placed by hand get no help from
// Qt, and without a window manager nothing else moves them back on screen.
#include <QRect>
#include <QSize>

class QWidget;

// `rozmiar` no larger than `obszar` in either direction.
QSize OgraniczDoObszaru(const QSize &rozmiar, const QSize &obszar);
// `okno` moved (and, when larger, shrunk) so that it lies inside `obszar`.
QRect WObszarze(const QRect &okno, const QRect &obszar);
// A window of `rozmiar` centred on `wzgledem`, then kept inside `obszar`.
QRect WysrodkowaneWObszarze(const QSize &rozmiar, const QRect &wzgledem, const QRect &obszar);

// The available area of the screen `w` is on (the primary screen when it
// has none); an empty rectangle when there is no screen at all.
QRect ObszarEkranu(const QWidget *w);
// Space the window's frame takes around its client area (nothing before
// the window system has framed it).
QSize RamkaOkna(const QWidget *okno);
// The frame, or before the window system has framed the window the room
// a title bar and borders usually take.
QSize RamkaPrzewidywana(const QWidget *okno);
// Minimum and initial client size, each bounded by the screen's area less
// the frame. A window whose sizes the screen holds keeps them.
void UstawRozmiaryOkna(QWidget *okno, const QSize &minimum, const QSize &poczatkowy);
// Fixed client size, bounded the same way.
void UstawStalyRozmiar(QWidget *okno, const QSize &rozmiar);
// Centres `okno` on the window of `rodzic` (on the screen when there is
// none) and keeps its frame inside the screen's area.
void UmiescOkno(QWidget *okno, const QWidget *rodzic);
