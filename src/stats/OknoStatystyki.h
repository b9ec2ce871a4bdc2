#pragma once
// The statistics window of a part: the dimensions with their Cpk on the
// left, the charts, figures and rule breaks of the selected one on the
// right, over the results of a period (as the archive filters them).
#include "archive/WynikiCzesci.h"
#include "stats/Statystyka.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;
class TPrzycisk;

class TOknoStatystyki : public QDialog {
    Q_OBJECT
public:
    // `Okres`: index of the archive's period box; `Pliki`: the results the
    // archive lists (read instead of the folder until the filter changes).
    TOknoStatystyki(const QString &Folder, const QString &Nazwa, int Okres, bool TylkoNOK,
                    const QStringList *Pliki = nullptr, QWidget *Rodzic = nullptr);
    ~TOknoStatystyki() override;

    void Wczytaj();
    void FiltrChange();
    void PokazWymiar(int Wiersz);
    int WybranyWymiar() const { return FWymiar; }
    // A point or a break was clicked: its result is shown in the archive.
    void WybierzPunkt(int Indeks);
    // The point ringed and its result named, nothing shown elsewhere.
    bool ZaznaczPunkt(int Indeks);
    void DrukujClick();
    void PngClick();
    // Fixes the control limits from the results shown, or frees them.
    void GraniceClick();
    // Marks (or unmarks) "korekta maszyny" after the selected point's result.
    void KorektaClick();
    int WybranyPunkt() const { return FPunkt; }
    const TUstawieniaKart &Karty() const { return FKarty; }
    // The charts of the selected dimension as a picture of that size.
    QImage ObrazWykresow(const QSize &Rozmiar) const;
    // Draws the card of dimension row `Wiersz` on a page of W x H logical pixels.
    void RysujKarte(QPainter &C, int Wiersz, int W, int H) const;

    const TWynikiCzesci &Wyniki() const { return FWyniki; }
    const TStatystykaCzesci &Statystyka() const { return FStat; }

    // Shows a result file in the archive (set by the opener).
    std::function<void(const QString &Plik)> PokazWArchiwum;
    // Only the results of that order, batch or piece when the period or
    // the filter changes here (set by the archive narrowed to them).
    TIdentyfikacja FiltrIdentyfikacji;

    QComboBox *ComboOkres = nullptr;
    QCheckBox *CheckNOK = nullptr;
    QLabel *LabelLiczba = nullptr;
    QComboBox *ComboStanowiska = nullptr; // every station's results come from the server
    QTableWidget *ListaWymiarow = nullptr;
    QWidget *Wykresy = nullptr; // the charts; a click picks a point
    QListWidget *ListaNaruszen = nullptr;
    QLabel *LabelWybor = nullptr;
    TPrzycisk *PrzDrukuj = nullptr, *PrzPng = nullptr, *PrzZamknij = nullptr;
    TPrzycisk *PrzGranice = nullptr, *PrzKorekta = nullptr;

    // Which results the figures use: "wszystkie z ostatnich 30 dni".
    QString KtoreWyniki() const;

private:
    QVector<QDateTime> CzasyPunktow(const TStatystykaWymiaru &S) const;
    void OdswiezPrzyciskiKart();
    // Shows the figures of these results.
    void Pokaz(TWynikiCzesci W);
    int FNrOdczytu = 0;
    bool ZapiszKarty(const TUstawieniaKart &U);

    QString FFolder;
    QString FNazwa;
    QString FDetal; // the part's name on the server
    QStringList FPliki;
    bool FZPlikow = false;
    TWynikiCzesci FWyniki;
    TStatystykaCzesci FStat;
    TUstawieniaKart FKarty;
    int FWymiar = -1;
    int FPunkt = -1; // the point picked on the charts
};

// From the main window's menu: the statistics of the open project's results.
void PokazStatystyke(const QString &FolderPomiarow, const QString &NazwaDetalu, QWidget *Rodzic = nullptr);
