#include "archive/OknoArchiwum.h"

#include "app/Dialogi.h"
#include "archive/Archiwum.h"
#include "archive/FiltrArchiwumOkno.h"
#include "app/Panele.h"
#include "archive/PasekOkresu.h"
#include "archive/PodgladWydruku.h"
#include "archive/SiatkiArchiwum.h"
#include "archive/Wydruk.h"
#include "stats/OknoStatystyki.h"
#include "project/TekstBleduSystemu.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"
#include "store/MagazynWynikow.h"
#include "store/WynikiStanowisk.h"
#include "export/EksportOkno.h"
#include "project/ModelProjektu.h"
#include "reports/OknoRaportu.h"
#include "ui/Ekran.h"
#include "ui/EtykietaSkrocona.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const int LICZBA_KOLUMN = 11;

#ifdef Q_OS_WIN
const QString PODPOWIEDZ_DRUKU = QStringLiteral(
    "Wydruk protokołu zaznaczonego pomiaru.\nPDF: wybierz drukarkę „Microsoft Print to PDF”.");
#else
const QString PODPOWIEDZ_DRUKU =
    QStringLiteral("Wydruk protokołu zaznaczonego pomiaru.\nPDF: wybierz w oknie drukowania wydruk do pliku PDF.");
#endif

QWidget *Panel(QWidget *rodzic, const QColor &kolor)
{
    auto *p = new QWidget(rodzic);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, kolor);
    p->setPalette(pal);
    return p;
}

} // namespace

