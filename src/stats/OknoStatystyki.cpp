#include "stats/OknoStatystyki.h"

#include "store/WynikiStanowisk.h"

#include "app/Panele.h"
#include "archive/PasekOkresu.h"

#include "app/Dialogi.h"
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "archive/SiatkiArchiwum.h"
#include "archive/Wydruk.h"
#include "project/Liczby.h"
#include "project/Liczebniki.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"
#include "stats/WykresyStatystyki.h"
#include "ui/Ekran.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString FORMAT_CZASU = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The period box's item as a filter of result dates.
TFiltrWynikow FiltrOkresu(int Okres, bool TylkoNOK)
{
    TFiltrWynikow f;
    f.TylkoNOK = TylkoNOK;
    const QDate dzis = QDate::currentDate();
    switch (Okres) {
    case okDzisiaj:
        f.Od = dzis;
        break;
    case ok7Dni:
        f.Od = dzis.addDays(-6);
        break;
    case ok30Dni:
        f.Od = dzis.addDays(-29);
        break;
    default:
        break;
    }
    return f;
}

QString Mm(double x)
{
    return FormatFloat(QStringLiteral("0.000#"), x);
}

} // namespace

// The charts of the selected dimension; a click picks the point under it.
class TWykresy : public QWidget {
public:
    // Low enough that the window and its buttons fit a 700 px screen.
    explicit TWykresy(QWidget *Rodzic) : QWidget(Rodzic) { setMinimumSize(500, 300); }

    const TStatystykaWymiaru *S = nullptr;
    QVector<QDateTime> Czasy;
    int Zaznaczony = -1;
    QString Pusty;
    std::function<void(int)> NaKlik;

    QRect Obszar() const { return rect().adjusted(0, 0, -1, -1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter C(this);
        C.fillRect(rect(), W_PULPIT);
        if (!S) {
            QFont f = font();
            f.setPixelSize(14);
            C.setFont(f);
            C.setPen(W_NAGLOWEK);
            C.drawText(rect(), Qt::AlignCenter, Pusty);
            return;
        }
        RysujWykresy(C, Obszar(), *S, Czasy, Zaznaczony);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (!S || e->button() != Qt::LeftButton)
            return;
        const int i = PunktWMiejscu(Obszar(), *S, e->position().toPoint());
        if (i >= 0 && NaKlik)
            NaKlik(i);
    }
};

TOknoStatystyki::TOknoStatystyki(const QString &Folder, const QString &Nazwa, int Okres, bool TylkoNOK,
                                 const QStringList *Pliki, QWidget *Rodzic)
    : QDialog(Rodzic), FFolder(Folder), FNazwa(Nazwa)
{
    if (Pliki) {
        FPliki = *Pliki;
        FZPlikow = true;
    }
    setFont(CzcionkaOknaArchiwum());
    setWindowTitle(QStringLiteral("Statystyka: ") + Nazwa);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, W_PULPIT);
    setPalette(pal);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    const TPasekOkresu pasek = UtworzPasekOkresu(this, QStringLiteral("Statystyka"), [this] { return FNazwa; }, 420);
    QWidget *gora = pasek.Pasek;
    ComboOkres = pasek.ComboOkres;
    ComboOkres->setCurrentIndex(std::clamp(Okres, 0, 3));
    CheckNOK = pasek.CheckNOK;
    CheckNOK->setChecked(TylkoNOK);
    LabelLiczba = pasek.LabelLiczba;
    ComboStanowiska = pasek.ComboStanowiska;
    FDetal = DetalFolderu(FFolder);
    uklad->addWidget(gora);

