#include "ui/Wyglad.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

int Kanal(double a, double b, double udzial)
{
    const double v = std::nearbyint(a + (b - a) * udzial);
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

bool MaPioro(const QPainter &C)
{
    return C.pen().style() != Qt::NoPen;
}

// Outlined shapes put the 1-px pen on the pixel centres of x1..x2-1; shapes
// without an outline fill x1..x2-2 like the classic canvas.
QRectF ProstokatKsztaltu(const QPainter &C, int x1, int y1, int x2, int y2)
{
    if (MaPioro(C))
        return QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    return QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

class Wygladzanie
{
public:
    explicit Wygladzanie(QPainter &c) : C(c), Bylo(c.testRenderHint(QPainter::Antialiasing))
    {
        C.setRenderHint(QPainter::Antialiasing, true);
    }
    ~Wygladzanie() { C.setRenderHint(QPainter::Antialiasing, Bylo); }

private:
    QPainter &C;
    bool Bylo;
};

} // namespace

QColor MieszajKolory(const QColor &A, const QColor &B, double Udzial)
{
    const QColor a = A.toRgb();
    const QColor b = B.toRgb();
    return QColor(Kanal(a.red(), b.red(), Udzial), Kanal(a.green(), b.green(), Udzial),
                  Kanal(a.blue(), b.blue(), Udzial));
}

void UstawWysokoscCzcionki(QFont &F, int Wys)
{
    if (Wys < 0) {
        F.setPixelSize(-Wys);
    } else if (Wys > 0) {
        QFont wzor(F);
        wzor.setPixelSize(100);
        const QFontMetricsF fm(wzor);
        const double komorka = fm.ascent() + fm.descent();
        F.setPixelSize(std::max(1, static_cast<int>(std::lround(Wys * 100.0 / komorka))));
    }
}

void ZaokraglonyProstokat(QPainter &C, int x1, int y1, int x2, int y2, int Srednica)
{
    const QRectF r = ProstokatKsztaltu(C, x1, y1, x2, y2);
    if (r.width() < 0 || r.height() < 0)
        return;
    Wygladzanie w(C);
    const double promien = std::max(0, Srednica) / 2.0;
    if (promien <= 0)
        C.drawRect(r);
    else
        C.drawRoundedRect(r, promien, promien);
}

void Elipsa(QPainter &C, int x1, int y1, int x2, int y2)
{
    const QRectF r = ProstokatKsztaltu(C, x1, y1, x2, y2);
    if (r.width() < 0 || r.height() < 0)
        return;
    Wygladzanie w(C);
    C.drawEllipse(r);
}

void Linia(QPainter &C, int x1, int y1, int x2, int y2)
{
    const QColor kolor = C.pen().color();
    if (y1 == y2) {
        if (x2 > x1)
            C.fillRect(x1, y1, x2 - x1, 1, kolor);
        else if (x2 < x1)
            C.fillRect(x2 + 1, y1, x1 - x2, 1, kolor);
    } else if (x1 == x2) {
        if (y2 > y1)
            C.fillRect(x1, y1, 1, y2 - y1, kolor);
        else
            C.fillRect(x1, y2 + 1, 1, y1 - y2, kolor);
    } else {
        C.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    }
}

void TekstXY(QPainter &C, int x, int y, const QString &Tekst, const QColor &Kolor)
{
    const QPen bylo = C.pen();
    C.setPen(Kolor);
    C.drawText(QPointF(x, y + C.fontMetrics().ascent()), Tekst);
    C.setPen(bylo);
}

int SzerokoscTekstu(const QPainter &C, const QString &Tekst)
{
    return C.fontMetrics().horizontalAdvance(Tekst);
}

int WysokoscTekstu(const QPainter &C, const QString &)
{
    return C.fontMetrics().height();
}

void PioroBrak(QPainter &C)
{
    C.setPen(Qt::NoPen);
}

void Pioro(QPainter &C, const QColor &Kolor)
{
    C.setPen(QPen(Kolor, 1, Qt::SolidLine));
}

void PedzelPelny(QPainter &C, const QColor &Kolor)
{
    C.setBrush(QBrush(Kolor, Qt::SolidPattern));
}

void PedzelPusty(QPainter &C)
{
    C.setBrush(Qt::NoBrush);
}

void PioroIPedzelPelne(QPainter &C)
{
    QPen p = C.pen();
    p.setStyle(Qt::SolidLine);
    C.setPen(p);
    QBrush b = C.brush();
    b.setStyle(Qt::SolidPattern);
    C.setBrush(b);
}

void RysujCien(QPainter &C, const QRect &R, const QColor &Tlo, int Promien)
{
    const int l = R.left(), t = R.top();
    const int r = R.left() + R.width(), b = R.top() + R.height();
    PioroBrak(C);
    for (int i = 6; i >= 1; --i) {
        PedzelPelny(C, MieszajKolory(Tlo, Qt::black, (7 - i) * 0.018));
        ZaokraglonyProstokat(C, l - i + 1, t - i + 2, r + i + 1, b + i + 2, 2 * Promien + 2 * i);
    }
    PioroIPedzelPelne(C);
}

void RysujKarteW(QPainter &C, const QRect &R, const QColor &Tlo, int Promien)
{
    RysujCien(C, R, Tlo, Promien);
    PedzelPelny(C, W_KARTA);
    Pioro(C, W_RAMKA);
    ZaokraglonyProstokat(C, R.left(), R.top(), R.left() + R.width(), R.top() + R.height(),
                         2 * Promien);
}

void RysujPlakietke(QPainter &C, const QRect &R, bool NOK, const QString &Tekst)
{
    const QString t = Tekst.isEmpty() ? (NOK ? QStringLiteral("NOK") : QStringLiteral("OK")) : Tekst;
    QFont f = C.font();
    f.setBold(true);
    UstawWysokoscCzcionki(f, -11);
    C.setFont(f);
    const int tw = SzerokoscTekstu(C, t);
    const int w = std::max(40, tw + 16);
    const int h = 20;
    const int x = R.left() + (R.width() - w) / 2;
    const int y = R.top() + (R.height() - h) / 2;
    PioroBrak(C);
    PedzelPelny(C, NOK ? W_NOK : W_OK_TLO);
    ZaokraglonyProstokat(C, x, y, x + w + 1, y + h + 1, h);
    PioroIPedzelPelne(C);
    PedzelPusty(C);
    TekstXY(C, x + (w - tw) / 2, y + (h - WysokoscTekstu(C, t)) / 2, t,
            NOK ? QColor(Qt::white) : W_OK_TEKST);
    PioroIPedzelPelne(C);
}

void RysujPasekTolerancji(QPainter &C, const QRect &R, double Polozenie, bool NOK)
{
    const int l = R.left(), t = R.top();
    const int r = R.left() + R.width(), b = R.top() + R.height();
    const int y = (t + b) / 2;
    const int xs = (l + r) / 2;

    PioroBrak(C);
    PedzelPelny(C, QColor(0xE8, 0xE8, 0xEB));
    ZaokraglonyProstokat(C, l, y - 3, r, y + 4, 6);

    Pioro(C, QColor(0xBE, 0xBE, 0xBE));
    Linia(C, xs, y - 5, xs, y + 6);

    if (std::isnan(Polozenie))
        Polozenie = 0;
    if (NOK) {
        Pioro(C, W_NOK);
        PedzelPelny(C, W_NOK);
        QPolygonF trojkat;
        if (Polozenie >= 0)
            trojkat << QPointF(r + 8, y) << QPointF(r + 2, y - 6) << QPointF(r + 2, y + 6);
        else
            trojkat << QPointF(l - 8, y) << QPointF(l - 2, y - 6) << QPointF(l - 2, y + 6);
        trojkat.translate(0.5, 0.5);
        Wygladzanie w(C);
        C.drawPolygon(trojkat);
    } else {
        const double p = std::clamp(Polozenie, -1.0, 1.0);
        const int px = xs + static_cast<int>(std::nearbyint((R.width() / 2 - 5) * p));
        Pioro(C, W_OK);
        PedzelPelny(C, W_OK);
        Elipsa(C, px - 5, y - 5, px + 6, y + 6);
    }
    PioroIPedzelPelne(C);
}

void RysujSekcje(QPainter &C, int X, int Y, int Prawa, const QString &Tekst)
{
    PedzelPusty(C);
    QFont f = C.font();
    f.setBold(true);
    UstawWysokoscCzcionki(f, -11);
    C.setFont(f);
    TekstXY(C, X, Y, Tekst, W_NAGLOWEK);
    Pioro(C, W_LINIA);
    Linia(C, X + SzerokoscTekstu(C, Tekst) + 8, Y + 7, Prawa, Y + 7);
    PioroIPedzelPelne(C);
}

QString CzcionkaZnaku()
{
    if (!QGuiApplication::instance())
        return QStringLiteral("Sans Serif");
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

void RysujNazweProgramu(QPainter &C, int X, int Y, int Wys)
{
    PedzelPusty(C);
    QFont f = C.font();
    f.setFamily(CzcionkaZnaku());
    UstawWysokoscCzcionki(f, Wys);
    f.setBold(true);
    C.setFont(f);
    const QString pierwsza = QStringLiteral("ME");
    TekstXY(C, X, Y, pierwsza, W_AKCENT);
    TekstXY(C, X + SzerokoscTekstu(C, pierwsza), Y, QStringLiteral("RVO"), W_TEKST);
}
