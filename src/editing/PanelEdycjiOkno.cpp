// The edit panel's painted captions, the dimension chips, the tool bar over
// the drawing, and the result list drawn row by row.
#include "editing/ChipyWymiarow.h"
#include "editing/PanelTolerancji.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "measuring/KolumnyTabeli.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"
#include "view/PanelRysunku.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cmath>

namespace {
const QColor SZARY(0x70, 0x70, 0x70);
const QColor JASNY(0x96, 0x96, 0x96);
const QColor WYLACZONY(0xB4, 0xB4, 0xB4);
const QColor CIEMNY(0x1E, 0x1E, 0x1E);
const QColor TLO(0xFA, 0xFA, 0xFA);

void Czcionka(QPainter &C, const QFont &baza, int Wys, bool Pogrubiony)
{
    QFont f = baza;
    UstawWysokoscCzcionki(f, Wys);
    f.setBold(Pogrubiony);
    C.setFont(f);
}

// Rows of the result list are drawn by the window; each is 30 px high.
class TRysownikListy : public QStyledItemDelegate {
public:
    TRysownikListy(TForm1 *f) : QStyledItemDelegate(f), F(f) {}
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        p->save();
        F->ListBox1DrawItem(*p, i.row(), o.rect);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &) const override
    {
        return QSize(o.rect.width(), 30);
    }
    TForm1 *F;
};

QScrollArea *Przewijanie(const TForm1 &F)
{
    return F.FPrzewijanieChipow;
}

// Chip rows of the dimensions for an area W wide.
int WierszeChipow(int W)
{
    const int P = std::max(1, (W + 5) / 43);
    return std::max(1, (Dokument().pozycja_max + P - 1) / P);
}
} // namespace

int UlozChipy(TForm1 &F, int X, int Y, int W, int Wierszy)
{
    QScrollArea *p = Przewijanie(F);
    const int h = std::clamp(Wierszy, 1, WierszeChipow(W)) * 34;
    if (!p) {
        F.FChipy->setGeometry(X, Y, W, h);
        return h;
    }
    p->show();
    p->setGeometry(X, Y, W, h);
    // Rows that do not fit scroll; the bar takes its width from the chips.
    int w = W;
    if (WierszeChipow(W) * 34 > h)
        w = std::max(43, W - p->verticalScrollBar()->sizeHint().width());
    F.FChipy->setGeometry(0, 0, w, WierszeChipow(w) * 34);
    PokazBiezacyChip(F);
    return h;
}

void UkryjChipy(TForm1 &F)
{
    if (QScrollArea *p = Przewijanie(F))
        p->hide();
}

void PokazBiezacyChip(TForm1 &F)
{
    QScrollArea *p = Przewijanie(F);
    const TDokument &d = Dokument();
    if (!p || !d.edycja || d.pozycja_pomiaru < 1 || d.pozycja_pomiaru > d.pozycja_max)
        return;
    const QRect r = F.ProstokatChipa(d.pozycja_pomiaru);
    p->ensureVisible(r.center().x(), r.center().y(), 0, 17);
}

// Wiring of the painted parts, called from UtworzEdycje.
void PodlaczPanelEdycji(TForm1 &F)
{
    F.PanelEdycji->OnPaint = [f = &F](QPainter &C) { f->PanelEdycjiPaint(C); };
    F.FChipy->Kolor = TLO;
    auto *przewijanie = new QScrollArea(F.PanelEdycji);
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setFocusPolicy(Qt::NoFocus);
    przewijanie->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    przewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijanie->setWidgetResizable(false);
    QPalette pal = przewijanie->palette();
    pal.setColor(QPalette::Window, TLO);
    przewijanie->setPalette(pal);
    przewijanie->viewport()->setAutoFillBackground(true);
    przewijanie->setWidget(F.FChipy);
    przewijanie->hide();
    F.FPrzewijanieChipow = przewijanie;
    F.FChipy->OnPaint = [f = &F](QPainter &C) { f->ChipyPaint(C); };
    F.FChipy->OnMouseUp = [f = &F](QMouseEvent *E) { f->ChipyMouseUp(E); };
    F.FNarzedzia->OnPaint = [f = &F](QPainter &C) { f->NarzedziaPaint(C); };
    F.ListBox1->setItemDelegate(new TRysownikListy(&F));
    F.ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    F.ListBox1->setUniformItemSizes(true);
    PodlaczPanelTolerancji(F);
}