    auto *srodek = new QWidget(this);
    auto *ukladSrodka = new QHBoxLayout(srodek);
    ukladSrodka->setContentsMargins(14, 14, 14, 14);
    ukladSrodka->setSpacing(14);
    ListaWymiarow = new QTableWidget(0, 4, srodek);
    ListaWymiarow->setHorizontalHeaderLabels(
        {QStringLiteral("NR"), QStringLiteral("OPIS"), QStringLiteral("N"), QStringLiteral("CPK")});
    StylSiatki(ListaWymiarow);
    ListaWymiarow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaWymiarow->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaWymiarow->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaWymiarow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListaWymiarow->setColumnWidth(0, 50);
    ListaWymiarow->setColumnWidth(1, 150);
    ListaWymiarow->setColumnWidth(2, 56);
    ListaWymiarow->setColumnWidth(3, 60);
    ListaWymiarow->setFixedWidth(50 + 150 + 56 + 60 + 18);
    ListaWymiarow->setStyleSheet(ListaWymiarow->styleSheet()
                                 + QStringLiteral("QTableView::item:selected{background:#E8F2FC;color:#1E1E1E;}"));
    // Under the list, the quality office's part of the charts.
    auto *lewa = new QVBoxLayout;
    lewa->setSpacing(8);
    lewa->addWidget(ListaWymiarow, 1);
    PrzGranice = new TPrzycisk(QStringLiteral("Ustal granice…"), srodek);
    PrzKorekta = new TPrzycisk(QStringLiteral("Korekta maszyny po wyniku"), srodek);
    for (TPrzycisk *p : {PrzGranice, PrzKorekta}) {
        p->setFixedSize(ListaWymiarow->width(), 32);
        lewa->addWidget(p);
    }
    ukladSrodka->addLayout(lewa);

    auto *prawa = new QWidget(srodek);
    auto *ukladPrawej = new QVBoxLayout(prawa);
    ukladPrawej->setContentsMargins(0, 0, 0, 0);
    ukladPrawej->setSpacing(8);
    auto *wykresy = new TWykresy(prawa);
    Wykresy = wykresy;
    wykresy->NaKlik = [this](int i) { WybierzPunkt(i); };
    ukladPrawej->addWidget(wykresy, 1);
    auto *naglowekNaruszen = new QLabel(QStringLiteral("NARUSZENIA REGUŁ (kliknij, aby pokazać wynik w archiwum)"), prawa);
    QFont fn = font();
    fn.setBold(true);
    fn.setPixelSize(11);
    naglowekNaruszen->setFont(fn);
    KolorTekstu(naglowekNaruszen, W_NAGLOWEK);
    ukladPrawej->addWidget(naglowekNaruszen);
    ListaNaruszen = new QListWidget(prawa);
    ListaNaruszen->setFixedHeight(110);
    ListaNaruszen->setFrameShape(QFrame::NoFrame);
    // One line each: thousands of rule breaks are laid out at once.
    ListaNaruszen->setUniformItemSizes(true);
    ukladPrawej->addWidget(ListaNaruszen);
    LabelWybor = new QLabel(prawa);
    KolorTekstu(LabelWybor, W_TEKST_2);
    ukladPrawej->addWidget(LabelWybor);
    ukladSrodka->addWidget(prawa, 1);
    uklad->addWidget(srodek, 1);

    auto *dol = new TPanelMalowany(this, QColor());
    dol->setFixedHeight(60);
    dol->OnPaint = [dol](QPainter &C) {
        C.fillRect(dol->rect(), Qt::white);
        C.fillRect(0, 0, dol->width(), 1, W_RAMKA);
    };
    auto przycisk = [dol](const QString &tekst, int lewy, int szer, TRodzajPrzycisku rodzaj) {
        auto *p = new TPrzycisk(tekst, dol);
        p->SetRodzaj(rodzaj);
        p->setGeometry(lewy, 14, szer, 34);
        p->setFixedSize(szer, 34);
        return p;
    };
    PrzDrukuj = przycisk(QStringLiteral("Drukuj kartę…"), 16, 170, rpGlowny);
    PrzDrukuj->setToolTip(QStringLiteral("Karta statystyczna: jedna strona na wymiar.\nPDF: wybierz w oknie "
                                         "drukowania wydruk do pliku PDF."));
    PrzPng = przycisk(QStringLiteral("Zapisz wykresy PNG…"), 194, 190, rpZwykly);
    PrzZamknij = przycisk(QStringLiteral("Zamknij"), 0, 110, rpZwykly);
    PrzZamknij->setToolTip(QStringLiteral("Esc"));
    auto *ukladDolu = new QHBoxLayout(dol);
    ukladDolu->setContentsMargins(13, 13, 13, 13);
    ukladDolu->addStretch();
    ukladDolu->addWidget(PrzZamknij);
    uklad->addWidget(dol);

