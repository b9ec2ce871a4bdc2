#include "app/Unit1.h"

#include "app/Dialogi.h"
#include "app/Panele.h"
#include "app/PasekStanuOkna.h"
#include "branding/Logo.h"
#include "editing/ChipyWymiarow.h"
#include "editing/PanelTolerancji.h"
#include "branding/OknoOProgramie.h"
#include "measuring/Dzwieki.h"
#include "measuring/OdczytPozaPolem.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/SesjaPomiaru.h"
#include "measuring/SkokDoWymiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "msa/OknaMsa.h"
#include "stats/StatystykaForm1.h"
#include "traceability/OknoWymaganych.h"
#include "reports/OknoDanychCzesci.h"
#include "traceability/PasekIdentyfikacji.h"
#include "ui/Ekran.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "view/PanelRysunku.h"
#include "view/Widok.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

TForm1 *Form1 = nullptr;

namespace {
// Tooltips stay up for a minute: the operator reads them with a caliper in hand.
class TDlugiePodpowiedzi : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->toolTip().isEmpty())
            return false;
        auto *h = static_cast<QHelpEvent *>(e);
        QToolTip::showText(h->globalPos(), w->toolTip(), w, QRect(), 60000);
        return true;
    }
};

QFont CzcionkaOkna()
{
    QFont f = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("Segoe UI")))
        f.setFamily(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    return f;
}

void UstawWysokosc(QWidget *w, int px, bool pogrubiona = false)
{
    QFont f = w->font();
    f.setPixelSize(px);
    f.setBold(pogrubiona);
    w->setFont(f);
}

QLineEdit *NowePole(QWidget *rodzic, int px, bool pogrubione = false)
{
    auto *e = new QLineEdit(rodzic);
    UstawWysokosc(e, px, pogrubione);
    e->hide();
    return e;
}
} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    Form1 = this;
    FormCreate();
}

TForm1::~TForm1()
{
    // What is typed in the edit panel belongs to the project: stored now,
    // once, while the window is whole.
    if (Dokument().edycja)
        ZatwierdzEdycje();
    FormDestroy();
    if (Form1 == this)
        Form1 = nullptr;
    // ~QWidget deletes the controls after this window has stopped being a
    // TForm1: a box losing the focus there would report back to it. Nothing
    // may call in any more, so the connections go and the controls are
    // deleted here, with the focus taken away first.
    for (QObject *o : findChildren<QObject *>())
        disconnect(o, nullptr, this, nullptr);
    if (QWidget *f = focusWidget())
        f->clearFocus();
    delete takeCentralWidget();
}

TPrzycisk *NowyPrzycisk(QWidget *Rodzic, const QString &Tekst, TRodzajPrzycisku Rodzaj,
                        const std::function<void()> &Zdarzenie, const QString &Podpowiedz = QString())
{
    auto *p = new TPrzycisk(Tekst, Rodzic);
    p->SetRodzaj(Rodzaj);
    p->setFocusPolicy(Qt::NoFocus);
    p->setToolTip(Podpowiedz);
    if (Zdarzenie)
        QObject::connect(p, &TPrzycisk::clicked, p, Zdarzenie);
    return p;
}

