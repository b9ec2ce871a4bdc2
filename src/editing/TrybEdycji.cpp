// Edit mode of the main window: entering and leaving it, choosing a
// dimension, adding, inserting and deleting dimensions, the kind switch and
// the value boxes of the edit panel. Every change goes to the project file
// at once; the store is saved before the window shows the new state, so
// what the window shows is what reopening the project shows.
#include "app/Dialogi.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/OperacjeWymiarow.h"
#include "editing/PanelTolerancji.h"
#include "formula/FiltrLiczby.h"
#include "formula/ParserWzoru.h"
#include "measuring/PolePomiarowe.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/Parametry.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "recognition/OknoRozpoznawania.h"
#include "reports/RysunekZBalonamiOkno.h"
#include "settings/Konfiguracja.h"
#include "tolerances/Pasowania.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "view/GeometriaZnacznika.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cmath>

void PodlaczPanelEdycji(TForm1 &F); // PanelEdycjiOkno.cpp

namespace {
const QString NOMINAL = QStringLiteral("NOMINAL");
const QString TOL_MINUS = QStringLiteral("TOL_MINUS");
const QString TOL_PLUS = QStringLiteral("TOL_PLUS");

QString Zero()
{
    return FormatFloat(QStringLiteral("##0.00"), 0);
}

bool MozeWziacFokus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// Saves the store; a failed save leaves nothing for the store's own last
// silent attempt, so the file keeps its old state as the window does.
void ZapiszWszystko(TPlikIni &ini)
{
    try {
        ModelProjektu().Zapisz(ini);
    } catch (...) {
        ini.FZmieniony = false;
        throw;
    }
}

// Focus leaving a box is its exit; keys of the number boxes are filtered.
class TFiltrPanelu : public QObject {
public:
    TFiltrPanelu(TForm1 *f) : QObject(f), F(f) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Boxes losing the focus while the window is being destroyed commit nothing.
        auto *pole = qobject_cast<QLineEdit *>(o);
        if (!pole || Form1 != F)
            return false;
        if (e->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
                Wyjscie(pole);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (pole == F->Edit4)
            return F->Edit4KeyPress(k);
        if ((pole == F->Edit3 || pole == F->EditTolPlusW) && F->TolGornaKeyDown(pole, k))
            return true;
        return F->FiltrujLiczbe(pole, k);
    }
    void Wyjscie(QLineEdit *p)
    {
        if (p == F->Edit1)
            F->Edit1Exit();
        else if (p == F->Edit2)
            F->Edit2Exit();
        else if (p == F->Edit3)
            F->Edit3Exit();
        else if (p == F->Edit4)
            F->Edit4Exit();
        else if (p == F->EditNomW)
            F->EditNomWExit();
        else if (p == F->EditTolPlusW)
            F->EditTolPlusWExit();
        else if (p == F->EditTolMinusW)
            F->EditTolMinusWExit();
    }
    TForm1 *F;
};

// A value box's text under its key, only while the box is enabled (the
// emptied boxes of the other kind never overwrite the values). A text that
// is not a number is not stored: the box gets the stored value back.
// Tolerances may be negative: a field off the nominal.
bool TolerancjaDoZapisu(const QString &Tekst)
{
    double v = 0;
    return ProbujTekstNaLiczbe(Tekst, v) && std::isfinite(v) && !Tekst.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

void ZapiszPole(TForm1 &F, QLineEdit *e, const QString &klucz)
{
    const TDokument &d = Dokument();
    if (!e->isEnabled() || !d.edycja || d.pozycja_pomiaru <= 0 || d.FPlikIni.isEmpty())
        return;
    const bool tolerancja = klucz == TOL_MINUS || klucz == TOL_PLUS;
    const QString s = QString::number(d.pozycja_pomiaru);
    auto Przywroc = [&](const QString &powod) {
        QString stary;
        {
            const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
            const double v = CzytajFloat(ini, s, klucz, 0);
            stary = tolerancja ? TekstPolaTolerancji(v) : FormatFloat(QStringLiteral("##0.00"), v);
        }
        e->setText(stary);
        F.PokazGranice();
        Dialogi().Komunikat(powod + QStringLiteral("\nPrzywrócono ") + stary + QStringLiteral("."), rkOstrzezenie);
    };
    QString t = e->text();
    // "20 H7", "Ø20 g6": the number is the nominal, the code goes to the fit box.
    QString liczba, kod;
    if (!tolerancja && !WartoscDoZapisu(t) && RozbierzNominal(t, liczba, kod)) {
        t = liczba;
        e->setText(t);
    }
    if (t.trimmed().isEmpty()) {
        t = Zero();
        e->setText(t);
    } else if (!(tolerancja ? TolerancjaDoZapisu(t) : WartoscDoZapisu(t))) {
        Przywroc(QStringLiteral("Niepoprawna wartość „") + t + QStringLiteral("” - wpisz liczbę, np. 12,5."));
        return;
    }
    bool kasujPasowanie = false;
    if (tolerancja) {
        double nowa = 0, inna = 0, nominal = 0;
        QString stara, kod;
        ProbujTekstNaLiczbe(t, nowa);
        {
            const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
            stara = ini.CzytajTekst(s, klucz);
            inna = CzytajFloat(ini, s, klucz == TOL_MINUS ? TOL_PLUS : TOL_MINUS, 0);
            nominal = CzytajFloat(ini, s, NOMINAL, 0);
            kod = ini.CzytajTekst(s, KLUCZ_PASOWANIA).trimmed();
        }
        const double tm = klucz == TOL_MINUS ? nowa : inna, tp = klucz == TOL_PLUS ? nowa : inna;
        if (PoleOdwrocone(tm, tp)) {
            const QString wz = QStringLiteral("0.00##");
            Przywroc(QStringLiteral("Dolna granica pola tolerancji (") + FormatFloat(wz, DolnaGranica(nominal, tm))
                     + QStringLiteral(") leżałaby powyżej górnej (") + FormatFloat(wz, GornaGranica(nominal, tp))
                     + QStringLiteral(").\nPole nad nominałem: wpisz najpierw tolerancję górną, potem ujemną "
                                      "dolną."));
            return;
        }
        // A tolerance typed by hand no longer follows the fit code.
        kasujPasowanie = !kod.isEmpty() && InnaWartosc(klucz, stara, t);
    }
    F.ZapiszParametr(klucz, t);
    if (kasujPasowanie)
        UstawPasowanie(F, QString());
    else if (!kod.isEmpty())
        UstawPasowanie(F, kod, true);
    else if (klucz == NOMINAL)
        PrzeliczPasowanie(F);
}

// Dimensions added in this edit session, by their numbers now: deleting
// one still empty needs no question.
const char *const NOWE_WYMIARY = "noweWymiary";

QList<int> NoweWymiary(const TForm1 &F)
{
    return F.property(NOWE_WYMIARY).value<QList<int>>();
}

// After inserting (Przesun +1) or deleting (-1) dimension Nr: the numbers
// above it move, Nr itself is added or dropped.
void ZmienNoweWymiary(TForm1 &F, int Nr, int Przesun)
{
    QList<int> nowe;
    for (int n : NoweWymiary(F))
        if (n != Nr || Przesun > 0)
            nowe << (n >= Nr ? n + Przesun : n);
    if (Przesun > 0)
        nowe << Nr;
    F.setProperty(NOWE_WYMIARY, QVariant::fromValue(nowe));
}

// The fields and markers of 1..pozycja_max again, each at the position the
// saved store holds.
void OdtworzPola(TForm1 &F, const TPlikIni &ini)
{
    TDokument &d = Dokument();
    F.UsunPolaPomiarowe();
    for (int n = 1; n <= d.pozycja_max; ++n) {
        WczytajPozycje(d, ini, n);
        F.UtworzPolePomiarowe(n);
    }
}

// Where an appended field goes: near the sheet's top-left corner as ever,
// but with its centre on the visible card and clear of the floating tool
// bar, so the new field is seen at once.
void MiejsceNowegoPola(TForm1 &F, int Nowy, double &X, double &Y)
{
    X = Y = 0.05;
    const TWidok &v = F.PanelRysunek->Widok;
    if (v.FRysW <= 0 || v.FRysH <= 0)
        return;
    int h = 0;
    for (int n = 1; n <= MAX_WYMIAROW && !h; ++n)
        if (F.edit_pomiar[n])
            h = F.edit_pomiar[n]->height();
    if (!h) {
        TPolePomiarowe probka(Nowy);
        QFont f = probka.font();
        f.setPointSize(RozmiarCzcionkiPol);
        probka.setFont(f);
        h = probka.sizeHint().height();
    }
    // The field and its marker around a centre at (0, 0).
    const TUkladPola u = UkladPola(0, 0, F.SzerokoscPola(), h, RozmiarCzcionkiPol, ZnacznikiZWcieciem, Nowy);
    const QRect blok = u.Pole.united(u.Znacznik);
    const TProstokat k = v.ObszarKarty();
    QRect wolne(k.Left + 2, k.Top + 2, k.Width() - 4, k.Height() - 4);
    if (F.FNarzedzia && F.FNarzedzia->isVisible())
        wolne.setTop(std::max(wolne.top(), F.FNarzedzia->geometry().bottom() + 7));
    auto Wpasuj = [](int c, int od, int doo) { return std::clamp(c, od, std::max(od, doo)); };
    int cx = v.PunktX(X), cy = v.PunktY(Y);
    if (cx < wolne.left() || cx > wolne.right())
        cx = Wpasuj(cx, wolne.left() - blok.left(), wolne.right() - blok.right());
    const bool podPaskiem =
        F.FNarzedzia && F.FNarzedzia->isVisible() && blok.translated(cx, cy).intersects(F.FNarzedzia->geometry());
    if (podPaskiem || cy < wolne.top() || cy > wolne.bottom())
        cy = Wpasuj(cy, wolne.top() - blok.top(), wolne.bottom() - blok.bottom());
    if (cx != v.PunktX(X))
        X = std::clamp(double(cx - v.FRysX) / v.FRysW, 0.0, 1.0);
    if (cy != v.PunktY(Y))
        Y = std::clamp(double(cy - v.FRysY) / v.FRysH, 0.0, 1.0);
}

// Adding or inserting Nowy at (X, Y): the store first, then the window.
void DodajNowy(TForm1 &F, int Nowy, double X, double Y)
{
    TDokument &d = Dokument();
    const int ile = d.pozycja_max;
    if (Nowy < 1 || Nowy > ile + 1 || ile >= LIMIT_WYMIAROW)
        return;
    // A new dimension starts with these very texts on every system.
    const QString zero = QStringLiteral("0,00");
    if (!ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            WstawWymiar(ini, ile, Nowy, X, Y, zero);
            ZapiszWszystko(ini);
        }))
        return;
    d.pozycja_max = ile + 1;
    ZmienNoweWymiary(F, Nowy, +1);
    {
        const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
        OdtworzPola(F, ini);
    }
    // The numbers moved: the part measured before no longer matches them.
    F.ZerujPomiar();
    d.pozycja_pomiaru = Nowy;
    F.OznaczBiezace();
    F.Label2->setText(QStringLiteral("D") + QString::number(Nowy));
    F.Edit4->clear();
    F.EditOpis->clear();
    F.FPrzelacznik->SetWlaczony(false);
    F.FPrzelacznik->setEnabled(true);
    {
        // The fit box shows the new dimension's code (none), so no code of
        // the previous one is applied to it when the box is left.
        const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
        WczytajPanelTolerancji(F, ini);
    }
    F.PokazWartosci(zero, zero, zero, false);
    F.WyczyscHistorieWymiarow();
    F.UlozPanel(true);
    F.FChipy->update();
    QMetaObject::invokeMethod(&F, [f = &F] { f->FokusNominalAsync(); }, Qt::QueuedConnection);
}
} // namespace

