/*
 * Proposes dimensions read from the current drawing and writes the accepted ones into the project.
 * Uruchom opens or reuses one window, whose Rozpocznij reads the sheet on a worker thread;
 * Zakonczone turns the answer into FPropozycje, which both the table and the overlay on the
 * drawing panel show by the same index. Accepting, singly or together, goes through Przyjmij,
 * which saves the project first and then updates the counts and rows. It also records a step in a
 * property of the main form, so CofnijPrzyjecieRozpoznanych can take the acceptance back even
 * after the window is closed.
 */
#include "recognition/OknoRozpoznawania.h"

#include "app/Dialogi.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/OperacjeWymiarow.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "project/Tlo.h"
#include "recognition/ModulOcr.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "ui/Przycisk.h"
#include "view/PanelRysunku.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

namespace {
// The acceptances made, oldest first, each {sequence, count before, count after, old class}.
const char *const PRZYJECIE = "przyjecieRozpoznanych";
const QColor KOLOR_PROPOZYCJI(142, 36, 170);            // violet: no dimension marker uses it
// Column numbers of the table, with kKolumn as their count. The header labels in the constructor
// and the teksty array in Wiersz follow this same order, so a new column has to be put in all
// three places.
enum { kNr, kTekst, kRodzaj, kNominal, kDolna, kGorna, kPasowanie, kIlosc, kPewnosc, kStan, kKolumn };

QString Liczba(double x)
{
    return FormatFloat(QStringLiteral("0.00##"), x);
}

// A waiting proposal has no state word of its own: it shows "sprawdź" when its confidence is below
// PROG_PEWNOSCI, and nothing when it is at or above it.
QString TekstStanu(const TPropozycja &p)
{
    switch (p.Stan) {
    case TStanPropozycji::Przyjeta: return QStringLiteral("przyjęty");
    case TStanPropozycji::Odrzucona: return QStringLiteral("odrzucony");
    case TStanPropozycji::JuzJest: return QStringLiteral("już jest");
    case TStanPropozycji::Czeka: break;
    }
    return p.W.Wymiar.Pewnosc < PROG_PEWNOSCI ? QStringLiteral("sprawdź") : QString();
}

// The fields and markers of 1..pozycja_max again, from the saved store.
void OdswiezOkno(TForm1 &F, int Biezacy)
{
    TDokument &d = Dokument();
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        F.UsunPolaPomiarowe();
        for (int n = 1; n <= d.pozycja_max; ++n) {
            WczytajPozycje(d, ini, n);
            F.UtworzPolePomiarowe(n);
        }
        F.ZerujPomiar();
        // The lower bound is 1 when there are dimensions and 0 when there are none, which also
        // keeps std::clamp's low bound from exceeding its high one. With 5 dimensions a Biezacy of
        // 0 becomes 1 and 9 becomes 5; with none the result is 0.
        d.pozycja_pomiaru = std::clamp(Biezacy, d.pozycja_max ? 1 : 0, d.pozycja_max);
        F.OdswiezListeWymiarow(ini);
        F.WczytajParametry(ini);
        ModelProjektu().Zapisz(ini);
    });
    F.OznaczBiezace();
    F.WyczyscHistorieWymiarow();
    F.UlozPanel(true);
    F.FChipy->update();
    F.PanelRysunek->OdswiezObraz();
}
} // namespace

// Numbered proposal markers over the drawing; clicks go through to it.
class TNakladkaPropozycji : public QWidget {
public:
    // The overlay is a child of the drawing panel, not of the proposal window, so it shares the
    // panel's pixel coordinates and the window has to delete it itself.
    TNakladkaPropozycji(TOknoRozpoznawania *Okno, TPanelRysunku *Panel) : QWidget(Panel), Okno(Okno), Panel(Panel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Panel->rect());
        // A child widget does not follow its parent's size by itself; the filter lets the overlay
        // copy the panel's rectangle on each resize.
        Panel->installEventFilter(this);
        show();
        raise();
    }
    // Index into Propozycje() of the row selected in the table, drawn with a thicker frame; -1
    // matches no proposal.
    int Wybrany = -1;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == Panel && e->type() == QEvent::Resize)
            setGeometry(Panel->rect());
        // The event is only watched; returning false lets the panel handle its own resize as
        // usual.
        return false;
    }
    // Boxes are worked out anew from the panel's current view at each paint, so nothing here has
    // to be kept in step with zoom or scroll. Painting stops when the window is gone, when another
    // project or drawing is open, or outside edit mode.
    void paintEvent(QPaintEvent *) override
    {
        // The operator measuring never sees them.
        if (!Okno || !Okno->NaTymRysunku() || !Dokument().edycja)
            return;
        QPainter c(this);
        c.setRenderHint(QPainter::Antialiasing);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(9);
        c.setFont(f);
        const TWidok &v = Panel->Widok;
        const auto &p = Okno->Propozycje();
        for (size_t i = 0; i < p.size(); ++i) {
            // Settled proposals lose their marker, but i still counts them, so the P numbers of
            // the others do not move and stay equal to the Nr column.
            if (p[i].Stan == TStanPropozycji::Przyjeta || p[i].Stan == TStanPropozycji::Odrzucona)
                continue;
            const QRectF r = p[i].W.Ramka;
            const QRect ramka(QPoint(v.PunktX(r.left()), v.PunktY(r.top())),
                              QPoint(v.PunktX(r.right()), v.PunktY(r.bottom())));
            const bool juz = p[i].Stan == TStanPropozycji::JuzJest;
            const QColor kolor = juz ? QColor(150, 150, 150) : KOLOR_PROPOZYCJI;
            // Width tells the selected proposal (3 against 1.5) and the line style tells
            // confidence: dashed below PROG_PEWNOSCI, solid otherwise.
            c.setPen(QPen(kolor, int(i) == Wybrany ? 3 : 1.5, p[i].W.Wymiar.Pewnosc < PROG_PEWNOSCI ? Qt::DashLine
                                                                                                    : Qt::SolidLine));
            c.setBrush(Qt::NoBrush);
            c.drawRect(ramka.adjusted(-3, -3, 3, 3));
            const QString nr = QStringLiteral("P") + QString::number(i + 1);
            const int w = c.fontMetrics().horizontalAdvance(nr) + 10, h = c.fontMetrics().height() + 4;
            // The label stands on the upper left corner of the frame, which was widened by 3
            // pixels, so it does not cover the text being proposed.
            const QRect znak(ramka.left() - 3, ramka.top() - 3 - h, w, h);
            c.setPen(Qt::NoPen);
            c.setBrush(kolor);
            c.drawRoundedRect(znak, 4, 4);
            c.setPen(Qt::white);
            c.drawText(znak, Qt::AlignCenter, nr);
        }
    }