void TForm1::FormCreate()
{
    TDokument &d = Dokument();
    d.edycja = false;
    d.pozycja_pomiaru = 0;
    d.pozycja_max = 0;
    d.nazwa_rysunku.clear();

    setWindowTitle(QStringLiteral("MERVO"));
    setFont(CzcionkaOkna());
    // Restored (or where nothing maximises it: a bare X server) it stays on
    // a screen smaller than 1600 x 900, the status line included.
    UstawRozmiaryOkna(this, QSize(1100, 720), QSize(1600, 900));

    FTlo = new TPanelMalowany(this, KOLOR_PULPITU);
    setCentralWidget(FTlo);
    qApp->installEventFilter(new TDlugiePodpowiedzi(this));
    qApp->installEventFilter(this);

    ZapomnijWierszeListy(d);
    OdczytPozaPolem().Wyczysc();
    WczytajKonfiguracje();
    UtworzMenu();
    PodlaczAlarmTrendu(*this);

    // Drawing panel with its tool bar and the hidden older zoom read-out.
    PanelRysunek = new TPanelRysunku(FTlo);
    PanelRysunek->PoRenderowaniu = [this] { PokazInfoZoom(); };
    PanelRysunek->OnBlad = [](const QString &komunikat) { Dialogi().Komunikat(komunikat, rkBlad); };
    connect(PanelRysunek, &TPanelRysunku::ZoomZmieniony, this, [this] { PokazInfoZoom(); });
    FLabelZoom = new QLabel(PanelRysunek);
    FLabelZoom->move(22, 20);
    FLabelZoom->setStyleSheet(QStringLiteral("background:#404040;color:white;padding:2px 6px;"));
    FLabelZoom->hide();
    FNarzedzia = new TPanelMalowany(PanelRysunek, Qt::white);
    FNarzedzia->setGeometry(24, 22, 436, 38);
    FNarzWskaz = NowyPrzycisk(FNarzedzia, QStringLiteral("↖  Wskaż / przesuń"), rpNarzedzie, {});
    FNarzWskaz->setGeometry(4, 4, 156, 30);
    FNarzLinia = NowyPrzycisk(FNarzedzia, QStringLiteral("✎  Linia wymiarowa"), rpNarzedzie, {});
    FNarzLinia->setGeometry(164, 4, 168, 30);
    FNarzCofnij = NowyPrzycisk(FNarzedzia, QStringLiteral("↶  Cofnij"), rpNarzedzie, {});
    FNarzCofnij->setGeometry(336, 4, 92, 30);
    FNarzWskaz->SetWcisniety(true);
    FNarzedzia->hide();

    UtworzPanelPrawy();
    UtworzPanelEdycji();

    FTimerBlysku = new QTimer(this);
    FTimerBlysku->setInterval(30);
    FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch();
    FTimerPrzypomnienia = new QTimer(this);
    FTimerPrzypomnienia->setInterval(500);
    FTimerPrzypomnienia->start();

    UtworzGore();
    FStan = new TPasekStanu(FTlo);
    PodlaczPasekStanu(*this);
    FTlo->OnResize = [this] { UlozObszary(); };

    UlozObszary();
    GoraResize();
    PokazKontrolkiEdycji(false);
    UtworzPomiar();
    UtworzPomoc();
    UtworzEdycje();
    UtworzLinie();
    showMaximized();
    if (EkranStartowyPrzyStarcie)
        QMetaObject::invokeMethod(this, [this] { PokazStartAsync(); }, Qt::QueuedConnection);
}

