#include "archive/SiatkiArchiwum.h"

#include "archive/Archiwum.h"
#include "measuring/PisarzWynikow.h"
#include "ui/Wyglad.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace {
const int KOLUMNA_OCENY = 9, KOLUMNA_POLA = 8;
const int LICZBA_KOLUMN_SIATKI = 11;
const int MARGINES_TEKSTU = 6;
// More characters than any cell can show; a damaged file's megabyte-long
// field would otherwise be measured on every repaint.
const int NAJWIECEJ_ZNAKOW = 1000;
// The mark and tooltip of a result kept on the station.
const QString ZNAK_CZEKA_NA_STANOWISKU = QStringLiteral(" ⌛");
const QString TEKST_CZEKA_NA_STANOWISKU = QStringLiteral("czeka na stanowisku – folder części niedostępny");

QFont CzcionkaKomorki(const QFont &baza)
{
    QFont f(baza);
    f.setPixelSize(13);
    f.setBold(false);
    return f;
}

// A cell's text as it fits; what does not fit ends with "…" (the tooltip
// gives it whole).
void TekstKomorki(QPainter &C, const QRect &R, const QString &Tekst)
{
    C.drawText(R, Qt::AlignLeft | Qt::AlignVCenter,
               C.fontMetrics().elidedText(Tekst, Qt::ElideRight, std::max(0, R.width())));
}
} // namespace

QString TekstPlakietki(const QFont &Baza, const QString &Tekst, int Szer)
{
    // The badge's own font and padding (RysujPlakietke).
    QFont f(Baza);
    f.setBold(true);
    UstawWysokoscCzcionki(f, -11);
    return QFontMetrics(f).elidedText(Tekst, Qt::ElideRight, std::max(0, Szer - 16));
}

int SzerokoscKolumny(const QFont &CzcionkaNaglowka, const QString &Naglowek, int Szer)
{
    // The heading's left padding and as much again on the right.
    return std::max(Szer, QFontMetrics(CzcionkaNaglowka).horizontalAdvance(Naglowek) + 2 * MARGINES_TEKSTU);
}

void TModelListy::Ustaw(const QStringList *Klucze, const QVector<int> &Indeksy)
{
    beginResetModel();
    FKlucze = Klucze;
    FIndeksy = Indeksy;
    endResetModel();
}

void TModelListy::UstawStanowiska(const QHash<QString, QString> *Stanowiska)
{
    beginResetModel();
    FStanowiska = Stanowiska;
    endResetModel();
}

void TModelListy::UstawDodatkowe(const QStringList &Naglowki,
                                 std::function<QString(const QString &Sciezka, int Kolumna)> Tekst)
{
    beginResetModel();
    FDodatkowe = Naglowki;
    FTekstDodatkowej = std::move(Tekst);
    endResetModel();
}

QString TModelListy::Werdykt(int Wiersz) const
{
    if (!FKlucze || Wiersz < 0 || Wiersz >= FIndeksy.size())
        return QString();
    return WerdyktKlucza(FKlucze->at(FIndeksy[Wiersz]));
}

int TModelListy::rowCount(const QModelIndex &rodzic) const
{
    return rodzic.isValid() ? 0 : int(FIndeksy.size());
}

int TModelListy::columnCount(const QModelIndex &rodzic) const
{
    return rodzic.isValid() ? 0 : KolumnyPodstawowe() + int(FDodatkowe.size());
}

QVariant TModelListy::data(const QModelIndex &i, int rola) const
{
    // A result kept on the station until its folder answers says so.
    const bool czeka = FKlucze && i.isValid() && i.row() < FIndeksy.size()
        && JestOczekujacymWynikiem(SciezkaKlucza(FKlucze->at(FIndeksy[i.row()])));
    // The tooltip is the whole text, for what a narrow column shortens.
    if (rola == Qt::ToolTipRole)
        return czeka ? TEKST_CZEKA_NA_STANOWISKU : data(i, Qt::DisplayRole).toString().left(NAJWIECEJ_ZNAKOW);
    if (rola != Qt::DisplayRole || !FKlucze || !i.isValid() || i.row() >= FIndeksy.size())
        return QVariant();
    const QString &k = FKlucze->at(FIndeksy[i.row()]);
    if (czeka && i.column() == 2)
        return WerdyktKlucza(k) + ZNAK_CZEKA_NA_STANOWISKU;
    switch (i.column()) {
    case 0:
        return k.mid(0, 4) + QLatin1Char('-') + k.mid(4, 2) + QLatin1Char('-') + k.mid(6, 2);
    case 1:
        return k.mid(8, 2) + QLatin1Char(':') + k.mid(10, 2) + QLatin1Char(':') + k.mid(12, 2);
    case 2:
        return WerdyktKlucza(k);
    case 3:
        if (FStanowiska)
            return FStanowiska->value(SciezkaKlucza(k));
    }
    if (i.column() >= KolumnyPodstawowe() && FTekstDodatkowej)
        return FTekstDodatkowej(SciezkaKlucza(k), i.column() - KolumnyPodstawowe());
    return QVariant();
}

