#include "measuring/Podswietlenie.h"

#include "ui/Wyglad.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {
void Pioro(QPainter &C, const QColor &Kolor, int Grubosc)
{
    C.setPen(QPen(Kolor, Grubosc, Qt::SolidLine));
}

QColor KuBieli(double Udzial)
{
    return MieszajKolory(W_AKCENT, Qt::white, Udzial);
}

void Prostokat(QPainter &C, const TProstokat &R, int Poszerzenie, int Srednica)
{
    ZaokraglonyProstokat(C, R.Left - Poszerzenie, R.Top - Poszerzenie, R.Right + Poszerzenie, R.Bottom + Poszerzenie,
                         Srednica);
}

// A filled dart with its tip at T, pointing back along V: length D,
// half-width S, the back notched to 78 % of the length.
void Grot(QPainter &C, QPointF T, QPointF V, double D, double S)
{
    const QPointF N(-V.y(), V.x());
    const QPolygonF p{T, T + D * V + S * N, T + 0.78 * D * V, T + D * V - S * N};
    C.drawPolygon(p, Qt::OddEvenFill);
}
} // namespace

double FazaBlysku(qint64 Teraz, qint64 Start)
{
    return std::clamp(double(Teraz - Start) / CZAS_BLYSKU, 0.0, 1.0);
}

TProstokat ProstokatPodswietlenia(int cx, int cy, int PoleW, int PoleH, int ZnacznikW)
{
    TProstokat R;
    R.Left = cx - PoleW / 2;
    R.Top = cy - PoleH / 2;
    R.Right = R.Left + PoleW;
    R.Bottom = R.Top + PoleH;
    R.Left -= std::max(0, ZnacznikW);
    R.Left -= 3;
    R.Top -= 3;
    R.Right += 3;
    R.Bottom += 3;
    return R;
}

void RysujRamkePodswietlenia(QPainter &C, const TProstokat &R, bool Blysk, double A)
{
    C.save();
    if (Blysk) {
        A = std::clamp(A, 0.0, 1.0);
        PioroBrak(C);
        PedzelPelny(C, KuBieli(0.72 + 0.28 * A));
        ZaokraglonyProstokat(C, R.Left, R.Top, R.Right + 1, R.Bottom + 1, 8);
        PedzelPusty(C);
        Pioro(C, KuBieli(0.15 + 0.85 * A), 3);
        const int E = 4 + Zaokr(22 * A);
        Prostokat(C, R, E, 2 * E + 8);
    }
    PedzelPusty(C);
    for (int i = 3; i >= 1; --i) {
        Pioro(C, KuBieli(0.55 + 0.12 * i), 2);
        Prostokat(C, R, 2 * i, 4 * i + 8);
    }
    Pioro(C, W_AKCENT, 2);
    Prostokat(C, R, 0, 8);
    C.restore();
}

TGeometriaLupy ObliczLupe(int LW, int LH, double SW, double SH, double PozX, double PozY, int PoleW, int PoleH,
                          int RysW)
{
    TGeometriaLupy G;
    if (LW < 10 || LH < 10 || SW <= 0 || SH <= 0 || RysW <= 0)
        return G;
    G.WF = Zaokr(LW / ZAKRES_LUPY);
    G.HF = Zaokr(G.WF * SH / SW);
    if (G.WF < 1 || G.HF < 1)
        return G;
    G.CX = LW / 2 - Zaokr(G.WF * PozX);
    G.CY = LH / 2 - Zaokr(G.HF * PozY);
    G.MW = Zaokr(double(PoleW) * G.WF / RysW);
    G.MH = Zaokr(double(PoleH) * G.WF / RysW);
    G.Ok = true;
    return G;
}

QImage PustaLupa(int LW, int LH)
{
    QImage l(std::max(0, LW), std::max(0, LH), QImage::Format_RGB32);
    if (!l.isNull())
        l.fill(KOLOR_POZA_ARKUSZEM);
    return l;
}

void WykonczLupe(QImage &Lupa, const TGeometriaLupy &G, const QList<TLinia> &Linie, const QColor &KolorLinii)
{
    if (!G.Ok || Lupa.isNull())
        return;
    QPainter C(&Lupa);
    RysujLinieNaArkuszu(C, Linie, G.CX, G.CY, G.WF, G.HF, KolorLinii);
    const int LW = Lupa.width(), LH = Lupa.height();
    PedzelPusty(C);
    Pioro(C, W_AKCENT, 2);
    ZaokraglonyProstokat(C, LW / 2 - G.MW / 2 - 3, LH / 2 - G.MH / 2 - 3, LW / 2 + G.MW / 2 + 3, LH / 2 + G.MH / 2 + 3,
                         6);
}

void RysujLinieNaArkuszu(QPainter &C, const QList<TLinia> &Linie, double X, double Y, double W, double H,
                         const QColor &Kolor)
{
    if (Linie.isEmpty())
        return;
    C.save();
    C.setRenderHint(QPainter::Antialiasing, true);
    // Zoom 1: the sizes of a view showing the whole sheet.
    const double Grubosc = 1.8, DlGrotu = 13, SzerGrotu = 3.8, HALO = 3;
    for (const TLinia &L : Linie) {
        const QPointF P1(X + W * L.X1, Y + H * L.Y1), P2(X + W * L.X2, Y + H * L.Y2);
        const QPointF D = P2 - P1;
        const double Dl = std::hypot(D.x(), D.y());
        if (Dl < 1)
            continue;
        const QPointF U = D / Dl;
        // "Left" is the smaller x of a flat line, the upper end of a steep one.
        const bool pierwszyLewy = std::abs(D.x()) >= std::abs(D.y()) ? P1.x() <= P2.x() : P1.y() <= P2.y();
        const bool grot1 = L.Strzalki == 0 || (L.Strzalki == 1) == pierwszyLewy;
        const bool grot2 = L.Strzalki == 0 || (L.Strzalki == 2) == pierwszyLewy;
        double DG = DlGrotu, SG = SzerGrotu;
        if ((grot1 && grot2 && 2.4 * DG > Dl) || 1.2 * DG > Dl) {
            DG = Dl / 2.4;
            SG = 0.3 * DG;
        }
        const QPointF A = P1 + (grot1 ? 0.6 * DG : 0.0) * U, B = P2 - (grot2 ? 0.6 * DG : 0.0) * U;
        for (int przebieg = 0; przebieg < 2; ++przebieg) {
            const bool halo = przebieg == 0;
            QColor k = halo ? QColor(255, 255, 255, 170) : Kolor;
            C.setPen(QPen(k, halo ? Grubosc + 2 * HALO : Grubosc, Qt::SolidLine, Qt::RoundCap));
            C.drawLine(A, B);
            C.setPen(Qt::NoPen);
            C.setBrush(k);
            const double d = halo ? DG + 3 : DG, s = halo ? SG + 2 : SG, wysun = halo ? 1.5 : 0;
            if (grot1)
                Grot(C, P1 - wysun * U, U, d, s);
            if (grot2)
                Grot(C, P2 + wysun * U, -U, d, s);
        }
    }
    C.restore();
}

QColor KolorZUstawienia(int BGR)
{
    return QColor(BGR & 0xFF, (BGR >> 8) & 0xFF, (BGR >> 16) & 0xFF);
}
