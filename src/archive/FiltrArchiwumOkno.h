#pragma once
// The archive window's order, batch and serial number: the band under the
// period filters that narrows the list to them (a scanner may type into
// it), the fields of the listed results and the list's columns of them.
// Members of TOknoArchiwum kept out of the window's own file.
#include "archive/OknoArchiwum.h"
#include "project/Tlo.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QHash>
#include <QSet>
#include <QVector>

class QLineEdit;
class QTimer;
class QWidget;

// The boxes of the band, in this order.
inline constexpr int POLA_FILTRA_ARCHIWUM[3] = {piZlecenie, piPartia, piNrDetalu};

struct TOknoArchiwum::TSledzenie {
    QWidget *Pasek = nullptr;
    QLineEdit *Pola[3] = {};
    QTimer *Zwloka = nullptr;          // typing settles before the list narrows
    QHash<QString, TIdentyfikacja> Id; // path -> fields of the results naming any
    QSet<QString> Znane;               // paths whose fields are known (in Id or none)
    QVector<int> Kolumny;              // the fields the list shows
    TZadanieTla Odczyt;                // headers of files being read
    bool Czyta = false;                // until they are in
    // What is known of the listed paths, before a list of new ones.
    void Zapomnij()
    {
        Id.clear();
        Znane.clear();
    }
    ~TSledzenie()
    {
        Odczyt.Przerwij();
        Odczyt.Zaczekaj();
    }
};

// "   zlecenie: ZL-1   partia: P-7" of a result file's header lines, for the
// heading above its rows; empty when it names none.
QString OpisSledzenia(const QStringList &L);
