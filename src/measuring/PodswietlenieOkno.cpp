// The current field's highlight on the drawing and the magnifier of the
// "MIERZYSZ TERAZ" bar. Both stay cheap: the flash repaints the panel from
// the images it holds (overlay hook, no page render per frame), and the
// magnifier asks the render thread for its small window once per field.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/ChipyWymiarow.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/Podswietlenie.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "view/ObrazyArkusza.h"
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QDateTime>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

void TForm1::UtworzPodswietlenie()
{
    connect(FTimerBlysku, &QTimer::timeout, this, [this] { TimerBlyskuTimer(); });
    // Overlays set before (the dimension lines) stay under the highlight.
    auto inne = PanelRysunek->RysujNakladki;
    PanelRysunek->RysujNakladki = [this, inne](QPainter &C, int OffX, int OffY) {
        if (inne)
            inne(C, OffX, OffY);
        RysujPodswietlenie(C);
    };
    FKlientLupy = new TKlientRenderu(this);
}

qint64 TForm1::TerazBlysku() const
{
    // The panel's clock, which tests replace.
    if (PanelRysunek && PanelRysunek->Zegar)
        return PanelRysunek->Zegar();
    return QDateTime::currentMSecsSinceEpoch();
}

void TForm1::StartBlysku(int Nr)
{
    FBlyskNr = Nr;
    if (!FTimerBlysku)
        return;
    FBlyskStart = TerazBlysku();
    FTimerBlysku->start();
    if (PanelRysunek)
        PanelRysunek->OdswiezObraz();
}

void TForm1::PodswietlBiezace()
{
    const int Nr = BiezacyNr();
    if (Nr > 0 && Nr != FBlyskNr)
        StartBlysku(Nr);
    FBlyskNr = Nr;
    OdswiezPasek(); // marker captions too
    if (PanelRysunek)
        PanelRysunek->OdswiezObraz();
    if (ListBox1)
        ListBox1->viewport()->update();
    if (FChipy)
        FChipy->update();
    // The chip rows follow the number of dimensions at the last layout.
    if (Dokument().edycja && FChipy && PanelEdycji
        && IleWierszyChipow(PanelEdycji->width() - 28) != FChipyWiersze)
        UlozPanel(true);
    else if (Dokument().edycja && FChipy)
        PokazBiezacyChip(*this);
    if (FGora)
        FGora->update();
    OdswiezStan();
}

void TForm1::TimerBlyskuTimer()
{
    if (TerazBlysku() - FBlyskStart >= CZAS_BLYSKU)
        FTimerBlysku->stop();
    if (!PanelRysunek)
        return;
    // Only the ring changes: on a sheet of hundreds of fields a whole
    // repaint per tick would paint every box in view again.
    const int Nr = BiezacyNr();
    const TWidok &v = PanelRysunek->Widok;
    if (Nr == 0 || v.FRysW == 0 || v.FRysH == 0) {
        PanelRysunek->OdswiezObraz();
        return;
    }
    const TDokument &d = Dokument();
    const TProstokat R = ProstokatPodswietlenia(v.PunktX(d.PozX[Nr]), v.PunktY(d.PozY[Nr]), edit_pomiar[Nr]->width(),
                                                edit_pomiar[Nr]->height(),
                                                label_pomiar[Nr] ? label_pomiar[Nr]->width() : 0);
    constexpr int POSWIATA = 34; // the widest ring of the flash, its pen included
    PanelRysunek->OdswiezObraz(QRect(QPoint(R.Left, R.Top), QPoint(R.Right, R.Bottom))
                                   .adjusted(-POSWIATA, -POSWIATA, POSWIATA, POSWIATA));
}

void TForm1::RysujPodswietlenie(QPainter &C)
{
    const int Nr = BiezacyNr();
    if (Nr == 0 || !PanelRysunek)
        return;
    const TWidok &v = PanelRysunek->Widok;
    if (v.FRysW == 0 || v.FRysH == 0)
        return;
    const TDokument &d = Dokument();
    const int cx = Zaokr(v.FRysW * d.PozX[Nr]) + v.FRysX - PanelRysunek->FOffX;
    const int cy = Zaokr(v.FRysH * d.PozY[Nr]) + v.FRysY - PanelRysunek->FOffY;
    const QLineEdit *e = edit_pomiar[Nr];
    const TProstokat R =
        ProstokatPodswietlenia(cx, cy, e->width(), e->height(), label_pomiar[Nr] ? label_pomiar[Nr]->width() : 0);
    const bool blysk = FTimerBlysku && FTimerBlysku->isActive();
    RysujRamkePodswietlenia(C, R, blysk, blysk ? FazaBlysku(TerazBlysku(), FBlyskStart) : 1.0);
}

void TForm1::BudujLupe(int LW, int LH)
{
    ++FLupaBudowy;
    FLupa = PustaLupa(LW, LH);
    FLupaNr = FPasekNr;
    if (FKlientLupy)
        FKlientLupy->Anuluj();
    const int Nr = FPasekNr;
    if (Nr < 1 || Nr > MAX_WYMIAROW || !edit_pomiar[Nr] || !PanelRysunek || FLupa.isNull())
        return;
    const TWidok &v = PanelRysunek->Widok;
    double SW = 0, SH = 0;
    if (v.FRysW <= 0 || v.FRysH <= 0 || !v.RozmiarZrodla(SW, SH))
        return;
    const TDokument &d = Dokument();
    const TGeometriaLupy G = ObliczLupe(LW, LH, SW, SH, d.PozX[Nr], d.PozY[Nr], edit_pomiar[Nr]->width(),
                                        edit_pomiar[Nr]->height(), v.FRysW);
    if (!G.Ok)
        return;
    const TObszarRenderu O{LW, LH, G.CX, G.CY, G.WF, G.HF, KOLOR_POZA_ARKUSZEM};
    if (const TPdf &pdf = PanelRysunek->PdfWspolny()) {
        // Until the sharp window comes, the images the view holds stand in.
        ZlozArkusz(PanelRysunek->FArkusz, O, FLupa);
        FLupa.detach();
        WykonczLupe(FLupa, G, FLinie, KolorZUstawienia(KolorLinii));
        if (!FKlientLupy)
            return;
        FKlientLupy->Zlec(pdf, O, [this, Nr, G](const TWynikRenderu &w) {
            if (FLupaNr != Nr || FLupa.size() != QSize(w.Obszar.BW, w.Obszar.BH))
                return;
            // A failed render leaves the plain background.
            if (w.Obraz.isNull()) {
                FLupa = PustaLupa(w.Obszar.BW, w.Obszar.BH);
            } else {
                FLupa = w.Obraz.convertToFormat(QImage::Format_RGB32);
                WykonczLupe(FLupa, G, FLinie, KolorZUstawienia(KolorLinii));
            }
            if (FPasek)
                FPasek->update();
        });
        return;
    }
    if (PanelRysunek->FOryginal.isNull())
        return;
    SkalujObszar(PanelRysunek->FOryginal, FLupa, LW, LH, G.CX, G.CY, G.WF, G.HF, KOLOR_POZA_ARKUSZEM);
    WykonczLupe(FLupa, G, FLinie, KolorZUstawienia(KolorLinii));
}

void TForm1::MenuPokazujBiezacyClick()
{
    PokazujBiezacy = MenuPokazujBiezacy->isChecked();
    ZapiszKonfiguracje();
    OdswiezPasek(); // shows or hides the bar; a bar shown again rebuilds its magnifier
}
