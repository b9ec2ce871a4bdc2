#pragma once
// "Przyrządy pomiarowe": the gauge register's table with add, edit and
// withdraw, over TRejestrPrzyrzadow. Changes are written by "Zapisz".
#include "traceability/RejestrPrzyrzadow.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class TPrzycisk;

// One gauge's fields.
class TOknoPrzyrzadu : public QDialog {
    Q_OBJECT
public:
    // `nowy`: an empty form for a new gauge; a saved gauge keeps its
    // identifier (results refer to it).
    TOknoPrzyrzadu(const TPrzyrzad &p, bool nowy, bool idStaly, QWidget *rodzic = nullptr);
    // The entries as a gauge; false with the reason when one is unusable.
    bool Pobierz(TPrzyrzad &p, QString *blad) const;

    QLineEdit *EditId, *EditNazwa, *EditOd, *EditDo, *EditRozdzielczosc, *EditMiejsce;
    QComboBox *ComboTyp, *ComboStan;
    QDateEdit *DataKalibracji, *DataTerminu;
    TPrzycisk *PrzyciskOK, *PrzyciskAnuluj;

protected:
    void accept() override;
    // Enter confirms from any field, as OK does.
    void keyPressEvent(QKeyEvent *e) override;
};

class TOknoPrzyrzadow : public QDialog {
    Q_OBJECT
public:
    // The register of `plik`, read at once (check Rejestr.Uszkodzony()).
    explicit TOknoPrzyrzadow(const QString &plik, QWidget *rodzic = nullptr);

    // Fills the table from the register (the due-date columns as of Dzis).
    void Odswiez();
    void DodajClick();
    void EdytujClick();
    void WycofajClick();
    void UsunClick();
    bool ZapiszClick();
    // The identifier of the selected row; empty when none.
    QString Wybrany() const;

    TRejestrPrzyrzadow Rejestr;
    QDate Dzis = QDate::currentDate();
    QTableWidget *Tabela;
    QLabel *LabelStanu;
    // This station's rule: a reading with a gauge past its date is refused.
    QCheckBox *CheckBlokuj;
    TPrzycisk *PrzyciskDodaj, *PrzyciskEdytuj, *PrzyciskWycofaj, *PrzyciskUsun, *PrzyciskZapisz, *PrzyciskZamknij;

    enum { kolId, kolNazwa, kolTyp, kolZakres, kolRozdzielczosc, kolMiejsce, kolKalibracja, kolTermin, kolStan,
           kolDni, LICZBA_KOLUMN };

public slots:
    // Unsaved changes are offered for saving first.
    void reject() override;

private:
    void Zaznacz(const QString &id);
    void PokazPrzyciski();
};

// The window for the register in the parts library (KatalogDetali); a
// register that cannot be read is reported and the window not shown.
void PokazPrzyrzady(QWidget *rodzic);