void TForm1::UtworzEdycje()
{
    connect(FPrzelTryb, &TPrzelacznik::OnChange, this, [this] { PrzelTrybChange(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(FPrzelacznik, &TPrzelacznik::OnChange, this, [this] { PrzelacznikChange(); });
    connect(FPrzDodaj, &TPrzycisk::clicked, this, [this] { Button1Click(); });
    connect(FPrzUsun, &TPrzycisk::clicked, this, [this] { Button7Click(); });
    connect(FPrzFi, &TPrzycisk::clicked, this, [this] { WstawFiClick(); });
    connect(FPrzZakoncz, &TPrzycisk::clicked, this, [this] { ZakonczEdycjeClick(); });
    connect(FPrzCofnij, &TPrzycisk::clicked, this, [this] { CofnijEdycje(); });
    connect(FNarzWskaz, &TPrzycisk::clicked, this, [this] { NarzWskazClick(); });
    connect(FNarzLinia, &TPrzycisk::clicked, this, [this] { NarzLiniaClick(); });
    connect(FNarzCofnij, &TPrzycisk::clicked, this, [this] { CofnijEdycje(); });
    FNarzLinia->setToolTip(
        QStringLiteral("Przeciągnij na rysunku - nowa linia; klik w linię - strzałki; prawy przycisk - usuń"));
    FNarzWskaz->setToolTip(QStringLiteral(
        "Klik na rysunku przenosi bieżące pole; przeciągnij kwadrat z numerem, aby przesunąć pole"));
    FNarzCofnij->setToolTip(QStringLiteral(
        "Cofnij ostatnią zmianę: linię, położenie pola lub wartość wymiaru (Ctrl+Z)"));
    for (TPrzycisk *p : {FNarzCofnij, FPrzCofnij})
        p->setToolTip(p->toolTip() + QStringLiteral("\nPonów cofniętą zmianę: Ctrl+Y lub Ctrl+Shift+Z"));

    PodlaczPanelEdycji(*this);
    PodlaczRozpoznawanie(*this);
    PodlaczRysunekZBalonami(*this);
    auto *filtr = new TFiltrPanelu(this);
    for (QLineEdit *e : {Edit1, Edit2, Edit3, EditNomW, EditTolMinusW, EditTolPlusW}) {
        e->installEventFilter(filtr);
        connect(e, &QLineEdit::textChanged, this, [this] { WartoscChange(); });
    }
    Edit4->installEventFilter(filtr);
    connect(Edit4, &QLineEdit::textChanged, this, [this] { Edit4Change(); });
    // Enter and Tab walk the panel: nominal, lower, upper tolerance, fit
    // code, then "+  Dodaj wymiar" (hidden and disabled boxes are passed over).
    QWidget *kolejnosc[] = {EditNazwa, EditOpis, Edit1, Edit2, Edit3, EditNomW, EditTolMinusW, EditTolPlusW,
                            PolePasowania(*this), Edit4, FPrzDodaj};
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        QWidget::setTabOrder(kolejnosc[i - 1], kolejnosc[i]);
    if (QLineEdit *kod = PolePasowania(*this))
        connect(kod, &QLineEdit::returnPressed, this, [this, kod] { NastepnePolePanelu(kod); });
}

void TForm1::UstawTrybEdycji(bool Wlacz)
{
    TDokument &d = Dokument();
    if (Wlacz) {
        if (d.nazwa_rysunku.isEmpty()) {
            Dialogi().Komunikat(TEKST_BEZ_PROJEKTU);
            CheckBox1->setChecked(false);
            FPrzelTryb->SetWlaczony(d.edycja);
            return;
        }
        if (!ZakonczPomiar()) {
            CheckBox1->setChecked(false);
            FPrzelTryb->SetWlaczony(d.edycja);
            return;
        }
        // The part is stored or dropped now; nothing done while editing may
        // rewrite its result file, so the measurement starts afresh.
        ZerujPomiar();
        d.edycja = true;
        setProperty(NOWE_WYMIARY, QVariant());
        PokazKontrolkiEdycji(true);
        ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            d.pozycja_max = OdswiezListeWymiarow(ini);
            const int b = d.FBiezacePole;
            d.pozycja_pomiaru = (b >= 1 && b <= d.pozycja_max) ? b : (d.pozycja_max >= 1 ? 1 : 0);
            WczytajParametry(ini);
            ModelProjektu().Zapisz(ini);
        });
        UlozPanel(true);
        OznaczBiezace();
        if (d.pozycja_pomiaru > 0)
            PanelRysunek->PokazPoleWWidoku(d.pozycja_pomiaru, false);
        QMetaObject::invokeMethod(this, [this] { FokusNominalAsync(); }, Qt::QueuedConnection);
        FPrzelTryb->SetWlaczony(true);
        OdswiezEtykiety();
        return;
    }

    const bool byla = d.edycja;
    // A value typed into a box is kept: the switch itself takes no focus.
    if (byla)
        ZatwierdzEdycje();
    d.edycja = false;
    FPrzeciagany = 0;
    FPodswietlona = -1;
    PanelRysunek->NarzedzieLinii = false;
    ToggleLiniaChange(); // drops a line being drawn, plain cursor, recomposes
    OznaczBiezace();
    PokazKontrolkiEdycji(false);
    if (byla) {
        ZerujPomiar();
        QMetaObject::invokeMethod(this, [this] { FokusPierwszegoPolaAsync(); }, Qt::QueuedConnection);
    }
    CheckBox1->setChecked(false);
    FPrzelTryb->SetWlaczony(false);
    OdswiezEtykiety();
}

void TForm1::PrzelTrybChange()
{
    const bool chce = FPrzelTryb->Wlaczony();
    CheckBox1->setChecked(chce);
    if (chce != Dokument().edycja)
        UstawTrybEdycji(chce);
    FPrzelTryb->SetWlaczony(Dokument().edycja);
}

void TForm1::CheckBox1Click()
{
    UstawTrybEdycji(CheckBox1->isChecked());
    FPrzelTryb->SetWlaczony(Dokument().edycja);
}

void TForm1::ZakonczEdycjeClick()
{
    ZatwierdzEdycje();
    FPrzelTryb->SetWlaczony(false);
    PrzelTrybChange();
}

void TForm1::WybierzWymiar(int Nr)
{
    ZatwierdzEdycje();
    TDokument &d = Dokument();
    d.pozycja_pomiaru = Nr;
    OznaczBiezace();
    if (FPrzeciagany == 0)
        PanelRysunek->PokazPoleWWidoku(Nr, false);
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        WczytajParametry(ini);
        ModelProjektu().Zapisz(ini);
    });
    FChipy->update();
}