    connect(PrzDrukuj, &TPrzycisk::clicked, this, [this] { DrukujClick(); });
    connect(PrzPng, &TPrzycisk::clicked, this, [this] { PngClick(); });
    connect(PrzGranice, &TPrzycisk::clicked, this, [this] { GraniceClick(); });
    connect(PrzKorekta, &TPrzycisk::clicked, this, [this] { KorektaClick(); });
    connect(PrzZamknij, &TPrzycisk::clicked, this, &QDialog::reject);
    connect(ComboOkres, &QComboBox::currentIndexChanged, this, [this] { FiltrChange(); });
    connect(ComboStanowiska, &QComboBox::currentIndexChanged, this, [this] { FiltrChange(); });
    connect(CheckNOK, &QCheckBox::clicked, this, [this] { FiltrChange(); });
    connect(ListaWymiarow, &QTableWidget::currentCellChanged, this, [this](int r) { PokazWymiar(r); });
    connect(ListaNaruszen, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *it) { WybierzPunkt(it->data(Qt::UserRole).toInt()); });
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);

    UstawRozmiaryOkna(this, QSize(), QSize(1180, 760));
    UmiescOkno(this, Rodzic);
    Wczytaj();
}

TOknoStatystyki::~TOknoStatystyki() = default;

void TOknoStatystyki::Wczytaj()
{
    const int nr = ++FNrOdczytu; // an answer of the server for an older filter is dropped
    TFiltrWynikow filtr = FiltrOkresu(ComboOkres->currentIndex(), CheckNOK->isChecked());
    filtr.Identyfikacja = FiltrIdentyfikacji;
    if (!FZPlikow && !ComboStanowiska->isHidden() && ComboStanowiska->currentIndex() == 1) {
        WczytajWszystkieStanowiska(this, FDetal, filtr, true, [this, nr, filtr](TOdczytStanowisk o) {
            if (nr != FNrOdczytu)
                return;
            if (!o.Ok) {
                Dialogi().Komunikat(KomunikatOdczytuStanowisk(o.Blad), rkBlad);
                const QSignalBlocker blokada(ComboStanowiska);
                ComboStanowiska->setCurrentIndex(0);
                o.W = WczytajWynikiCzesci(FFolder, filtr);
            }
            Pokaz(std::move(o.W));
        });
        // Meanwhile nothing of the former choice is shown.
        Pokaz(TWynikiCzesci());
        LabelLiczba->setText(TEKST_WCZYTYWANIA_SERWERA);
        auto *w = static_cast<TWykresy *>(Wykresy);
        w->Pusty = TEKST_WCZYTYWANIA_SERWERA;
        w->update();
        return;
    }
    TKursorCzekania kursor;
    Pokaz(FZPlikow ? WczytajWynikiCzesci(FPliki) : WczytajWynikiCzesci(FFolder, filtr));
}

void TOknoStatystyki::Pokaz(TWynikiCzesci W)
{
    // The charts point into the figures about to be replaced.
    static_cast<TWykresy *>(Wykresy)->S = nullptr;
    FWyniki = std::move(W);
    FKarty = WczytajUstawieniaKart(FFolder);
    FStat = ObliczStatystyke(FWyniki, FKarty);
    QString liczba = QStringLiteral("Wyników: %1 – %2").arg(FStat.Wyniki).arg(KtoreWyniki());
    if (FStat.Nieczytelne > 0)
        liczba += QStringLiteral("   (nieczytelnych plików: %1)").arg(FStat.Nieczytelne);
    int niepoprawne = 0; // from files and from the server alike
    for (const TStatystykaWymiaru &s : FStat.Wymiary)
        niepoprawne += s.Niepoprawne;
    if (niepoprawne > 0)
        liczba += QStringLiteral("   (niepoprawnych wartości, pominiętych: %1)").arg(niepoprawne);
    LabelLiczba->setText(liczba);

    const int poprzedniNr = FWymiar >= 0 && FWymiar < ListaWymiarow->rowCount()
        ? ListaWymiarow->item(FWymiar, 0)->data(Qt::UserRole).toInt()
        : 0;
    {
        const QSignalBlocker blokada(ListaWymiarow);
        ListaWymiarow->setRowCount(FStat.Wymiary.size());
        for (int r = 0; r < FStat.Wymiary.size(); ++r) {
            const TStatystykaWymiaru &s = FStat.Wymiary[r];
            auto *nr = new QTableWidgetItem(QStringLiteral("D%1").arg(s.Nr));
            nr->setData(Qt::UserRole, s.Nr);
            ListaWymiarow->setItem(r, 0, nr);
            auto *opis = new QTableWidgetItem(s.Opis);
            opis->setToolTip(s.Opis);
            ListaWymiarow->setItem(r, 1, opis);
            ListaWymiarow->setItem(r, 2, new QTableWidgetItem(QString::number(s.L.N)));
            auto *cpk = new QTableWidgetItem(TekstIndeksu(s.Indeksy.Cpk));
            cpk->setForeground(KolorCpk(s.Indeksy.Cpk));
            QFont f = ListaWymiarow->font();
            f.setBold(true);
            cpk->setFont(f);
            if (!s.Indeksy.Powod.isEmpty())
                cpk->setToolTip(s.Indeksy.Powod);
            ListaWymiarow->setItem(r, 3, cpk);
        }
    }
    int wiersz = FStat.Wymiary.isEmpty() ? -1 : 0;
    for (int r = 0; r < FStat.Wymiary.size(); ++r)
        if (FStat.Wymiary[r].Nr == poprzedniNr)
            wiersz = r;
    FWymiar = -2; // shown afresh
    if (wiersz >= 0) {
        const QSignalBlocker blokada(ListaWymiarow);
        ListaWymiarow->setCurrentCell(wiersz, 0);
    }
    PokazWymiar(wiersz);
}