QVariant TModelListy::headerData(int sekcja, Qt::Orientation o, int rola) const
{
    if (o != Qt::Horizontal || rola != Qt::DisplayRole)
        return QVariant();
    static const char *const NAGLOWKI[4] = {"DATA", "GODZINA", "WYNIK", "STANOWISKO"};
    if (sekcja >= KolumnyPodstawowe() && sekcja < columnCount())
        return FDodatkowe[sekcja - KolumnyPodstawowe()];
    return sekcja >= 0 && sekcja < columnCount() ? QString::fromLatin1(NAGLOWKI[sekcja]) : QVariant();
}

void TModelSiatki::Ustaw(QStringList Linie, QVector<int> Wiersze)
{
    beginResetModel();
    FLinie = std::move(Linie);
    FWiersze = std::move(Wiersze);
    FWierszPol = -1;
    FPrzyrzad = false;
    for (int i = 0; i < FLinie.size() && (FWiersze.isEmpty() || i < FWiersze.first()); ++i)
        if (FLinie[i].startsWith(QLatin1String("Nr;"))) {
            FPrzyrzad = FLinie[i].contains(QStringLiteral(";Przyrząd"));
            break;
        }
    endResetModel();
}

void TModelSiatki::Wyczysc()
{
    Ustaw(QStringList(), QVector<int>());
}

int TModelSiatki::rowCount(const QModelIndex &rodzic) const
{
    return rodzic.isValid() ? 0 : int(FWiersze.size());
}

int TModelSiatki::columnCount(const QModelIndex &rodzic) const
{
    return rodzic.isValid() ? 0 : LICZBA_KOLUMN_SIATKI + (FPrzyrzad ? 1 : 0);
}

const QStringList &TModelSiatki::Pola(int Wiersz) const
{
    if (Wiersz != FWierszPol) {
        // Only the first nine fields are shown: a damaged row of a million
        // semicolons is not split to its end.
        const QString &l = FLinie[FWiersze[Wiersz]];
        FPola.clear();
        for (qsizetype od = 0; FPola.size() < (FPrzyrzad ? 11 : 9);) {
            const qsizetype k = l.indexOf(QLatin1Char(';'), od);
            FPola.append(l.mid(od, k < 0 ? -1 : k - od));
            if (k < 0)
                break;
            od = k + 1;
        }
        FPoza = PozaZPol(FPola);
        FWierszPol = Wiersz;
    }
    return FPola;
}

QVariant TModelSiatki::data(const QModelIndex &i, int rola) const
{
    if (rola == Qt::ToolTipRole)
        return data(i, Qt::DisplayRole).toString().left(NAJWIECEJ_ZNAKOW);
    if (rola != Qt::DisplayRole || !i.isValid() || i.row() >= FWiersze.size())
        return QVariant();
    // Fields 0..6, then 7 and 8; the fields after the ninth are not shown.
    static const int POLE_KOLUMNY[LICZBA_KOLUMN_SIATKI] = {0, 1, 2, 3, 4, 5, 6, -1, -1, 7, 8};
    const QStringList &p = Pola(i.row());
    if (i.column() == 7)
        return FPoza;
    if (i.column() == LICZBA_KOLUMN_SIATKI)
        return Przytnij(p.value(10));
    const int pole = i.column() >= 0 && i.column() < LICZBA_KOLUMN_SIATKI ? POLE_KOLUMNY[i.column()] : -1;
    return pole >= 0 && pole < p.size() ? p[pole] : QString();
}

QVariant TModelSiatki::headerData(int sekcja, Qt::Orientation o, int rola) const
{
    if (o != Qt::Horizontal || rola != Qt::DisplayRole || sekcja < 0 || sekcja >= columnCount())
        return QVariant();
    if (sekcja == LICZBA_KOLUMN_SIATKI)
        return QStringLiteral("PRZYRZĄD");
    static const char *const KOLUMNY[LICZBA_KOLUMN_SIATKI] = {
        "NR", "TYP", "NOMINAŁ", "TOL −", "TOL +", "POMIAR", "ODCHYŁKA", "POZA TOL.", "POLE TOLERANCJI", "OCENA", "OPIS"};
    return QString::fromUtf8(KOLUMNY[sekcja]);
}