void TForm1::ZatwierdzEdycje()
{
    QWidget *f = focusWidget();
    if (!f)
        return;
    if (f == Edit1)
        Edit1Exit();
    else if (f == Edit2)
        Edit2Exit();
    else if (f == Edit3)
        Edit3Exit();
    else if (f == Edit4)
        Edit4Exit();
    else if (f == EditNazwa)
        EditNazwaExit();
    else if (f == EditOpis)
        EditOpisExit();
    else if (f == EditNomW)
        EditNomWExit();
    else if (f == EditTolPlusW)
        EditTolPlusWExit();
    else if (f == EditTolMinusW)
        EditTolMinusWExit();
    else if (f == PolePasowania(*this))
        UstawPasowanie(*this, PolePasowania(*this)->text());
}

void TForm1::Button1Click()
{
    TDokument &d = Dokument();
    // Only while editing: entering edit mode is what ends the measurement.
    if (!d.edycja || d.nazwa_rysunku.isEmpty())
        return;
    if (d.pozycja_max >= LIMIT_WYMIAROW) {
        Dialogi().Komunikat(TekstLimituWymiarow(LIMIT_WYMIAROW), rkInformacja, TYTUL_LIMITU_WYMIAROW);
        return;
    }
    ZatwierdzEdycje();
    if (PanelRysunek->NarzedzieLinii) {
        PanelRysunek->NarzedzieLinii = false;
        ToggleLiniaChange();
        OdswiezNarzedzia();
    }
    const int p = d.pozycja_pomiaru;
    if (p > 0 && p < d.pozycja_max) {
        WstawWymiarPo(p);
    } else {
        double x = 0, y = 0;
        MiejsceNowegoPola(*this, d.pozycja_max + 1, x, y);
        DodajNowy(*this, d.pozycja_max + 1, x, y);
    }
}