TOknoArchiwum::TOknoArchiwum(const QString &Folder, const QString &Nazwa, QWidget *Rodzic)
    : QDialog(Rodzic), FFolder(Folder), FNazwa(Nazwa)
{
    if (!FFolder.isEmpty() && !FFolder.endsWith(QLatin1Char('/')))
        FFolder += QLatin1Char('/');
    setFont(CzcionkaOknaArchiwum());
    setWindowTitle(QStringLiteral("Archiwum pomiarów: ") + Nazwa);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, W_PULPIT);
    setPalette(pal);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    // Top band: title, part and filters.
    const TPasekOkresu pasek =
        UtworzPasekOkresu(this, QStringLiteral("Archiwum pomiarów"), [this] { return FNazwa; }, 300);
    QWidget *gora = PanelGora = pasek.Pasek;
    ComboOkres = pasek.ComboOkres;
    ComboOkres->setCurrentIndex(ok30Dni);
    CheckNOK = pasek.CheckNOK;
    LabelLiczba = pasek.LabelLiczba;
    ComboStanowiska = pasek.ComboStanowiska;
    FDetal = DetalFolderu(FFolder);
    uklad->addWidget(gora);
    UtworzPasekSledzenia(uklad);

    // List | splitter | detail.
    auto *podzial = new QSplitter(Qt::Horizontal, this);
    podzial->setHandleWidth(6);
    podzial->setChildrenCollapsible(false);
    podzial->setStyleSheet(QStringLiteral("QSplitter::handle{background:#E2E4E8;}"));
    auto *panelListy = Panel(podzial, W_PULPIT);
    auto *ukladListy = new QVBoxLayout(panelListy);
    ukladListy->setContentsMargins(14, 14, 4, 14);
    Lista = new QTableView(panelListy);
    FModel = new TModelListy(this);
    Lista->setModel(FModel);
    StylSiatki(Lista);
    Lista->setItemDelegate(new TKomorkiArchiwum(TKomorkiArchiwum::skLista, Lista));
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several results for a report (Ctrl, Shift); the first one is shown.
    Lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Lista->setColumnWidth(0, 120);
    Lista->setColumnWidth(1, 90);
    Lista->setColumnWidth(2, 140);
    ukladListy->addWidget(Lista);

    auto *panelSzczegolow = Panel(podzial, W_PULPIT);
    auto *ukladSzczegolow = new QVBoxLayout(panelSzczegolow);
    ukladSzczegolow->setContentsMargins(0, 0, 14, 14);
    ukladSzczegolow->setSpacing(0);
    LabelNaglowek = new TEtykietaSkrocona(panelSzczegolow);
    QFont fn = font();
    fn.setBold(true);
    fn.setPixelSize(15);
    LabelNaglowek->setFont(fn);
    KolorTekstu(LabelNaglowek, W_TEKST);
    LabelNaglowek->setContentsMargins(6, 16, 0, 8);
    // A long heading ends with "…" at the panel's edge; it never widens the window.
    LabelNaglowek->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ukladSzczegolow->addWidget(LabelNaglowek);
    Siatka = new QTableView(panelSzczegolow);
    FModelSiatki = new TModelSiatki(this);
    Siatka->setModel(FModelSiatki);
    StylSiatki(Siatka);
    Siatka->setItemDelegate(new TKomorkiArchiwum(TKomorkiArchiwum::skSiatka, Siatka));
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionMode(QAbstractItemView::NoSelection);
    Siatka->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Siatka->horizontalHeader()->setDefaultSectionSize(86);
    int szerSiatki = 0;
    // The headings' look of StylSiatki: no heading is cut ("POLE TOLERANCJI").
    QFont fNaglowka = Siatka->horizontalHeader()->font();
    fNaglowka.setBold(true);
    fNaglowka.setPixelSize(11);
    for (int k = 0; k < LICZBA_KOLUMN; ++k) {
        const QString naglowek = FModelSiatki->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
        Siatka->setColumnWidth(k, SzerokoscKolumny(fNaglowka, naglowek, k == 8 ? 104 : k == 10 ? 220 : 86));
        szerSiatki += Siatka->columnWidth(k);
    }
    ukladSzczegolow->addWidget(Siatka, 1);
    podzial->addWidget(panelListy);
    podzial->addWidget(panelSzczegolow);
    podzial->setStretchFactor(1, 1);
    uklad->addWidget(podzial, 1);

    // Bottom band with the actions.
    auto *dol = new TPanelMalowany(this, QColor());
    dol->setFixedHeight(60);
    dol->OnPaint = [dol](QPainter &C) {
        C.fillRect(dol->rect(), Qt::white);
        C.fillRect(0, 0, dol->width(), 1, W_RAMKA);
    };
    PrzFolder = Przycisk(dol, QStringLiteral("Otwórz folder"), 16, 130, rpZwykly, QString());
    // The name is Excel's; any spreadsheet the station has opens the file.
    PrzPlik = Przycisk(dol, QStringLiteral("Otwórz w Excelu"), 154, 150, rpZwykly,
                       QStringLiteral("Plik wyników w arkuszu kalkulacyjnym: w programie, którym ten komputer "
                                      "otwiera pliki .csv"));
    PrzPodglad = Przycisk(dol, QStringLiteral("Podgląd wydruku"), 312, 150, rpZwykly, QString());
    PrzDrukuj = Przycisk(dol, QStringLiteral("Drukuj protokół…"), 470, 170, rpGlowny, PODPOWIEDZ_DRUKU);
    PrzEksport = Przycisk(dol, QStringLiteral("Eksport…"), 648, 110, rpZwykly,
                          QStringLiteral("Pomiary z listy do pliku AQDEF (.dfq) albo tabeli CSV."));
    PrzZamknij = Przycisk(dol, QStringLiteral("Zamknij"), 0, 110, rpZwykly, QStringLiteral("Esc"));
    auto *ukladDolu = new QHBoxLayout(dol);
    ukladDolu->setContentsMargins(13, 13, 13, 13);
    ukladDolu->addStretch();
    PrzStatystyka = Przycisk(dol, QStringLiteral("Statystyka…"), 0, 130, rpZwykly,
                             QStringLiteral("Karty kontrolne, Cp / Cpk i naruszenia reguł wyników z listy"));
    ukladDolu->addWidget(PrzStatystyka);
    ukladDolu->addSpacing(8);
    auto *przRaport = Przycisk(dol, QStringLiteral("Raport…"), 0, 110, rpZwykly,
                               QStringLiteral("Raport pierwszej sztuki AS9102 albo wyniki wymiarowe PPAP zaznaczonych "
                                              "pomiarów (Ctrl, Shift: kilka)"));
    przRaport->setObjectName(QStringLiteral("PrzRaport"));
    ukladDolu->addWidget(przRaport);
    ukladDolu->addSpacing(8);
    ukladDolu->addWidget(PrzZamknij);
    uklad->addWidget(dol);

    connect(PrzFolder, &TPrzycisk::clicked, this, [this] { OtworzFolderClick(); });
    connect(PrzPlik, &TPrzycisk::clicked, this, [this] { OtworzPlikClick(); });
    connect(PrzPodglad, &TPrzycisk::clicked, this, [this] { PodgladClick(); });
    connect(PrzDrukuj, &TPrzycisk::clicked, this, [this] { DrukujClick(); });
    connect(PrzEksport, &TPrzycisk::clicked, this, [this] { EksportClick(); });
    connect(PrzZamknij, &TPrzycisk::clicked, this, [this] { ZamknijClick(); });
    connect(PrzStatystyka, &TPrzycisk::clicked, this, [this] { StatystykaClick(); });
    connect(przRaport, &TPrzycisk::clicked, this, [this] { RaportClick(); });
    connect(ComboOkres, &QComboBox::currentIndexChanged, this, [this] { FiltrChange(); });
    connect(CheckNOK, &QCheckBox::clicked, this, [this] { FiltrChange(); });
    connect(ComboStanowiska, &QComboBox::currentIndexChanged, this, [this] { StanowiskaChange(); });
    connect(Lista->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ListaSelection(); });
    // Esc closes from any control.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] { ZamknijClick(); });

    // Sizes: the whole result grid visible where the screen allows.
    const int szerListy = 380, szerPodzialu = 6;
    const QRect obszar = ObszarEkranu(Rodzic ? Rodzic : this);
    const int szerObszaru = obszar.isEmpty() ? 1920 : obszar.width();
    const int szer = std::min(szerListy + szerPodzialu + szerSiatki + 14 + 28, szerObszaru - 40);
    // The bands and their buttons stay on a screen lower than 720 px; the
    // grids give up the height.
    UstawRozmiaryOkna(this, QSize(), QSize(szer, 720));
    podzial->setSizes({szerListy, width() - szerListy - szerPodzialu});
    UmiescOkno(this, Rodzic);

    WczytajPliki();
    Filtruj();
}

