// The edit undo command of the main window: dimension steps (snapshots of
// a dimension's section) and line steps share one counter, and one undo
// takes back whichever step is the most recent.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/HistoriaEdycji.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Parametry.h"
#include "project/PlikIni.h"
#include "ui/Przelacznik.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// Restoring sets both flags: ZapiszParametr reads the document's.
struct TCofanie {
    bool &Okno, &Dok;
    TCofanie(bool &Okno, bool &Dok) : Okno(Okno), Dok(Dok) { Okno = Dok = true; }
    ~TCofanie() { Okno = Dok = false; }
};
} // namespace

void TForm1::ZapamietajWymiar(TPlikIni &Ini, int Nr)
{
    const TDokument &d = Dokument();
    if (FCofanieWymiaru || d.FCofanieWymiaru || !d.edycja || Nr < 1 || Nr > MAX_WYMIAROW)
        return;
    DodajKrokWymiaru(FHistoriaWymiarow, ZdejmijWymiar(Ini, Nr, ++FLicznikOperacji));
}

void TForm1::WyczyscHistorieWymiarow()
{
    FHistoriaWymiarow.clear();
}

void TForm1::PrzywrocWymiar(const TKrokWymiaru &Krok)
{
    TDokument &d = Dokument();
    const int Nr = Krok.Nr;
    if (Nr < 1 || Nr > d.pozycja_max || Nr > MAX_WYMIAROW)
        return;
    TCofanie cofanie(FCofanieWymiaru, d.FCofanieWymiaru);
    ZKomunikatem([&] {
        TPlikIni ini(d.FPlikIni);
        PrzywrocSekcje(ini, Krok);
        WczytajPozycje(d, ini, Nr);
        d.pozycja_pomiaru = Nr;
        // The edit panel and the list show the restored values.
        WczytajParametry(ini);
        OdswiezListeWymiarow(ini);
        PokazGranice();
        ini.Zapisz();
    });
    if (edit_pomiar[Nr]) {
        UlozPole(Nr);
        UstawWygladPola(Nr);
    }
    if (d.edycja)
        PokazKontrolkiEdycji(true);
    OznaczBiezace();
    PanelRysunek->PokazPoleWWidoku(Nr, false);
    FChipy->update();
    FGora->update();
    FStan->update();
    PanelRysunek->OdswiezObraz();
}

void TForm1::CofnijEdycje()
{
    if (!Dokument().edycja)
        return;
    if (FRysujeLinie) {
        Cofnij();
        return;
    }
    // The box being typed in is committed first (its exit handler runs on
    // focus loss), so an undo right after typing takes the typed value back.
    QPointer<QLineEdit> fokus = qobject_cast<QLineEdit *>(focusWidget());
    const QLineEdit *pola[] = {Edit1, Edit2, Edit3, Edit4, EditNazwa, EditOpis, EditNomW, EditTolPlusW, EditTolMinusW};
    if (fokus && std::find(std::begin(pola), std::end(pola), fokus.data()) != std::end(pola))
        fokus->clearFocus();
    else
        fokus = nullptr;
    switch (CoCofnac(FHistoria, FHistoriaWymiarow)) {
    case tcNic:
        QApplication::beep();
        break;
    case tcWymiar:
        PrzywrocWymiar(FHistoriaWymiarow.takeLast());
        break;
    case tcLinia:
        Cofnij();
        break;
    }
    if (fokus && fokus->isVisible() && fokus->isEnabled())
        fokus->setFocus();
}