void TForm1::UtworzMenu()
{
    QMenuBar *mb = menuBar();
    QMenu *plik = mb->addMenu(QStringLiteral("Plik"));
    MenuNowy = plik->addAction(QStringLiteral("Nowy detal…"), this, [this] { Nowy1Click(); });
    MenuOtworz = plik->addAction(QStringLiteral("Otwórz…"), this, [this] { Otwrz1Click(); });
    MenuEkranStartowy = plik->addAction(QStringLiteral("Ekran startowy…"), this, [this] { MenuEkranStartowyClick(); });
    plik->addSeparator();
    MenuZamknij = plik->addAction(QStringLiteral("Zamknij"), this, [this] { amknij1Click(); });

    QMenu *pomiary = mb->addMenu(QStringLiteral("Pomiary"));
    MenuArchiwum = pomiary->addAction(QStringLiteral("Archiwum pomiarów…"), this, [this] { MenuArchiwumClick(); });
    MenuFolderPomiarow = pomiary->addAction(QStringLiteral("Otwórz folder pomiarów"), this,
                                            [this] { MenuFolderPomiarowClick(); });
    pomiary->addAction(QStringLiteral("Statystyka…"), this, [this] { MenuStatystykaClick(*this); });
    MenuBadaniePrzyrzadu = pomiary->addAction(QStringLiteral("Badanie przyrządu…"), this,
                                              [this] { MenuBadaniePrzyrzaduClick(*this); });
    pomiary->addSeparator();
    MenuPomijanie = pomiary->addAction(QStringLiteral("Pomijanie pomiarów (odczyt 0 – 0,02 = pominięty)"));
    MenuNiePowtarzaj = pomiary->addAction(
        QStringLiteral("Nie zapisuj powtórzonych pomiarów (nowy odczyt zastępuje poprzedni)"));
    MenuAutomatyczny = pomiary->addAction(
        QStringLiteral("Pomiar automatyczny (po ostatnim wymiarze: wynik i „Następny pomiar”)"));
    for (QAction *a : {MenuPomijanie, MenuNiePowtarzaj, MenuAutomatyczny})
        a->setCheckable(true);
    connect(MenuPomijanie, &QAction::triggered, this, [this] { MenuPomijanieClick(); });
    connect(MenuNiePowtarzaj, &QAction::triggered, this, [](bool on) {
        ZapisujPowtorzone = !on;
        ZapiszKonfiguracje();
    });
    connect(MenuAutomatyczny, &QAction::triggered, this, [this] { MenuPomiarAutomatycznyClick(); });
    pomiary->addSeparator();
    MenuWymaganeDane = pomiary->addAction(QStringLiteral("Wymagane dane detalu (tryb edycji)…"), this,
                                          [this] { UstawWymaganeDane(this, Dokument().FPlikIni); });
    MenuWymaganeDane->setEnabled(false);
    QAction *daneCzesci = pomiary->addAction(QStringLiteral("Dane części do raportów (tryb edycji)…"), this,
                                             [this] { UstawDaneCzesci(this, Dokument().FPlikIni); });
    daneCzesci->setEnabled(false);
    // Offered when the required data are: in edit mode.
    connect(MenuWymaganeDane, &QAction::changed, daneCzesci,
            [this, daneCzesci] { daneCzesci->setEnabled(MenuWymaganeDane->isEnabled()); });

    QMenu *widok = mb->addMenu(QStringLiteral("Widok"));
    MenuPowieksz = widok->addAction(QStringLiteral("Powiększ          (kółko myszy, PgUp, Ctrl +)"), this,
                                    [this] { MenuPowiekszClick(); });
    MenuPomniejsz = widok->addAction(QStringLiteral("Pomniejsz        (kółko myszy, PgDn, Ctrl -)"), this,
                                     [this] { MenuPomniejszClick(); });
    MenuDopasuj = widok->addAction(QStringLiteral("Cały rysunek     (Ctrl 0)"), this, [this] { MenuDopasujClick(); });
    widok->addSeparator();
    MenuAutoPowiekszanie = widok->addAction(
        QStringLiteral("Automatyczne powiększanie (po otwarciu projektu: 200 %, pole nr 1 na środku)"));
    MenuAutoPowiekszanie->setCheckable(true);
    connect(MenuAutoPowiekszanie, &QAction::triggered, this, [this] { MenuAutoPowiekszanieClick(); });
    MenuPokazujBiezacy = widok->addAction(QStringLiteral("Pokazuj bieżący wymiar (pasek nad listą wyników)"));
    MenuPokazujBiezacy->setCheckable(true);
    connect(MenuPokazujBiezacy, &QAction::triggered, this, [this] { MenuPokazujBiezacyClick(); });
    QMenu *znaczniki = widok->addMenu(QStringLiteral("Znaczniki pól pomiarowych"));
    GrupaZnacznikow = new QActionGroup(this);
    MenuZnacznikD = znaczniki->addAction(QStringLiteral("Z wcięciem „D” (wymiar)"));
    MenuZnacznikProsty = znaczniki->addAction(QStringLiteral("Prostokątne"));
    for (QAction *a : {MenuZnacznikD, MenuZnacznikProsty}) {
        a->setCheckable(true);
        GrupaZnacznikow->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { MenuZnacznikiClick(a); });
    }

    MenuUstawienia = mb->addAction(QStringLiteral("Ustawienia…"), this, [this] { MenuUstawieniaClick(); });

    QMenu *pomoc = mb->addMenu(QStringLiteral("Pomoc"));
    MenuPomoc = pomoc->addAction(QStringLiteral("Pomoc                  (F1)"));
    pomoc->addSeparator();
    MenuOProgramie = pomoc->addAction(QStringLiteral("O programie MERVO…"), this, [this] { MenuOProgramieClick(); });
    UstawZnacznikiMenu();
}

void TForm1::UstawZnacznikiMenu()
{
    MenuPomijanie->setChecked(PomijaniePomiarow);
    MenuNiePowtarzaj->setChecked(!ZapisujPowtorzone);
    MenuAutomatyczny->setChecked(PomiarAutomatyczny);
    MenuAutoPowiekszanie->setChecked(AutoPowiekszanie);
    MenuPokazujBiezacy->setChecked(PokazujBiezacy);
    (ZnacznikiZWcieciem ? MenuZnacznikD : MenuZnacznikProsty)->setChecked(true);
}