void TForm1::WstawWymiarPo(int Nr)
{
    const TDokument &d = Dokument();
    if (Nr < 1 || Nr > d.pozycja_max)
        return;
    // Just below the current field.
    DodajNowy(*this, Nr + 1, d.PozX[Nr], std::clamp(d.PozY[Nr] + 0.04, 0.0, 1.0));
}

void TForm1::Button7Click()
{
    TDokument &d = Dokument();
    if (!d.edycja || d.pozycja_pomiaru < 1 || d.pozycja_max < 1 || d.pozycja_pomiaru > d.pozycja_max)
        return;
    ZatwierdzEdycje();
    const int Nr = d.pozycja_pomiaru, ile = d.pozycja_max;
    QStringList uzytkownicy;
    bool pusty = false;
    {
        const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
        uzytkownicy = UzytkownicyWymiaru(ini, ile, Nr);
        pusty = NoweWymiary(*this).contains(Nr) && WymiarPusty(ini, Nr);
    }
    // Deleting cannot be undone: only a dimension just added and still empty goes without a question.
    if (!uzytkownicy.isEmpty() ? !Dialogi().PytanieTakNie(PytanieUsunieciaWymiaru(Nr, uzytkownicy))
                               : !pusty && !Dialogi().PytanieTakNie(PytanieUsunieciaWymiaru(Nr)))
        return;
    if (!ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            UsunWymiar(ini, ile, Nr);
            ZapiszWszystko(ini);
        }))
        return;
    d.pozycja_max = ile - 1;
    ZmienNoweWymiary(*this, Nr, -1);
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        OdtworzPola(*this, ini);
        ZerujPomiar();
        // The following dimension, now numbered Nr, or the new last one.
        d.pozycja_pomiaru = std::min(Nr, d.pozycja_max);
        OdswiezListeWymiarow(ini);
        WczytajParametry(ini);
        ModelProjektu().Zapisz(ini);
    });
    OznaczBiezace();
    WyczyscHistorieWymiarow();
    UlozPanel(true);
    FChipy->update();
}

