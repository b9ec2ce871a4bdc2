#pragma once
// Edit mode: which of order, batch, serial, operator and machine a part of
// this project needs before its first reading.
#include "traceability/IdentyfikacjaCzesci.h"

#include <QDialog>

class QCheckBox;

class TOknoWymaganych : public QDialog {
    Q_OBJECT
public:
    TOknoWymaganych(QWidget *rodzic, const QVector<int> &wymagane);
    QVector<int> Wymagane() const;
    QCheckBox *Pole(int pole) const { return FPola[pole]; }

private:
    QCheckBox *FPola[LICZBA_POL_IDENTYFIKACJI] = {};
};

// Shows the window for the project `plikProjektu` and saves what was chosen
// (the merge under the file's lock); false when cancelled or not saved.
bool UstawWymaganeDane(QWidget *rodzic, const QString &plikProjektu);