void TForm1::UtworzGore()
{
    FGora = new TPanelMalowany(FTlo, Qt::white);
    FGora->OnPaint = [this](QPainter &C) { GoraPaint(C); };
    FGora->OnResize = [this] { GoraResize(); };
    FPrzNowyPomiar = NowyPrzycisk(FGora, QStringLiteral("Nowy pomiar"), rpGlowny, {},
                                  QStringLiteral("Zakończ pomiar tego detalu i zacznij następny"));
    FPrzArchiwum = NowyPrzycisk(FGora, QStringLiteral("Archiwum"), rpZwykly, [this] { MenuArchiwumClick(); },
                                QStringLiteral("Zapisane pomiary: podgląd, wydruk protokołu, Excel"));
    FPrzPomoc = NowyPrzycisk(FGora, QStringLiteral("Pomoc"), rpZwykly, {});
    FPrzMniej = NowyPrzycisk(FGora, QStringLiteral("−"), rpZwykly, [this] { MenuPomniejszClick(); },
                             QStringLiteral("Pomniejsz (kółko myszy, PgDn, Ctrl -)"));
    FPrzWiecej = NowyPrzycisk(FGora, QStringLiteral("+"), rpZwykly, [this] { MenuPowiekszClick(); },
                              QStringLiteral("Powiększ (kółko myszy, PgUp, Ctrl +)"));
    FPrzCalosc = NowyPrzycisk(FGora, QStringLiteral("Całość"), rpZwykly, [this] { MenuDopasujClick(); },
                              QStringLiteral("Cały rysunek w oknie (Ctrl 0)"));
    FLabelProcent = new QLabel(QStringLiteral("100 %"), FGora);
    FLabelProcent->setAlignment(Qt::AlignCenter);
    UstawWysokosc(FLabelProcent, 13);
    FLabelProcent->setStyleSheet(QStringLiteral("color:#1E1E1E;"));
    FPrzelTryb = new TPrzelacznik(FGora);
    FPrzelTryb->SetOpisLewy(QStringLiteral("Pomiar"));
    FPrzelTryb->SetOpisPrawy(QStringLiteral("Edycja"));
    FPrzelTryb->SetSegment(true);
    FPrzelTryb->setFocusPolicy(Qt::NoFocus);
    FPrzelTryb->setToolTip(QStringLiteral("Pomiar - mierzenie detalu suwmiarką\n"
                                          "Edycja - wymiary, tolerancje i linie wymiarowe projektu"));
}

