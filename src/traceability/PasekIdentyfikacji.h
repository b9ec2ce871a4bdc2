#pragma once
// The strip above the measuring panel: order, batch, serial, operator and
// machine of the part, typed or scanned. What it holds is the station's
// (IdentyfikacjaStanowiska); the strip only shows and edits it.
#include "traceability/IdentyfikacjaCzesci.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QLabel;

// The keys that focus the boxes, in the strip's order.
constexpr int PIERWSZY_KLAWISZ_IDENTYFIKACJI = Qt::Key_F5; // F5 … F9

class TPasekIdentyfikacji : public QWidget {
    Q_OBJECT
public:
    explicit TPasekIdentyfikacji(QWidget *rodzic);
    // The boxes show the station's values again.
    void Odswiez();
    void Skup(int pole);
    QLineEdit *Pole(int pole) const { return FPola[pole]; }
    // Enter in a box: the focus may go back where the reading is typed.
    std::function<void()> PoEnter;
    static constexpr int WYSOKOSC = 44;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void Zatwierdz(int pole);
    QLabel *FOpisy[LICZBA_POL_IDENTYFIKACJI] = {};
    QLineEdit *FPola[LICZBA_POL_IDENTYFIKACJI] = {};
};