struct TOknoArchiwum::TOdczytWTle {
    int Wszystkie = 0;
    TZadanieTla Zadanie;
    ~TOdczytWTle()
    {
        // Its blocks not taken yet are dropped with it.
        Zadanie.Przerwij();
        Zadanie.Zaczekaj();
    }
};

TOknoArchiwum::~TOknoArchiwum() = default;

void TOknoArchiwum::WczytajWTle()
{
    FOdczyt = std::make_unique<TOdczytWTle>();
    QVector<TPlikArchiwum> pliki = PlikiArchiwumZOczekujacymi(FFolder);
    // The time stamp is in the name: the newest results come first.
    std::sort(pliki.begin(), pliki.end(),
              [](const TPlikArchiwum &a, const TPlikArchiwum &b) { return a.Sciezka > b.Sciezka; });
    FOdczyt->Wszystkie = pliki.size();
    FOdczyt->Zadanie = UruchomWTle(
        this, QStringLiteral("odczyt plików archiwum"),
        [this, pliki](const TPracaWTle &p) {
            // The list grows under the operator's eyes, a block at a time.
            QStringList blok;
            for (const TPlikArchiwum &f : pliki) {
                if (p.Przerwana())
                    return QStringList();
                blok.append(KluczPliku(f));
                if (blok.size() >= 200) {
                    p.Dostarcz([this, blok] { DolaczOdczytane(blok, false); });
                    blok.clear();
                }
            }
            return blok;
        },
        [this](const QStringList &blok) { DolaczOdczytane(blok, true); });
}

void TOknoArchiwum::DolaczOdczytane(const QStringList &Nowe, bool Koniec)
{
    if (!FOdczyt)
        return;
    FKlucze += Nowe;
    if (Koniec)
        FOdczyt.reset(); // all its keys are here
    SortujKlucze(FKlucze);
    OdswiezZaznaczenie();
}

void TOknoArchiwum::OdswiezZaznaczenie()
{
    const QString zaznaczony = ZaznaczonyPlik();
    Filtruj();
    if (!zaznaczony.isEmpty() && zaznaczony != ZaznaczonyPlik()) {
        const int r = FPlikiListy.indexOf(zaznaczony);
        if (r >= 0)
            Lista->selectRow(r);
    }
}

