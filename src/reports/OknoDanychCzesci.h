#pragma once
// Edit mode: the part's identity for customer reports (part number, drawing
// number, revision, the drawing's zone grid).
#include "reports/DaneCzesci.h"

#include <QDialog>

class QLineEdit;

class TOknoDanychCzesci : public QDialog {
    Q_OBJECT
public:
    // `siatkaNormowa`: the grid the sheet has without one of the project's ("8x6").
    TOknoDanychCzesci(QWidget *rodzic, const TDaneCzesci &d, const QString &siatkaNormowa);
    TDaneCzesci Dane() const;
    QLineEdit *EditNrCzesci = nullptr, *EditNrRysunku = nullptr, *EditRewizja = nullptr, *EditStrefy = nullptr;
};

// Shows the window for the project and saves what was typed (the merge
// under the file's lock); false when cancelled or not saved.
bool UstawDaneCzesci(QWidget *rodzic, const QString &plikProjektu);
