// The window sees every key and the wheel before its controls: the help,
// the zoom keys, the arrows between entry boxes while measuring and the
// edit-mode keys. What is not the window's goes on to the focused control,
// so a caliper's digits, separators, minus, Backspace and Enter always
// reach the entry box.
#include "app/KlawiszeOkna.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/SkokDoWymiaru.h"
#include "settings/Konfiguracja.h"
#include "traceability/PasekIdentyfikacji.h"
#include "view/PanelRysunku.h"
#include "view/Widok.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>

TFokusKlawisza TForm1::FokusKlawisza(int &Nr) const
{
    Nr = 0;
    // The window's own focus widget: the keys reach it even while the window
    // is not the active one (no window manager after a modal window).
    QWidget *f = focusWidget();
    if (!f)
        return fkInny;
    if (auto *p = qobject_cast<TPolePomiarowe *>(f)) {
        if (p->Tag >= 1 && p->Tag <= MAX_WYMIAROW && edit_pomiar[p->Tag] == p) {
            Nr = p->Tag;
            return fkPolePomiaru;
        }
        return fkInny;
    }
    if (f == ListBox1)
        return fkListaWynikow;
    if (f == EditNazwa || f == EditOpis || f == Edit4)
        return fkPoleTekstu;
    return fkInny;
}

void TForm1::ZoomKlawiszem(double Krok)
{
    // Around the pointer when it is over the drawing, else the panel centre.
    QPoint p = PanelRysunek->mapFromGlobal(QCursor::pos());
    if (!PanelRysunek->rect().contains(p))
        p = QPoint(PanelRysunek->width() / 2, PanelRysunek->height() / 2);
    PanelRysunek->ZmienZoom(PanelRysunek->Zoom() * Krok, p.x(), p.y());
}

bool TForm1::FormKeyDown(int Klawisz, Qt::KeyboardModifiers Shift)
{
    FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch();
    TDokument &d = Dokument();
    TStanKlawiatury s;
    s.Edycja = d.edycja;
    s.MaRysunek = PanelRysunek->MaRysunek();
    int Nr = 0;
    s.Fokus = FokusKlawisza(Nr);
    // The dimension-line tool and its gesture.
    s.NarzedzieLinii = PanelRysunek->NarzedzieLinii;
    s.RysujeLinie = FRysujeLinie;
    if (!PortSuwmiarki.isEmpty() && KLAWISZE_ZAPYTANIA.contains(KlawiszZapytania))
        s.KlawiszZapytania = Qt::Key_F2 + int(KLAWISZE_ZAPYTANIA.indexOf(KlawiszZapytania));

    const TAkcjaKlawisza akcja = AkcjaKlawisza(s, Klawisz, Shift);
    switch (akcja) {
    case akNic:
        return false;
    case akPomoc:
        LabelPomocClick();
        return true;
    case akPowiekszKursor:
        ZoomKlawiszem(KROK_ZOOMU);
        return true;
    case akPomniejszKursor:
        ZoomKlawiszem(1 / KROK_ZOOMU);
        return true;
    case akCalosc:
        MenuDopasujClick();
        return true;
    case akPowieksz:
        MenuPowiekszClick();
        return true;
    case akPomniejsz:
        MenuPomniejszClick();
        return true;
    case akPolePoprzednie:
    case akPoleNastepne:
        // The arrowed box becomes current first, so the step starts from it.
        d.FBiezacePole = Nr;
        PrzejdzDoPola(akcja == akPolePoprzednie ? -1 : 1);
        return true;
    case akCofnij:
        CofnijEdycje();
        return true;
    case akPonow:
        PonowEdycje();
        return true;
    case akPrzerwijLinie:
        FRysujeLinie = false;
        PanelRysunek->OdswiezObraz();
        return true;
    case akDaneCzesci:
        if (FIdentyfikacja->isHidden())
            return false;
        FIdentyfikacja->Skup(Klawisz - PIERWSZY_KLAWISZ_IDENTYFIKACJI);
        return true;
    case akSkokDoWymiaru:
        return SkupSkokDoWymiaru(PanelEdycji);
    }
    return false;
}

bool TForm1::FormMouseWheel(int WheelDelta, const QPoint &MousePos)
{
    return PanelRysunek->ObsluzKolko(WheelDelta, MousePos);
}

void TForm1::OdzyskajAktywacje()
{
    // A closed modal window hands the keyboard back to this one. Window
    // managers do this themselves; without one (a bare X server) the window
    // would go on getting the keys without being active, and a box taking
    // the focus would never learn it (no current field, no glide).
    QWidget *aktywne = QApplication::activeWindow();
    if (isVisible() && !QApplication::activeModalWidget() && (!aktywne || !aktywne->isVisible()))
        activateWindow();
}

bool TForm1::eventFilter(QObject *o, QEvent *e)
{
    // Every key and click of the program, in any of its windows.
    KlikniecieWProgramie(o, e);
    auto *w = qobject_cast<QWidget *>(o);
    if (e->type() == QEvent::Hide && w && w != this && w->isWindow() && w->isModal())
        QMetaObject::invokeMethod(this, [this] { OdzyskajAktywacje(); }, Qt::QueuedConnection);
    if (!w || w->window() != this)
        return QMainWindow::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        // A key a control leaves comes back here on its way to the parents;
        // it is never the window's then either, as the answer depends on
        // the focus and not on the receiver.
        auto *k = static_cast<QKeyEvent *>(e);
        if (FormKeyDown(k->key(), k->modifiers()))
            return true;
    } else if (e->type() == QEvent::Wheel && o != PanelRysunek) {
        // The panel handles its own wheel; this catches fields on top of it.
        auto *k = static_cast<QWheelEvent *>(e);
        if (PanelRysunek->isAncestorOf(w) && FormMouseWheel(k->angleDelta().y(), k->globalPosition().toPoint()))
            return true;
    } else if (e->type() == QEvent::MouseButtonRelease && o == FLabelPomoc) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton && FLabelPomoc->rect().contains(m->position().toPoint())) {
            LabelPomocClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}
