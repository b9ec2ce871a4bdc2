#include "measuring/PolePomiarowe.h"

#include <QFocusEvent>
#include <QKeyEvent>

TPolePomiarowe::TPolePomiarowe(int Nr, QWidget *rodzic) : QLineEdit(rodzic), Tag(Nr)
{
    setAlignment(Qt::AlignCenter);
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
