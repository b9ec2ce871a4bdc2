#pragma once
// The printed measurement protocol of one result file, laid out in
// millimetres converted with the device's resolution, so printer pages and
// preview images come from the same routine.
#include <QColor>
#include <QDateTime>
#include <QPainter>
#include <QStringList>
#include <functional>

// Preview page images: A4 at 110 dpi.
constexpr int DPI_PODGLADU = 110;
constexpr int SZER_PODGLADU = 909;
constexpr int WYS_PODGLADU = 1286;

// Draws page `Strona` (from 1) of the protocol of the lines `L` on `C`, a
// page of SzerStr x WysStr device pixels at DPIX x DPIY; Strona = 0 draws
// nothing. The footer names the page count when LiczbaStron > 0. Returns
// the number of pages (at least 1).
int RysujProtokol(QPainter &C, const QStringList &L, const QString &Plik, int SzerStr, int WysStr, int DPIX,
                  int DPIY, int Strona, int LiczbaStron);

// Millimetres and points to device pixels.
int MMnaPiksele(double mm, int dpi);
int PunktyNaPiksele(double pt, int dpi);

// Column boundaries of the table between the margins: with the description
// column or without it (then it is empty).
void KolumnyProtokolu(int Lewy, int Prawy, bool JestOpis, int KolX[11]);
// The same with the gauge column "Przyrząd" (from KolX[10] to KolX[11]) when
// some row names its gauge; without it KolX[10] and KolX[11] are both the
// right margin.
void KolumnyProtokolu(int Lewy, int Prawy, bool JestOpis, bool JestPrzyrzad, int KolX[12]);
// The description cell's text: whole when it fits in Miejsce pixels, else
// its longest start that fits with "…" after it ("…" alone when nothing does).
QString SkrocDoSzerokosci(const QPainter &C, const QString &Tekst, int Miejsce);
// How many characters of a text at most can be seen in Miejsce pixels:
// what is laid out of any text is bounded by it.
qsizetype WidocznaDlugosc(int Miejsce);
// Page margins in device pixels.
struct TMarginesy {
    int Lewy, Prawy, Gora, Dol;
};
TMarginesy MarginesyProtokolu(int SzerStr, int WysStr, int DPIX, int DPIY);

// The print time in the footer (tests); an empty function restores the clock.
void UstawZegarProtokolu(std::function<QDateTime()> Zegar);