void TForm1::PanelEdycjiPaint(QPainter &C)
{
    const int W = PanelEdycji->width(), H = PanelEdycji->height();
    const QFont baza = font();
    auto Tekst = [&](int X, int Y, const QString &T, const QColor &Kolor, int Wys, bool Pogrubiony) {
        Czcionka(C, baza, Wys, Pogrubiony);
        TekstXY(C, X, Y, T, Kolor);
    };
    const TDokument &d = Dokument();
    if (!d.edycja) {
        Pioro(C, W_LINIA);
        Linia(C, 14, 2, W - 14, 2);
        return;
    }
    const int Nr = d.pozycja_pomiaru;
    auto Kol = [&](bool Aktywna) { return Aktywna ? SZARY : WYLACZONY; };

    C.setFont(baza);
    RysujSekcje(C, 14, FYDetal, W - 14, QStringLiteral("DETAL"));
    Tekst(14, FYDetal + 24, QStringLiteral("Nazwa detalu"), SZARY, -12, false);
    if (!d.FPlikIni.isEmpty())
        Tekst(W - 164, FYDetal + 24, QStringLiteral("plik: ") + NazwaDetalu(), JASNY, -11, false);

    C.setFont(baza);
    RysujSekcje(C, 14, FYWymiar, W - 14, QStringLiteral("WYMIAR"));
    Tekst(14, FYRodzaj + 9, QStringLiteral("Rodzaj"), SZARY, -12, false);
    Tekst(14, FYWartosci, QStringLiteral("Nominał"), SZARY, -12, false);
    Tekst(164, FYWartosci, QStringLiteral("Tol. dolna  −"), SZARY, -12, false);
    Tekst(284, FYWartosci, QStringLiteral("Tol. górna  +"), SZARY, -12, false);
    const bool wzor = Nr >= 1 && Nr <= MAX_WYMIAROW && d.Obliczany[Nr];
    Tekst(14, FYWzor, QStringLiteral("Wzór (dla wymiaru ze wzoru)"), Kol(wzor), -12, false);

    // A reminder only: on a low panel it gives way to "+  Dodaj wymiar".
    if (FYLinie + 58 <= FYDodaj) {
        C.setFont(baza);
        RysujSekcje(C, 14, FYLinie, W - 14, QStringLiteral("LINIE WYMIAROWE"));
        Tekst(14, FYLinie + 24, QStringLiteral("Narzędzie „Linia wymiarowa” jest na pasku nad rysunkiem."), SZARY,
              -12, false);
        Tekst(14, FYLinie + 42,
              QStringLiteral("przeciągnij – nowa linia  ·  klik w linię – strzałki  ·  prawy przycisk – usuń  ·  "
                             "Shift – prosto"),
              JASNY, -11, false);
    }

    Pioro(C, W_LINIA);
    Linia(C, 14, H - 66, W - 14, H - 66);
    if (FYDodaj < H - 60)
        Tekst(14, H - 40, QStringLiteral("✓  Zmiany zapisują się automatycznie"), SZARY, -12, false);
}

void TForm1::UstawKolumne(bool Wzor)
{
    const bool edycja = Dokument().edycja;
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->setVisible(edycja && !Wzor);
    for (QLineEdit *e : {EditNomW, EditTolMinusW, EditTolPlusW})
        e->setVisible(edycja && Wzor);
    PokazPanelTolerancji(*this, edycja);
}

int TForm1::IleWierszyChipow(int W) const
{
    const int P = std::max(1, (W + 5) / 43);
    return std::max(1, (Dokument().pozycja_max + P - 1) / P);
}

QRect TForm1::ProstokatChipa(int Nr) const
{
    const int P = std::max(1, (FChipy->width() + 5) / 43);
    const int l = ((Nr - 1) % P) * 43, t = ((Nr - 1) / P) * 34;
    return QRect(l, t, 38, 28);
}

