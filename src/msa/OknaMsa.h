#pragma once
// Running a gauge study from the main window: the plan (or an unfinished
// study to resume), the guided run that takes one reading after another
// from the keys or the caliper, and the results with their charts. The
// figures, the order and the file are the core's (BadanieMsa).
#include "msa/BadanieMsa.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TForm1;
class TPrzycisk;

// "Badanie przyrządu…": the plan dialog, the run, the results.
void MenuBadaniePrzyrzaduClick(TForm1 &F);

// The study to run: a new one from the plan, or one found unfinished in
// the part's MSA/ folder.
class TOknoNowegoBadania : public QDialog {
    Q_OBJECT
public:
    TOknoNowegoBadania(const QString &PlikProjektu, const QString &Detal, QWidget *parent = nullptr);

    QComboBox *Rodzaj = nullptr, *Wymiar = nullptr, *Przyrzad = nullptr, *Niedokonczone = nullptr,
              *Zakonczone = nullptr;
    QLineEdit *Wzorzec = nullptr, *Operatorzy = nullptr;
    QSpinBox *Pomiary = nullptr, *Czesci = nullptr, *Proby = nullptr;
    TPrzycisk *Rozpocznij = nullptr, *Wznow = nullptr, *PokazWynik = nullptr;
    QLabel *Opis = nullptr;

    // After accept(): the study and its file.
    TBadanieMsa Badanie;
    QString Plik;

    // "Pokaż wynik": a finished study of the part, viewed (and printed) again.
    void PokazWynikClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void RodzajZmieniony();
    void WymiarZmieniony();
    void RozpocznijClick();
    void WznowClick();

    QString FPlikProjektu, FDetal;
    QStringList FPlikiNiedokonczone, FPlikiZakonczone;
};

// The guided run: the bar names the cell to measure, one box takes the
// reading; each one is stored in the study's file at once.
class TOknoPrzebieguBadania : public QDialog {
    Q_OBJECT
public:
    TOknoPrzebieguBadania(TBadanieMsa &b, const QString &plik, QWidget *parent = nullptr);

    // A reading from the serial caliper while this window is open; empty
    // when taken, else why not.
    Q_INVOKABLE QString WpiszOdczyt(const QString &Wartosc);
    // Enter in the box: the reading taken (false: refused, told).
    bool Przyjmij();
    // "Cofnij pomiar": the last reading is asked again.
    void CofnijPomiar();

    QLabel *Pasek = nullptr, *Postep = nullptr;
    QLineEdit *Pole = nullptr;
    TPrzycisk *Cofnij = nullptr, *Przerwij = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Odswiez();

    TBadanieMsa &FB;
    QString FPlik;
    TKrokBadania FKrok;
};

// The figures, the verdict and the charts of a complete study.
class TPanelWynikuBadania : public QWidget {
    Q_OBJECT
public:
    explicit TPanelWynikuBadania(const TBadanieMsa &b, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const TBadanieMsa &FB;
};

class TOknoWynikuBadania : public QDialog {
    Q_OBJECT
public:
    TOknoWynikuBadania(const TBadanieMsa &b, QWidget *parent = nullptr);
    // "Drukuj…": the one-page report after the print dialog.
    bool DrukujClick();
    const TBadanieMsa &Badanie() const { return FB; }

    TPanelWynikuBadania *Panel = nullptr;
    TPrzycisk *Drukuj = nullptr, *Zamknij = nullptr;

private:
    TBadanieMsa FB;
};

// The report drawn into R on `Tlo` (the window and the print share it;
// the page is white).
void RysujWynikBadania(QPainter &C, const QRect &R, const TBadanieMsa &b, const QColor &Tlo);
// The lines of figures the report shows, as "Nazwa;wartość" pairs.
QStringList LinieWynikuBadania(const TBadanieMsa &b);
