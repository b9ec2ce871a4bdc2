#include "ui/Przelacznik.h"

#include "ui/TloRodzica.h"
#include "ui/Wyglad.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPrzelacznik::TPrzelacznik(QWidget *Wlasciciel)
    : QWidget(Wlasciciel), FOpisLewy(QStringLiteral("pomiar")), FOpisPrawy(QStringLiteral("wzór"))
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    resize(150, 24);
}

void TPrzelacznik::SetWlaczony(bool Wartosc)
{
    if (FWlaczony == Wartosc)
        return;
    FWlaczony = Wartosc;
    update();
}

void TPrzelacznik::SetOpisLewy(const QString &Wartosc)
{
    FOpisLewy = Wartosc;
    update();
}

void TPrzelacznik::SetOpisPrawy(const QString &Wartosc)
{
    FOpisPrawy = Wartosc;
    update();
}

void TPrzelacznik::SetTrybWlWyl(bool Wartosc)
{
    FTrybWlWyl = Wartosc;
    update();
}

void TPrzelacznik::SetSegment(bool Wartosc)
{
    FSegment = Wartosc;
    update();
}

void TPrzelacznik::Przelacz()
{
    if (!isEnabled())
        return;
    FWlaczony = !FWlaczony;
    update();
    emit OnChange();
}

void TPrzelacznik::mousePressEvent(QMouseEvent *e)
{
    FKlikX = e->position().toPoint().x();
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        FKlikMozliwy = true;
        e->accept();
    }
}

void TPrzelacznik::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const bool klik = FKlikMozliwy && rect().contains(e->position().toPoint());
    FKlikMozliwy = false;
    e->accept();
    if (klik)
        Click();
}

void TPrzelacznik::Click()
{
    if (FSegment) {
        // Only a click on the other segment changes the choice.
        const bool prawy = FKlikX >= width() / 2;
        if (prawy != FWlaczony)
            Przelacz();
        return;
    }
    if (isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    Przelacz();
}

void TPrzelacznik::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        e->accept();
        Przelacz();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TPrzelacznik::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    update();
}

void TPrzelacznik::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TPrzelacznik::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
}

void TPrzelacznik::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    C.fillRect(rect(), KolorTlaRodzica(this));
    if (FSegment)
        RysujSegment(C);
    else
        RysujTor(C);
}

void TPrzelacznik::RysujSegment(QPainter &C)
{
    const int w = width(), h = height();
    PedzelPelny(C, QColor(0xEC, 0xED, 0xF0));
    Pioro(C, QColor(0xD6, 0xD6, 0xDA));
    ZaokraglonyProstokat(C, 0, 0, w, h, 12);

    const int polowa = w / 2;
    QFont f = font();
    UstawWysokoscCzcionki(f, -13);
    f.setBold(true);
    C.setFont(f);

    const bool wlaczony = isEnabled();
    auto segment = [&](const QRect &r, const QString &opis, bool wybrany) {
        QColor kolorTekstu;
        if (wybrany) {
            const QColor wypelnienie = wlaczony ? W_AKCENT : QColor(0xC8, 0xC8, 0xC8);
            PedzelPelny(C, wypelnienie);
            Pioro(C, wypelnienie);
            ZaokraglonyProstokat(C, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), 10);
            kolorTekstu = Qt::white;
        } else {
            kolorTekstu = wlaczony ? W_TEKST_2 : KOLOR_NIEAKTYWNY;
        }
        PedzelPusty(C);
        TekstXY(C, r.left() + (r.width() - SzerokoscTekstu(C, opis)) / 2,
                r.top() + (r.height() - WysokoscTekstu(C, opis)) / 2, opis, kolorTekstu);
    };
    segment(QRect(QPoint(2, 2), QPoint(polowa - 1, h - 3)), FOpisLewy, !FWlaczony);
    segment(QRect(QPoint(polowa, 2), QPoint(w - 3, h - 3)), FOpisPrawy, FWlaczony);

    if (hasFocus()) {
        PedzelPusty(C);
        Pioro(C, W_AKCENT);
        ZaokraglonyProstokat(C, 0, 0, w, h, 12);
    }
    PioroIPedzelPelne(C);
}

void TPrzelacznik::RysujTor(QPainter &C)
{
    const int h = height();
    const bool wlaczony = isEnabled();
    const QColor tekstOkna = palette().color(QPalette::WindowText);

    QFont zwykla = font();
    zwykla.setBold(false);
    QFont gruba = font();
    gruba.setBold(true);
    // Measured in bold in the two-caption look so the track does not move
    // when the bold caption changes sides.
    C.setFont(FTrybWlWyl ? zwykla : gruba);
    const int wLewy = SzerokoscTekstu(C, FOpisLewy);
    const int xt = wLewy + ODSTEP;
    const int yt = (h - WYS_TORU) / 2;
    const int yc = (h - WysokoscTekstu(C, QStringLiteral("Ag"))) / 2;

    PedzelPusty(C);
    if (FTrybWlWyl) {
        C.setFont(zwykla);
        TekstXY(C, 0, yc, FOpisLewy, wlaczony ? tekstOkna : KOLOR_NIEAKTYWNY);
    } else {
        C.setFont(FWlaczony ? zwykla : gruba);
        TekstXY(C, 0, yc, FOpisLewy, FWlaczony ? KOLOR_NIEAKTYWNY : tekstOkna);
        C.setFont(FWlaczony ? gruba : zwykla);
        TekstXY(C, xt + 42, yc, FOpisPrawy, FWlaczony ? tekstOkna : KOLOR_NIEAKTYWNY);
    }

    QColor tor = KOLOR_TORU;
    if (FTrybWlWyl)
        tor = !wlaczony ? QColor(0xE6, 0xE6, 0xE6) : (FWlaczony ? KOLOR_TORU_WL : KOLOR_TORU_WYL);
    PedzelPelny(C, tor);
    Pioro(C, tor);
    ZaokraglonyProstokat(C, xt, yt, xt + SZER_TORU, yt + WYS_TORU, WYS_TORU);

    const int xg = FWlaczony ? xt + 20 : xt + 2;
    PedzelPelny(C, Qt::white);
    Pioro(C, wlaczony ? QColor(0x90, 0x90, 0x90) : QColor(0xD0, 0xD0, 0xD0));
    Elipsa(C, xg, yt + 2, xg + 14, yt + 16);

    if (hasFocus()) {
        PedzelPusty(C);
        C.setPen(QPen(tekstOkna, 1, Qt::DotLine));
        // An aliased 1-px outline of QRect(x, y, w, h) covers x..x+w.
        C.drawRect(QRect(xt - 2, yt - 2, SZER_TORU + 3, WYS_TORU + 3));
    }
    PioroIPedzelPelne(C);
}