private:
    // Turns null when the window is destroyed, which paintEvent tests before asking it for
    // proposals.
    QPointer<TOknoRozpoznawania> Okno;
    TPanelRysunku *Panel;
};

// State of one reading, held by shared_ptr from both the window and the worker. Plik and Strona
// are set before the start; Przerwij and Postep are atomic because both threads use them during
// the work; Wynik is filled by the worker and read in Zakonczone, after the work has ended.
struct TOknoRozpoznawania::TPraca {
    QString Plik;
    int Strona = 0;
    std::atomic_bool Przerwij{false};
    std::atomic_int Postep{0};
    TWynikRozpoznania Wynik;
};

// Builds the controls, connects them and lays the overlay on the drawing; no reading starts until
// Rozpocznij is called.
TOknoRozpoznawania::TOknoRozpoznawania(TForm1 &Form) : QWidget(&Form, Qt::Tool), F(Form)
{
    setObjectName(QStringLiteral("oknoRozpoznawania"));
    setWindowTitle(QStringLiteral("Rozpoznaj wymiary"));
    // Closing destroys the window together with its proposals, so the next Uruchom finds none and
    // makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *uklad = new QVBoxLayout(this);
    auto *gora = new QHBoxLayout;
    Stan = new QLabel(QStringLiteral("Czytanie rysunku…"), this);
    Stan->setWordWrap(true);
    Postep = new QProgressBar(this);
    Postep->setRange(0, 100);
    PrzPrzerwij = new QPushButton(QStringLiteral("Przerwij"), this);
    gora->addWidget(Postep, 1);
    gora->addWidget(PrzPrzerwij);
    uklad->addWidget(Stan);
    uklad->addLayout(gora);

    Lista = new QTableWidget(0, kKolumn, this);
    Lista->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Tekst"), QStringLiteral("Rodzaj"),
                                      QStringLiteral("Nominał"), QStringLiteral("Dolna"), QStringLiteral("Górna"),
                                      QStringLiteral("Pasowanie"), QStringLiteral("Ilość"),
                                      QStringLiteral("Pewność"), QStringLiteral("Stan")});
    Lista->verticalHeader()->hide();
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    Lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Enter and Delete pressed in the table are caught in eventFilter before the table acts on
    // them.
    Lista->installEventFilter(this);
    uklad->addWidget(Lista, 1);
    NieDoSuwmiarki = new QLabel(this);
    NieDoSuwmiarki->setWordWrap(true);
    NieDoSuwmiarki->hide();
    uklad->addWidget(NieDoSuwmiarki);
    Wycinek = new QLabel(this);
    Wycinek->setMinimumHeight(90);
    Wycinek->setAlignment(Qt::AlignCenter);
    uklad->addWidget(Wycinek);

    auto *dol = new QHBoxLayout;
    dol->addWidget(new QLabel(QStringLiteral("Numeracja:"), this));
    Kolejnosc = new QComboBox(this);
    Kolejnosc->addItems({QStringLiteral("według stref"), QStringLiteral("w kolejności klikania")});
    dol->addWidget(Kolejnosc);
    Rozwijaj = new QCheckBox(QStringLiteral("Krotności osobno"), this);
    Rozwijaj->setToolTip(QStringLiteral("Wymiar powtórzony na rysunku (np. 4× Ø6,6) przyjmij jako osobny wymiar "
                                        "dla każdego elementu – pola obok siebie, opis z numerem (1/4)"));
    dol->addWidget(Rozwijaj);
    dol->addStretch();
    PrzPrzyjmij = new QPushButton(QStringLiteral("Przyjmij (Enter)"), this);
    PrzOdrzuc = new QPushButton(QStringLiteral("Odrzuć (Delete)"), this);
    PrzWszystkie = new QPushButton(QStringLiteral("Przyjmij wszystkie"), this);
    for (QPushButton *p : {PrzPrzyjmij, PrzOdrzuc, PrzWszystkie}) {
        p->setEnabled(false);
        p->setAutoDefault(false);
        dol->addWidget(p);
    }
    uklad->addLayout(dol);
    Kolejnosc->setToolTip(QStringLiteral("Kolejność numerów D przy „Przyjmij wszystkie”: strefami od góry, od lewej "
                                         "do prawej, albo w kolejności wybierania propozycji na liście"));

    connect(PrzPrzerwij, &QPushButton::clicked, this, [this] { Przerwij(); });
    connect(PrzPrzyjmij, &QPushButton::clicked, this, [this] { PrzyjmijBiezaca(); });
    connect(PrzOdrzuc, &QPushButton::clicked, this, [this] { OdrzucBiezaca(); });
    connect(PrzWszystkie, &QPushButton::clicked, this, [this] { PrzyjmijWszystkie(); });
    connect(Lista, &QTableWidget::itemSelectionChanged, this, [this] { Wybrano(); });
    // Only a click on a row counts for "w kolejności klikania", not the arrows.
    connect(Lista, &QTableWidget::cellClicked, this, [this](int w, int) {
        // The first click on a row fixes its place in the order and later clicks leave it alone; 0
        // means not clicked. Clicking rows 4, 2 and 4 again leaves row 4 ahead of row 2.
        if (w >= 0 && w < int(FPropozycje.size()) && !FPropozycje[w].Klikniecie)
            FPropozycje[w].Klikniecie = ++FKlikniecia;
    });
    // cellChanged also fires when the code itself fills cells; Edytowano tells those from the
    // user's typing by FWypelnia.
    connect(Lista, &QTableWidget::cellChanged, this, [this](int w, int k) { Edytowano(w, k); });
    FTimer = new QTimer(this);
    FTimer->setInterval(50);
    // The worker just stores its progress in an atomic; the bar is moved from here, on the
    // window's own thread, as widgets require.
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (FPraca)
            Postep->setValue(FPraca->Postep);
    });
    FNakladka = new TNakladkaPropozycji(this, F.PanelRysunek);
    resize(760, 520);
}

