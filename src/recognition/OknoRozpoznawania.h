#pragma once
// The edit-mode tool "Rozpoznaj wymiary": reads the open sheet on a worker,
// shows the proposals on the drawing and in a list, and makes the accepted
// ones ordinary dimensions (one undo step).
#include "project/Tlo.h"
#include "recognition/PropozycjeWymiarow.h"
#include "recognition/RozpoznawanieWymiarow.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class TForm1;
class TNakladkaPropozycji;

class TOknoRozpoznawania : public QWidget {
    Q_OBJECT

public:
    explicit TOknoRozpoznawania(TForm1 &F);
    ~TOknoRozpoznawania() override;

    void Rozpocznij();
    void Przerwij();
    bool Pracuje() const { return FPracuje; }
    void PrzyjmijBiezaca();
    void OdrzucBiezaca();
    void PrzyjmijWszystkie();
    // After the undo of an acceptance: those proposals wait again.
    void Cofnieto(int Od, int Do);

    const std::vector<TPropozycja> &Propozycje() const { return FPropozycje; }
    // The open project and drawing are those the proposals were read from.
    bool NaTymRysunku() const;
    QTableWidget *Lista = nullptr;
    QLabel *Stan = nullptr, *Wycinek = nullptr;
    // What the sheet asks that a caliper does not measure (roughness,
    // geometric tolerances, datums): listed, never proposed.
    QLabel *NieDoSuwmiarki = nullptr;
    QProgressBar *Postep = nullptr;
    QPushButton *PrzPrzerwij = nullptr, *PrzPrzyjmij = nullptr, *PrzOdrzuc = nullptr, *PrzWszystkie = nullptr;
    QComboBox *Kolejnosc = nullptr;
    // "4× Ø6,6" accepted as four dimensions.
    QCheckBox *Rozwijaj = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct TPraca;
    void Zakonczone();
    void Wypelnij();
    void PokazNieDoSuwmiarki(const std::vector<TWymiarNaRysunku> &Lista);
    void Wiersz(int i);
    void Wybrano();
    void Przyjmij(std::vector<int> ktore);
    void Edytowano(int wiersz, int kolumna);
    // The proposals still belong to the open project and drawing; otherwise
    // says so and drops them.
    bool TenSamRysunek();

    TForm1 &F;
    QString FProjekt, FRysunek; // what was read
    std::shared_ptr<TPraca> FPraca;
    TZadanieTla FZadanie;
    bool FPracuje = false; // until the answer is taken
    QTimer *FTimer = nullptr;
    std::vector<TPropozycja> FPropozycje;
    QChar FKlasa;
    int FKlikniecia = 0;
    bool FWypelnia = false;
    QPointer<TNakladkaPropozycji> FNakladka; // on the drawing panel, which may go first
    // The dimension numbers each accepted proposal got, for the undo.
    std::vector<int> FNumery;
};

// The tool's button, menu item and undo hook in the main window.
void PodlaczRozpoznawanie(TForm1 &F);
// Undo: takes back the last acceptance when it is the most recent step.
bool CofnijPrzyjecieRozpoznanych(TForm1 &F);
