// The help overlay, the watch on every key and click of the program, the
// marker colours by result and the "about" menu item.
#include "app/KolorZnacznika.h"
#include "app/OknoPomocy.h"
#include "app/TekstyPomocy.h"
#include "app/Unit1.h"
#include "branding/OknoOProgramie.h"
#include "measuring/OdczytPozaPolem.h"
#include "project/Dokument.h"
#include "ui/Przycisk.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

void TForm1::UtworzPomoc()
{
    connect(MenuPomoc, &QAction::triggered, this, [this] { MenuPomocClick(); });
    connect(FPrzPomoc, &TPrzycisk::clicked, this, [this] { LabelPomocClick(); });
}

void TForm1::MenuPomocClick()
{
    LabelPomocClick();
}

void TForm1::LabelPomocClick()
{
    if (FPomoc && FPomoc->isVisible()) {
        FPomoc->hide();
        return;
    }
    if (!FPomoc)
        FPomoc = new TOknoPomocy(this);
    FPomoc->UstawTekst(Dokument().edycja ? TekstPomocyEdycji() : TekstPomocyPomiaru());
    const QRect przycisk(FPrzPomoc->mapToGlobal(QPoint(0, 0)), FPrzPomoc->size());
    QScreen *ekran = FPrzPomoc->screen();
    const QRect pulpit = ekran ? ekran->availableVirtualGeometry() : QRect(przycisk.topLeft(), QSize(1, 1));
    FPomoc->move(PolozeniePomocy(przycisk, FPomoc->size(), pulpit).topLeft());
    FPomoc->show();
}

void TForm1::UkryjPomoc()
{
    if (FPomoc && FPomoc->isVisible())
        FPomoc->hide();
}

bool TForm1::PomocWidoczna() const
{
    return FPomoc && FPomoc->isVisible();
}

void TForm1::KlikniecieWProgramie(QObject *Sender, QEvent *Message)
{
    switch (Message->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        // A caliper typing into a box counts as activity like a key press.
        FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch();
        if (Message->type() == QEvent::KeyPress)
            ObserwujOdczytPozaPolem(*this, Sender, static_cast<QKeyEvent *>(Message));
        return;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(Message);
        if (m->button() != Qt::LeftButton || !PomocWidoczna())
            return;
        const QPoint p = m->globalPosition().toPoint();
        if (FPomoc->frameGeometry().contains(p))
            return;
        // The help controls toggle the overlay with their own click.
        for (QWidget *w : {static_cast<QWidget *>(FPrzPomoc), static_cast<QWidget *>(FLabelPomoc)})
            if (w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(p))
                return;
        UkryjPomoc();
        return;
    }
    default:
        return;
    }
}

void TForm1::MenuOProgramieClick()
{
    PokazOProgramie(this);
}

void TForm1::OdswiezEtykiety()
{
    const TDokument &d = Dokument();
    for (int Nr = 1; Nr <= MAX_WYMIAROW; ++Nr) {
        TZnacznik *z = label_pomiar[Nr];
        if (!z)
            continue;
        const TKolorZnacznika k = KolorZnacznika(d, Nr);
        if (z->Kolor == k.Tlo && z->KolorTekstu == k.Tekst)
            continue;
        z->Kolor = k.Tlo;
        z->KolorTekstu = k.Tekst;
        z->update();
    }
}
