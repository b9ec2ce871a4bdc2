#pragma once
// The two grids of the archive window: the result list as a model over the
// key list (a hundred thousand results stay cheap) and the painting of both
// grids' cells (badges, tolerance bars, row colours).
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>

#include <functional>

class QFont;
class QTableView;

// `Tekst` shortened with "…" so that its badge is at most `Szer` wide.
QString TekstPlakietki(const QFont &Baza, const QString &Tekst, int Szer);
// A column's width: `Szer`, or more when its heading would not fit.
int SzerokoscKolumny(const QFont &CzcionkaNaglowka, const QString &Naglowek, int Szer);

// DATA, GODZINA, WYNIK of the listed keys, newest first.
class TModelListy : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // `Klucze` must outlive the model's use of it.
    void Ustaw(const QStringList *Klucze, const QVector<int> &Indeksy);
    // With stations (path -> station): a fourth column "STANOWISKO". Must
    // outlive the model's use of it; null: three columns.
    void UstawStanowiska(const QHash<QString, QString> *Stanowiska);
    // Columns after those: their headings and each row's text by its path.
    void UstawDodatkowe(const QStringList &Naglowki, std::function<QString(const QString &Sciezka, int Kolumna)> Tekst);
    int KolumnyPodstawowe() const { return FStanowiska ? 4 : 3; }
    QString Werdykt(int Wiersz) const;

    int rowCount(const QModelIndex &rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex &rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex &i, int rola) const override;
    QVariant headerData(int sekcja, Qt::Orientation o, int rola) const override;

private:
    const QStringList *FKlucze = nullptr;
    QVector<int> FIndeksy;
    const QHash<QString, QString> *FStanowiska = nullptr;
    QStringList FDodatkowe;
    std::function<QString(const QString &, int)> FTekstDodatkowej;
};

// The rows of one result file for the result grid (`Siatka`): columns NR to
// ODCHYŁKA from fields 0..6, POZA TOL. recomputed, POLE TOLERANCJI empty
// (painted), OCENA and OPIS from fields 7 and 8. The lines are kept and
// split when shown, so a damaged file of a million rows stays cheap.
class TModelSiatki : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // `Wiersze`: indexes into `Linie` of the rows, in order.
    void Ustaw(QStringList Linie, QVector<int> Wiersze);
    void Wyczysc();

    int rowCount(const QModelIndex &rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex &rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex &i, int rola) const override;
    QVariant headerData(int sekcja, Qt::Orientation o, int rola) const override;

private:
    const QStringList &Pola(int Wiersz) const;

    QStringList FLinie;
    QVector<int> FWiersze;
    bool FPrzyrzad = false; // the heading names the gauge column: a twelfth column "PRZYRZĄD" (field 10)
    // The last row split (painting asks for one row's cells in turn).
    mutable int FWierszPol = -1;
    mutable QStringList FPola;
    mutable QString FPoza;
};

// Cell painting of the list grid (`Lista`) and the result grid (`Siatka`).
class TKomorkiArchiwum : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum TSiatka { skLista, skSiatka };
    TKomorkiArchiwum(TSiatka Rodzaj, QObject *Rodzic);

    void paint(QPainter *C, const QStyleOptionViewItem &o, const QModelIndex &i) const override;

private:
    TSiatka FRodzaj;
};

// Text colour of a data row by its assessment ("NOK", "POMINIĘTY", "OK");
// invalid for any other: the grid's own text colour.
QColor KolorOceny(const QString &Ocena);
// Common look: no frame, white, 30 px rows, grey bold 11 px headings,
// 13 px cells, horizontal lines only.
void StylSiatki(QTableView *S);
