#pragma once
// The archive's "Raport…": the kind of report over the chosen results, the
// first-article data the user fills in (kept with the part), and the file.
#include "reports/DaneFai.h"
#include "reports/DaneRaportu.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QTabWidget;
class QTableWidget;
class TPrzycisk;

struct TRaport;

// A kind the window offers: its name, the file types it writes (a filter
// of the save chooser) and how it is written from the project and results;
// a kind laid out as forms can be printed too.
struct TRodzajRaportuOkna {
    QString Nazwa;
    QString Typy;
    bool Fai = false; // shows the first-article data
    std::function<bool(const QString &Projekt, const QStringList &Wyniki, const TDaneFai &Fai, const QString &Plik,
                       QString *Blad)>
        Zapisz;
    std::function<TRaport(const TDaneRaportu &, const TDaneFai &)> Formularze; // empty: not printed
};
// FAI and PPAP (the ballooned drawing joins here as one more entry).
QVector<TRodzajRaportuOkna> RodzajeRaportow();

class TOknoRaportu : public QDialog {
    Q_OBJECT
public:
    TOknoRaportu(const QString &Projekt, const QStringList &Wyniki, QWidget *Rodzic = nullptr);

    // What the boxes hold now.
    TDaneFai DaneFai() const;
    // Saves the first-article data beside the project, asks for the file
    // and writes the report; true when written.
    bool ZapiszClick();
    // Prints the forms after the system's print dialog; true when printed.
    bool DrukujClick();
    void RodzajChange();

    QComboBox *ComboRodzaj = nullptr;
    QLabel *LabelPomiary = nullptr;
    QTabWidget *Zakladki = nullptr;
    QLineEdit *EditNrRaportu = nullptr, *EditZamowienie = nullptr, *EditKodDostawcy = nullptr,
              *EditZmiany = nullptr, *EditProces = nullptr, *EditUwagi = nullptr, *EditPowod = nullptr;
    QCheckBox *CheckCzesciowy = nullptr;
    QTableWidget *TabelaMaterialow = nullptr, *TabelaTestow = nullptr, *TabelaNiezgodnosci = nullptr;
    TPrzycisk *PrzZapisz = nullptr, *PrzDrukuj = nullptr, *PrzAnuluj = nullptr;

private:
    // The chosen kind and the data typed, saved beside the project when a
    // first article; false (told) when they cannot be saved.
    bool Przygotuj(const TRodzajRaportuOkna *&Rodzaj, TDaneFai &Fai);
    QString FProjekt;
    QStringList FWyniki;
    QVector<TRodzajRaportuOkna> FRodzaje;
    TDaneFai FFai; // as read: what the window does not show stays
    TDaneRaportu FDane;
};

// From the archive: the chosen results of the open project. Tells the user
// when there is no project or nothing chosen.
void PokazOknoRaportu(const QString &Projekt, const QStringList &Wyniki, QWidget *Rodzic);