void TOknoArchiwum::SprawdzZFolderem()
{
    const int nr = FSprawdzanie = ++FNrSprawdzenia;
    UzgodnijWTle(FFolder, this, [this, nr](bool Ok, const QStringList &Klucze) {
        if (FSprawdzanie != nr)
            return; // the list was read anew meanwhile
        FSprawdzanie = 0;
        if (!Ok || WszystkieStanowiska() || Klucze == FKlucze)
            return;
        FKlucze = Klucze;
        OdswiezZaznaczenie();
    });
}

TPrzycisk *TOknoArchiwum::Przycisk(QWidget *Rodzic, const QString &Tekst, int Lewy, int Szer, int Rodzaj,
                                   const QString &Podpowiedz)
{
    auto *p = new TPrzycisk(Tekst, Rodzic);
    p->SetRodzaj(TRodzajPrzycisku(Rodzaj));
    p->setGeometry(Lewy, 14, Szer, 34);
    p->setFixedSize(Szer, 34);
    if (!Podpowiedz.isEmpty())
        p->setToolTip(Podpowiedz);
    return p;
}

bool TOknoArchiwum::WszystkieStanowiska() const
{
    return ComboStanowiska && !ComboStanowiska->isHidden() && ComboStanowiska->currentIndex() == 1;
}

void TOknoArchiwum::WczytajZSerwera()
{
    TFiltrWynikow f;
    const QString prog = ProgOkresu(ComboOkres->currentIndex(), QDate::currentDate());
    if (!prog.isEmpty())
        f.Od = QDate::fromString(prog.left(8), QStringLiteral("yyyyMMdd"));
    f.TylkoNOK = CheckNOK->isChecked();
    f.Identyfikacja = FiltrSledzenia();
    const int nr = ++FNrListySerwera;
    FCzytaSerwer = true;
    FZWymiarami.clear();
    FBrakNaSerwerze.clear();
    FZSerwera.clear();
    FStanowiska.clear();
    FKlucze.clear();
    WczytajWszystkieStanowiska(this, FDetal, f, false, [this, nr, f](TOdczytStanowisk o) {
        if (nr != FNrListySerwera)
            return; // the filters changed meanwhile
        FCzytaSerwer = false;
        if (!o.Ok) {
            Dialogi().Komunikat(KomunikatOdczytuStanowisk(o.Blad), rkBlad);
            {
                const QSignalBlocker blokada(ComboStanowiska);
                ComboStanowiska->setCurrentIndex(0);
            }
            StanowiskaChange();
            return;
        }
        FFolderSerwera = std::make_unique<QTemporaryDir>();
        FFiltrSerwera = f;
        FSledzenie->Zapomnij(); // the paths of the last read are gone
        FKlucze.reserve(o.W.Wyniki.size());
        for (TWynikCzesci &r : o.W.Wyniki) {
            const QString sciezka = SciezkaZSerwera(r);
            FKlucze.append(KluczArchiwum(r.Czas, r.Werdykt, sciezka));
            FStanowiska.insert(sciezka, r.Stanowisko);
            FZSerwera.insert(sciezka, std::move(r));
        }
        SortujKlucze(FKlucze);
        Filtruj();
    });
}

QString TOknoArchiwum::SciezkaZSerwera(const TWynikCzesci &W) const
{
    // One folder per station: two stations may name a file alike.
    return FFolderSerwera->path() + QLatin1Char('/') + QString::number(qHash(W.Stanowisko), 16) + QLatin1Char('/')
        + BezpiecznaNazwaPliku(QFileInfo(W.Plik).fileName());
}

void TOknoArchiwum::ZapiszZSerwera(const QString &Plik)
{
    const auto it = FZSerwera.constFind(Plik);
    if (it == FZSerwera.cend() || !FZWymiarami.contains(Plik) || QFileInfo::exists(Plik))
        return;
    QDir().mkpath(QFileInfo(Plik).path());
    ZapiszTekst(Plik, TekstWynikuZSerwera(*it));
}