void TForm1::PrzelacznikChange()
{
    TDokument &d = Dokument();
    const int Nr = d.pozycja_pomiaru;
    if (!d.edycja || Nr < 1 || Nr > MAX_WYMIAROW)
        return;
    const bool wzor = FPrzelacznik->Wlaczony();
    // What is being typed belongs to the kind it was typed for.
    ZatwierdzEdycje();
    d.Obliczany[Nr] = wzor;
    if (wzor)
        PokazWartosci(Edit1->text(), Edit3->text(), Edit2->text(), true);
    else
        PokazWartosci(EditNomW->text(), EditTolPlusW->text(), EditTolMinusW->text(), false);
    QLineEdit *cel = wzor ? Edit4 : Edit1;
    if (MozeWziacFokus(cel))
        cel->setFocus(Qt::OtherFocusReason);
    ZapiszParametr(QStringLiteral("OBLICZANY"), wzor ? QStringLiteral("1") : QStringLiteral("0"));
    d.Zmierzony[Nr] = false;
    UstawWygladPola(Nr);
    FChipy->update();
    OdswiezPasek();
}

void TForm1::PokazWartosci(const QString &Nom, const QString &TolPlus, const QString &TolMinus, bool Wzor)
{
    if (Wzor) {
        EditNomW->setText(Nom);
        EditTolPlusW->setText(TolPlus);
        EditTolMinusW->setText(TolMinus);
        Edit1->clear();
        Edit3->clear();
        Edit2->clear();
    } else {
        Edit1->setText(Nom);
        Edit3->setText(TolPlus);
        Edit2->setText(TolMinus);
        EditNomW->clear();
        EditTolPlusW->clear();
        EditTolMinusW->clear();
    }
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->setEnabled(!Wzor);
    for (QLineEdit *e : {EditNomW, EditTolPlusW, EditTolMinusW, Edit4})
        e->setEnabled(Wzor);
    if (FLabelWzor)
        SprawdzWzorWPanelu();
    UstawKolumne(Wzor);
    PokazGranice();
    PanelEdycji->update();
}

