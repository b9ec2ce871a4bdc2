// The measurement panel: the "MIERZYSZ TERAZ" bar, the progress table and
// the status line of the main window.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "measuring/KolumnyTabeli.h"
#include "measuring/Odczyt.h"
#include "measuring/OdczytPozaPolem.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "ui/Wyglad.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <QApplication>
#include <QListWidget>

namespace {
// The result rows the list shows, as last set here. A part of hundreds of
// rows changes one per reading: the others are not asked for their texts
// again (that walk over every item was the dearest part of a reading). Any
// change of the list made elsewhere (cleared, the edit mode's rows)
// forgets them.
class TPokazaneWiersze : public QObject {
public:
    QList<TWierszListy> Wiersze;

    static TPokazaneWiersze *Dla(QListWidget *lista)
    {
        // By name: without a meta-object of its own any child would match.
        QObject *p = lista->findChild<QObject *>(NAZWA, Qt::FindDirectChildrenOnly);
        return p ? static_cast<TPokazaneWiersze *>(p) : new TPokazaneWiersze(lista);
    }
    // Row i holds `w` for certain.
    bool Pokazany(int i, const TWierszListy &w) const
    {
        if (i >= Wiersze.size())
            return false;
        const TWierszListy &p = Wiersze[i];
        return p.Kolor == w.Kolor && (p.Tekst.constData() == w.Tekst.constData() || p.Tekst == w.Tekst)
            && p.Tekst.size() == w.Tekst.size();
    }
    // While this one changes the list, its own changes do not count.
    struct TWlasnaZmiana {
        explicit TWlasnaZmiana(TPokazaneWiersze &p) : P(p) { P.FWlasna = true; }
        ~TWlasnaZmiana() { P.FWlasna = false; }
        TPokazaneWiersze &P;
    };

private:
    static inline const QString NAZWA = QStringLiteral("pokazaneWierszeWynikow");
    explicit TPokazaneWiersze(QListWidget *lista) : QObject(lista)
    {
        setObjectName(NAZWA);
        const auto zapomnij = [this] {
            if (!FWlasna)
                Wiersze.clear();
        };
        QAbstractItemModel *m = lista->model();
        connect(m, &QAbstractItemModel::rowsInserted, this, zapomnij);
        connect(m, &QAbstractItemModel::rowsRemoved, this, zapomnij);
        connect(m, &QAbstractItemModel::rowsMoved, this, zapomnij);
        connect(m, &QAbstractItemModel::modelReset, this, zapomnij);
        connect(m, &QAbstractItemModel::layoutChanged, this, zapomnij);
        connect(m, &QAbstractItemModel::dataChanged, this, zapomnij);
    }
    bool FWlasna = false;
};

const QColor SZARY_OPIS(0x70, 0x70, 0x70);
const QColor BEZ_OPISU(0xC8, 0xC8, 0xC8);
const QColor KROPKA(0x96, 0x96, 0x96);
const QColor TOR_POSTEPU(0xE8, 0xE8, 0xEB);
const QColor TLO_PASKA(0xFA, 0xFA, 0xFA);
const QString WSKAZOWKI_WIDOKU = QStringLiteral(
    "kółko / PgUp / PgDn – powiększenie   ·   przeciągnij – przesuń rysunek   ·   Ctrl+0 – cały rysunek");

QColor TekstOkna()
{
    return QApplication::palette().color(QPalette::WindowText);
}

// Where the bar's tolerances come from, when not typed.
const char *const ZRODLO_TOLERANCJI = "zrodloTolerancji";

void Czcionka(QPainter &C, const QFont &baza, int Wys, bool Pogrubiony)
{
    QFont f = baza;
    UstawWysokoscCzcionki(f, Wys);
    f.setBold(Pogrubiony);
    C.setFont(f);
}

// The bar's text: single line in (X, Y)-(Prawa, Y + 2|Wys|), clipped and
// ended with an ellipsis when too long. Returns the drawn width.
int Pisz(QPainter &C, const QFont &baza, int X, int Y, const QString &Txt, const QColor &Kolor, int Wys,
         bool Pogrubiony, int Prawa)
{
    Czcionka(C, baza, Wys, Pogrubiony);
    const QRect r(X, Y, std::max(0, Prawa - X), 2 * std::abs(Wys));
    const QString t = C.fontMetrics().elidedText(Txt, Qt::ElideRight, r.width());
    C.save();
    C.setClipRect(r);
    C.setPen(Kolor);
    C.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t);
    C.restore();
    return C.fontMetrics().horizontalAdvance(t);
}