void TForm1::UtworzPanelPrawy()
{
    PanelPrawy = new TPanelMalowany(FTlo, KOLOR_PULPITU);
    PanelPrawy->OnPaint = [this](QPainter &C) { RysujPanelPrawy(C, PanelPrawy->width(), PanelPrawy->height()); };
    PanelPrawy->OnResize = [this] { UlozPrawyPanel(); };
    FIdentyfikacja = new TPasekIdentyfikacji(PanelPrawy);
    // Back to the box the reading was to go to.
    FIdentyfikacja->PoEnter = [this] {
        const int Nr = BiezacyNr();
        if (Nr > 0 && edit_pomiar[Nr]->focusPolicy() == Qt::StrongFocus && edit_pomiar[Nr]->isVisible()) {
            edit_pomiar[Nr]->setFocus(Qt::OtherFocusReason);
            edit_pomiar[Nr]->selectAll();
        } else {
            UstawFokusNaPierwszymPolu();
        }
    };
    PodlaczIdentyfikacje(SesjaPomiaru(), this);
    // Painted over the right panel's card by the measuring bar and the progress table.
    FPasek = new TPanelMalowany(PanelPrawy, QColor());
    FPostep = new TPanelMalowany(PanelPrawy, QColor());
    ListBox1 = new QListWidget(PanelPrawy);
    // Not a tab stop, but a click gives it the keys (PgUp / PgDn scroll it).
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget{background:#FAFAFA;}"));
    PanelEdycji = new TPanelMalowany(PanelPrawy, KOLOR_KARTY);
    PanelEdycji->OnResize = [this] {
        if (FUkladanie || !FPrzZakoncz)
            return;
        FUkladanie = true;
        UlozPanel(Dokument().edycja);
        FUkladanie = false;
    };
    PanelEdycji->OnPaint = [this](QPainter &C) {
        C.setPen(QColor(0xE4, 0xE4, 0xE4));
        if (!Dokument().edycja)
            C.drawLine(14, 2, PanelEdycji->width() - 14, 2);
    };
}

void TForm1::UtworzPanelEdycji()
{
    QWidget *p = PanelEdycji;
    FPrzelacznik = new TPrzelacznik(p);
    FPrzelacznik->setGeometry(175, 4, 150, 24);
    FPrzelacznik->SetOpisLewy(QStringLiteral("Mierzony"));
    FPrzelacznik->SetOpisPrawy(QStringLiteral("Ze wzoru"));
    FPrzelacznik->setFocusPolicy(Qt::NoFocus);
    FPrzelacznik->setToolTip(QStringLiteral("Mierzony - wymiar mierzony suwmiarką\n"
                                            "Ze wzoru - wymiar wyliczany ze wzoru (np. D1/2+D2)"));
    FLabelPomoc = new QLabel(QStringLiteral("Pomoc"), p);
    FLabelPomoc->setGeometry(420, 8, 70, 18);
    QFont fp = FLabelPomoc->font();
    fp.setUnderline(true);
    FLabelPomoc->setFont(fp);
    FLabelPomoc->setCursor(Qt::PointingHandCursor);
    FLabelPomoc->hide();
    FLabelWzor = new QLabel(p);
    FLabelWzor->setGeometry(306, 162, 190, 15);
    FLabelWzor->setStyleSheet(QStringLiteral("color:red;"));
    UstawWysokosc(FLabelWzor, 11);
    FLabelZapis = new QLabel(p);
    FLabelZapis->setGeometry(140, 264, 350, 18);
    // Parts kept on the station that reach their folder later.
    UstawPoZmianieOczekujacych(FLabelZapis, [this](int n) {
        const QString t = TekstPoZmianieOczekujacych(FLabelZapis->text(), n);
        if (!t.isEmpty())
            FLabelZapis->setText(t);
    });
    UstawPoLosieCzesci(FLabelZapis, [this](const TLosCzesci &los) {
        const TStatusZapisu s = StatusPoLosieCzesci(los, FLabelZapis->text());
        if (s.Tekst.isEmpty())
            return;
        FLabelZapis->setText(s.Tekst);
        FLabelZapis->setToolTip(s.Podpowiedz);
        FLabelZapis->setStyleSheet(s.Blad ? QStringLiteral("color:red;") : QString());
    });
    EditOpis = NowePole(p, 14);
    EditOpis->setMaxLength(80);
    EditOpis->setPlaceholderText(QStringLiteral("np. Ø8 otwór, szerokość rowka"));
    EditOpis->setToolTip(QStringLiteral("Krótki opis cechy - widoczny w trybie pomiaru w pasku\n"
                                        "„MIERZYSZ TERAZ” (np. średnica otworu Ø8, długość całkowita)."));
    connect(EditOpis, &QLineEdit::editingFinished, this, [this] { EditOpisExit(); });
    FChipy = new TPanelMalowany(p, KOLOR_KARTY);
    FChipy->setCursor(Qt::PointingHandCursor);
    FLabelGranice = new QLabel(p);
    FLabelGranice->setStyleSheet(QStringLiteral("color:#707070;"));
    UstawWysokosc(FLabelGranice, 12);
    FPrzDodaj = NowyPrzycisk(p, QStringLiteral("+  Dodaj wymiar"), rpGlowny, {},
                             QStringLiteral("Nowy wymiar zaraz po bieżącym (kolejne numery przesuną się o 1)\n"
                                            "- potem kliknij na rysunku w miejscu wymiaru"));
    FPrzDodaj->setFocusPolicy(Qt::TabFocus);
    FPrzPoprzedni = NowyPrzycisk(p, QStringLiteral("◀    Poprzedni wymiar"), rpZwykly, {});
    FPrzNastepny = NowyPrzycisk(p, QStringLiteral("Następny wymiar    ▶"), rpZwykly, {});
    FPrzZmienNazwe = NowyPrzycisk(p, QStringLiteral("Zmień nazwę pliku…"), rpZwykly,
                                  [this] { ZmienNazweDetaluClick(); },
                                  QStringLiteral("Nowa nazwa folderu detalu, pliku projektu (.mervo) i rysunku\n"
                                                 "(np. BU-6050-01). Pomiary w archiwum zostają."));
    FPrzFi = NowyPrzycisk(p, QStringLiteral("Ø"), rpZwykly, {}, QStringLiteral("Wstaw znak średnicy Ø do opisu cechy"));
    FPrzUsun = NowyPrzycisk(p, QStringLiteral("Usuń"), rpZwykly, {},
                            QStringLiteral("Usuń bieżący wymiar (kolejne przesuną się o jeden numer)"));
    FPrzCofnij = NowyPrzycisk(p, QStringLiteral("Cofnij"), rpZwykly, {},
                              QStringLiteral("Cofnij ostatnią zmianę: położenie pola, nominał, tolerancje, wzór, "
                                             "opis albo linię wymiarową (Ctrl+Z)"));
    FPrzZakoncz = NowyPrzycisk(p, QStringLiteral("Zakończ edycję   →   Pomiar"), rpGlowny, {});

    // The value boxes of the two kinds, the formula, the part name.
    Label2 = new QLabel(p);
    Label2->setStyleSheet(QStringLiteral("color:#0078D7;"));
    UstawWysokosc(Label2, 30, true);
    Label2->hide();
    Edit1 = NowePole(p, 20, true);
    EditNomW = NowePole(p, 20, true);
    Edit2 = NowePole(p, 16);
    Edit3 = NowePole(p, 16);
    EditTolMinusW = NowePole(p, 16);
    EditTolPlusW = NowePole(p, 16);
    Edit4 = NowePole(p, 14);
    EditNazwa = NowePole(p, 14);
    connect(EditNazwa, &QLineEdit::editingFinished, this, [this] { EditNazwaExit(); });
    Edit5 = NowePole(p, 14);
    CheckBox1 = new QCheckBox(p);
    CheckBox1->hide();
}

void TForm1::UlozObszary()
{
    if (!FGora || !FStan || !PanelPrawy || !PanelRysunek)
        return;
    const int w = FTlo->width(), h = FTlo->height();
    FGora->setGeometry(0, 0, w, 56);
    FStan->setGeometry(0, h - 26, w, 26);
    PanelPrawy->setGeometry(w - 584, 56, 584, std::max(0, h - 56 - 26));
    PanelRysunek->setGeometry(0, 56, std::max(0, w - 584), std::max(0, h - 56 - 26));
}

void TForm1::UlozPrawyPanel()
{
    if (!PanelEdycji)
        return;
    const int w = PanelPrawy->width(), h = PanelPrawy->height();
    const bool edycja = Dokument().edycja;
    int gora = 0;
    // Progress and bar only while measuring a project that has dimensions.
    const bool postep = !edycja && !Dokument().nazwa_rysunku.isEmpty() && Dokument().pozycja_max >= 1;
    FIdentyfikacja->setVisible(postep);
    if (postep) {
        FIdentyfikacja->setGeometry(13, 14, w - 13 - 21, TPasekIdentyfikacji::WYSOKOSC);
        gora += 14 + TPasekIdentyfikacji::WYSOKOSC - 8;
    }
    FPasek->setVisible(postep && PokazujBiezacy);
    if (!FPasek->isHidden()) {
        // Inside the panel's card, over the columns of the table below it.
        FPasek->setGeometry(13, gora + 20, w - 13 - 21, WYS_PASKA);
        gora += 20 + WYS_PASKA;
    }
    FPostep->setVisible(postep);
    if (postep) {
        // Lined up with the results list, whose columns it heads.
        gora += 1 + (FPasek->isHidden() ? 22 : 14);
        FPostep->setGeometry(13, gora, w - 13 - 21, 94);
        gora += 94 - 24;
    }
    if (edycja)
        PanelEdycji->setGeometry(10, 18, w - 26, std::max(0, h - 18 - 18));
    else
        PanelEdycji->setGeometry(10, h - 18 - 100, w - 26, 100);
    ListBox1->setGeometry(13, gora + 24, w - 13 - 21, std::max(0, PanelEdycji->y() - 4 - gora - 24));
}

void TForm1::GoraResize()
{
    if (!FPrzelTryb || !FPrzNowyPomiar)
        return;
    const int w = FGora->width();
    // The switch sits in the middle while it clears "Nowy pomiar" by 16 px;
    // on narrower bars it gives way to the left so the button stays usable.
    // A bar narrower than the window's minimum (a small screen) keeps the
    // fixed place at 330: giving way there would push it off the bar.
    int xTryb = w / 2 > 429 ? w / 2 - 100 : 330;
    const int xNowy = w - 590;
    if (w / 2 > 429 && xTryb + 200 + 16 > xNowy)
        xTryb = xNowy - 16 - 200;
    FPrzelTryb->setGeometry(xTryb, 10, 200, 36);
    FPrzCalosc->setGeometry(w - 88, 12, 72, 32);
    FPrzWiecej->setGeometry(w - 126, 12, 34, 32);
    FLabelProcent->setGeometry(w - 188, 12, 60, 32);
    FPrzMniej->setGeometry(w - 224, 12, 34, 32);
    FPrzPomoc->setGeometry(w - 316, 12, 80, 32);
    FPrzArchiwum->setGeometry(w - 428, 12, 100, 32);
    FPrzNowyPomiar->setGeometry(w - 590, 12, 150, 32);
    FGora->update();
}

void TForm1::GoraPaint(QPainter &C)
{
    const int w = FGora->width(), h = FGora->height();
    C.setPen(KOLOR_RAMKI_KARTY);
    C.drawLine(0, h - 1, w, h - 1);
    RysujLogo(C, 14, 12, 32);
    const int prawa = FPrzelTryb ? FPrzelTryb->x() - 16 : w / 2;
    const TDokument &d = Dokument();
    QString tytul = QStringLiteral("MERVO"), podtytul;
    if (!d.FPlikIni.isEmpty()) {
        tytul = d.FNazwaPrzyjazna.isEmpty() ? NazwaDetalu() : d.FNazwaPrzyjazna;
        podtytul = QFileInfo(d.nazwa_rysunku).fileName() + QStringLiteral("   ·   ") + QString::number(d.pozycja_max)
            + QStringLiteral(" wymiarów");
    }
    auto tekst = [&](const QString &t, int px, bool bold, const QColor &kolor, int y1, int y2) {
        QFont f = font();
        f.setPixelSize(px);
        f.setBold(bold);
        C.setFont(f);
        C.setPen(kolor);
        const QRect r(56, y1, std::max(0, prawa - 56), y2 - y1);
        C.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(t, Qt::ElideRight, r.width()));
    };
    if (podtytul.isEmpty()) {
        tekst(tytul, 15, true, QColor(0x1E, 0x1E, 0x1E), 17, 40);
    } else {
        tekst(tytul, 15, true, QColor(0x1E, 0x1E, 0x1E), 8, 30);
        tekst(podtytul, 11, false, KOLOR_NAGLOWKA, 31, 48);
    }
}