void TForm1::WczytajParametry(const TPlikIni &Ini)
{
    const TParametryWymiaru p = ::WczytajParametry(Dokument(), Ini);
    Label2->setText(p.Etykieta);
    Edit4->setText(p.Wzor);
    EditOpis->setText(p.Opis);
    FPrzelacznik->SetWlaczony(p.Obliczany);
    FPrzelacznik->setEnabled(p.PrzelacznikDostepny);
    WczytajPanelTolerancji(*this, Ini);
    PokazWartosci(p.Nominal, p.TolPlus, p.TolMinus, p.Obliczany);
    SprawdzWzorWPanelu();
}

void TForm1::ZapiszParametr(const QString &Klucz, const QString &Wartosc)
{
    if (FCofanieWymiaru)
        return;
    TDokument &d = Dokument();
    ZKomunikatem([&] {
        ::ZapiszParametr(
            d, Klucz, Wartosc,
            [&] {
                // The step holds the values still stored, before the write.
                ZapamietajWymiar(ModelProjektu().Dla(d.FPlikIni), d.pozycja_pomiaru);
            },
            [&] { FChipy->update(); });
    });
}

void TForm1::Edit1Exit() { ZapiszPole(*this, Edit1, NOMINAL); }
void TForm1::Edit2Exit() { ZapiszPole(*this, Edit2, TOL_MINUS); }
void TForm1::Edit3Exit() { ZapiszPole(*this, Edit3, TOL_PLUS); }
void TForm1::EditNomWExit() { ZapiszPole(*this, EditNomW, NOMINAL); }
void TForm1::EditTolPlusWExit() { ZapiszPole(*this, EditTolPlusW, TOL_PLUS); }
void TForm1::EditTolMinusWExit() { ZapiszPole(*this, EditTolMinusW, TOL_MINUS); }

