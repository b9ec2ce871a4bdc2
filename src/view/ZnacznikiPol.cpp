// The numbered markers beside the entry boxes: where boxes and markers
// stand on the drawing, their size and style, and moving a dimension's box
// with the mouse in edit mode.
#include "app/Unit1.h"
#include "measuring/PolePomiarowe.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/GeometriaZnacznika.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QMouseEvent>

#include <algorithm>

namespace {
// Only the part over the drawing card shows: a field off the view stays
// hidden beside the card instead of showing on the desk around it. A mask,
// not hiding, so a focused box keeps the focus.
void PrzytnijDoKarty(QWidget *w, const QRect &karta)
{
    const QRect g = w->geometry();
    if (karta.contains(g)) {
        if (!w->mask().isEmpty())
            w->clearMask();
        return;
    }
    // An empty mask would mean none: a field wholly off the card keeps a
    // pixel outside itself.
    const QRect widac = karta.intersected(g).translated(-g.topLeft());
    const QRegion maska = widac.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(widac);
    if (w->mask() != maska)
        w->setMask(maska);
}

QRect Karta(const TWidok &v)
{
    const TProstokat k = v.ObszarKarty();
    return QRect(k.Left, k.Top, k.Width(), k.Height());
}
} // namespace

int TForm1::SzerokoscPola() const
{
    return SzerokoscPolaDla(RozmiarCzcionkiPol);
}

void TForm1::UlozPole(int Nr)
{
    if (Nr < 1 || Nr > MAX_WYMIAROW || !edit_pomiar[Nr] || !label_pomiar[Nr])
        return;
    const TWidok &v = PanelRysunek->Widok;
    if (v.FRysW == 0 || v.FRysH == 0)
        return;
    const TDokument &d = Dokument();
    TPolePomiarowe *e = edit_pomiar[Nr];
    TZnacznik *z = label_pomiar[Nr];
    const TUkladPola u = UkladPola(v.PunktX(d.PozX[Nr]), v.PunktY(d.PozY[Nr]), e->width(), e->height(),
                                   RozmiarCzcionkiPol, ZnacznikiZWcieciem, Nr);
    // A field masked off the card before and after shows nothing either
    // way: on a sheet of hundreds, moving those would cost every frame of a
    // glide.
    const QRect karta = Karta(v);
    const QRect bylo = e->geometry().united(z->geometry());
    if (!bylo.intersects(karta) && !u.Pole.united(u.Znacznik).intersects(karta) && e->window()->focusWidget() != e
        && e->size() == u.Pole.size() && z->size() == u.Znacznik.size() && !e->mask().isEmpty()
        && !z->mask().isEmpty())
        return;
    e->move(u.Pole.topLeft());
    z->setGeometry(u.Znacznik);
    PrzytnijDoKarty(e, karta);
    PrzytnijDoKarty(z, karta);
}

void TForm1::UlozWszystkiePola()
{
    for (int Nr = 1; Nr <= MAX_WYMIAROW; ++Nr)
        if (edit_pomiar[Nr])
            UlozPole(Nr);
}

void TForm1::EtykietaMouseDown(TZnacznik *Sender, QMouseEvent *E)
{
    TDokument &d = Dokument();
    if (!d.edycja || E->button() != Qt::LeftButton)
        return;
    const int Nr = Sender->Tag;
    if (Nr < 1 || Nr > d.pozycja_max)
        return;
    FPrzeciagany = Nr;
    PanelRysunek->ZatrzymajAnimacje();
    WybierzWymiar(Nr);
    FStartMysz = E->globalPosition().toPoint();
    FStartX = d.PozX[Nr];
    FStartY = d.PozY[Nr];
}

void TForm1::EtykietaMouseMove(TZnacznik *, QMouseEvent *E)
{
    const TWidok &v = PanelRysunek->Widok;
    if (FPrzeciagany == 0 || v.FRysW == 0 || v.FRysH == 0)
        return;
    TDokument &d = Dokument();
    const int Nr = FPrzeciagany;
    const QPoint P = E->globalPosition().toPoint();
    d.PozX[Nr] = std::clamp(FStartX + double(P.x() - FStartMysz.x()) / v.FRysW, 0.0, 1.0);
    d.PozY[Nr] = std::clamp(FStartY + double(P.y() - FStartMysz.y()) / v.FRysH, 0.0, 1.0);
    UlozPole(Nr);
    if (Nr == BiezacyNr())
        PanelRysunek->OdswiezObraz();
}

void TForm1::EtykietaMouseUp(TZnacznik *, QMouseEvent *)
{
    if (FPrzeciagany == 0)
        return;
    const int Nr = FPrzeciagany;
    FPrzeciagany = 0;
    const TDokument &d = Dokument();
    if (d.PozX[Nr] != FStartX || d.PozY[Nr] != FStartY) {
        // The project still holds the position from before the drag.
        ZapamietajWymiar(ModelProjektu().Dla(d.FPlikIni), Nr);
    }
    ZKomunikatem([&] { ZapiszPozycje(d, Nr); });
}

void TForm1::UstawPoleWPunkcie(int X, int Y)
{
    TDokument &d = Dokument();
    const TWidok &v = PanelRysunek->Widok;
    if (!d.edycja || v.FRysW == 0 || v.FRysH == 0)
        return;
    if (X < v.FRysX || X > v.FRysX + v.FRysW || Y < v.FRysY || Y > v.FRysY + v.FRysH)
        return;
    const int Nr = BiezacyNr();
    if (Nr < 1 || Nr > MAX_WYMIAROW || !edit_pomiar[Nr])
        return;
    ZapamietajWymiar(ModelProjektu().Dla(d.FPlikIni), Nr);
    d.PozX[Nr] = std::clamp(double(X - v.FRysX) / v.FRysW, 0.0, 1.0);
    d.PozY[Nr] = std::clamp(double(Y - v.FRysY) / v.FRysH, 0.0, 1.0);
    UlozPole(Nr);
    ZKomunikatem([&] { ZapiszPozycje(d, Nr); });
    PanelRysunek->OdswiezObraz();
}

void TForm1::ZastosujRozmiarPol()
{
    for (int Nr = 1; Nr <= MAX_WYMIAROW; ++Nr) {
        if (QLineEdit *e = edit_pomiar[Nr]) {
            QFont f = e->font();
            f.setPointSize(RozmiarCzcionkiPol);
            e->setFont(f);
            e->resize(SzerokoscPola(), e->sizeHint().height());
        }
        if (TZnacznik *z = label_pomiar[Nr]) {
            QFont f = z->font();
            f.setPointSize(RozmiarCzcionkiPol);
            z->setFont(f);
        }
    }
    UlozWszystkiePola();
    FLupaNr = -1;
    PanelRysunek->OdswiezObraz();
}

void TForm1::MenuZnacznikiClick(QAction *Pozycja)
{
    Pozycja->setChecked(true);
    ZnacznikiZWcieciem = Pozycja == MenuZnacznikD;
    ZapiszKonfiguracje();
    UlozWszystkiePola();
    for (TZnacznik *z : label_pomiar)
        if (z)
            z->update();
    PanelRysunek->update();
}
