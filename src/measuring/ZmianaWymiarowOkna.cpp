#include "measuring/ZmianaWymiarowOkna.h"

#include "app/Unit1.h"
#include "measuring/Odczyt.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/SesjaPomiaru.h"
#include "measuring/ZmianaWymiarow.h"
#include "project/Dokument.h"
#include "project/Linie.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "view/PanelRysunku.h"

namespace {
bool DoPomiaru(const TDokument &d)
{
    return !d.edycja && !d.nazwa_rysunku.isEmpty() && ModelProjektu().Jest(d.FPlikIni);
}

void UtworzPola(TForm1 &F, const TPlikIni &Ini, int Od, int Ile)
{
    TDokument &d = Dokument();
    for (int nr = Od; nr <= Ile; ++nr) {
        WczytajPozycje(d, Ini, nr);
        F.UtworzPolePomiarowe(nr);
    }
    d.pozycja_max = Ile;
    ZapamietajWymiary(Ini, Ile);
    F.FLinie = WczytajLinie(Ini);
    F.PrzeliczWzory();
    F.OdswiezPasek();
    F.UlozWszystkiePola();
    F.PanelRysunek->OdswiezObraz();
}

// Nothing of the part measured: the fields are made anew, the box in use
// keeps the focus while its dimension is still there.
void Odbuduj(TForm1 &F, const TPlikIni &Ini)
{
    const int fokus = F.BiezacyNr();
    const bool mialFokus = fokus && F.edit_pomiar[fokus]->hasFocus();
    F.UsunPolaPomiarowe();
    const int ile = LiczbaWymiarow(Ini);
    UtworzPola(F, Ini, 1, ile);
    if (fokus >= 1 && fokus <= ile && F.edit_pomiar[fokus]) {
        Dokument().FBiezacePole = fokus;
        if (mialFokus)
            F.edit_pomiar[fokus]->setFocus();
    } else if (mialFokus)
        F.UstawFokusNaPierwszymPolu();
}

void Zastosuj(TForm1 &F)
{
    const TDokument &d = Dokument();
    if (!DoPomiaru(d))
        return;
    TModelProjektu &m = ModelProjektu();
    const TPlikIni &ini = m.Ini();
    switch (ZmianaWymiarow(d, m.Poprzedni(), ini)) {
    case TZmianaWymiarow::Brak:
        return;
    case TZmianaWymiarow::Odbuduj:
        Odbuduj(F, ini);
        return;
    case TZmianaWymiarow::Dopisz:
        // The readings stay; the part is whole once the new ones are read too.
        UtworzPola(F, ini, d.pozycja_max + 1, LiczbaWymiarow(ini));
        return;
    case TZmianaWymiarow::Wstrzymaj:
        m.Wstrzymaj();
        return;
    }
}
} // namespace

void SluchajZmianWymiarow(TForm1 &F)
{
    // At once, before any further reading is judged: a part with readings
    // keeps the dimensions it began with (taken away or renumbered, they
    // would misjudge it). The window itself changes on a later turn: the
    // change may come in the middle of a reading.
    QObject::connect(&ModelProjektu(), &TModelProjektu::Zmieniony, &F, [&F] {
        const TDokument &d = Dokument();
        TModelProjektu &m = ModelProjektu();
        if (DoPomiaru(d) && d.pozycja_max > 0
            && ZmianaWymiarow(d, m.Poprzedni(), m.Ini()) == TZmianaWymiarow::Wstrzymaj) {
            m.Wstrzymaj();
            return;
        }
        QMetaObject::invokeMethod(&F, [&F] { Zastosuj(F); }, Qt::QueuedConnection);
    });
    // The part stored and the next begun: the change held back comes now.
    QObject::connect(
        &SesjaPomiaru(), &TSesjaPomiaru::NowaCzescZaczeta, &F,
        [] {
            if (ModelProjektu().Wstrzymany())
                ModelProjektu().Pusc();
        },
        Qt::QueuedConnection);
}