void TForm1::Edit4Exit()
{
    ZapiszParametr(QStringLiteral("CALC"), Edit4->text());
    SprawdzWzorWPanelu();
}

void TForm1::Edit4Change()
{
    SprawdzWzorWPanelu();
}

void TForm1::WartoscChange()
{
    PokazGranice();
}

bool TForm1::FiltrujLiczbe(QLineEdit *Pole, QKeyEvent *Key)
{
    const int k = Key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        NastepnePolePanelu(Pole);
        return true;
    }
    const QString tekst = Key->text();
    if (tekst.isEmpty() || std::any_of(tekst.begin(), tekst.end(), [](QChar c) { return c.unicode() < 32; }))
        return false;
    if (Key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Tolerances take a sign: a field may lie off the nominal.
    const bool minus = Pole == Edit2 || Pole == Edit3 || Pole == EditTolMinusW || Pole == EditTolPlusW;
    const bool nominal = Pole == Edit1 || Pole == EditNomW;
    QLineEdit *kod = PolePasowania(*this);
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        // A fit code typed after the nominal as drawings write it ("20 H7")
        // goes on in the fit box; a diameter sign is passed over.
        const int kursor = Pole->hasSelectedText() ? Pole->selectionStart() : Pole->cursorPosition();
        const QString przed = Pole->text().left(kursor);
        if (nominal && c.isLetter() && !QStringLiteral("ØøΦφ").contains(c) && MozeWziacFokus(kod)
            && std::any_of(przed.begin(), przed.end(), [](QChar z) { return z.isDigit(); })) {
            kod->setFocus(Qt::TabFocusReason);
            kod->selectAll();
            kod->insert(tekst.mid(i));
            return true;
        }
        const QChar z = FiltrZnakuLiczby(Pole->text(), Pole->selectionStart(), Pole->selectionLength(),
                                         Pole->cursorPosition(), c, minus);
        if (!z.isNull())
            Pole->insert(QString(z));
    }
    return true;
}

bool TForm1::TolGornaKeyDown(QLineEdit *, QKeyEvent *Key)
{
    if (Key->key() != Qt::Key_Tab || (Key->modifiers() & Qt::ShiftModifier) || !Dokument().edycja)
        return false;
    for (QWidget *w : {static_cast<QWidget *>(PolePasowania(*this)), static_cast<QWidget *>(FPrzDodaj)})
        if (MozeWziacFokus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

bool TForm1::Edit4KeyPress(QKeyEvent *Key)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return false;
    NastepnePolePanelu(Edit4);
    return true;
}

void TForm1::NastepnePolePanelu(QWidget *Od)
{
    for (QWidget *w = Od->nextInFocusChain(); w && w != Od; w = w->nextInFocusChain()) {
        if (!PanelEdycji->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !MozeWziacFokus(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        return;
    }
}

void TForm1::WstawFiClick()
{
    if (!EditOpis->isVisible())
        return;
    if (EditOpis->isEnabled())
        EditOpis->setFocus(Qt::OtherFocusReason);
    EditOpis->insert(QStringLiteral("Ø"));
}

void TForm1::PokazGranice()
{
    if (!FLabelGranice)
        return;
    const bool wzor = !Edit1->isEnabled();
    FLabelGranice->setText(wzor
                               ? TekstGranicPanelu(*this, EditNomW->text(), EditTolMinusW->text(), EditTolPlusW->text())
                               : TekstGranicPanelu(*this, Edit1->text(), Edit2->text(), Edit3->text()));
}

void TForm1::SprawdzWzorWPanelu()
{
    if (!FLabelWzor)
        return;
    const TDokument &d = Dokument();
    FLabelWzor->setText(KomunikatWzoruWPanelu(Edit4->isEnabled(), Edit4->text(), d.pozycja_pomiaru, d.pozycja_max));
}

void TForm1::FokusNominalAsync()
{
    if (!Dokument().edycja)
        return;
    for (QLineEdit *e : {Edit1, Edit4})
        if (MozeWziacFokus(e)) {
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
            return;
        }
}