TOknoRozpoznawania::~TOknoRozpoznawania()
{
    // The work owns what it reads; its answer is dropped with the window.
    if (FPraca)
        FPraca->Przerwij = true;
    FZadanie.Przerwij();
    // Its parent is the panel, so without this the overlay would stay on the drawing after the
    // window is gone.
    delete FNakladka;
}

// Starts a reading of the current drawing, dropping the previous proposals. A call while a reading
// is under way does nothing, so there is one worker at a time for the window.
void TOknoRozpoznawania::Rozpocznij()
{
    if (FPracuje)
        return;
    const TDokument &d = Dokument();
    auto praca = std::make_shared<TPraca>();
    praca->Plik = d.nazwa_rysunku;
    {
        const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
        // STRONA is stored counting from 1 and the reader is given a page counted from 0: 3
        // becomes 2, a missing key gives 0, and a stored 0 is held at 0 rather than -1.
        praca->Strona = std::max(0, ini.CzytajCalkowita(QStringLiteral("MAIN"), QStringLiteral("STRONA"), 1) - 1);
    }
    FPraca = praca;
    // The project and drawing being read are remembered, because the user may open others before
    // the answer comes or before a proposal is accepted; NaTymRysunku compares against these.
    FProjekt = d.FPlikIni;
    FRysunek = d.nazwa_rysunku;
    FPropozycje.clear();
    NieDoSuwmiarki->hide();
    // With the list just cleared this empties the table and disables the accept and reject buttons
    // for the time of the reading.
    Wypelnij();
    Stan->setText(QStringLiteral("Czytanie rysunku…"));
    Postep->setValue(0);
    Postep->show();
    PrzPrzerwij->show();
    PrzPrzerwij->setEnabled(true);
    FPracuje = true;
    // The work captures praca by value and never the window, so closing the window cannot pull the
    // data from under the worker. The second function, which does use the window, clears FPracuje
    // first so that a new reading can be started afterwards.
    FZadanie = UruchomWTle(
        this, QStringLiteral("rozpoznawanie wymiarów"),
        [praca](const TPracaWTle &p) {
            // The module (poppler, Tesseract) loads the first time it is needed.
            QString blad;
            if (const TRozpoznajWymiary rozpoznaj = ModulRozpoznawania(&blad)) {
                praca->Wynik = rozpoznaj(
                    praca->Plik, praca->Strona,
                    [praca, &p](int postep) {
                        praca->Postep = postep;
                        // A stop of the whole program is passed on to the flag the reader was
                        // given. It is noticed when the reader reports progress, not between
                        // reports.
                        if (p.Przerwana()) // the program stops
                            praca->Przerwij = true;
                    },
                    &praca->Przerwij);
            } else {
                // A module that did not load is reported as a file error carrying the loader's
                // message, so Zakonczone needs no separate case for it.
                praca->Wynik.Stan = TStanRozpoznania::BladPliku;
                praca->Wynik.Opis = blad;
            }
        },
        [this] {
            FPracuje = false;
            Zakonczone();
        });
    FTimer->start();
}