bool TOknoArchiwum::ZSerwera(const QStringList &Pliki, std::function<void()> Ponow,
                             std::function<void(const QString &)> Blad)
{
    QVector<TWynikStanowiska> brak;
    for (const QString &p : Pliki) {
        const auto it = FZSerwera.constFind(p);
        if (it != FZSerwera.cend() && !FZWymiarami.contains(p) && !FBrakNaSerwerze.contains(p))
            brak.append({it->Stanowisko, it->Plik});
    }
    if (brak.isEmpty()) {
        for (const QString &p : Pliki)
            ZapiszZSerwera(p);
        return true;
    }
    if (!Blad)
        Blad = [](const QString &Tekst) { Dialogi().Komunikat(Tekst, rkBlad); };
    const int nr = FNrListySerwera;
    const bool jeden = brak.size() == 1;
    const QString liczba = LabelLiczba->text();
    if (!jeden)
        LabelLiczba->setText(TEKST_WCZYTYWANIA_SERWERA);
    WczytajWynikiStanowisk(
        this, FDetal, FFiltrSerwera, brak,
        [this, nr, jeden, liczba, Pliki, Ponow = std::move(Ponow), Blad = std::move(Blad)](TOdczytStanowisk o) {
            if (nr != FNrListySerwera)
                return;
            if (!jeden)
                LabelLiczba->setText(liczba);
            for (TWynikCzesci &r : o.W.Wyniki) {
                const QString sciezka = SciezkaZSerwera(r);
                const auto it = FZSerwera.find(sciezka);
                if (it != FZSerwera.end() && !FZWymiarami.contains(sciezka)) {
                    *it = std::move(r);
                    FZWymiarami.insert(sciezka);
                }
            }
            const QString tekst = jeden || o.Ok
                ? QStringLiteral("Nie udało się odczytać wyniku z serwera.\n") + JakoZdanie(o.Blad)
                : KomunikatOdczytuStanowisk(o.Blad);
            if (!o.Ok) {
                Blad(tekst);
                return;
            }
            // Given up for this list: asked again, they would be missed again.
            for (const QString &p : Pliki)
                if (FZSerwera.contains(p) && !FZWymiarami.contains(p))
                    FBrakNaSerwerze.insert(p);
            if (!o.Blad.isEmpty())
                Blad(tekst);
            Ponow();
        });
    return false;
}

void TOknoArchiwum::StanowiskaChange()
{
    FOdczyt.reset(); // this station's files no longer come in
    FSprawdzanie = 0;
    if (WszystkieStanowiska())
        WczytajZSerwera();
    if (!WszystkieStanowiska()) {
        ++FNrListySerwera; // a read under way is dropped
        FCzytaSerwer = false;
        FFolderSerwera.reset();
        FZSerwera.clear();
        FStanowiska.clear();
        WczytajPliki();
    }
    // The station column fits beside the others: they give up their spare room.
    const bool zeStanowiskami = WszystkieStanowiska();
    FModel->UstawStanowiska(zeStanowiskami ? &FStanowiska : nullptr);
    const int szerokosci[2][4] = {{120, 90, 140, 0}, {92, 70, 76, 120}};
    for (int k = 0; k < FModel->KolumnyPodstawowe(); ++k)
        Lista->setColumnWidth(k, szerokosci[zeStanowiskami][k]);
    Filtruj();
}

void TOknoArchiwum::WczytajPliki()
{
    FKlucze.clear();
    FSprawdzanie = 0;
    if (FFolder.isEmpty() || !QFileInfo(FFolder).isDir())
        return;
    TKursorCzekania kursor;
    FOdczyt.reset();
    // The station's database lists a big folder at once (checked against
    // the files right after, when the folder changed since); without it
    // the files are read: on a thread, with progress, when the database is
    // catching up with many of them.
    bool sprawdzic = false;
    if (KluczeZMagazynu(FFolder, FKlucze, &sprawdzic)) {
        SledzenieZMagazynu();
        if (sprawdzic)
            SprawdzZFolderem();
        return;
    }
    if (MagazynWynikowWlaczony())
        WczytajWTle();
    else
        FKlucze = WczytajKlucze(FFolder);
}

