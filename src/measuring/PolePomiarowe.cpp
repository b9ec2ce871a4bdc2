#include "measuring/PolePomiarowe.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

bool KlawiszEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->text() == QStringLiteral("\n");
}

void WrocAktywnosc(QWidget *okno)
{
    if (okno && okno->isVisible() && !okno->isActiveWindow() && !QApplication::activeModalWidget()
        && !QApplication::activePopupWidget())
        okno->activateWindow();
}

TPolePomiarowe::TPolePomiarowe(int Nr, QWidget *rodzic) : QLineEdit(rodzic), Tag(Nr)
{
    setAlignment(Qt::AlignCenter);
    // Readings come as plain key presses through the number filter; an input
    // method would commit text past it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TPolePomiarowe::keyPressEvent(QKeyEvent *e)
{
    if (OnKlawisz && OnKlawisz(this, e)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TPolePomiarowe::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (OnFokus)
        OnFokus(this);
}