void TForm1::PokazKontrolkiEdycji(bool Wlacz)
{
    FLabelPomoc->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, EditNazwa, EditOpis, Edit4, FPrzelacznik, FLabelWzor,
                                                        FLabelGranice, FChipy, FPrzUsun, FPrzCofnij, FPrzFi,
                                                        FPrzZmienNazwe, FPrzZakoncz, FNarzedzia, FPrzDodaj})
        w->setVisible(Wlacz);
    const bool wzor = Dokument().pozycja_pomiaru >= 1 && Dokument().pozycja_pomiaru <= MAX_WYMIAROW
        && Dokument().Obliczany[Dokument().pozycja_pomiaru];
    for (QWidget *w : {Edit1, Edit2, Edit3})
        w->setVisible(Wlacz && !wzor);
    for (QWidget *w : {EditNomW, EditTolMinusW, EditTolPlusW})
        w->setVisible(Wlacz && wzor);
    if (Wlacz)
        EditNazwa->setText(Dokument().FNazwaPrzyjazna);
    for (QWidget *w : std::initializer_list<QWidget *>{FPrzPoprzedni, FPrzNastepny, FLabelZapis, FPrzNowyPomiar, ListBox1})
        w->setVisible(!Wlacz);
    MenuWymaganeDane->setEnabled(Wlacz);
    OdswiezNarzedzia();
    UlozPanel(Wlacz);
}

