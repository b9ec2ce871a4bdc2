#pragma once
// Edit mode: which of order, batch, serial, operator and machine a part of
// this project needs before its first reading.
#include "traceability/IdentyfikacjaCzesci.h"

#include <QDialog>

class QCheckBox;

class TOknoWymaganych : public QDialog {
    Q_OBJECT
public:
    TOknoWymaganych(QWidget *rodzic, const QVector<int> &wymagane, bool blokujPrzyrzady = false);
    QVector<int> Wymagane() const;
    QCheckBox *Pole(int pole) const { return FPola[pole]; }
    // Readings with a gauge past its date refused for this project.
    QCheckBox *Blokuj() const { return FBlokuj; }

private:
    QCheckBox *FPola[LICZBA_POL_IDENTYFIKACJI] = {};
    QCheckBox *FBlokuj = nullptr;
};

// Shows the window for the project `plikProjektu` and saves what was chosen
// (the merge under the file's lock); false when cancelled or not saved.
bool UstawWymaganeDane(QWidget *rodzic, const QString &plikProjektu);