QString TOknoStatystyki::KtoreWyniki() const
{
    static const QString okresy[] = {QStringLiteral("z dzisiaj"), QStringLiteral("z ostatnich 7 dni"),
                                     QStringLiteral("z ostatnich 30 dni"), QStringLiteral("z całej historii")};
    QString t = CheckNOK->isChecked() ? QStringLiteral("tylko NOK ") : QStringLiteral("wszystkie ");
    t += okresy[std::clamp(ComboOkres->currentIndex(), 0, 3)];
    if (!ComboStanowiska->isHidden() && ComboStanowiska->currentIndex() == 1)
        t += QStringLiteral(", ") + ComboStanowiska->currentText();
    return t;
}

void TOknoStatystyki::FiltrChange()
{
    FZPlikow = false; // from now on the folder, as the filter says
    Wczytaj();
}

QVector<QDateTime> TOknoStatystyki::CzasyPunktow(const TStatystykaWymiaru &S) const
{
    QVector<QDateTime> c;
    c.reserve(S.Punkty.size());
    for (const TPunktStatystyki &p : S.Punkty)
        c.append(FWyniki.Wyniki[p.Wynik].Czas);
    return c;
}

void TOknoStatystyki::PokazWymiar(int Wiersz)
{
    auto *w = static_cast<TWykresy *>(Wykresy);
    ListaNaruszen->clear();
    LabelWybor->clear();
    FPunkt = -1;
    OdswiezPrzyciskiKart();
    if (Wiersz < 0 || Wiersz >= FStat.Wymiary.size()) {
        FWymiar = -1;
        w->S = nullptr;
        w->Pusty = FStat.Wyniki == 0 ? QStringLiteral("Brak wyników w tym okresie.")
                                     : QStringLiteral("Wybierz wymiar z listy.");
        w->update();
        return;
    }
    FWymiar = Wiersz;
    const TStatystykaWymiaru &s = FStat.Wymiary[Wiersz];
    w->S = &s;
    w->Czasy = CzasyPunktow(s);
    w->Zaznaczony = -1;
    w->update();
    for (const TNaruszenie &n : s.Naruszenia) {
        auto *it = new QListWidgetItem(QStringLiteral("%1     reguła %2: %3     (D%4 = %5)")
                                           .arg(w->Czasy[n.Indeks].toString(FORMAT_CZASU))
                                           .arg(n.Regula)
                                           .arg(OpisReguly(n.Regula))
                                           .arg(s.Nr)
                                           .arg(Mm(s.X[n.Indeks])));
        it->setData(Qt::UserRole, n.Indeks);
        it->setForeground(W_NOK);
        ListaNaruszen->addItem(it);
    }
    if (s.Naruszenia.isEmpty())
        ListaNaruszen->addItem(s.Sigma > 0 ? QStringLiteral("Brak naruszeń reguł.")
                                              : QStringLiteral("Reguł nie sprawdzono: σ = 0."));
}

void TOknoStatystyki::WybierzPunkt(int Indeks)
{
    if (!ZaznaczPunkt(Indeks))
        return;
    if (PokazWArchiwum)
        PokazWArchiwum(FWyniki.Wyniki[FStat.Wymiary[FWymiar].Punkty[Indeks].Wynik].Plik);
}

