/*
 * Shows the station's identification fields as a row of labelled boxes and sends what is typed or
 * scanned back to the station. An edit goes through Zatwierdz, which decides the field it belongs
 * to, stores it and then calls Odswiez to copy the stored values into the boxes. Changes made
 * elsewhere arrive through the signals of ZmianyIdentyfikacji() and take the same Odswiez path.
 */
#include "traceability/PasekIdentyfikacji.h"

#include <QLabel>
#include <QLineEdit>

TPasekIdentyfikacji::TPasekIdentyfikacji(QWidget *rodzic) : QWidget(rodzic)
{
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        // The first box gets F5 and each next one the following key, so index 4 reads F9. Odswiez
        // builds the same text for the tooltip.
        const QString klawisz = QStringLiteral("F") + QString::number(i + 5);
        FOpisy[i] = new QLabel(NazwaPolaIdentyfikacji(i).toUpper() + QStringLiteral("   ") + klawisz, this);
        FOpisy[i]->setStyleSheet(QStringLiteral("color:#969696;font-size:8pt;font-weight:bold;"));
        FPola[i] = new QLineEdit(this);
        FPola[i]->setObjectName(QStringLiteral("identyfikacja") + QString::number(i));
        FPola[i]->setMaxLength(200);
        connect(FPola[i], &QLineEdit::editingFinished, this, [this, i] { Zatwierdz(i); });
        // QLineEdit emits returnPressed before editingFinished, so the value is committed here
        // first and PoEnter already finds it stored. The later editingFinished commits the box's
        // refreshed text again.
        connect(FPola[i], &QLineEdit::returnPressed, this, [this, i] {
            Zatwierdz(i);
            if (PoEnter)
                PoEnter();
        });
    }
    connect(&ZmianyIdentyfikacji(), &TZmianyIdentyfikacji::Zmienione, this, [this] { Odswiez(); });
    connect(&ZmianyIdentyfikacji(), &TZmianyIdentyfikacji::Wskazane, this, [this](int pole) { Skup(pole); });
    Odswiez();
}

void TPasekIdentyfikacji::Odswiez()
{
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        // Setting the text moves the cursor and drops the selection and undo history, so a box
        // that already shows the right value is left alone.
        if (FPola[i]->text() != IdentyfikacjaStanowiska().Pola[i])
            FPola[i]->setText(IdentyfikacjaStanowiska().Pola[i]);
        // The prefix as the settings have it now.
        const QString klawisz = QStringLiteral("F") + QString::number(i + 5);
        FPola[i]->setToolTip(NazwaPolaIdentyfikacji(i) + QStringLiteral(" (") + klawisz
                             + QStringLiteral(") – wpisz albo zeskanuj; kod z prefiksem „")
                             + PrefiksySkanu().value(i) + QStringLiteral("” trafia tu z każdego pola"));
    }
}

void TPasekIdentyfikacji::Skup(int pole)
{
    if (pole < 0 || pole >= LICZBA_POL_IDENTYFIKACJI)
        return;
    FPola[pole]->setFocus(Qt::ShortcutFocusReason);
    FPola[pole]->selectAll();
}

void TPasekIdentyfikacji::Zatwierdz(int pole)
{
    // A scan typed here may be meant for another box: this one keeps its value.
    const TSkan s = RozpoznajSkan(FPola[pole]->text(), PrefiksySkanu());
    if (s.Pole >= 0) {
        UstawPoleIdentyfikacji(s.Pole, s.Wartosc);
        FPola[pole]->setText(IdentyfikacjaStanowiska().Pola[pole]);
    } else {
        UstawPoleIdentyfikacji(pole, FPola[pole]->text());
    }
    Odswiez();
}

void TPasekIdentyfikacji::resizeEvent(QResizeEvent *)
{
    const int odstep = 6;
    // The gaps are taken off before dividing: with five boxes and a width of 524, w is (524 - 24)
    // / 5 = 100 and the boxes start at 0, 106, 212, 318 and 424. Pixels lost in the division stay
    // free on the right.
    const int w = (width() - odstep * (LICZBA_POL_IDENTYFIKACJI - 1)) / LICZBA_POL_IDENTYFIKACJI;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const int x = i * (w + odstep);
        FOpisy[i]->setGeometry(x, 0, w, 16);
        FPola[i]->setGeometry(x, 17, w, 26);
    }
}
