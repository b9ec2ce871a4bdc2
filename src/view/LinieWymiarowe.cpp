// Dimension lines over the sheet: drawing them into the card bitmap while
// the panel composes its frame (never a new render of the drawing), the line
// tool's mouse gestures in edit mode, and the line list edits, each written
// to the project at once.
#include "app/Unit1.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "settings/OknoUstawien.h"
#include "ui/Przycisk.h"
#include "view/GeometriaLinii.h"
#include "view/Gladkie.h"
#include "view/PanelRysunku.h"

#include <QPainter>

#include <cmath>

namespace {
void RysujKsztalt(TGladki *G, const TKsztaltLinii &k)
{
    if (!G || !k.Widoczna)
        return;
    const QColor bialy(Qt::white);
    GladkaLinia(G, k.A.X, k.A.Y, k.B.X, k.B.Y, bialy, float(k.Szerokosc + 2 * HALO), 170);
    if (k.Grot1)
        GladkiWielokat(G, k.Halo1.P, 4, bialy, 170);
    if (k.Grot2)
        GladkiWielokat(G, k.Halo2.P, 4, bialy, 170);
    const QColor kolor = KolorZBGR(KolorLinii);
    GladkaLinia(G, k.A.X, k.A.Y, k.B.X, k.B.Y, kolor, float(k.Szerokosc), 255);
    if (k.Grot1)
        GladkiWielokat(G, k.Kolor1.P, 4, kolor, 255);
    if (k.Grot2)
        GladkiWielokat(G, k.Kolor2.P, 4, kolor, 255);
}

// Rewrites "LINIE" of the open project.
void ZapiszLinieProjektu(const QList<TLinia> &Linie)
{
    const TDokument &d = Dokument();
    if (d.nazwa_rysunku.isEmpty() || d.FPlikIni.isEmpty())
        return;
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        ZapiszLinie(ini, Linie);
        ModelProjektu().Zapisz(ini);
    });
}
} // namespace

void TForm1::UtworzLinie()
{
    // Lines lie under anything drawn by an earlier hook (the highlight).
    auto dalej = PanelRysunek->RysujNakladki;
    PanelRysunek->RysujNakladki = [this, dalej](QPainter &C, int X, int Y) {
        RysujLinie(C);
        if (dalej)
            dalej(C, X, Y);
    };
    PanelRysunek->OnMyszWcisnieta = [this](const TMyszRysunku &M) { return LiniaMyszWcisnieta(M); };
    PanelRysunek->OnMyszRuch = [this](const TMyszRysunku &M) { return LiniaMyszRuch(M); };
    PanelRysunek->OnMyszPuszczona = [this](const TMyszRysunku &M) { return LiniaMyszPuszczona(M); };
    PanelRysunek->OnMyszOpuszcza = [this] { LiniaMyszOpuszcza(); };
}

void TForm1::RysujLinie(QPainter &C)
{
    if (FPodswietlona >= FLinie.size())
        FPodswietlona = -1;
    auto G = GladkiStart(C);
    const TWidok &v = PanelRysunek->Widok;
    const int ox = PanelRysunek->FOffX, oy = PanelRysunek->FOffY;
    for (int i = 0; i < FLinie.size(); ++i)
        RysujKsztalt(G.get(), KsztaltLinii(FLinie[i], v, ox, oy, i == FPodswietlona));
    if (FRysujeLinie)
        RysujKsztalt(G.get(), KsztaltLinii(FNowaLinia, v, ox, oy, false));
    GladkiKoniec(G);
}

void TForm1::RysujLinieWymiarowa(QPainter &C, const TLinia &L, bool Podswietlona)
{
    auto G = GladkiStart(C);
    RysujKsztalt(G.get(), KsztaltLinii(L, PanelRysunek->Widok, PanelRysunek->FOffX, PanelRysunek->FOffY, Podswietlona));
}

int TForm1::ZnajdzLinie(int X, int Y) const
{
    return ::ZnajdzLinie(FLinie, PanelRysunek->Widok, X, Y);
}

void TForm1::WstawLinie(int Idx, const TLinia &L, bool ZHistoria)
{
    TLinieEdycja{FLinie, FHistoria, FLicznikOperacji}.Wstaw(Idx, L, ZHistoria);
    ZapiszLinieProjektu(FLinie);
    PanelRysunek->OdswiezObraz();
}

void TForm1::UsunLinie(int Idx, bool ZHistoria)
{
    if (!TLinieEdycja{FLinie, FHistoria, FLicznikOperacji}.Usun(Idx, ZHistoria))
        return;
    FPodswietlona = -1;
    ZapiszLinieProjektu(FLinie);
    PanelRysunek->OdswiezObraz();
}