// The progress panel's text at (AX, AY); returns its width.
int Napis(QPainter &C, const QFont &baza, int AX, int AY, const QString &T, const QColor &Kolor, int Wys,
          bool Pogrubiony)
{
    Czcionka(C, baza, Wys, Pogrubiony);
    TekstXY(C, AX, AY, T, Kolor);
    return SzerokoscTekstu(C, T);
}
} // namespace

void TForm1::OdswiezPasek()
{
    if (!FPasek || !FPostep)
        return;
    // Markers whose colour changed; a large part has hundreds of others.
    OdswiezEtykiety();
    UstawWidocznoscPaska();
    FPostep->update();
    OdswiezListeWynikow();
    OdswiezStan();
    if (FPasek->isHidden())
        return;
    const TDokument &d = Dokument();
    const int Nr = BiezacyNr();
    if (Nr != FPasekNr)
        FLupaNr = -1;
    FPasekNr = Nr;
    FPasekOpis.clear();
    FPasekWzor.clear();
    FPasekNom = FPasekTolP = FPasekTolM = 0;
    QString zrodlo;
    TWymiarZPliku w;
    if (Nr > 0 && !d.FPlikIni.isEmpty() && WymiarProjektu(d.FPlikIni, Nr, w)) {
        // What the reading is judged against, also while the file is away.
        const TTolerancjaWymiaru &t = w.Tolerancja;
        FPasekNom = t.Nominal;
        FPasekTolP = t.TolPlus;
        FPasekTolM = t.TolMinus;
        zrodlo = OpisZrodlaTolerancji(t);
        FPasekOpis = w.Opis;
        if (d.Obliczany[Nr])
            FPasekWzor = w.Wzor;
    }
    FPasek->setProperty(ZRODLO_TOLERANCJI, zrodlo);
    FPasek->update();
}

void TForm1::UstawWidocznoscPaska()
{
    const TDokument &d = Dokument();
    const bool P = !d.edycja && !d.nazwa_rysunku.isEmpty() && d.pozycja_max >= 1;
    const bool B = PokazujBiezacy && P;
    if (FPasek->isHidden() == !B && FPostep->isHidden() == !P)
        return;
    if (B && FPasek->isHidden())
        FLupaNr = -1;
    UlozPrawyPanel();
    PanelPrawy->update();
}

void TForm1::OdswiezListeWynikow()
{
    const TDokument &d = Dokument();
    TPokazaneWiersze *pokazane = TPokazaneWiersze::Dla(ListBox1);
    ListBox1->setUpdatesEnabled(false);
    {
        const TPokazaneWiersze::TWlasnaZmiana zmiana(*pokazane);
        while (ListBox1->count() > d.Lista.size())
            delete ListBox1->takeItem(ListBox1->count() - 1);
        for (int i = 0; i < d.Lista.size(); ++i) {
            if (pokazane->Pokazany(i, d.Lista[i]))
                continue;
            QListWidgetItem *w = ListBox1->item(i);
            if (!w)
                w = new QListWidgetItem(ListBox1);
            if (w->text() != d.Lista[i].Tekst)
                w->setText(d.Lista[i].Tekst);
            w->setForeground(d.Lista[i].Kolor);
        }
        pokazane->Wiersze = d.Lista;
    }
    ListBox1->setUpdatesEnabled(true);
    // A long part does not fit the list: it follows the current dimension,
    // showing its row or, before it has one, the row it will follow.
    const int Nr = BiezacyNr();
    int wiersz = -1;
    for (int i = 0; i < d.FWyniki.size() && d.FWyniki[i].Nr <= Nr; ++i)
        wiersz = i;
    if (Nr > 0 && Nr <= MAX_WYMIAROW && d.FWierszListy[Nr] >= 0 && d.FWierszListy[Nr] < d.FWyniki.size())
        wiersz = d.FWierszListy[Nr];
    if (Nr > 0 && wiersz >= 0 && wiersz < ListBox1->count())
        ListBox1->scrollToItem(ListBox1->item(wiersz), QAbstractItemView::EnsureVisible);
    // Rows are drawn with the current dimension tinted.
    ListBox1->viewport()->update();
}

