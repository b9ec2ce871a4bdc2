#pragma once
// The settings window's traceability fields: the gauge tied to the serial
// port's cable (beside the port) and the scanner's prefix of each box of
// the part strip.
#include "traceability/IdentyfikacjaCzesci.h"

#include <QObject>
#include <QRect>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

class TUstawieniaSkanera : public QObject {
    Q_OBJECT
public:
    // The gauge's label and box at `przyrzad` (label row above the box);
    // the prefixes' caption and boxes in `prefiksy`.
    TUstawieniaSkanera(QWidget *tresc, const QRect &przyrzad, const QRect &prefiksy);
    // The settings into the boxes.
    void Wczytaj();
    // Why the entries cannot be taken (the first unusable one); empty when fine.
    QString Blad() const;
    // The boxes into the settings (not saved here).
    void Zastosuj();

    QComboBox *ComboPrzyrzadu = nullptr;
    QLineEdit *EditPrefiks[LICZBA_POL_IDENTYFIKACJI] = {};
};