void TForm1::UlozPanel(bool Wlacz)
{
    CheckBox1->hide();
    Edit5->hide();
    FLabelPomoc->hide();
    UlozPrawyPanel();
    const int W = PanelEdycji->width(), H = PanelEdycji->height();
    UlozSkokDoWymiaru(PanelEdycji, W, !Wlacz);
    if (!Wlacz) {
        const int c = (W - 38) / 2;
        UkryjChipy(*this);
        FPrzPoprzedni->setGeometry(14, 16, c, 40);
        FPrzNastepny->setGeometry(c + 24, 16, c, 40);
        FLabelZapis->setGeometry(14, 70, W - 28 - SZEROKOSC_SKOKU - 8, 18);
    } else {
        const int yDetal = 14;
        EditNazwa->setGeometry(14, 56, W - 186, 28);
        FPrzZmienNazwe->setGeometry(W - 164, yDetal + 40, 150, 32);
        const int yWymiar = yDetal + 86;
        const int wiersze = IleWierszyChipow(W - 28);
        // On a low panel the chips give up rows, and scroll, before the
        // formula box would run into the buttons at the bottom.
        const int podChipami = 34 + 52 + 52 + 106 + 32 + Edit4->sizeHint().height() + 37;
        const int miejsce = (H - 52 - 6) - (yWymiar + podChipami);
        const int g = yWymiar + UlozChipy(*this, 14, yWymiar + 24, W - 28, std::clamp(miejsce / 34, 1, wiersze)) + 34;
        // A part numbered past D99 needs room for "D999"; the description box gives it up.
        const int szerNr = Dokument().pozycja_max < 100
            ? 76
            : std::max(76, Label2->fontMetrics().horizontalAdvance(QStringLiteral("D999")) + 4);
        Label2->setGeometry(14, g, szerNr, 40);
        EditOpis->setGeometry(16 + szerNr, g + 6, W - 164 - szerNr, 30);
        FPrzFi->setGeometry(W - 142, g + 5, 36, 32);
        FPrzUsun->setGeometry(W - 98, g + 5, 84, 32);
        const int yRodzaj = g + 52;
        FPrzelacznik->setGeometry(92, yRodzaj, 230, 34);
        FPrzCofnij->setGeometry(W - 98, yRodzaj + 1, 84, 32);
        const int yWartosci = yRodzaj + 52;
        for (QLineEdit *e : {Edit1, EditNomW})
            e->setGeometry(14, yWartosci + 18, 136, e->sizeHint().height());
        for (QLineEdit *e : {Edit2, EditTolMinusW})
            e->setGeometry(164, yWartosci + 18, 106, e->sizeHint().height());
        for (QLineEdit *e : {Edit3, EditTolPlusW})
            e->setGeometry(284, yWartosci + 18, 106, e->sizeHint().height());
        FLabelGranice->setGeometry(404, yWartosci + 16, W - 418, 44);
        UlozPanelTolerancji(*this, yWartosci, W);
        const int yWzor = yWartosci + 106 + 32; // the gauge's flag line above
        Edit4->setGeometry(14, yWzor + 18, W - 28, Edit4->sizeHint().height());
        FLabelWzor->setGeometry(14, yWzor + Edit4->height() + 22, W - 28, 15);
        const int yDodaj = (H - 72 < yWzor + 186) ? H - 52 : yWzor + 148;
        FPrzDodaj->setGeometry(14, yDodaj, 200, 38);
        FPrzZakoncz->setGeometry(W - 244, H - 52, 230, 38);
        FYDetal = yDetal;
        FYWymiar = yWymiar;
        FChipyWiersze = wiersze;
        FYRodzaj = yRodzaj;
        FYWartosci = yWartosci;
        FYWzor = yWzor;
        FYLinie = yWzor + 80;
        FYDodaj = yDodaj;
    }
    PanelEdycji->update();
    PanelPrawy->update();
    FGora->update();
    OdswiezStan();
}