TKomorkiArchiwum::TKomorkiArchiwum(TSiatka Rodzaj, QObject *Rodzic) : QStyledItemDelegate(Rodzic), FRodzaj(Rodzaj) {}

QColor KolorOceny(const QString &Ocena)
{
    if (Ocena == QStringLiteral("NOK"))
        return W_NOK;
    if (Ocena == QStringLiteral("POMINIĘTY"))
        return W_POMINIETY;
    if (Ocena == QStringLiteral("OK"))
        return W_OK;
    return QColor();
}

void TKomorkiArchiwum::paint(QPainter *C, const QStyleOptionViewItem &o, const QModelIndex &i) const
{
    const QRect r = o.rect;
    const QRect wnetrze(r.left(), r.top(), r.width(), r.height() - 1); // the bottom pixel is the grid line
    const QString tekst = i.data(Qt::DisplayRole).toString().left(NAJWIECEJ_ZNAKOW);
    const bool zaznaczony = FRodzaj == skLista && (o.state & QStyle::State_Selected);
    C->save();
    C->fillRect(wnetrze, zaznaczony ? W_AKCENT_JASNY : QColor(Qt::white));
    C->fillRect(r.left(), r.bottom(), r.width(), 1, W_LINIA);
    C->setFont(CzcionkaKomorki(o.font));

    if (FRodzaj == skLista) {
        const QString werdykt = i.sibling(i.row(), 2).data().toString().left(NAJWIECEJ_ZNAKOW);
        const bool nok = werdykt.startsWith(QStringLiteral("NOK"));
        if (i.column() == 2 && !werdykt.isEmpty()) {
            // A verdict longer than the column ("NIEKOMPLETNY (pominięte: 2)")
            // is shortened inside its badge.
            const QString t = TekstPlakietki(C->font(), werdykt, r.width() - 8);
            const int w = std::min(r.width() - 4, std::max(48, SzerokoscTekstu(*C, t) + 24));
            RysujPlakietke(*C, QRect(r.left() + 4, r.top(), w, r.height()), nok, t);
        } else {
            C->setPen(nok ? W_NOK : W_OK);
            TekstKomorki(*C, wnetrze.adjusted(MARGINES_TEKSTU, 0, -2, 0), tekst);
        }
        C->restore();
        return;
    }

    const QString ocena = i.sibling(i.row(), KOLUMNA_OCENY).data().toString();
    const bool oceniony = ocena == QStringLiteral("OK") || ocena == QStringLiteral("NOK");
    const bool nok = ocena == QStringLiteral("NOK");
    if (oceniony && i.column() == KOLUMNA_POLA) {
        double nom, tm, tp, w;
        auto pole = [&](int k, double &v) { return Liczba(i.sibling(i.row(), k).data().toString(), v); };
        if (pole(2, nom) && pole(3, tm) && pole(4, tp) && pole(5, w)) {
            const int srodek = (r.top() + r.top() + r.height()) / 2;
            RysujPasekTolerancji(*C, QRect(r.left() + 12, srodek - 5, 74, 10), PozycjaWPolu(nom, tm, tp, w), nok);
        }
    } else if (oceniony && i.column() == KOLUMNA_OCENY) {
        RysujPlakietke(*C, QRect(r.left() + 4, r.top(), 48, r.height()), nok);
    } else {
        const QColor kolor = KolorOceny(ocena);
        C->setPen(kolor.isValid() ? kolor : o.palette.color(QPalette::Text));
        TekstKomorki(*C, wnetrze.adjusted(MARGINES_TEKSTU, 0, -2, 0), tekst);
    }
    C->restore();
}

void StylSiatki(QTableView *S)
{
    S->setFrameShape(QFrame::NoFrame);
    S->setShowGrid(false);
    S->setWordWrap(false);
    S->setFocusPolicy(Qt::StrongFocus);
    S->setStyleSheet(QStringLiteral(
        "QTableView{background:#FFFFFF;border:none;outline:0;}"
        "QHeaderView{background:#FFFFFF;}"
        "QHeaderView::section{background:#FFFFFF;color:#969696;font-weight:bold;font-size:11px;"
        "border:none;border-bottom:1px solid #E4E4E4;padding-left:6px;}"));
    S->verticalHeader()->hide();
    S->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    S->verticalHeader()->setDefaultSectionSize(30);
    S->horizontalHeader()->setFixedHeight(30);
    S->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    S->horizontalHeader()->setHighlightSections(false);
    S->horizontalHeader()->setSectionsClickable(false);
    S->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}
