#pragma once
// Smooth drawing: anti-aliased lines with round caps at fractional widths
// and filled polygons (odd-even rule), colour with an opacity byte. Qt's
// painter does all of it on any image, so a context can always be made on
// an active painter; the plain integer drawing is never needed here.
#include <QColor>
#include <QtGlobal>
#include <memory>

class QPainter;

struct TPunktF {
    float X = 0, Y = 0;
};
inline TPunktF PunktF(float X, float Y) { return TPunktF{X, Y}; }

// Krycie << 24 | red << 16 | green << 8 | blue.
quint32 Argb(const QColor &Kolor, quint8 Krycie);

// A smooth context on a painter: antialiasing on while it lives, the
// painter's state given back when it ends.
class TGladki {
public:
    explicit TGladki(QPainter &C);
    ~TGladki();
    TGladki(const TGladki &) = delete;
    TGladki &operator=(const TGladki &) = delete;
    QPainter &C;
};

// Null when the painter is not active (nothing to draw on).
std::unique_ptr<TGladki> GladkiStart(QPainter &C);
inline void GladkiKoniec(std::unique_ptr<TGladki> &G) { G.reset(); }

// One anti-aliased line with round caps; nothing for a null context.
void GladkaLinia(TGladki *G, float X1, float Y1, float X2, float Y2, const QColor &Kolor, float Grubosc,
                 quint8 Krycie);
// A filled polygon of at least 3 points; nothing for a null context.
void GladkiWielokat(TGladki *G, const TPunktF *P, int Ile, const QColor &Kolor, quint8 Krycie);