void TForm1::PasekPaint(QPainter &C)
{
    const int W = FPasek->width(), H = FPasek->height();
    const TDokument &d = Dokument();
    const QFont baza = font();
    C.fillRect(0, 0, W, H, TLO_PASKA);
    C.setPen(QPen(MieszajKolory(W_AKCENT, W_AKCENT_JASNY, 0.7), 1));
    C.setBrush(W_AKCENT_JASNY);
    ZaokraglonyProstokat(C, 0, 0, W, H, 12);
    C.fillRect(QRect(1, 10, 4, H - 20), W_AKCENT);

    const int LW = std::min(W / 3, 170), LH = H - 20, LX = W - LW - 10, LY = 10;
    if (FPasekNr > 0) {
        // The magnifier image is built by the highlight (FLupa); the frame is ours.
        if (FLupa.isNull() || FLupaNr != FPasekNr || FLupa.size() != QSize(LW, LH))
            BudujLupe(LW, LH);
        if (!FLupa.isNull())
            C.drawImage(LX, LY, FLupa);
        C.setPen(MieszajKolory(W_AKCENT, W_AKCENT_JASNY, 0.55));
        C.setBrush(Qt::NoBrush);
        C.drawRect(LX - 1, LY - 1, LW + 1, LH + 1);
    }
    const int R = FPasekNr < 1 ? W - 12 : LX - 12;
    Pisz(C, baza, 18, 10, QStringLiteral("MIERZYSZ TERAZ"), W_AKCENT, -11, true, R);
    if (FPasekNr < 1) {
        Pisz(C, baza, 18, 50, QStringLiteral("Kliknij pole wymiaru na rysunku."), SZARY_OPIS, -14, false, R);
        return;
    }
    const int Nr = FPasekNr;
    const int X2 = 18 + Pisz(C, baza, 18, 24, QStringLiteral("D") + QString::number(Nr), W_AKCENT, -40, true, R) + 14;
    if (!FPasekOpis.isEmpty())
        Pisz(C, baza, X2, 30, FPasekOpis, TekstOkna(), -15, true, R);
    else if (d.Obliczany[Nr])
        Pisz(C, baza, X2, 30, QStringLiteral("wymiar z wzoru"), SZARY_OPIS, -15, false, R);
    else
        Pisz(C, baza, X2, 30, QStringLiteral("bez opisu cechy"), BEZ_OPISU, -14, false, R);

    if (d.Zmierzony[Nr] && d.Pominiety[Nr]) {
        Pisz(C, baza, X2, 52, QStringLiteral("pominięty"), KOLOR_WYNIKU_POMINIETY, -13, false, R);
    } else if (d.Zmierzony[Nr]) {
        const double v = d.wymiar[Nr];
        const bool ok = FPasekNom - FPasekTolM - 0.000001 <= v && v <= FPasekNom + FPasekTolP + 0.000001;
        Pisz(C, baza, X2, 52, QStringLiteral("odczyt ") + LiczbaTabeli(v) + (ok ? QStringLiteral("  OK") : QStringLiteral("  NOK")),
             ok ? QColor(0x1E, 0x7D, 0x28) : QColor(0xFF, 0x00, 0x00), -13, true, R);
    } else if (!FPasekWzor.isEmpty()) {
        Pisz(C, baza, X2, 52, QStringLiteral("= ") + FPasekWzor, SZARY_OPIS, -13, false, R);
    }
    Pisz(C, baza, 18, 78, TekstTolerancjiPaska(FPasekNom, FPasekTolM, FPasekTolP) + FPasek->property(ZRODLO_TOLERANCJI).toString(), TekstOkna(), -16,
         true, R);
    const TPozostale p = PozostaleWymiary(d, Nr, [this](int n) { return edit_pomiar[n] != nullptr; });
    Pisz(C, baza, 18, H - 26, TekstStopki(p), SZARY_OPIS, -12, false, R);
}