void TForm1::ChipyPaint(QPainter &C)
{
    const TDokument &d = Dokument();
    C.fillRect(FChipy->rect(), TLO);
    Czcionka(C, font(), -11, true);
    if (d.pozycja_max <= 0) {
        Czcionka(C, font(), -11, false);
        TekstXY(C, 0, 6, QStringLiteral("Brak wymiarów – kliknij „+ Dodaj wymiar” niżej w tym panelu."), SZARY);
        return;
    }
    C.setRenderHint(QPainter::Antialiasing, false);
    // Hundreds of chips, a few rows in view: only those are drawn.
    const QRect widac = FChipy->Malowany();
    for (int Nr = 1; Nr <= d.pozycja_max; ++Nr) {
        const QRect r = ProstokatChipa(Nr);
        if (!r.adjusted(-2, -2, 2, 2).intersects(widac))
            continue;
        const bool biezacy = Nr == d.pozycja_pomiaru;
        QColor tekst = CIEMNY;
        if (biezacy) {
            Pioro(C, W_AKCENT);
            PedzelPelny(C, W_AKCENT);
            tekst = Qt::white;
        } else {
            Pioro(C, W_RAMKA_POLA);
            PedzelPelny(C, Nr <= MAX_WYMIAROW && d.Obliczany[Nr] ? QColor(0xEC, 0xEC, 0xEC) : QColor(Qt::white));
        }
        ZaokraglonyProstokat(C, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), 10);
        const QString t = QStringLiteral("D") + QString::number(Nr);
        PedzelPusty(C);
        TekstXY(C, r.left() + (r.width() - SzerokoscTekstu(C, t)) / 2,
                r.top() + (r.height() - WysokoscTekstu(C, t)) / 2, t, tekst);
        PioroIPedzelPelne(C);
    }
    ZaznaczChipyTolerancji(*this, C);
}

void TForm1::ChipyMouseUp(QMouseEvent *E)
{
    const TDokument &d = Dokument();
    if (!d.edycja || E->button() != Qt::LeftButton || d.pozycja_max < 1)
        return;
    const QPoint p = E->position().toPoint();
    for (int Nr = 1; Nr <= d.pozycja_max; ++Nr)
        if (ProstokatChipa(Nr).contains(p)) {
            if (Nr != d.pozycja_pomiaru)
                WybierzWymiar(Nr);
            return;
        }
}

void TForm1::OdswiezNarzedzia()
{
    if (!FNarzWskaz || !FNarzLinia)
        return;
    const bool linia = PanelRysunek->NarzedzieLinii;
    FNarzWskaz->SetWcisniety(!linia);
    FNarzLinia->SetWcisniety(linia);
    OdswiezStan();
}

// The tool change itself (cursor, the line being drawn) belongs to the
// line tool; here the flag, the cursor and the buttons follow.
static void ZmienNarzedzie(TForm1 &F, bool Linia)
{
    F.PanelRysunek->NarzedzieLinii = Linia && Dokument().edycja;
    F.ToggleLiniaChange(); // drops a line being drawn, sets the cursor
    F.OdswiezNarzedzia();
}

void TForm1::NarzWskazClick()
{
    ZmienNarzedzie(*this, false);
}

void TForm1::NarzLiniaClick()
{
    ZmienNarzedzie(*this, true);
}

void TForm1::NarzedziaPaint(QPainter &C)
{
    const int W = FNarzedzia->width(), H = FNarzedzia->height();
    C.fillRect(0, 0, W, H, TLO);
    Pioro(C, W_RAMKA_POLA);
    PedzelPelny(C, Qt::white);
    ZaokraglonyProstokat(C, 0, 0, W, H, 12);
}

int TForm1::OdswiezListeWymiarow(TPlikIni &Ini)
{
    TDokument &d = Dokument();
    ListBox1->clear();
    ZapomnijWierszeListy(d);
    int n = 0;
    while (n < LIMIT_WYMIAROW && WymiarIstnieje(Ini, n + 1))
        ++n;
    // Hidden while editing; measuring empties the list again.
    for (int i = 1; i <= n; ++i)
        ListBox1->addItem(QStringLiteral("D") + QString::number(i));
    return n;
}

