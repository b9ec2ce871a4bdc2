#include "view/Znacznik.h"

#include "settings/Konfiguracja.h"
#include "view/GeometriaZnacznika.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TZnacznik::TZnacznik(int Nr, QWidget *rodzic) : QLabel(rodzic), Tag(Nr), Kolor(0x00, 0x78, 0xD7)
{
    setText(QString::number(Nr));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPointSize(RozmiarCzcionkiPol);
    f.setBold(true);
    setFont(f);
}

int TZnacznik::Promien() const
{
    // The text height of "0" is the font's line height, as the canvas measures text.
    return PromienWciecia(QFontMetrics(font()).height(), ZnacznikiZWcieciem);
}

void TZnacznik::paintEvent(QPaintEvent *)
{
    const int W = width(), H = height();
    if (W < 4 || H < 4)
        return;
    const qreal dpr = devicePixelRatioF();
    const TWyglad w{QSize(W, H), dpr, Kolor.rgba(), KolorTekstu.rgba(), Promien(), font(), text()};
    if (!(w == FWyglad) || FObraz.isNull()) {
        FObraz = QPixmap(QSize(W, H) * dpr);
        FObraz.setDevicePixelRatio(dpr);
        FObraz.fill(Qt::transparent);
        QPainter P(&FObraz);
        Rysuj(P, W, H);
        FWyglad = w;
    }
    QPainter C(this);
    C.drawPixmap(0, 0, FObraz);
}

void TZnacznik::Rysuj(QPainter &C, int W, int H)
{
    C.setFont(font());
    const int R = std::min(Promien(), H / 2 - 1);
    if (R <= 0) {
        C.fillRect(0, 0, W, H, Kolor);
    } else {
        C.setRenderHint(QPainter::Antialiasing, true);
        C.setPen(Qt::NoPen);
        C.setBrush(Kolor);
        C.drawPolygon(KsztaltZnacznika(W, H, R), Qt::OddEvenFill);
        C.setRenderHint(QPainter::Antialiasing, false);
    }
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(text());
    const int th = fm.height();
    C.setPen(KolorTekstu);
    C.drawText(R + (W - R - tw) / 2, (H - th) / 2 + fm.ascent(), text());
}

void TZnacznik::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (OnMyszWcisnieta)
        OnMyszWcisnieta(this, e);
}

void TZnacznik::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    if (OnMyszRuch)
        OnMyszRuch(this, e);
}

void TZnacznik::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (OnMyszPuszczona)
        OnMyszPuszczona(this, e);
}
