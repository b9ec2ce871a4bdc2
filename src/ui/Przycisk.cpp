#include "ui/Przycisk.h"

#include "ui/TloRodzica.h"
#include "ui/Wyglad.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPrzycisk::TPrzycisk(QWidget *Wlasciciel) : QWidget(Wlasciciel)
{
    // Tab stop only: a click must not pull the focus out of a measurement field.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    resize(100, 32);
}

TPrzycisk::TPrzycisk(const QString &Tekst, QWidget *Wlasciciel) : TPrzycisk(Wlasciciel)
{
    FTekst = Tekst;
}

void TPrzycisk::SetRodzaj(TRodzajPrzycisku Wartosc)
{
    FRodzaj = Wartosc;
    update();
}

void TPrzycisk::SetWcisniety(bool Wartosc)
{
    if (FWcisniety == Wartosc)
        return;
    FWcisniety = Wartosc;
    update();
}

void TPrzycisk::SetRozmiarTekstu(int Wartosc)
{
    FRozmiarTekstu = Wartosc;
    update();
}

void TPrzycisk::setText(const QString &Tekst)
{
    FTekst = Tekst;
    update();
}

void TPrzycisk::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    const int w = width(), h = height();
    C.fillRect(rect(), KolorTlaRodzica(this));

    const bool wlaczony = isEnabled();
    QColor tlo, ramka, tekst;
    switch (FRodzaj) {
    case rpGlowny:
        tlo = (FNaciskany || FPodKursorem) ? W_AKCENT_CIEMNY : W_AKCENT;
        if (!wlaczony)
            tlo = MieszajKolory(W_AKCENT, Qt::white, 0.55);
        ramka = tlo;
        tekst = Qt::white;
        break;
    case rpNarzedzie:
        if (FWcisniety) {
            tlo = W_AKCENT_JASNY;
            ramka = W_AKCENT_RAMKA;
            tekst = W_AKCENT;
        } else {
            tlo = FPodKursorem ? QColor(0xF2, 0xF2, 0xF4) : QColor(Qt::white);
            ramka = tlo;
            tekst = W_TEKST;
        }
        if (!wlaczony)
            tekst = W_NIEAKTYWNY;
        break;
    default:
        tlo = Qt::white;
        if (FNaciskany)
            tlo = QColor(0xEA, 0xEA, 0xEE);
        else if (FPodKursorem)
            tlo = QColor(0xF5, 0xF5, 0xF7);
        ramka = (FPodKursorem && wlaczony) ? QColor(0xA2, 0xA2, 0xA8) : W_RAMKA_POLA;
        tekst = W_TEKST;
        if (!wlaczony) {
            tekst = W_NIEAKTYWNY;
            ramka = QColor(0xDC, 0xDC, 0xDC);
        }
        break;
    }

    PedzelPelny(C, tlo);
    Pioro(C, ramka);
    ZaokraglonyProstokat(C, 0, 0, w, h, 10);

    if (hasFocus() && wlaczony) {
        PedzelPusty(C);
        Pioro(C, FRodzaj == rpGlowny ? QColor(Qt::white) : W_AKCENT);
        ZaokraglonyProstokat(C, 2, 2, w - 2, h - 2, 8);
    }

    QFont f = font();
    if (FRozmiarTekstu != 0)
        UstawWysokoscCzcionki(f, FRozmiarTekstu);
    f.setBold(FRodzaj == rpGlowny);
    C.setFont(f);
    PedzelPusty(C);
    TekstXY(C, (w - SzerokoscTekstu(C, FTekst)) / 2, (h - WysokoscTekstu(C, FTekst)) / 2, FTekst,
            tekst);
    PioroIPedzelPelne(C);
}

void TPrzycisk::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    FPodKursorem = true;
    update();
}

void TPrzycisk::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    MouseLeave();
}

void TPrzycisk::MouseLeave()
{
    FPodKursorem = false;
    FNaciskany = false;
    update();
}

void TPrzycisk::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        FNaciskany = true;
        FKlikMozliwy = true;
        e->accept();
    }
    update();
}

void TPrzycisk::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    // While the button is held the mouse is captured and enter/leave are
    // held back, so the hover state follows the pointer here.
    const bool nad = rect().contains(e->position().toPoint());
    if (!nad && FPodKursorem)
        MouseLeave();
    else if (nad && !FPodKursorem) {
        FPodKursorem = true;
        update();
    }
}

void TPrzycisk::mouseReleaseEvent(QMouseEvent *e)
{
    FNaciskany = false;
    update();
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const bool klik = FKlikMozliwy && rect().contains(e->position().toPoint());
    FKlikMozliwy = false;
    e->accept();
    if (klik)
        emit clicked();
}

void TPrzycisk::click()
{
    if (isEnabled())
        emit clicked();
}

void TPrzycisk::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        if (isEnabled())
            emit clicked();
        break;
    default:
        QWidget::keyPressEvent(e);
        break;
    }
    update();
}

void TPrzycisk::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    update();
}

void TPrzycisk::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TPrzycisk::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
}
