#include "view/Widok.h"

#include "project/Liczby.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

int Zaokr(double x)
{
    const double r = ZaokraglijDoParzystej(x);
    if (!(r > double(INT_MIN)))
        return INT_MIN;
    if (!(r < double(INT_MAX)))
        return INT_MAX;
    return int(r);
}

double WygladzenieWyjscia(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

double WygladzenieWeWy(double t)
{
    if (t < 0.5)
        return 4 * t * t * t;
    const double u = 2 - 2 * t;
    return 1 - u * u * u / 2;
}

bool TWidok::RozmiarZrodla(double &W, double &H) const
{
    W = ZrodloW;
    H = ZrodloH;
    return W >= 1 && H >= 1;
}

TProstokat TWidok::ObszarKarty() const
{
    return TProstokat{MARGINES_KARTY, MARGINES_KARTY, PanelW - 6, PanelH - MARGINES_KARTY};
}

bool TWidok::ObliczRozmiar()
{
    double w, h;
    if (!RozmiarZrodla(w, h))
        return false;
    const TProstokat k = ObszarKarty();
    const int aw = k.Width() - 2 * MARGINES_RYSUNKU;
    const int ah = k.Height() - 2 * MARGINES_RYSUNKU;
    if (aw < 10 || ah < 10)
        return false;
    const double skala = std::min(aw / w, ah / h) * FZoom;
    FRysW = std::max(1, Zaokr(w * skala));
    FRysH = std::max(1, Zaokr(h * skala));
    return true;
}

namespace {
// One axis: centred when it fits with its margins, else kept 8 px inside.
int OgraniczOs(int pozycja, int rozmiar, int lewa, int prawa)
{
    const int szer = prawa - lewa;
    if (rozmiar <= szer - 2 * MARGINES_RYSUNKU)
        return (szer - rozmiar) / 2 + lewa;
    return std::min(lewa + MARGINES_RYSUNKU, std::max(pozycja, prawa - MARGINES_RYSUNKU - rozmiar));
}
} // namespace

void TWidok::OgraniczPrzesuniecie()
{
    const TProstokat k = ObszarKarty();
    FRysX = OgraniczOs(FRysX, FRysW, k.Left, k.Right);
    FRysY = OgraniczOs(FRysY, FRysH, k.Top, k.Bottom);
}

void TWidok::NowyRysunek(double w, double h)
{
    ZrodloW = w;
    ZrodloH = h;
    FRysW = FRysH = 0;
    FZoom = 1.0;
    FPrzesuwanie = false;
    ZatrzymajAnimacje();
}

bool TWidok::PrzeskalujRysunek()
{
    double rx = 0.5, ry = 0.5;
    if (FRysW > 0 && FRysH > 0 && FWidokW > 0 && FWidokH > 0) {
        rx = (FWidokW * 0.5 - FRysX) / FRysW;
        ry = (FWidokH * 0.5 - FRysY) / FRysH;
    }
    if (!ObliczRozmiar())
        return false;
    FWidokW = PanelW;
    FWidokH = PanelH;
    FRysX = Zaokr(FWidokW * 0.5 - FRysW * rx);
    FRysY = Zaokr(FWidokH * 0.5 - FRysH * ry);
    OgraniczPrzesuniecie();
    return true;
}

bool TWidok::MoznaRenderowac() const
{
    double w, h;
    const TProstokat k = ObszarKarty();
    return RozmiarZrodla(w, h) && PanelW >= 10 && PanelH >= 10 && FRysW > 0 && FRysH > 0
        && k.Width() >= 10 && k.Height() >= 10;
}

bool TWidok::ZmienZoom(double Nowy, int MX, int MY)
{
    if (FRysW <= 0 || FRysH <= 0)
        return false;
    ZatrzymajAnimacje();
    if (std::isnan(Nowy))
        return false;
    Nowy = std::clamp(Nowy, ZOOM_MIN, ZOOM_MAX);
    if (std::fabs(Nowy - FZoom) < 0.001)
        return false;
    const int x0 = FRysX, y0 = FRysY, w0 = FRysW, h0 = FRysH;
    FZoom = Nowy;
    if (!ObliczRozmiar())
        return false;
    FRysX = MX - Zaokr(double(MX - x0) / w0 * FRysW);
    FRysY = MY - Zaokr(double(MY - y0) / h0 * FRysH);
    OgraniczPrzesuniecie();
    return true;
}

void TWidok::ZatrzymajAnimacje()
{
    FAnimuje = false;
    FAnimZoomTryb = false;
}

bool TWidok::PokazPunktWWidoku(double u, double v, bool Wymus, qint64 teraz)
{
    if (!Powiekszony() || FRysW <= 0 || FRysH <= 0 || FPrzesuwanie || (FAnimuje && FAnimZoomTryb))
        return false;
    const TProstokat k = ObszarKarty();
    const int px = Zaokr(FRysW * u) + FRysX - k.Left;
    const int py = Zaokr(FRysH * v) + FRysY - k.Top;
    if (!Wymus) {
        const int mx = Zaokr(k.Width() * STREFA_BRZEGU);
        const int my = Zaokr(k.Height() * STREFA_BRZEGU);
        if (mx <= px && px <= k.Width() - mx && my <= py && py <= k.Height() - my)
            return false;
    }
    const int staryX = FRysX, staryY = FRysY;
    FRysX = k.Left + k.Width() / 2 - Zaokr(FRysW * u);
    FRysY = k.Top + k.Height() / 2 - Zaokr(FRysH * v);
    OgraniczPrzesuniecie();
    FAnimCelX = FRysX;
    FAnimCelY = FRysY;
    FRysX = staryX;
    FRysY = staryY;
    if (FAnimCelX == FRysX && FAnimCelY == FRysY)
        return false;
    FAnimStartX = FRysX;
    FAnimStartY = FRysY;
    FAnimStart = teraz;
    FAnimZoomTryb = false;
    FAnimuje = true;
    return true;
}

bool TWidok::AutoPowiekszenie(double u, double v, qint64 teraz)
{
    if (FRysW <= 0 || FRysH <= 0 || FZoom >= 1.999)
        return false;
    ZatrzymajAnimacje();
    FAnimZoom0 = FZoom;
    FAnimPX0 = FRysW * u + FRysX;
    FAnimPY0 = FRysH * v + FRysY;
    FAnimStart = teraz + OPOZNIENIE_AUTO_ZOOM;
    FAnimZoomTryb = true;
    FAnimuje = true;
    return true;
}

bool TWidok::KrokAnimacji(qint64 teraz, double u1, double v1)
{
    if (!FAnimuje)
        return false;
    if (FAnimZoomTryb) {
        double t = double(teraz - FAnimStart) / CZAS_AUTO_ZOOM;
        if (t <= 0)
            return false;
        if (t >= 1) {
            ZatrzymajAnimacje();
            t = 1;
        }
        const double e = WygladzenieWeWy(t);
        FZoom = FAnimZoom0 + (ZOOM_AUTO - FAnimZoom0) * e;
        if (!ObliczRozmiar())
            return false;
        const TProstokat k = ObszarKarty();
        FRysX = Zaokr(FAnimPX0 + ((k.Left + k.Right) / 2.0 - FAnimPX0) * e - FRysW * u1);
        FRysY = Zaokr(FAnimPY0 + ((k.Top + k.Bottom) / 2.0 - FAnimPY0) * e - FRysH * v1);
        OgraniczPrzesuniecie();
        return true;
    }
    double t = double(teraz - FAnimStart) / CZAS_ANIMACJI;
    if (t >= 1) {
        ZatrzymajAnimacje();
        t = 1;
    }
    const double e = WygladzenieWyjscia(std::max(0.0, t));
    FRysX = FAnimStartX + Zaokr((FAnimCelX - FAnimStartX) * e);
    FRysY = FAnimStartY + Zaokr((FAnimCelY - FAnimStartY) * e);
    return true;
}

void SkalujObszar(const QImage &Src, QImage &Dst, int BW, int BH, int X, int Y, int W, int H, const QColor &Tlo)
{
    if (Dst.width() != BW || Dst.height() != BH || Dst.format() != QImage::Format_RGB32)
        Dst = QImage(std::max(0, BW), std::max(0, BH), QImage::Format_RGB32);
    Dst.fill(Tlo);
    if (W < 1 || H < 1 || Src.width() < 1 || Src.height() < 1 || Dst.isNull())
        return;
    const double skX = double(W) / Src.width();
    const double skY = double(H) / Src.height();
    auto zakres = [](double a, int max) { return int(std::clamp(std::max(a, 0.0), 0.0, double(max))); };
    const int sxa = zakres(std::floor(-X / skX), Src.width());
    const int sxb = zakres(std::ceil((BW - X) / skX), Src.width());
    const int sya = zakres(std::floor(-Y / skY), Src.height());
    const int syb = zakres(std::ceil((BH - Y) / skY), Src.height());
    if (sxb <= sxa || syb <= sya)
        return;
    const int dxa = X + Zaokr(sxa * skX), dxb = X + Zaokr(sxb * skX);
    const int dya = Y + Zaokr(sya * skY), dyb = Y + Zaokr(syb * skY);
    if (dxb <= dxa || dyb <= dya)
        return;
    const QImage wycinek = Src.copy(sxa, sya, sxb - sxa, syb - sya)
                               .scaled(dxb - dxa, dyb - dya, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&Dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dxa, dya, wycinek);
}