// This only asks for a stop. The window stays in its working state until the worker returns and
// Zakonczone runs; the button is disabled meanwhile and enabled again by the next Rozpocznij.
void TOknoRozpoznawania::Przerwij()
{
    if (FPraca)
        FPraca->Przerwij = true;
    PrzPrzerwij->setEnabled(false);
    Stan->setText(QStringLiteral("Przerywanie…"));
}

// Shows the outcome of a finished reading. Every result but Gotowe returns early and leaves the
// list empty, as Rozpocznij made it; for Gotowe the proposals are built, sorted and shown, without
// touching the project.
void TOknoRozpoznawania::Zakonczone()
{
    FTimer->stop();
    PrzPrzerwij->hide();
    Postep->hide();
    const TWynikRozpoznania &w = FPraca->Wynik;
    switch (w.Stan) {
    case TStanRozpoznania::Przerwano:
        Stan->setText(QStringLiteral("Rozpoznawanie przerwane. Nic nie zmieniono w projekcie."));
        return;
    case TStanRozpoznania::BladPliku:
        Stan->setText(QStringLiteral("Nie można odczytać rysunku."));
        Dialogi().Komunikat(w.Opis.isEmpty() ? QStringLiteral("Nie można odczytać rysunku.") : w.Opis, rkBlad);
        return;
    case TStanRozpoznania::PotrzebaOcr:
        // OCR could not read it (the language data missing).
        Stan->setText(QStringLiteral("Ten rysunek wymaga rozpoznawania tekstu (OCR)."));
        Dialogi().Komunikat(w.Opis + QStringLiteral("\nWymiary tego rysunku wpisz ręcznie."), rkOstrzezenie,
                            QStringLiteral("Rozpoznaj wymiary"));
        return;
    case TStanRozpoznania::Gotowe:
        break;
    }
    // Must come before the existing marker positions are read below: they belong to whichever
    // project is open now and would be matched against another sheet.
    if (!TenSamRysunek())
        return;
    // Kept until an acceptance, when Przyjmij hands it on to be written with the dimensions.
    FKlasa = w.Wymiary.KlasaOgolna;
    PokazNieDoSuwmiarki(w.Wymiary.NieDoSuwmiarki);
    std::vector<QPointF> istniejace;
    const TDokument &d = Dokument();
    // Dimension numbers start at 1, and the second bound keeps n within MAX_WYMIAROW when the
    // position arrays are read.
    for (int n = 1; n <= d.pozycja_max && n <= MAX_WYMIAROW; ++n)
        istniejace.emplace_back(d.PozX[n], d.PozY[n]);
    FPropozycje = ZrobPropozycje(w.Wymiary, istniejace);
    // The list in reading order by zones, so the arrows walk the sheet.
    std::vector<TPropozycja> wg;
    // KolejnoscStref gives indices, not proposals, so the list is rebuilt in that order. This is
    // done before the table is filled, because row numbers, P numbers and FNumery all rest on the
    // final positions.
    for (int i : KolejnoscStref(FPropozycje))
        wg.push_back(FPropozycje[i]);
    FPropozycje = wg;
    int niskich = 0;
    // The comparison adds 1 or 0, giving the number of proposals to be checked.
    for (const TPropozycja &p : FPropozycje)
        niskich += p.W.Wymiar.Pewnosc < PROG_PEWNOSCI;
    QString t = FPropozycje.empty() ? QStringLiteral("Na rysunku nie znaleziono wymiarów.")
                                    : QStringLiteral("Propozycji: %1").arg(FPropozycje.size());
    if (std::any_of(w.Wymiary.Wymiary.begin(), w.Wymiary.Wymiary.end(),
                    [](const TWymiarNaRysunku &x) { return x.ZOcr; }))
        t += QStringLiteral(" (tekst odczytany przez OCR)");
    if (niskich)
        t += QStringLiteral(", do sprawdzenia: %1").arg(niskich);
    if (!FKlasa.isNull())
        t += QStringLiteral(". Tolerancje ogólne: ISO 2768-") + FKlasa;
    Stan->setText(t + QStringLiteral(". Enter - przyjmij, Delete - odrzuć, strzałki - następna."));
    Wypelnij();
    if (!FPropozycje.empty()) {
        // Selecting the first row also runs Wybrano, which marks it on the drawing; the focus then
        // lets Enter and Delete work at once.
        Lista->setCurrentCell(0, kTekst);
        Lista->setFocus();
    }
}

