// Keys of a caliper that land in a modal window while measuring.
#include "app/Unit1.h"
#include "measuring/OdczytPozaPolem.h"
#include "measuring/PolePomiarowe.h"
#include "app/Panele.h"
#include "project/Dokument.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// Boxes that take typed text keep the digits: nothing is lost there.
bool PrzyjmujeTekst(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return true;
    const auto *c = qobject_cast<const QComboBox *>(w);
    return c && c->isEditable();
}
} // namespace

void ObserwujOdczytPozaPolem(TForm1 &F, QObject *o, QKeyEvent *k)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return;
    QWidget *modalne = QApplication::activeModalWidget();
    if (!modalne) {
        // A key reaching an entry box is the end of an earlier miss.
        if (qobject_cast<TPolePomiarowe *>(w) && KlawiszEnter(k) && !OdczytPozaPolem().Komunikat().isEmpty())
            OdczytPozaPolem().Wyczysc();
        return;
    }
    // Windows made for the caliper's button (the result window) take its
    // keys on purpose.
    if (modalne == &F || modalne->property("PrzyjmujeSuwmiarke").toBool())
        return;
    // A key travels up from the focus to the window; it is counted once, at
    // its first receiver.
    QWidget *cel = QApplication::focusWidget();
    if (!cel || !(cel == modalne || modalne->isAncestorOf(cel)))
        cel = modalne;
    if (w != cel || PrzyjmujeTekst(cel))
        return;
    const TDokument &d = Dokument();
    if (d.edycja || d.nazwa_rysunku.isEmpty() || d.pozycja_max <= 0)
        return;
    OdczytPozaPolem().Klawisz(k->text(), KlawiszEnter(k), F.BiezacyNr());
}
