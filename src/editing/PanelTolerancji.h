#pragma once
// The edit panel's tolerance helpers: the fit code box, the part's general
// class and the hint under the limits. The panel object holds the widgets,
// so the main window carries only the panel.
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QString;
class TForm1;
class TPlikIni;

struct TPolaTolerancji {
    QLineEdit *Pasowanie = nullptr;
    QLabel *EtykietaPasowania = nullptr;
    QComboBox *Klasa = nullptr;
    QLabel *EtykietaKlasy = nullptr;
};

class TPanelTolerancji : public QObject {
public:
    using QObject::QObject;
    TPolaTolerancji Pola;
};

// The fit code box (null before PodlaczPanelTolerancji).
QLineEdit *PolePasowania(const TForm1 &F);

void PodlaczPanelTolerancji(TForm1 &F);
void UlozPanelTolerancji(TForm1 &F, int yWartosci, int W);
void PokazPanelTolerancji(TForm1 &F, bool Widoczny);
// The code and the class of the current dimension, as stored.
void WczytajPanelTolerancji(TForm1 &F, const TPlikIni &Ini);
// Fills both tolerances from a fit code and stores the code; an empty code
// only forgets the stored one. `Zawsze` recomputes an unchanged code.
void UstawPasowanie(TForm1 &F, const QString &Kod, bool Zawsze = false);
// After the nominal changed: the stored code gives the tolerances again.
void PrzeliczPasowanie(TForm1 &F);
// The limits preview of the boxes' texts: the limits the dimension is
// judged by (its general class's when both tolerances are zero), where they
// come from, and the caliper hint.
QString TekstGranicPanelu(TForm1 &F, const QString &Nominal, const QString &TolMinus, const QString &TolPlus);
// Chips of dimensions whose tolerance comes from the part's general class
// get a corner mark (their tooltip tells the class and the deviations).
void ZaznaczChipyTolerancji(TForm1 &F, QPainter &C);