void TForm1::PrzelaczStrzalki(int Idx)
{
    if (!TLinieEdycja{FLinie, FHistoria, FLicznikOperacji}.PrzelaczStrzalki(Idx))
        return;
    ZapiszLinieProjektu(FLinie);
    PanelRysunek->OdswiezObraz();
}

void TForm1::UstawKoniecLinii(int X, int Y, bool Prosto)
{
    UstawKoniec(FNowaLinia, PanelRysunek->Widok, X, Y, Prosto);
}

void TForm1::Cofnij()
{
    if (FRysujeLinie) {
        // The first undo only drops the line being drawn.
        FRysujeLinie = false;
        PanelRysunek->OdswiezObraz();
        return;
    }
    if (!TLinieEdycja{FLinie, FHistoria, FLicznikOperacji}.Cofnij())
        return;
    FPodswietlona = -1;
    ZapiszLinieProjektu(FLinie);
    PanelRysunek->OdswiezObraz();
}

void TForm1::ToggleLiniaChange()
{
    FRysujeLinie = false;
    const bool narzedzie = Dokument().edycja && PanelRysunek->NarzedzieLinii;
    if (narzedzie)
        PanelRysunek->setCursor(Qt::CrossCursor);
    else
        PanelRysunek->unsetCursor();
    PanelRysunek->OdswiezObraz();
    if (FNarzLinia && FNarzWskaz) {
        FNarzLinia->SetWcisniety(narzedzie);
        FNarzWskaz->SetWcisniety(!narzedzie);
    }
}

bool TForm1::LiniaMyszWcisnieta(const TMyszRysunku &M)
{
    const TWidok &v = PanelRysunek->Widok;
    if (!Dokument().edycja || v.FRysW <= 0 || v.FRysH <= 0)
        return false;
    const int X = M.Pozycja.x(), Y = M.Pozycja.y();
    if (M.Przycisk == Qt::RightButton) {
        const int Idx = ZnajdzLinie(X, Y);
        if (Idx >= 0)
            UsunLinie(Idx, true);
        return true;
    }
    if (M.Przycisk == Qt::LeftButton && PanelRysunek->NarzedzieLinii) {
        if (X >= v.FRysX && X <= v.FRysX + v.FRysW && Y >= v.FRysY && Y <= v.FRysY + v.FRysH) {
            FNowaLinia = PoczatekLinii(v, X, Y);
            FRysujeLinie = true;
        }
        return true;
    }
    return false;
}

bool TForm1::LiniaMyszRuch(const TMyszRysunku &M)
{
    const bool edycja = Dokument().edycja;
    const TWidok &v = PanelRysunek->Widok;
    if (FRysujeLinie) {
        if (!edycja || !PanelRysunek->NarzedzieLinii) {
            // The tool went off under the gesture.
            ToggleLiniaChange();
            return false;
        }
        UstawKoniecLinii(M.Pozycja.x(), M.Pozycja.y(), M.Klawisze.testFlag(Qt::ShiftModifier));
        PanelRysunek->OdswiezObraz();
        PanelRysunek->setCursor(Qt::CrossCursor);
        return true;
    }
    const int Idx = edycja && v.FRysW > 0 ? ZnajdzLinie(M.Pozycja.x(), M.Pozycja.y()) : -1;
    if (Idx != FPodswietlona) {
        FPodswietlona = Idx;
        PanelRysunek->OdswiezObraz();
    }
    if (Idx >= 0) {
        PanelRysunek->setCursor(Qt::PointingHandCursor);
        return true;
    }
    if (edycja && PanelRysunek->NarzedzieLinii) {
        PanelRysunek->setCursor(Qt::CrossCursor);
        return true;
    }
    return false; // the panel's own cursor: hand when zoomed
}

bool TForm1::LiniaMyszPuszczona(const TMyszRysunku &M)
{
    if (!FRysujeLinie || M.Przycisk != Qt::LeftButton)
        return false;
    const TWidok &v = PanelRysunek->Widok;
    UstawKoniecLinii(M.Pozycja.x(), M.Pozycja.y(), M.Klawisze.testFlag(Qt::ShiftModifier));
    FRysujeLinie = false;
    if (!Dokument().edycja) {
        PanelRysunek->OdswiezObraz();
        return true;
    }
    if (DlugoscNaEkranie(FNowaLinia, v) >= MIN_DL_LINII) {
        WstawLinie(int(FLinie.size()), FNowaLinia, true);
        return true;
    }
    // Too short for a line: a click, which cycles the arrows of a line there.
    const int Idx = ZnajdzLinie(v.PunktX(FNowaLinia.X1), v.PunktY(FNowaLinia.Y1));
    if (Idx >= 0)
        PrzelaczStrzalki(Idx);
    else
        PanelRysunek->OdswiezObraz();
    return true;
}

void TForm1::LiniaMyszOpuszcza()
{
    if (FPodswietlona < 0)
        return;
    FPodswietlona = -1;
    PanelRysunek->OdswiezObraz();
}