// Lists the callouts that get no proposal. The parameter Lista hides the table member of the same
// name within this method.
void TOknoRozpoznawania::PokazNieDoSuwmiarki(const std::vector<TWymiarNaRysunku> &Lista)
{
    NieDoSuwmiarki->setVisible(!Lista.empty());
    if (Lista.empty())
        return;
    QStringList krotko, dlugo;
    for (const TWymiarNaRysunku &w : Lista) {
        krotko << w.Wymiar.Tekst;
        dlugo << w.Wymiar.Tekst + (w.Wymiar.Powod.isEmpty() ? QString() : QStringLiteral(" – ") + w.Wymiar.Powod);
    }
    constexpr int POKAZANE = 8;
    // The label is cut to 8 texts and the tooltip has them all with their reasons. For 11 callouts
    // it shows the first 8 and then "… (razem 11)".
    QString t = QStringLiteral("Nie do suwmiarki (bez propozycji): ")
                + QStringList(krotko.mid(0, POKAZANE)).join(QStringLiteral(" · "));
    if (krotko.size() > POKAZANE)
        t += QStringLiteral(" … (razem %1)").arg(krotko.size());
    NieDoSuwmiarki->setText(t);
    NieDoSuwmiarki->setToolTip(dlugo.join(QLatin1Char('\n')));
}

void TOknoRozpoznawania::Wypelnij()
{
    FWypelnia = true;
    Lista->setRowCount(int(FPropozycje.size()));
    for (int i = 0; i < int(FPropozycje.size()); ++i)
        Wiersz(i);
    FWypelnia = false;
    // The buttons depend on there being rows, not on any still waiting; the methods behind them
    // check the state of the proposals themselves.
    const bool sa = !FPropozycje.empty();
    for (QPushButton *p : {PrzPrzyjmij, PrzOdrzuc, PrzWszystkie})
        p->setEnabled(sa);
    FNakladka->update();
}

// Rebuilds one table row from FPropozycje, which holds the truth: cells are never read back except
// in Edytowano. Call it after any change to a proposal.
void TOknoRozpoznawania::Wiersz(int i)
{
    // The earlier value is put back at the end instead of false, so that a call from Wypelnij does
    // not lift the guard before the remaining rows are filled.
    const bool bylo = FWypelnia;
    FWypelnia = true;
    const TPropozycja &p = FPropozycje[i];
    const TWymiarRozpoznany &w = p.W.Wymiar;
    const bool czeka = p.Stan == TStanPropozycji::Czeka;
    const QString teksty[kKolumn] = {
        QStringLiteral("P") + QString::number(i + 1),
        w.Tekst,
        RodzajPolski(w.Rodzaj),
        Liczba(p.Nominal),
        p.SaGranice ? Liczba(p.Dolna) : QStringLiteral("—"),
        p.SaGranice ? Liczba(p.Gorna) : QStringLiteral("—"),
        w.Pasowanie,
        QString::number(w.Krotnosc),
        QString::number(qRound(w.Pewnosc * 100)) + QStringLiteral(" %"),
        TekstStanu(p),
    };
    for (int k = 0; k < kKolumn; ++k) {
        auto *it = new QTableWidgetItem(teksty[k]);
        Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // Just the nominal and the two limits can be typed over, and only while the proposal
        // waits; once it is settled an edit would no longer reach the project.
        if (czeka && (k == kNominal || k == kDolna || k == kGorna))
            fl |= Qt::ItemIsEditable;
        it->setFlags(fl);
        if (w.Pewnosc < PROG_PEWNOSCI && czeka)
            it->setBackground(QColor(255, 236, 179));
        if (!czeka)
            it->setForeground(QColor(130, 130, 130));
        if (k == kPewnosc && !w.Uwagi.isEmpty())
            it->setToolTip(w.Uwagi.join(QLatin1Char('\n')));
        // The table takes ownership of the item and deletes the one it replaces.
        Lista->setItem(i, k, it);
    }
    FWypelnia = bylo;
}

// Follows the selection: moves the thick frame on the drawing, and for a proposal of low
// confidence shows a cut-out of the sheet to compare the reading with.
void TOknoRozpoznawania::Wybrano()
{
    const int i = Lista->currentRow();
    FNakladka->Wybrany = i;
    FNakladka->update();
    Wycinek->clear();
    if (i < 0 || i >= int(FPropozycje.size()))
        return;
    const TPropozycja &p = FPropozycje[i];
    if (p.W.Wymiar.Pewnosc >= PROG_PEWNOSCI)
        return;
    // The piece of the sheet it was read from, as the panel shows it.
    const TWidok &v = F.PanelRysunek->Widok;
    const QRectF r = p.W.Ramka;
    QRect ramka(QPoint(v.PunktX(r.left()), v.PunktY(r.top())), QPoint(v.PunktX(r.right()), v.PunktY(r.bottom())));
    // A margin of 40 pixels at the sides and 25 above and below gives the surroundings of the
    // text, trimmed to what the panel shows.
    ramka = ramka.adjusted(-40, -25, 40, 25).intersected(F.PanelRysunek->rect());
    // grab also renders child widgets, so the overlay is hidden for the moment; otherwise its
    // frames and labels would cover the text in the picture.
    FNakladka->hide();
    const QPixmap wycinek = F.PanelRysunek->grab(ramka);
    FNakladka->show();
    // The target is bounded by the picture's own size, so it is shrunk but never enlarged: 1400 ×
    // 100 becomes 700 × 50, while 300 × 80 stays as it is.
    Wycinek->setPixmap(wycinek.scaled(wycinek.size().boundedTo(QSize(700, 160)), Qt::KeepAspectRatio));
    Wycinek->setToolTip(p.W.Wymiar.Uwagi.join(QLatin1Char('\n')));
}

