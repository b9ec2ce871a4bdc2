#pragma once
// The palette and the drawing primitives shared by every owner-drawn surface.
//
// Coordinates are device pixels. Rectangles follow the "right and bottom are
// exclusive" convention: R = (Left, Top, Right, Bottom) with Right = x + width.
// Shapes drawn with the pen off cover one pixel less to the right and below
// than outlined ones, as the classic canvas does (a badge (X,Y)-(X+W+1,Y+H+1)
// filled without outline is exactly W x H pixels).
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

inline constexpr QColor W_AKCENT{0x00, 0x78, 0xD7};
inline constexpr QColor W_AKCENT_CIEMNY{0x00, 0x64, 0xB4};
inline constexpr QColor W_AKCENT_JASNY{0xE8, 0xF2, 0xFC};
inline constexpr QColor W_AKCENT_RAMKA{0xA0, 0xC8, 0xF0};
inline constexpr QColor W_PULPIT{0xE2, 0xE4, 0xE8};
inline constexpr QColor W_KARTA{0xFA, 0xFA, 0xFA};
inline constexpr QColor W_RAMKA{0xD6, 0xD6, 0xD6};
inline constexpr QColor W_RAMKA_POLA{0xBE, 0xBE, 0xC4};
inline constexpr QColor W_LINIA{0xE4, 0xE4, 0xE4};
inline constexpr QColor W_TEKST{0x1E, 0x1E, 0x1E};
inline constexpr QColor W_TEKST_2{0x70, 0x70, 0x70};
inline constexpr QColor W_NAGLOWEK{0x96, 0x96, 0x96};
inline constexpr QColor W_NIEAKTYWNY{0xB4, 0xB4, 0xB4};
inline constexpr QColor W_NOK{0xC8, 0x1E, 0x1E};
inline constexpr QColor W_OK{0x1E, 0x7D, 0x28};
inline constexpr QColor W_POMINIETY{0x80, 0x80, 0x80};
inline constexpr QColor W_OK_TLO{0xE8, 0xF5, 0xE9};
inline constexpr QColor W_OK_TEKST{0x1E, 0x6E, 0x32};
inline constexpr QColor W_GORNY_PASEK{0xFF, 0xFF, 0xFF};
inline constexpr QColor W_PASEK_STANU{0xF5, 0xF6, 0xF8};

// Mixes A toward B by Udzial (0 = A, 1 = B), per channel, ties to even.
QColor MieszajKolory(const QColor &A, const QColor &B, double Udzial);

// Soft shadow (six rings, 1 px right and 2 px down) around R on Tlo.
void RysujCien(QPainter &C, const QRect &R, const QColor &Tlo, int Promien);
// Shadow, then the W_KARTA face with a W_RAMKA border.
void RysujKarteW(QPainter &C, const QRect &R, const QColor &Tlo, int Promien);
// OK/NOK pill centred in R; an empty Tekst means "NOK" or "OK".
void RysujPlakietke(QPainter &C, const QRect &R, bool NOK, const QString &Tekst = QString());
// Track across R with the value's place (-1 lower limit, 0 centre, +1 upper);
// NOK draws an arrow up to 8 px outside R instead of the dot.
void RysujPasekTolerancji(QPainter &C, const QRect &R, double Polozenie, bool NOK);
// Grey bold heading at (X, Y) and a hairline from its end to x = Prawa.
void RysujSekcje(QPainter &C, int X, int Y, int Prawa, const QString &Tekst);
// "MERVO" in two colours, bold, font height Wys (negative = character height).
// Leaves the brush clear.
void RysujNazweProgramu(QPainter &C, int X, int Y, int Wys);
// The family used for the program name: the platform's default UI font.
QString CzcionkaZnaku();

// ---- Canvas helpers in the classic canvas' conventions ----

// Font height: negative = character (em) height in pixels, positive = cell
// height (ascent + descent), 0 = unchanged.
void UstawWysokoscCzcionki(QFont &F, int Wys);
// Rounded rectangle (x1,y1)-(x2,y2), corner diameter Srednica, with the
// painter's current pen and brush.
void ZaokraglonyProstokat(QPainter &C, int x1, int y1, int x2, int y2, int Srednica);
// Ellipse inside (x1,y1)-(x2,y2) with the current pen and brush.
void Elipsa(QPainter &C, int x1, int y1, int x2, int y2);
// Line from (x1,y1) to (x2,y2), the end point itself not drawn.
void Linia(QPainter &C, int x1, int y1, int x2, int y2);
// Text with its cell's top-left corner at (x, y), in colour Kolor.
void TekstXY(QPainter &C, int x, int y, const QString &Tekst, const QColor &Kolor);
// Width and height of Tekst in the painter's font.
int SzerokoscTekstu(const QPainter &C, const QString &Tekst);
int WysokoscTekstu(const QPainter &C, const QString &Tekst);
// Pen and brush switches in the classic canvas' sense.
void PioroBrak(QPainter &C);
void Pioro(QPainter &C, const QColor &Kolor);
void PedzelPelny(QPainter &C, const QColor &Kolor);
void PedzelPusty(QPainter &C);
// Puts pen and brush back to solid, keeping their colours.
void PioroIPedzelPelne(QPainter &C);