void TForm1::ListBox1DrawItem(QPainter &C, int Index, const QRect &ARect)
{
    const TDokument &d = Dokument();
    const QFont baza = ListBox1->font();
    const int L = ARect.left(), T = ARect.top(), R = ARect.left() + ARect.width(),
              B = ARect.top() + ARect.height();
    C.fillRect(ARect, TLO);
    if (d.edycja || Index < 0 || Index >= d.FWyniki.size()) {
        if (QListWidgetItem *w = ListBox1->item(Index)) {
            C.setFont(baza);
            TekstXY(C, L + 2, T + 2, w->text(), w->foreground().color());
        }
        return;
    }
    const TWynik &Wy = d.FWyniki[Index];
    const TKolumnyTabeli K = KolumnyTabeli(R - L, d.pozycja_max);
    const int Biez = BiezacyNr();
    const int Y = (T + B) / 2;
    auto Tekst = [&](int X, const QString &Txt, const QColor &Kolor, int Wys, bool Pogrubiony) {
        Czcionka(C, baza, Wys, Pogrubiony);
        TekstXY(C, L + X, Y - WysokoscTekstu(C, QStringLiteral("0")) / 2, Txt, Kolor);
    };

    const bool biezacy = Wy.Nr == Biez && Biez > 0;
    if (biezacy) {
        Pioro(C, W_AKCENT_JASNY);
        PedzelPelny(C, W_AKCENT_JASNY);
        ZaokraglonyProstokat(C, L, T + 2, R, B - 2, 8);
    }
    Pioro(C, QColor(0xF0, 0xF0, 0xF0));
    Linia(C, L + 4, B - 1, R - 4, B - 1);
    PedzelPusty(C);

    const QString nr = QStringLiteral("D") + QString::number(Wy.Nr);
    Tekst(K.Nr, nr, biezacy ? W_AKCENT : CIEMNY, -13, true);
    if (Wy.Obliczany) {
        const int w = SzerokoscTekstu(C, nr);
        Tekst(K.Nr + w + 3, QStringLiteral("="), JASNY, -11, false);
    }
    const TTekstyWiersza teksty = TekstyWierszaWyniku(Wy);
    Tekst(K.Nominal, teksty.Nominal, SZARY, -13, false);
    Tekst(K.Tolerancja, teksty.Tolerancja, SZARY, -12, false);
    if (Wy.Pominiety) {
        Tekst(K.Odczyt, QStringLiteral("—"), WYLACZONY, -13, true);
        Tekst(K.Pasek, QStringLiteral("pominięty"), WYLACZONY, -12, false);
        PioroIPedzelPelne(C);
        return;
    }
    const QColor kolor = Wy.OK ? W_OK : W_NOK;
    Tekst(K.Odczyt, teksty.Odczyt, kolor, -13, true);
    Tekst(K.Odchylka, teksty.Odchylka, kolor, -13, false);
    if (std::fabs(Wy.Poza) > 0.0005)
        Tekst(K.Poza, TekstPozaTolerancja(Wy.Poza), W_NOK, -13, true);
    else
        Tekst(K.Poza, QStringLiteral("—"), WYLACZONY, -13, false);

    const double srodek = (Wy.TolPlus - Wy.TolMinus) * 0.5 + Wy.Nominal;
    const double pol = (Wy.TolPlus + Wy.TolMinus) * 0.5;
    double polozenie = 0;
    if (pol > 1e-6)
        polozenie = (Wy.Wartosc - srodek) / pol;
    else
        polozenie = Wy.Wartosc > srodek ? 1 : (Wy.Wartosc < srodek ? -1 : 0);
    RysujPasekTolerancji(C, QRect(L + K.Pasek, Y - 5, K.PasekKoniec - K.Pasek, 10), polozenie, !Wy.OK);
    RysujPlakietke(C, QRect(L + K.Ocena, T, (R - 2) - (L + K.Ocena), B - T), !Wy.OK);
    PioroIPedzelPelne(C);
}