// Takes a typed cell into the proposal. Text that is not a finite number, or a negative nominal,
// changes nothing, and the closing Wiersz puts the old value back in the cell.
void TOknoRozpoznawania::Edytowano(int wiersz, int kolumna)
{
    if (FWypelnia || wiersz < 0 || wiersz >= int(FPropozycje.size()))
        return;
    TPropozycja &p = FPropozycje[wiersz];
    double x = 0;
    const bool liczba = ProbujTekstNaLiczbe(Lista->item(wiersz, kolumna)->text(), x) && std::isfinite(x);
    if (liczba && kolumna == kNominal && x >= 0) {
        // Limits are absolute sizes, so they move with the nominal and the tolerance is kept: 10
        // with 9.8 to 10.2, retyped as 12, gives 11.8 to 12.2.
        if (p.SaGranice) {
            p.Dolna += x - p.Nominal;
            p.Gorna += x - p.Nominal;
        }
        p.Nominal = x;
    } else if (liczba && (kolumna == kDolna || kolumna == kGorna)) {
        // Without limits both start at the nominal, so typing one leaves the other there: nominal
        // 10 with a lower limit of 9.8 becomes 9.8 to 10.
        if (!p.SaGranice)
            p.Dolna = p.Gorna = p.Nominal;
        p.SaGranice = true;
        (kolumna == kDolna ? p.Dolna : p.Gorna) = x;
        // Keeps Dolna no greater than Gorna. Typing 10.3 as the lower limit against an upper one
        // of 10 gives 10 to 10.3.
        if (p.Dolna > p.Gorna)
            std::swap(p.Dolna, p.Gorna);
        // Typed limits are the callout's own, not the general class.
        p.W.Wymiar.ZrodloGranic = TZrodloGranic::Wymiar;
        // The fit code no longer describes limits typed by hand.
        p.W.Wymiar.Pasowanie.clear();
    }
    Wiersz(wiersz);
}

