#include "view/GeometriaLinii.h"

#include <algorithm>
#include <cmath>

double OdlegloscOdOdcinka(double PX, double PY, double AX, double AY, double BX, double BY)
{
    const double DX = BX - AX, DY = BY - AY;
    const double d2 = DX * DX + DY * DY;
    double t = 0;
    if (d2 > 0)
        t = std::clamp(((PX - AX) * DX + (PY - AY) * DY) / d2, 0.0, 1.0);
    return std::hypot(PX - (AX + t * DX), PY - (AY + t * DY));
}

int ZnajdzLinie(const QList<TLinia> &Linie, const TWidok &v, double X, double Y)
{
    int wynik = -1;
    double najblizej = PROMIEN_TRAFIENIA + 0.5;
    for (int i = 0; i < Linie.size(); ++i) {
        const TLinia &l = Linie[i];
        const double d = OdlegloscOdOdcinka(X, Y, v.FRysX + v.FRysW * l.X1, v.FRysY + v.FRysH * l.Y1,
                                            v.FRysX + v.FRysW * l.X2, v.FRysY + v.FRysH * l.Y2);
        if (d < najblizej) {
            najblizej = d;
            wynik = i;
        }
    }
    return wynik;
}

bool PierwszyKoniecLewy(double X1, double Y1, double X2, double Y2)
{
    if (std::abs(X2 - X1) >= std::abs(Y2 - Y1))
        return X1 <= X2;
    return Y1 < Y2;
}

void KonceZeStrzalka(int Strzalki, bool PierwszyLewy, bool &Grot1, bool &Grot2)
{
    Grot1 = Strzalki == 0 || (Strzalki == 1) == PierwszyLewy;
    Grot2 = Strzalki == 0 || (Strzalki == 2) == PierwszyLewy;
}

TGrot Grot(double TX, double TY, double VX, double VY, double D, double S)
{
    const double NX = -VY, NY = VX;
    TGrot g;
    g.P[0] = PunktF(float(TX), float(TY));
    g.P[1] = PunktF(float(TX + D * VX + S * NX), float(TY + D * VY + S * NY));
    g.P[2] = PunktF(float(TX + 0.78 * D * VX), float(TY + 0.78 * D * VY));
    g.P[3] = PunktF(float(TX + D * VX - S * NX), float(TY + D * VY - S * NY));
    return g;
}

TKsztaltLinii KsztaltLinii(const TLinia &L, const TWidok &v, int OffX, int OffY, bool Podswietlona)
{
    TKsztaltLinii k;
    const double x1 = v.FRysW * L.X1 + (v.FRysX - OffX), y1 = v.FRysH * L.Y1 + (v.FRysY - OffY);
    const double x2 = v.FRysW * L.X2 + (v.FRysX - OffX), y2 = v.FRysH * L.Y2 + (v.FRysY - OffY);
    const double dl = std::hypot(x2 - x1, y2 - y1);
    if (!(dl >= 1))
        return k;
    k.Widoczna = true;
    const double ux = (x2 - x1) / dl, uy = (y2 - y1) / dl;
    const double f = std::clamp(v.FZoom, 1.0, 4.0);
    k.Szerokosc = 1.8 * f + (Podswietlona ? 2.5 : 0);
    double dg = 13 * f, sg = 3.8 * f;
    KonceZeStrzalka(L.Strzalki, PierwszyKoniecLewy(x1, y1, x2, y2), k.Grot1, k.Grot2);
    if ((k.Grot1 && k.Grot2 && 2.4 * dg > dl) || 1.2 * dg > dl) {
        dg = dl / 2.4;
        sg = 0.3 * dg;
    }
    k.DlGrotu = dg;
    k.SzerGrotu = sg;
    const double a1 = k.Grot1 ? 0.6 * dg : 0, a2 = k.Grot2 ? 0.6 * dg : 0;
    k.A = PunktF(float(x1 + a1 * ux), float(y1 + a1 * uy));
    k.B = PunktF(float(x2 - a2 * ux), float(y2 - a2 * uy));
    k.Halo1 = Grot(x1 - 1.5 * ux, y1 - 1.5 * uy, ux, uy, dg + 3, sg + 2);
    k.Halo2 = Grot(x2 + 1.5 * ux, y2 + 1.5 * uy, -ux, -uy, dg + 3, sg + 2);
    k.Kolor1 = Grot(x1, y1, ux, uy, dg, sg);
    k.Kolor2 = Grot(x2, y2, -ux, -uy, dg, sg);
    return k;
}

TLinia PoczatekLinii(const TWidok &v, int X, int Y)
{
    TLinia l;
    if (v.FRysW <= 0 || v.FRysH <= 0)
        return l;
    l.X1 = l.X2 = std::clamp(double(X - v.FRysX) / v.FRysW, 0.0, 1.0);
    l.Y1 = l.Y2 = std::clamp(double(Y - v.FRysY) / v.FRysH, 0.0, 1.0);
    l.Strzalki = 0;
    return l;
}

void UstawKoniec(TLinia &L, const TWidok &v, int X, int Y, bool Prosto)
{
    if (v.FRysW <= 0 || v.FRysH <= 0)
        return;
    X = std::clamp(X, v.FRysX, v.FRysX + v.FRysW);
    Y = std::clamp(Y, v.FRysY, v.FRysY + v.FRysH);
    if (Prosto) {
        const int SX = v.PunktX(L.X1), SY = v.PunktY(L.Y1);
        if (std::abs(SX - X) < std::abs(SY - Y))
            X = SX;
        else
            Y = SY;
    }
    L.X2 = double(X - v.FRysX) / v.FRysW;
    L.Y2 = double(Y - v.FRysY) / v.FRysH;
}

double DlugoscNaEkranie(const TLinia &L, const TWidok &v)
{
    return std::hypot((L.X2 - L.X1) * v.FRysW, (L.Y2 - L.Y1) * v.FRysH);
}

void TLinieEdycja::Wstaw(int Idx, const TLinia &L, bool ZHistoria)
{
    Idx = std::clamp(Idx, 0, int(Linie.size()));
    Linie.insert(Idx, L);
    if (ZHistoria)
        Historia.append(TOperacjaLinii{++Licznik, roDodanie, Idx, L});
}

bool TLinieEdycja::Usun(int Idx, bool ZHistoria)
{
    if (Idx < 0 || Idx >= Linie.size())
        return false;
    if (ZHistoria)
        Historia.append(TOperacjaLinii{++Licznik, roUsuniecie, Idx, Linie[Idx]});
    Linie.removeAt(Idx);
    return true;
}

bool TLinieEdycja::PrzelaczStrzalki(int Idx)
{
    if (Idx < 0 || Idx >= Linie.size())
        return false;
    Historia.append(TOperacjaLinii{++Licznik, roZmiana, Idx, Linie[Idx]});
    Linie[Idx].Strzalki = (Linie[Idx].Strzalki + 1) % 3;
    return true;
}

bool TLinieEdycja::Cofnij()
{
    if (Historia.isEmpty())
        return false;
    const TOperacjaLinii op = Historia.takeLast();
    switch (op.Rodzaj) {
    case roDodanie:
        Usun(op.Indeks, false);
        break;
    case roUsuniecie:
        Wstaw(op.Indeks, op.Linia, false);
        break;
    case roZmiana:
        if (op.Indeks >= 0 && op.Indeks < Linie.size())
            Linie[op.Indeks] = op.Linia;
        break;
    }
    return true;
}