void TOknoArchiwum::Filtruj()
{
    const QString prog = ProgOkresu(ComboOkres->currentIndex(), QDate::currentDate());
    TWynikFiltra w = FiltrujKlucze(FKlucze, prog, CheckNOK->isChecked());
    FiltrujSledzenie(w);
    FPlikiListy = std::move(w.Pliki);
    {
        const QSignalBlocker blokada(Lista->selectionModel());
        Lista->setUpdatesEnabled(false);
        FModel->Ustaw(&FKlucze, w.Indeksy);
        PokazKolumnySledzenia();
        Lista->setUpdatesEnabled(true);
    }
    LabelLiczba->setText(FOdczyt ? QStringLiteral("Wczytywanie wyników: %1 z %2").arg(FKlucze.size()).arg(FOdczyt->Wszystkie)
                                 : TekstLiczby(w.Ile, w.IleNOK));
    if (FCzytaSerwer)
        LabelLiczba->setText(TEKST_WCZYTYWANIA_SERWERA);
    FModelSiatki->Wyczysc();
    LabelNaglowek->clear();
    if (w.Ile > 0) {
        {
            const QSignalBlocker blokada(Lista->selectionModel());
            Lista->selectRow(0);
        }
        Lista->scrollToTop();
        PokazPomiar(ZaznaczonyPlik());
    }
}

QString TOknoArchiwum::ZaznaczonyPlik() const
{
    const QModelIndexList wiersze = Lista->selectionModel()->selectedRows();
    if (wiersze.isEmpty())
        return QString();
    const int r = wiersze.first().row();
    return r >= 0 && r < FPlikiListy.size() ? FPlikiListy[r] : QString();
}

void TOknoArchiwum::PokazPomiar(const QString &Plik)
{
    FModelSiatki->Wyczysc();
    LabelNaglowek->clear();
    // A result of the server is shown once its dimensions came, if still selected.
    const auto blad = [this, Plik](QString Tekst) {
        if (Plik == ZaznaczonyPlik())
            LabelNaglowek->setText(Tekst.replace(QLatin1Char('\n'), QLatin1Char(' ')).left(1000));
    };
    if (!Plik.isEmpty()
        && !ZSerwera({Plik}, [this, Plik] { if (Plik == ZaznaczonyPlik()) PokazPomiar(Plik); }, blad)) {
        LabelNaglowek->setText(QStringLiteral("Wczytywanie wyniku z serwera…"));
        return;
    }
    if (Plik.isEmpty() || !QFileInfo::exists(Plik))
        return;
    QStringList L;
    if (!WczytajCSV(L, Plik))
        return;
    const QString detal = WartoscNaglowka(L, QStringLiteral("Detal"));
    const QString nazwa = WartoscNaglowka(L, QStringLiteral("Nazwa"));
    QString naglowek = nazwa.isEmpty() ? detal : nazwa + QStringLiteral("  [") + detal + QLatin1Char(']');
    naglowek += QStringLiteral("   ") + WartoscNaglowka(L, QStringLiteral("Data")) + QStringLiteral("   wynik: ")
        + WartoscNaglowka(L, QStringLiteral("Wynik"));
    naglowek += OpisSledzenia(L);
    if (FStanowiska.contains(Plik))
        naglowek += QStringLiteral("   stanowisko: ") + FStanowiska.value(Plik);
    // One line: a damaged file's megabyte-long header value is not laid out.
    LabelNaglowek->setText(naglowek.left(1000));
    const int start = PoczatekTabeli(L);
    if (start < 0)
        return;
    QVector<int> wiersze;
    for (int i = start; i < L.size(); ++i)
        if (!Przytnij(L[i]).isEmpty())
            wiersze.append(i);
    FModelSiatki->Ustaw(std::move(L), std::move(wiersze));
}

void TOknoArchiwum::FiltrChange()
{
    // The server applies the filters itself: a new period is a new read.
    if (WszystkieStanowiska())
        WczytajZSerwera();
    Filtruj();
}

void TOknoArchiwum::ListaSelection()
{
    PokazPomiar(ZaznaczonyPlik());
}

void TOknoArchiwum::ZamknijClick()
{
    reject();
}

bool TOknoArchiwum::WybranyPlik(QString &Plik, std::function<void()> Ponow)
{
    Plik = ZaznaczonyPlik();
    if (Plik.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Zaznacz pomiar na liście."));
        return false;
    }
    return ZSerwera({Plik}, std::move(Ponow));
}