void TForm1::PostepPaint(QPainter &C)
{
    const int W = FPostep->width(), H = FPostep->height();
    const QFont baza = font();
    C.fillRect(0, 0, W, H, W_KARTA);
    const TPostep p = PostepPomiaru(Dokument());
    Napis(C, baza, 0, 2, QStringLiteral("POSTĘP POMIARU"), W_NAGLOWEK, -11, true);
    const QString ile = QString::number(p.Zmierzone) + QStringLiteral(" / ") + QString::number(p.Mierzone);
    Czcionka(C, baza, -13, true);
    Napis(C, baza, W - SzerokoscTekstu(C, ile), 0, ile, W_TEKST, -13, true);

    PioroBrak(C);
    PedzelPelny(C, TOR_POSTEPU);
    ZaokraglonyProstokat(C, 0, 22, W, 31, 8);
    if (p.Mierzone > 0 && p.Zmierzone > 0) {
        PedzelPelny(C, W_AKCENT);
        const int w = std::max(9, int(ZaokraglijDoParzystej(double(W) * p.Zmierzone / p.Mierzone)));
        ZaokraglonyProstokat(C, 0, 22, w, 31, 8);
    }
    PioroIPedzelPelne(C);

    int x = 0;
    const QString kropka = QStringLiteral("   ·   ");
    x += Napis(C, baza, x, 38, QString::number(p.OK) + QStringLiteral(" OK"), SZARY_OPIS, -12, false);
    x += Napis(C, baza, x, 38, kropka, KROPKA, -12, false);
    x += Napis(C, baza, x, 38, QString::number(p.NOK) + QStringLiteral(" NOK"), p.NOK > 0 ? W_NOK : SZARY_OPIS,
               -12, p.NOK > 0);
    x += Napis(C, baza, x, 38, kropka, KROPKA, -12, false);
    Napis(C, baza, x, 38, QString::number(p.Pominiete) + QStringLiteral(" pominiętych"), SZARY_OPIS, -12, false);

    const TKolumnyTabeli k = KolumnyTabeli(W, Dokument().pozycja_max);
    const std::pair<int, const char *> naglowki[] = {
        {k.Nr, "NR"}, {k.Odczyt, "ODCZYT"}, {k.Nominal, "NOMINAŁ"}, {k.Tolerancja, "TOLERANCJA"},
        {k.Odchylka, "ODCHYŁKA"}, {k.Poza, "POZA TOL."}, {k.Pasek, "POLE TOLERANCJI"}};
    for (const auto &[kx, t] : naglowki)
        Napis(C, baza, kx, 70, QString::fromUtf8(t), W_NAGLOWEK, -10, true);
    C.setPen(W_LINIA);
    C.drawLine(0, H - 2, W, H - 2);
}

QString TForm1::TekstStanu() const
{
    return FStan ? FStan->Tekst() : QString();
}

void TForm1::OdswiezStan()
{
    if (!FStan)
        return;
    const TDokument &d = Dokument();
    // A reading swallowed by a question is said only while a drawing is
    // measured; the trend alarm waits while the project is edited.
    FStan->UkryjWarstwe(TWarstwaStanu::Odczyt, d.edycja || d.nazwa_rysunku.isEmpty());
    FStan->UkryjWarstwe(TWarstwaStanu::Alarm, d.edycja);
    FStan->UstawKomunikat(TWarstwaStanu::Pomiar,
                          TekstStanuPomiaru(d, PanelRysunek && PanelRysunek->NarzedzieLinii, BiezacyNr()));
    QString wskazowki = WSKAZOWKI_WIDOKU;
    if (!d.edycja)
        wskazowki += QStringLiteral("   ·   ← → – poprzedni / następny wymiar");
    FStan->UstawWskazowki(wskazowki);
}