bool TOknoRozpoznawania::eventFilter(QObject *o, QEvent *e)
{
    if (o == Lista && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            PrzyjmijBiezaca();
            return true;
        }
        if (k == Qt::Key_Delete) {
            OdrzucBiezaca();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

namespace {
// The next waiting row after `i`, or `i` when none.
int NastepnaCzekajaca(const std::vector<TPropozycja> &p, int i)
{
    for (int j = i + 1; j < int(p.size()); ++j)
        if (p[j].Stan == TStanPropozycji::Czeka)
            return j;
    return i;
}
} // namespace

void TOknoRozpoznawania::PrzyjmijBiezaca()
{
    const int i = Lista->currentRow();
    if (i < 0 || i >= int(FPropozycje.size()) || FPropozycje[i].Stan != TStanPropozycji::Czeka)
        return;
    Przyjmij({i});
    // Moves on to the next waiting row, so repeated Enter works down the list; rows above are not
    // returned to, and at the end the selection stays.
    Lista->setCurrentCell(NastepnaCzekajaca(FPropozycje, i), kTekst);
}

void TOknoRozpoznawania::OdrzucBiezaca()
{
    const int i = Lista->currentRow();
    if (i < 0 || i >= int(FPropozycje.size()) || FPropozycje[i].Stan != TStanPropozycji::Czeka)
        return;
    FPropozycje[i].Stan = TStanPropozycji::Odrzucona;
    Wiersz(i);
    FNakladka->update();
    Lista->setCurrentCell(NastepnaCzekajaca(FPropozycje, i), kTekst);
}

// Accepts the waiting proposals in one call, hence as one step to take back. The order of ktore
// decides the numbers they receive.
void TOknoRozpoznawania::PrzyjmijWszystkie()
{
    std::vector<int> ktore;
    for (int i : KolejnoscStref(FPropozycje))
        if (FPropozycje[i].Stan == TStanPropozycji::Czeka)
            ktore.push_back(i);
    if (Kolejnosc->currentIndex() == 1)
        // Those chosen first, in the order chosen; the rest after them by zones.
        std::stable_sort(ktore.begin(), ktore.end(), [this](int a, int b) {
            const int ka = FPropozycje[a].Klikniecie ? FPropozycje[a].Klikniecie : INT_MAX;
            const int kb = FPropozycje[b].Klikniecie ? FPropozycje[b].Klikniecie : INT_MAX;
            return ka < kb;
        });
    Przyjmij(ktore);
}

bool TOknoRozpoznawania::NaTymRysunku() const
{
    const TDokument &d = Dokument();
    return d.FPlikIni == FProjekt && d.nazwa_rysunku == FRysunek;
}

// When the project or drawing has changed, this clears the proposals and tells the user. After
// false any index into FPropozycje is void, so callers must leave at once.
bool TOknoRozpoznawania::TenSamRysunek()
{
    if (NaTymRysunku())
        return true;
    FPropozycje.clear();
    Wypelnij();
    Stan->setText(QStringLiteral("Otwarto inny projekt lub rysunek."));
    Dialogi().Komunikat(QStringLiteral("Propozycje dotyczyły rysunku poprzedniego projektu i zostały usunięte.\n"
                                       "Uruchom „Rozpoznaj wymiary” ponownie."),
                        rkInformacja, QStringLiteral("Rozpoznaj wymiary"));
    return false;
}

// Common path of both ways of accepting. ktore holds indices into FPropozycje in the order of
// numbering, and the checks come first so that a refusal changes neither the project nor the list.
void TOknoRozpoznawania::Przyjmij(std::vector<int> ktore)
{
    TDokument &d = Dokument();
    if (ktore.empty() || !TenSamRysunek())
        return;
    if (!d.edycja) {
        Dialogi().Komunikat(QStringLiteral("Propozycje przyjmuje się w trybie edycji - włącz „Edycja”."),
                            rkInformacja, QStringLiteral("Rozpoznaj wymiary"));
        return;
    }
    const int ile = d.pozycja_max;
    if (ile >= LIMIT_WYMIAROW) {
        Dialogi().Komunikat(TekstLimituWymiarow(LIMIT_WYMIAROW), rkInformacja, TYTUL_LIMITU_WYMIAROW);
        return;
    }
    std::vector<const TPropozycja *> p;
    // These pointers stay good because FPropozycje is not resized before the write is done.
    for (int i : ktore)
        p.push_back(&FPropozycje[i]);
    F.ZatwierdzEdycje();
    int n = 0;
    std::vector<int> pierwsze; // each accepted proposal's first number
    QString staraKlasa;
    if (!ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            // The general class is read before the write, which is given FKlasa, so that undoing
            // can restore what the project had.
            staraKlasa = KlasaOgolnaProjektu(ini);
            pierwsze.clear();
            n = ZapiszPropozycje(ini, ile, p, FKlasa, Rozwijaj->isChecked(), &pierwsze);
            ModelProjektu().Zapisz(ini);
        }))
        return;
    // Memory is updated only after the save has succeeded; on failure the count and the proposals
    // stay as they were.
    d.pozycja_max = ile + n;
    // Can be smaller than n, since one proposal may become several dimensions: a single 4× callout
    // taken separately can add 4 numbers and one entry here.
    const int przyjete = int(pierwsze.size());
    FNumery.resize(FPropozycje.size(), 0);
    for (int j = 0; j < przyjete; ++j) {
        // pierwsze runs parallel to the start of ktore; when the limit cuts the list short, the
        // proposals past its end stay waiting and the message below is shown.
        FPropozycje[ktore[j]].Stan = TStanPropozycji::Przyjeta;
        FNumery[ktore[j]] = pierwsze[j];
        Wiersz(ktore[j]);
    }
    OdswiezOkno(F, ile + 1);
    QVariantList kroki = F.property(PRZYJECIE).toList();
    // The sequence number comes from the counter of the main form, and the undo compares it with
    // the numbers in the other histories to find the latest step.
    kroki.append(QVariant(QVariantList{++F.FLicznikOperacji, ile, ile + n, staraKlasa}));
    F.setProperty(PRZYJECIE, kroki);
    FNakladka->update();
    if (przyjete < int(ktore.size()))
        Dialogi().Komunikat(TekstLimituWymiarow(LIMIT_WYMIAROW), rkInformacja, TYTUL_LIMITU_WYMIAROW);
}

// Returns to waiting the accepted proposals whose first number lies above Od and up to Do. Undoing
// a step from 5 to 8 dimensions reopens those numbered 6, 7 and 8.
void TOknoRozpoznawania::Cofnieto(int Od, int Do)
{
    for (size_t i = 0; i < FNumery.size() && i < FPropozycje.size(); ++i)
        if (FNumery[i] > Od && FNumery[i] <= Do && FPropozycje[i].Stan == TStanPropozycji::Przyjeta) {
            FPropozycje[i].Stan = TStanPropozycji::Czeka;
            Wiersz(int(i));
        }
    FNakladka->update();
}

