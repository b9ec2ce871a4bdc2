// The edit undo command of the main window: dimension steps (snapshots of
// a dimension's section) and line steps share one counter, and one undo
// takes back whichever step is the most recent; redo does the undone steps
// again, the last undone first.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/HistoriaEdycji.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Parametry.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "recognition/OknoRozpoznawania.h"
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

void TForm1::ZapamietajWymiar(const TPlikIni &Ini, int Nr)
{
    const TDokument &d = Dokument();
    if (FCofanieWymiaru || d.FCofanieWymiaru || !d.edycja || Nr < 1 || Nr > MAX_WYMIAROW)
        return;
    DodajKrokWymiaru(FHistoriaWymiarow, ZdejmijWymiar(Ini, Nr, ++FLicznikOperacji));
}

void TForm1::WyczyscHistorieWymiarow()
{
    FHistoriaWymiarow.clear();
    FPonowienia.Wyczysc();
}

void TForm1::PrzywrocWymiar(const TKrokWymiaru &Krok)
{
    TDokument &d = Dokument();
    const int Nr = Krok.Nr;
    if (Nr < 1 || Nr > d.pozycja_max || Nr > MAX_WYMIAROW)
        return;
    TCofanie cofanie(FCofanieWymiaru, d.FCofanieWymiaru);
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        PrzywrocSekcje(ini, Krok);
        WczytajPozycje(d, ini, Nr);
        d.pozycja_pomiaru = Nr;
        // The edit panel and the list show the restored values.
        WczytajParametry(ini);
        OdswiezListeWymiarow(ini);
        PokazGranice();
        ModelProjektu().Zapisz(ini);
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
    OdswiezStan();
    PanelRysunek->OdswiezObraz();
}

namespace {
// The box being typed in is committed first (its exit handler runs on
// focus loss), so an undo right after typing takes the typed value back.
// Returns the box, to get the focus back afterwards.
QPointer<QLineEdit> ZatwierdzPole(TForm1 &F)
{
    QPointer<QLineEdit> fokus = qobject_cast<QLineEdit *>(F.focusWidget());
    const QLineEdit *pola[] = {F.Edit1, F.Edit2, F.Edit3, F.Edit4, F.EditNazwa, F.EditOpis, F.EditNomW,
                               F.EditTolPlusW, F.EditTolMinusW};
    if (fokus && std::find(std::begin(pola), std::end(pola), fokus.data()) != std::end(pola))
        fokus->clearFocus();
    else
        fokus = nullptr;
    return fokus;
}

void OddajFokus(const QPointer<QLineEdit> &fokus)
{
    if (fokus && fokus->isVisible() && fokus->isEnabled())
        fokus->setFocus();
}

TKrokWymiaru StanWymiaru(int Nr, qint64 Kolejnosc)
{
    const TPlikIni &ini = ModelProjektu().Dla(Dokument().FPlikIni);
    return ZdejmijWymiar(ini, Nr, Kolejnosc);
}
} // namespace

void TForm1::CofnijEdycje()
{
    if (!Dokument().edycja)
        return;
    if (FRysujeLinie) {
        Cofnij();
        return;
    }
    const QPointer<QLineEdit> fokus = ZatwierdzPole(*this);
    if (CofnijPrzyjecieRozpoznanych(*this)) {
        OddajFokus(fokus);
        return;
    }
    FPonowienia.Sprawdz(FLicznikOperacji);
    switch (CoCofnac(FHistoria, FHistoriaWymiarow)) {
    case tcNic:
        QApplication::beep();
        break;
    case tcWymiar: {
        const TKrokWymiaru krok = FHistoriaWymiarow.takeLast();
        const TKrokWymiaru teraz = StanWymiaru(krok.Nr, ++FPonowienia.Licznik);
        PrzywrocWymiar(krok);
        FPonowienia.Wymiary.append(teraz);
        break;
    }
    case tcLinia:
        FPonowienia.Linie.append(OdwrotnoscKroku(FHistoria.last(), FLinie, ++FPonowienia.Licznik));
        Cofnij();
        break;
    }
    OddajFokus(fokus);
}

void TForm1::PonowEdycje()
{
    if (!Dokument().edycja || FRysujeLinie)
        return;
    const QPointer<QLineEdit> fokus = ZatwierdzPole(*this);
    FPonowienia.Sprawdz(FLicznikOperacji);
    switch (CoCofnac(FPonowienia.Linie, FPonowienia.Wymiary)) {
    case tcNic:
        QApplication::beep();
        break;
    case tcWymiar: {
        const TKrokWymiaru krok = FPonowienia.Wymiary.takeLast();
        DodajKrokWymiaru(FHistoriaWymiarow, StanWymiaru(krok.Nr, ++FLicznikOperacji));
        PrzywrocWymiar(krok);
        break;
    }
    case tcLinia: {
        // Undoing the reverse step is the redo; the step it reverses goes
        // back into the undo history as the newest one.
        const TOperacjaLinii krok = FPonowienia.Linie.takeLast();
        const TOperacjaLinii zwrotny = OdwrotnoscKroku(krok, FLinie, ++FLicznikOperacji);
        FHistoria.append(krok);
        Cofnij();
        FHistoria.append(zwrotny);
        break;
    }
    }
    FPonowienia.PoOstatnim = FLicznikOperacji;
    OddajFokus(fokus);
}
