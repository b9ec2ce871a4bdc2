/*
 * Lets the user choose which identification fields a part must have filled before its first
 * reading, and whether readings with an invalid gauge are refused. UstawWymaganeDane reads both
 * settings from the project, hands them to a modal TOknoWymaganych and, after OK, writes the state
 * of its boxes back through a TEdycjaProjektu. The dialog itself reads and writes no project data;
 * it holds the check boxes and reports them.
 */
#include "traceability/OknoWymaganych.h"

#include "project/CyklProjektu.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "traceability/PrzyrzadyPomiaru.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TOknoWymaganych::TOknoWymaganych(QWidget *rodzic, const QVector<int> &wymagane, bool blokujPrzyrzady)
    : QDialog(rodzic)
{
    setWindowTitle(QStringLiteral("Wymagane dane detalu"));
    auto *uklad = new QVBoxLayout(this);
    auto *opis = new QLabel(QStringLiteral("Pierwszy odczyt detalu zostanie przyjęty dopiero, gdy zaznaczone pola "
                                           "są wypełnione (wpisane albo zeskanowane):"),
                            this);
    opis->setWordWrap(true);
    uklad->addWidget(opis);
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        FPola[i] = new QCheckBox(NazwaPolaIdentyfikacji(i), this);
        // A box's position is its field's number, so a number in `wymagane` outside the range of
        // boxes ticks nothing and is not given back by Wymagane().
        FPola[i]->setChecked(wymagane.contains(i));
        uklad->addWidget(FPola[i]);
    }
    FBlokuj = new QCheckBox(QStringLiteral("Odrzucaj odczyty przyrządem po terminie kalibracji lub wycofanym"), this);
    FBlokuj->setToolTip(QStringLiteral("Bez zaznaczenia odczyt jest przyjęty, oznaczony w pliku wyniku, a pasek "
                                       "stanu mówi o tym na czerwono."));
    FBlokuj->setChecked(blokujPrzyrzady);
    uklad->addWidget(FBlokuj);
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    przyciski->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
}

// Numbers come out ascending and without repeats, whatever order the constructor was given: {3, 0,
// 3} left untouched returns {0, 3}.
QVector<int> TOknoWymaganych::Wymagane() const
{
    QVector<int> w;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        if (FPola[i]->isChecked())
            w.append(i);
    return w;
}

bool UstawWymaganeDane(QWidget *rodzic, const QString &plikProjektu)
{
    if (plikProjektu.isEmpty())
        return false;
    const TPlikIni &projekt = ModelProjektu().Dla(plikProjektu);
    const QString stare = projekt.CzytajTekst(QStringLiteral("MAIN"), KLUCZ_WYMAGANYCH);
    TOknoWymaganych okno(rodzic, WymaganePola(stare), BlokujPrzyrzadyProjektu(projekt));
    if (okno.exec() != QDialog::Accepted)
        return false;
    // The edit object is made after the dialog has closed, so no edit is open while the user
    // decides. `okno` is still alive here, so its boxes can be read.
    return ZKomunikatem([&] {
        TEdycjaProjektu ini(plikProjektu);
        ZapiszWymagane(ini, okno.Wymagane());
        ZapiszBlokadePrzyrzadow(ini, okno.Blokuj()->isChecked());
        ModelProjektu().Zapisz(ini);
    });
}
