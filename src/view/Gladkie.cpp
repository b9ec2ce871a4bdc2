#include "view/Gladkie.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

quint32 Argb(const QColor &Kolor, quint8 Krycie)
{
    const QColor k = Kolor.toRgb();
    return quint32(Krycie) << 24 | quint32(k.red()) << 16 | quint32(k.green()) << 8 | quint32(k.blue());
}

TGladki::TGladki(QPainter &C) : C(C)
{
    C.save();
    C.setRenderHint(QPainter::Antialiasing, true);
}

TGladki::~TGladki()
{
    C.restore();
}

std::unique_ptr<TGladki> GladkiStart(QPainter &C)
{
    if (!C.isActive())
        return nullptr;
    return std::make_unique<TGladki>(C);
}

namespace {
QColor ZKryciem(const QColor &Kolor, quint8 Krycie)
{
    QColor k = Kolor.toRgb();
    k.setAlpha(Krycie);
    return k;
}
} // namespace

void GladkaLinia(TGladki *G, float X1, float Y1, float X2, float Y2, const QColor &Kolor, float Grubosc,
                 quint8 Krycie)
{
    if (!G)
        return;
    QPen p(ZKryciem(Kolor, Krycie), double(Grubosc), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    G->C.setPen(p);
    G->C.setBrush(Qt::NoBrush);
    G->C.drawLine(QPointF(X1, Y1), QPointF(X2, Y2));
}

void GladkiWielokat(TGladki *G, const TPunktF *P, int Ile, const QColor &Kolor, quint8 Krycie)
{
    if (!G || !P || Ile < 3)
        return;
    QPolygonF w;
    w.reserve(Ile);
    for (int i = 0; i < Ile; ++i)
        w << QPointF(P[i].X, P[i].Y);
    G->C.setPen(Qt::NoPen);
    G->C.setBrush(ZKryciem(Kolor, Krycie));
    G->C.drawPolygon(w, Qt::OddEvenFill);
}