bool TOknoStatystyki::ZaznaczPunkt(int Indeks)
{
    if (FWymiar < 0)
        return false;
    const TStatystykaWymiaru &s = FStat.Wymiary[FWymiar];
    if (Indeks < 0 || Indeks >= s.Punkty.size())
        return false;
    auto *w = static_cast<TWykresy *>(Wykresy);
    w->Zaznaczony = Indeks;
    w->update();
    FPunkt = Indeks;
    OdswiezPrzyciskiKart();
    const TWynikCzesci &wynik = FWyniki.Wyniki[s.Punkty[Indeks].Wynik];
    LabelWybor->setText(QStringLiteral("Wynik %1:   D%2 = %3")
                            .arg(wynik.Czas.toString(FORMAT_CZASU))
                            .arg(s.Nr)
                            .arg(Mm(s.X[Indeks]))
                        + (FKarty.Korekta(wynik.Plik) ? QStringLiteral("   · po nim korekta maszyny") : QString()));
    return true;
}

QImage TOknoStatystyki::ObrazWykresow(const QSize &Rozmiar) const
{
    QImage obraz(Rozmiar, QImage::Format_RGB32);
    obraz.fill(W_PULPIT);
    if (FWymiar >= 0) {
        QPainter C(&obraz);
        C.setFont(font());
        const TStatystykaWymiaru &s = FStat.Wymiary[FWymiar];
        RysujWykresy(C, obraz.rect().adjusted(0, 0, -1, -1), s, CzasyPunktow(s));
    }
    return obraz;
}

