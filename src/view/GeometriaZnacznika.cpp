#include "view/GeometriaZnacznika.h"

#include "view/Widok.h"

#include <algorithm>
#include <cmath>

int SzerokoscPolaDla(int Rozmiar)
{
    return Zaokr(Rozmiar * double(SZEROKOSC_POLA) / 9.0);
}

TUkladPola UkladPola(int cx, int cy, int SzerokoscPola, int WysokoscPola, int Rozmiar, bool Wciecie, int Nr)
{
    TUkladPola u;
    u.Pole = QRect(cx - SzerokoscPola / 2, cy - WysokoscPola / 2, SzerokoscPola, WysokoscPola);
    const int n = Wciecie ? Zaokr(Rozmiar * 5.0 / 9.0) : 0;
    // Room for every digit past the first (D10 one more, D100 two).
    int cyfry = 1;
    for (int n = std::max(Nr, 0); n > 9; n /= 10)
        ++cyfry;
    const int e = (cyfry - 1) * Zaokr(Rozmiar * 6.0 / 9.0);
    const int w = WysokoscPola + n + e;
    u.Znacznik = QRect(u.Pole.left() - w, u.Pole.top(), w, WysokoscPola);
    return u;
}

int PromienWciecia(int WysokoscZera, bool Wciecie)
{
    if (!Wciecie)
        return 0;
    return std::max(3, Zaokr(WysokoscZera * 0.36));
}

QPolygonF KsztaltZnacznika(int W, int H, int R)
{
    QPolygonF p;
    p << QPointF(0, 0) << QPointF(W, 0) << QPointF(W, H) << QPointF(0, H);
    const double cy = H / 2 + 0.5;
    for (int i = 0; i <= 16; ++i) {
        const double a = M_PI / 2 - i * M_PI / 16;
        p << QPointF(R * std::cos(a), cy + R * std::sin(a));
    }
    return p;
}
