/*
 * Draws a one-line status bar: the current message at the left, segments packed from the right
 * edge, and hints in the space between. The setters store their value and request a repaint only
 * when it differs from the old one. Which message shows is decided at reading time by Widoczna,
 * which Tekst, Rola and through them paintEvent rely on.
 */
#include "ui/PasekStanu.h"

#include "ui/Wyglad.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr QColor KOLOR_BLEDU{0xFF, 0x00, 0x00};

QColor KolorGlowny(TRolaStanu Rola)
{
    switch (Rola) {
    case TRolaStanu::Ostrzezenie:
        return W_NOK;
    case TRolaStanu::Blad:
        return KOLOR_BLEDU;
    default:
        return W_AKCENT;
    }
}
} // namespace

TPasekStanu::TPasekStanu(QWidget *Rodzic) : QWidget(Rodzic)
{
    // Qt then does not clear the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, W_PASEK_STANU);
    setPalette(pal);
}

// The hidden flag is left alone: a hidden layer takes the new text but shows it only once
// UkryjWarstwe reveals it.
void TPasekStanu::UstawKomunikat(TWarstwaStanu W, const QString &Tekst, TRolaStanu Rola)
{
    TWarstwa &w = FWarstwy[int(W)];
    if (w.Tekst == Tekst && w.Rola == Rola)
        return;
    w.Tekst = Tekst;
    w.Rola = Rola;
    update();
}

void TPasekStanu::UkryjWarstwe(TWarstwaStanu W, bool Ukryta)
{
    TWarstwa &w = FWarstwy[int(W)];
    if (w.Ukryta == Ukryta)
        return;
    w.Ukryta = Ukryta;
    update();
}

void TPasekStanu::UstawSegment(TSegmentStanu S, const QString &Tekst, bool Blad)
{
    TSegment &s = FSegmenty[int(S)];
    if (s.Tekst == Tekst && s.Blad == Blad)
        return;
    s = {Tekst, Blad};
    update();
}

void TPasekStanu::UstawWskazowki(const QString &Tekst)
{
    if (FWskazowki == Tekst)
        return;
    FWskazowki = Tekst;
    update();
}

const TPasekStanu::TWarstwa *TPasekStanu::Widoczna() const
{
    // Array order is the priority: an earlier layer covers later ones until it is emptied or
    // hidden.
    for (const TWarstwa &w : FWarstwy)
        if (!w.Ukryta && !w.Tekst.isEmpty())
            return &w;
    return nullptr;
}

QString TPasekStanu::Tekst() const
{
    const TWarstwa *w = Widoczna();
    return w ? w->Tekst : QString();
}

TRolaStanu TPasekStanu::Rola() const
{
    const TWarstwa *w = Widoczna();
    return w ? w->Rola : TRolaStanu::Podpowiedz;
}

void TPasekStanu::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    const int W = width(), H = height();
    C.fillRect(0, 0, W, H, W_PASEK_STANU);
    C.setPen(W_RAMKA);
    C.drawLine(0, 0, W, 0);
    QFont f = font();
    UstawWysokoscCzcionki(f, -12);
    f.setBold(true);
    C.setFont(f);
    // On a narrow window the line ends with "…" rather than at the edge.
    const QString stan = C.fontMetrics().elidedText(Tekst(), Qt::ElideRight, std::max(0, W - 32));
    const int y = (H - C.fontMetrics().height()) / 2;
    TekstXY(C, 16, y, stan, KolorGlowny(Rola()));
    // Measured before the font turns regular, as the message is bold. The 44 is the left margin of
    // 16 plus a gap of 28.
    const int x = SzerokoscTekstu(C, stan) + 44;
    f.setBold(false);
    C.setFont(f);
    int prawy = W - 16;
    // A segment that does not fit is skipped, not the rest: with x = 144 and prawy = 296, one 160
    // wide would start at 136 and is left out, while a following one 50 wide is drawn at 246.
    for (const TSegment &s : FSegmenty) {
        const int szer = SzerokoscTekstu(C, s.Tekst);
        if (s.Tekst.isEmpty() || prawy - szer <= x)
            continue;
        TekstXY(C, prawy - szer, (H - C.fontMetrics().height()) / 2, s.Tekst, s.Blad ? KOLOR_BLEDU : W_TEKST_2);
        prawy -= szer + 28;
    }
    const QString wskazowki = C.fontMetrics().elidedText(FWskazowki, Qt::ElideRight, prawy - x);
    if (prawy - x > 0)
        TekstXY(C, x, (H - C.fontMetrics().height()) / 2, wskazowki, W_TEKST_2);
}