void TOknoStatystyki::RysujKarte(QPainter &C, int Wiersz, int W, int H) const
{
    const TStatystykaWymiaru &s = FStat.Wymiary[Wiersz];
    C.fillRect(0, 0, W, H, Qt::white);
    QFont f = font();
    f.setPixelSize(20);
    f.setBold(true);
    C.setFont(f);
    C.setPen(W_TEKST);
    C.drawText(QRect(30, 20, W - 60, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Karta statystyczna"));
    f.setPixelSize(13);
    f.setBold(false);
    C.setFont(f);
    QString opis = QStringLiteral("Detal: %1     Wymiar: D%2").arg(FStat.Detal.isEmpty() ? FNazwa : FStat.Detal).arg(s.Nr);
    if (!s.Opis.isEmpty())
        opis += QStringLiteral("  ") + s.Opis;
    QString okres = QStringLiteral("Wyników: %1 (%2)").arg(FStat.Wyniki).arg(KtoreWyniki());
    if (!FWyniki.Wyniki.isEmpty())
        okres += QStringLiteral("   od %1 do %2")
                     .arg(FWyniki.Wyniki.first().Czas.toString(FORMAT_CZASU),
                          FWyniki.Wyniki.last().Czas.toString(FORMAT_CZASU));
    if (FKarty.MaGranice())
        okres += QStringLiteral("   granice stałe z wyników od %1 do %2")
                     .arg(FKarty.OkresOd.toString(FORMAT_CZASU), FKarty.OkresDo.toString(FORMAT_CZASU));
    C.setPen(W_TEKST_2);
    C.drawText(QRect(30, 48, W - 60, 18), Qt::AlignLeft | Qt::AlignVCenter, opis);
    C.drawText(QRect(30, 66, W - 60, 18), Qt::AlignLeft | Qt::AlignVCenter,
               okres + QStringLiteral("     wydruk: ") + QDateTime::currentDateTime().toString(FORMAT_CZASU));
    const int dol = 120;
    RysujWykresy(C, QRect(30, 92, W - 60, H - 92 - dol - 10), s, CzasyPunktow(s));
    f.setPixelSize(11);
    f.setBold(true);
    C.setFont(f);
    C.setPen(W_NAGLOWEK);
    int y = H - dol;
    C.drawText(QRect(30, y, W - 60, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("NARUSZENIA REGUŁ: %1").arg(s.Naruszenia.size()));
    f.setBold(false);
    C.setFont(f);
    C.setPen(W_NOK);
    const QVector<QDateTime> czasy = CzasyPunktow(s);
    const int miesci = (dol - 30) / 15;
    for (int i = 0; i < s.Naruszenia.size() && i < miesci; ++i) {
        y += 15;
        const TNaruszenie &n = s.Naruszenia[i];
        QString t = QStringLiteral("%1   reguła %2: %3   (%4)")
                        .arg(czasy[n.Indeks].toString(FORMAT_CZASU))
                        .arg(n.Regula)
                        .arg(OpisReguly(n.Regula), Mm(s.X[n.Indeks]));
        if (i + 1 == miesci && s.Naruszenia.size() > miesci)
            t = QStringLiteral("… i ")
                + Liczebnik(s.Naruszenia.size() - i, QStringLiteral("kolejne"), QStringLiteral("kolejne"),
                            QStringLiteral("kolejnych"));
        C.drawText(QRect(30, y, W - 60, 15), Qt::AlignLeft | Qt::AlignVCenter, t);
    }
}

void TOknoStatystyki::DrukujClick()
{
    if (FStat.Wymiary.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Brak wyników do wydruku w tym okresie."));
        return;
    }
    if (!JestDrukarka()) {
        Dialogi().Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki."));
        return;
    }
    QPrinter p(QPrinter::HighResolution);
    p.setPageOrientation(QPageLayout::Landscape);
    p.setDocName(QStringLiteral("Karta statystyczna ") + (FStat.Detal.isEmpty() ? FNazwa : FStat.Detal));
    if (!Dialogi().WybierzDrukarke(p))
        return;
    bool ok;
    {
        TKursorCzekania kursor;
        QPainter C;
        ok = C.begin(&p);
        // Laid out on a page of 1123 logical pixels across, whatever the printer's resolution.
        const int W = 1123;
        for (int k = 0; ok && k < FStat.Wymiary.size(); ++k) {
            if (k > 0)
                ok = p.newPage();
            const int H = int(double(W) * p.height() / std::max(1, p.width()));
            C.setViewport(0, 0, p.width(), p.height());
            C.setWindow(0, 0, W, H);
            if (ok)
                RysujKarte(C, k, W, H);
        }
        if (C.isActive())
            ok = C.end() && ok;
    }
    if (!ok)
        Dialogi().Komunikat(QStringLiteral("Nie udało się wydrukować karty statystycznej."), rkBlad);
}

void TOknoStatystyki::PngClick()
{
    if (FWymiar < 0) {
        Dialogi().Komunikat(QStringLiteral("Wybierz wymiar z listy."));
        return;
    }
    const QString folder = Dialogi().WybierzFolder(QStringLiteral("Folder na wykresy PNG"),
                                                   QFileInfo(FFolder).isDir() ? FFolder : QDir::homePath());
    if (folder.isEmpty())
        return;
    const TStatystykaWymiaru &s = FStat.Wymiary[FWymiar];
    const QString detal = BezpiecznaNazwaPliku(FStat.Detal.isEmpty() ? FNazwa : FStat.Detal);
    const QString plik = QDir(folder).filePath(QStringLiteral("%1_D%2_statystyka_%3.png")
                                                   .arg(detal)
                                                   .arg(s.Nr)
                                                   .arg(QDateTime::currentDateTime().toString(
                                                       QStringLiteral("yyyy-MM-dd_HH-mm-ss"))));
    QByteArray dane;
    {
        QBuffer bufor(&dane);
        bufor.open(QIODevice::WriteOnly);
        ObrazWykresow(QSize(1400, 900)).save(&bufor, "PNG");
    }
    QString blad;
    if (!ZapiszZPonowieniami(plik, dane, &blad)) {
        Dialogi().Komunikat(KomunikatBleduZapisu(plik, blad), rkBlad);
        return;
    }
    Dialogi().Komunikat(QStringLiteral("Wykresy zapisano w pliku:\r\n") + QDir::toNativeSeparators(plik));
}

void TOknoStatystyki::OdswiezPrzyciskiKart()
{
    PrzGranice->setText(FKarty.MaGranice() ? QStringLiteral("Zwolnij granice…") : QStringLiteral("Ustal granice…"));
    PrzGranice->setToolTip(
        FKarty.MaGranice()
            ? QStringLiteral("Granice kontrolne są stałe, z wyników od %1 do %2.\nKliknij, aby liczyć je znów z "
                             "pokazanych wyników.")
                  .arg(FKarty.OkresOd.toString(FORMAT_CZASU), FKarty.OkresDo.toString(FORMAT_CZASU))
            : QStringLiteral("Ustal granice kontrolne z pokazanych wyników (okres odniesienia);\nreguły i alarm "
                             "przy maszynie będą liczone według nich."));
    const bool punkt = FWymiar >= 0 && FPunkt >= 0;
    const bool jest = punkt && FKarty.Korekta(FWyniki.Wyniki[FStat.Wymiary[FWymiar].Punkty[FPunkt].Wynik].Plik);
    PrzKorekta->setEnabled(punkt);
    PrzKorekta->setText(jest ? QStringLiteral("Usuń znacznik korekty") : QStringLiteral("Korekta maszyny po wyniku"));
    PrzKorekta->setToolTip(punkt ? QStringLiteral("Maszynę skorygowano po wybranym wyniku: reguły zaczynają się od "
                                                  "następnego.")
                                 : QStringLiteral("Wybierz na wykresie wynik, po którym skorygowano maszynę."));
}

bool TOknoStatystyki::ZapiszKarty(const TUstawieniaKart &U)
{
    QString blad;
    if (!ZapiszUstawieniaKart(FFolder, U, &blad)) {
        Dialogi().Komunikat(blad, rkBlad);
        return false;
    }
    Wczytaj();
    return true;
}

void TOknoStatystyki::GraniceClick()
{
    TUstawieniaKart u = FKarty;
    if (u.MaGranice()) {
        if (!Dialogi().PytanieTakNie(QStringLiteral("Zwolnić stałe granice kontrolne (okres odniesienia od %1 do %2)?\n"
                                                    "Granice będą znów liczone z pokazanych wyników.")
                                         .arg(u.OkresOd.toString(FORMAT_CZASU), u.OkresDo.toString(FORMAT_CZASU))))
            return;
        u.OkresOd = u.OkresDo = QDateTime();
        u.Granice.clear();
        ZapiszKarty(u);
        return;
    }
    if (CheckNOK->isChecked()) {
        Dialogi().Komunikat(QStringLiteral("Granice kontrolne ustala się ze wszystkich wyników okresu – wyłącz "
                                           "„tylko NOK”."));
        return;
    }
    if (FWyniki.Wyniki.size() < 2) {
        Dialogi().Komunikat(QStringLiteral("Za mało wyników, aby ustalić granice kontrolne."));
        return;
    }
    QDateTime od = FWyniki.Wyniki.first().Czas, doo = od;
    for (const TWynikCzesci &w : FWyniki.Wyniki) {
        od = std::min(od, w.Czas);
        doo = std::max(doo, w.Czas);
    }
    if (!Dialogi().PytanieTakNie(QStringLiteral("Ustalić granice kontrolne z pokazanych wyników (%1, od %2 do %3)?\n"
                                                "Reguły i alarm przy maszynie będą liczone według nich, także dla "
                                                "kolejnych detali.")
                                     .arg(FStat.Wyniki)
                                     .arg(od.toString(FORMAT_CZASU), doo.toString(FORMAT_CZASU))))
        return;
    UstalGranice(u, FWyniki, od, doo);
    ZapiszKarty(u);
}

void TOknoStatystyki::KorektaClick()
{
    if (FWymiar < 0 || FPunkt < 0)
        return;
    const TStatystykaWymiaru &s = FStat.Wymiary[FWymiar];
    const int punkt = FPunkt;
    const QString plik = FWyniki.Wyniki[s.Punkty[punkt].Wynik].Plik;
    TUstawieniaKart u = FKarty;
    u.UstawKorekte(plik, !u.Korekta(plik));
    if (ZapiszKarty(u))
        ZaznaczPunkt(punkt);
}

void PokazStatystyke(const QString &FolderPomiarow, const QString &NazwaDetalu, QWidget *Rodzic)
{
    auto okno = std::make_unique<TOknoStatystyki>(FolderPomiarow, NazwaDetalu, ok30Dni, false, nullptr, Rodzic);
    TOknoStatystyki *o = okno.get();
    // No archive is open: it opens over the statistics with the result selected.
    o->PokazWArchiwum = [o, FolderPomiarow, NazwaDetalu](const QString &Plik) {
        TOknoArchiwum archiwum(FolderPomiarow, NazwaDetalu, o);
        archiwum.ZaznaczPlik(Plik);
        archiwum.exec();
    };
    okno->exec();
}