void TOknoArchiwum::OtworzFolderClick()
{
    if (!QDir().mkpath(FFolder)) {
        Dialogi().Komunikat(QStringLiteral("Nie można utworzyć folderu pomiarów:\r\n") + FFolder, rkBlad);
        return;
    }
    if (!OtworzWEksploratorze(FFolder))
        Dialogi().Komunikat(QStringLiteral("Nie udało się otworzyć folderu:\r\n") + FFolder, rkBlad);
}

void TOknoArchiwum::OtworzPlikClick()
{
    QString plik;
    if (!WybranyPlik(plik, [this] { OtworzPlikClick(); }))
        return;
    if (!OtworzWEksploratorze(plik))
        Dialogi().Komunikat(QStringLiteral("Nie udało się otworzyć pliku:\r\n") + plik, rkBlad);
}

void TOknoArchiwum::PodgladClick()
{
    QString plik;
    if (WybranyPlik(plik, [this] { PodgladClick(); }))
        PokazPodgladWydruku(plik, this);
}

void TOknoArchiwum::DrukujClick()
{
    QString plik;
    if (WybranyPlik(plik, [this] { DrukujClick(); }))
        WybierzDrukarkeIDrukuj(plik);
}

bool TOknoArchiwum::ZaznaczPlik(const QString &Plik)
{
    int r = FPlikiListy.indexOf(Plik);
    if (r < 0 && (ComboOkres->currentIndex() != okWszystkie || CheckNOK->isChecked())) {
        const QSignalBlocker b1(ComboOkres), b2(CheckNOK);
        ComboOkres->setCurrentIndex(okWszystkie);
        CheckNOK->setChecked(false);
        Filtruj();
        r = FPlikiListy.indexOf(Plik);
    }
    if (r < 0)
        return false;
    Lista->selectRow(r); // shows it through ListaSelection
    Lista->scrollTo(FModel->index(r, 0));
    return true;
}

void TOknoArchiwum::StatystykaClick()
{
    if (!ZSerwera(FPlikiListy, [this] { StatystykaClick(); }))
        return;
    // Every result of the period, whatever "tylko NOK" the list shows: Cp
    // and Cpk of the bad parts alone say nothing of the process.
    const bool calaLista = !CheckNOK->isChecked();
    // Of one order, batch or piece: its results alone, the good ones too.
    const bool sledzone = !FiltrSledzenia().Pusta();
    const QStringList lista = calaLista ? FPlikiListy : sledzone ? ListaDoStatystyki() : QStringList();
    TOknoStatystyki okno(FFolder, FNazwa, ComboOkres->currentIndex(), false,
                         calaLista || sledzone ? &lista : nullptr, this);
    if (WszystkieStanowiska()) { // it shows what the list shows: every station's
        const QSignalBlocker blokada(okno.ComboStanowiska);
        okno.ComboStanowiska->setCurrentIndex(1);
    }
    okno.PokazWArchiwum = [this](const QString &Plik) { ZaznaczPlik(Plik); };
    okno.FiltrIdentyfikacji = FiltrSledzenia();
    okno.exec();
}

void TOknoArchiwum::RaportClick()
{
    QStringList pliki;
    for (const QModelIndex &i : Lista->selectionModel()->selectedRows())
        if (i.row() < FPlikiListy.size())
            pliki << FPlikiListy[i.row()];
    // Results of other stations come from the server first.
    if (!ZSerwera(pliki, [this] { RaportClick(); }))
        return;
    PokazOknoRaportu(ModelProjektu().Plik(), pliki, this);
}

void TOknoArchiwum::EksportClick()
{
    // What the list shows, period and "tylko NOK" filter included.
    if (!ZSerwera(FPlikiListy, [this] { EksportClick(); }))
        return;
    EksportujWyniki(FPlikiListy, FFolder, this);
}

void PokazArchiwum(const QString &FolderPomiarow, const QString &NazwaDetalu, QWidget *Rodzic)
{
    auto okno = std::make_unique<TOknoArchiwum>(FolderPomiarow, NazwaDetalu, Rodzic);
    okno->exec();
}