// Takes back the latest acceptance. False means there was no step to take back here: none
// recorded, not in edit mode, a newer step elsewhere, or a changed number of dimensions.
bool CofnijPrzyjecieRozpoznanych(TForm1 &F)
{
    QVariantList kroki = F.property(PRZYJECIE).toList();
    TDokument &d = Dokument();
    if (kroki.isEmpty() || !d.edycja)
        return false;
    const QVariantList krok = kroki.last().toList();
    if (krok.size() != 4)
        return false;
    const qint64 kolejnosc = krok[0].toLongLong();
    const int przed = krok[1].toInt(), po = krok[2].toInt();
    // A later step of either history goes first; a dimension added or
    // deleted since makes the acceptance no longer a step to take back.
    if ((!F.FHistoria.isEmpty() && F.FHistoria.last().Kolejnosc > kolejnosc)
        || (!F.FHistoriaWymiarow.isEmpty() && F.FHistoriaWymiarow.last().Kolejnosc > kolejnosc))
        return false;
    kroki.removeLast();
    if (d.pozycja_max != po) {
        // An invalid QVariant removes the property, dropping the older acceptances too: their
        // counts build on the one that no longer fits.
        F.setProperty(PRZYJECIE, QVariant());
        return false;
    }
    F.setProperty(PRZYJECIE, kroki);
    if (!ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            // Deleting from the top keeps n the highest number at each call, so nothing is
            // renumbered on the way: going from 8 back to 5 removes 8, 7 and 6.
            for (int n = po; n > przed; --n)
                UsunWymiar(ini, n, n);
            const QString stara = krok[3].toString();
            // An empty old class means the project had none, so the key is removed rather than
            // left with an empty value.
            if (stara.isEmpty())
                ini.UsunKlucz(QStringLiteral("MAIN"), KLUCZ_TOLERANCJI_OGOLNYCH);
            else
                ini.PiszTekst(QStringLiteral("MAIN"), KLUCZ_TOLERANCJI_OGOLNYCH, stara);
            ModelProjektu().Zapisz(ini);
        }))
        return true;
    d.pozycja_max = przed;
    OdswiezOkno(F, przed);
    // The window may have been closed since; the project is restored either way, and an open
    // window just gets its rows back.
    if (auto *okno = F.findChild<TOknoRozpoznawania *>())
        okno->Cofnieto(przed, po);
    return true;
}

namespace {
void Uruchom(TForm1 &F)
{
    const TDokument &d = Dokument();
    if (!d.edycja || d.nazwa_rysunku.isEmpty() || d.FPlikIni.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Rozpoznawanie wymiarów działa w trybie edycji otwartego projektu."),
                            rkInformacja, QStringLiteral("Rozpoznaj wymiary"));
        return;
    }
    auto *okno = F.findChild<TOknoRozpoznawania *>();
    if (!okno) {
        okno = new TOknoRozpoznawania(F);
        // Over the edit panel, the drawing left free for the markers.
        const QRect g = F.geometry();
        // Sets the window 24 pixels in from the right edge, but not left of the form. With a form
        // from 0 to 1919 and a width of 760 that is 1135; with one ending at 699 it would be -85,
        // so 0 is used.
        okno->move(std::max(g.left(), g.right() - okno->width() - 24), g.top() + 110);
    }
    okno->show();
    okno->raise();
    okno->Rozpocznij();
}
} // namespace

// Adds the two entries to the recognition, a tool button and a menu item, both leading to Uruchom.
// It needs the tool strip and MenuBadaniePrzyrzadu to exist already.
void PodlaczRozpoznawanie(TForm1 &F)
{
    auto *p = new TPrzycisk(QStringLiteral("⌕  Rozpoznaj wymiary"), F.FNarzedzia);
    p->setObjectName(QStringLiteral("przyciskRozpoznaj"));
    p->SetRodzaj(rpNarzedzie);
    p->setFocusPolicy(Qt::NoFocus);
    p->setToolTip(QStringLiteral("Odczytaj wymiary z rysunku i zaproponuj pola"));
    p->setGeometry(432, 4, 180, 30);
    // The button ends at 432 + 180 = 612, so the strip is made 616 wide to hold it with 4 pixels
    // to spare.
    F.FNarzedzia->resize(616, F.FNarzedzia->height());
    QObject::connect(p, &TPrzycisk::clicked, &F, [f = &F] { Uruchom(*f); });
    // In the "Pomiary" menu, in a group of its own after the studies: the
    // menu bar keeps its menus.
    QMenu *menu = nullptr;
    // The menu is found through an action known to be in it; if no menu holds that action, the
    // tool button remains the one way in.
    for (QObject *o : F.MenuBadaniePrzyrzadu->associatedObjects())
        if ((menu = qobject_cast<QMenu *>(o)))
            break;
    if (!menu)
        return;
    const QList<QAction *> pozycje = menu->actions();
    const qsizetype i = pozycje.indexOf(F.MenuBadaniePrzyrzadu);
    // After the separator that ends the group of windows.
    QAction *przed = i >= 0 && i + 2 < pozycje.size() ? pozycje[i + 2] : nullptr;
    auto *a = new QAction(QStringLiteral("Rozpoznaj wymiary…"), menu);
    a->setObjectName(QStringLiteral("menuRozpoznaj"));
    QObject::connect(a, &QAction::triggered, &F, [f = &F] { Uruchom(*f); });
    menu->insertAction(przed, a);
    menu->insertSeparator(przed);
    // Edit mode can change while the menu is closed, so the item is enabled or disabled each time
    // the menu opens.
    QObject::connect(menu, &QMenu::aboutToShow, &F, [a] { a->setEnabled(Dokument().edycja); });
}