void TForm1::UstawTytul()
{
    const QString opis = Dokument().FPlikIni.isEmpty() ? QString() : OpisDetalu();
    setWindowTitle(opis.isEmpty() ? QStringLiteral("MERVO") : QStringLiteral("MERVO - ") + opis);
    if (FGora)
        FGora->update();
}

void TForm1::PokazInfoZoom()
{
    FLabelZoom->hide();
    FLabelProcent->setText(PanelRysunek->TekstZoomu());
}

void TForm1::MenuPowiekszClick() { PanelRysunek->Powieksz(); }
void TForm1::MenuPomniejszClick() { PanelRysunek->Pomniejsz(); }
void TForm1::MenuDopasujClick() { PanelRysunek->Dopasuj(); }

void TForm1::MenuAutoPowiekszanieClick()
{
    AutoPowiekszanie = MenuAutoPowiekszanie->isChecked();
    ZapiszKonfiguracje();
}

void TForm1::AutoPowiekszenieAsync()
{
    PanelRysunek->AutoPowiekszenieAsync();
}

bool TForm1::ZakonczPomiar()
{
    return ::ZakonczPomiar(Dokument(), Dialogi(), [this] { ZerujPomiar(); },
                           [this](const TStatusZapisu &s) {
                               FLabelZapis->setText(s.Tekst);
                               FLabelZapis->setToolTip(s.Podpowiedz);
                               FLabelZapis->setStyleSheet(s.Blad ? QStringLiteral("color:red;") : QString());
                               // A part stored as it is left (incomplete, or a save retried).
                               if (!s.Blad)
                                   emit CzescZapisana(s.Podpowiedz);
                           });
}

bool TForm1::FormCloseQuery()
{
    return ZakonczPomiar();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

void TForm1::amknij1Click()
{
    close();
}

void TForm1::FormDestroy()
{
    qApp->removeEventFilter(this);
    Logo::Zwolnij();
    if (PanelRysunek)
        PanelRysunek->ZwolnijPdf();
    ZatrzymajDzwieki();
}
