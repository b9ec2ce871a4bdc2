#pragma once
// Geometry of the drawing view: where the sheet stands in the card, at
// which zoom, and the glide / automatic-zoom animation. No window needed.
#include <QColor>
#include <QImage>
#include <QtGlobal>

constexpr int MARGINES_KARTY = 12;
constexpr int MARGINES_RYSUNKU = 8;
constexpr int PROMIEN_KARTY = 8;
inline const QColor KOLOR_PULPITU = QColor(0xE2, 0xE4, 0xE8);
inline const QColor KOLOR_KARTY = QColor(0xFA, 0xFA, 0xFA);
inline const QColor KOLOR_POZA_ARKUSZEM = QColor(0xF1, 0xF1, 0xF1);
inline const QColor KOLOR_RAMKI_KARTY = QColor(0xD6, 0xD6, 0xD6);

constexpr double ZOOM_MIN = 1.0;
constexpr double ZOOM_MAX = 8.0;
constexpr double KROK_ZOOMU = 1.25;
constexpr double KROK_KOLKA = 1.2;
constexpr int CZAS_ANIMACJI = 300;
constexpr int CZAS_AUTO_ZOOM = 900;
constexpr int OPOZNIENIE_AUTO_ZOOM = 350;
constexpr double ZOOM_AUTO = 2.0;
constexpr double STREFA_BRZEGU = 0.15;

// A rectangle given by its edges, right and bottom included as in the
// card geometry (width = Right - Left).
struct TProstokat {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// Round half to even to an int.
int Zaokr(double x);
// Ease-out cubic of the glide and ease-in-out cubic of the automatic zoom.
double WygladzenieWyjscia(double t);
double WygladzenieWeWy(double t);

struct TWidok {
    // Source size: PDF points or raster pixels; 0 = no drawing.
    double ZrodloW = 0, ZrodloH = 0;
    // Client size of the drawing panel now.
    int PanelW = 0, PanelH = 0;

    int FRysX = 0, FRysY = 0, FRysW = 0, FRysH = 0;
    double FZoom = 1.0;
    int FWidokW = 0, FWidokH = 0;
    bool FPrzesuwanie = false;

    // Animation.
    bool FAnimuje = false; // the timer runs
    bool FAnimZoomTryb = false;
    qint64 FAnimStart = 0;
    int FAnimStartX = 0, FAnimStartY = 0, FAnimCelX = 0, FAnimCelY = 0;
    double FAnimZoom0 = 1, FAnimPX0 = 0, FAnimPY0 = 0;

    bool RozmiarZrodla(double &W, double &H) const;
    TProstokat ObszarKarty() const;
    bool ObliczRozmiar();
    void OgraniczPrzesuniecie();
    // New drawing: no size, zoom 1, no pan, no animation.
    void NowyRysunek(double w, double h);
    // Keeps the sheet point at the old view centre; false when too small.
    bool PrzeskalujRysunek();
    // Whether the sheet can be rendered into the card now.
    bool MoznaRenderowac() const;
    // Keeps the sheet point under (MX, MY); true when a render is due.
    bool ZmienZoom(double Nowy, int MX, int MY);
    bool Powiekszony() const { return FZoom > 1.001; }
    // Panel pixel of a relative sheet point.
    int PunktX(double u) const { return FRysX + Zaokr(FRysW * u); }
    int PunktY(double v) const { return FRysY + Zaokr(FRysH * v); }

    void ZatrzymajAnimacje();
    // Glide so that the point (u, v) of the sheet comes into view; true
    // when a glide started.
    bool PokazPunktWWidoku(double u, double v, bool Wymus, qint64 teraz);
    // The automatic zoom to ZOOM_AUTO on the point (u, v); true when started.
    bool AutoPowiekszenie(double u, double v, qint64 teraz);
    // One animation tick; true when the view changed and must be rendered.
    bool KrokAnimacji(qint64 teraz, double u1, double v1);
};

// Raster counterpart of the PDF window render: `Dst` becomes BW x BH filled
// with `Tlo`, and the visible part of `Src` scaled to a W x H sheet at (X, Y)
// is drawn into it; only the visible source pixels are resampled.
void SkalujObszar(const QImage &Src, QImage &Dst, int BW, int BH, int X, int Y, int W, int H, const QColor &Tlo);
