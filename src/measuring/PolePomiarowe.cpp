#include "measuring/PolePomiarowe.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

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

TPolePomiarowe::TWyglad TPolePomiarowe::Wyglad() const
{
    TWyglad w;
    w.Rozmiar = size();
    w.Dpr = devicePixelRatioF();
    w.Paleta = palette().cacheKey();
    w.Kursor = cursorRect();
    w.Zaznaczenie = selectionStart();
    w.Zaznaczone = selectionLength();
    w.Flagi = int(alignment()) | int(layoutDirection()) << 16 | isReadOnly() << 20 | isEnabled() << 21
              | isActiveWindow() << 22 | underMouse() << 23 | hasFrame() << 24;
    w.Czcionka = font();
    w.Tekst = displayText();
    w.Podpowiedz = placeholderText();
    w.Styl = styleSheet();
    return w;
}

void TPolePomiarowe::paintEvent(QPaintEvent *e)
{
    // The focused box blinks its cursor: painted as it is.
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    const TWyglad w = Wyglad();
    if (!(w == FWyglad) || FObraz.isNull()) {
        FObraz = QPixmap(size() * w.Dpr);
        FObraz.setDevicePixelRatio(w.Dpr);
        FObraz.fill(Qt::transparent);
        // The line edit paints into the picture: its painter asks this
        // box where to go.
        FDoObrazu = true;
        QPaintEvent calosc(rect());
        QLineEdit::paintEvent(&calosc);
        FDoObrazu = false;
        FWyglad = w;
    }
    QPainter C(this);
    C.drawPixmap(0, 0, FObraz);
}

QPaintDevice *TPolePomiarowe::redirected(QPoint *offset) const
{
    if (!FDoObrazu)
        return QLineEdit::redirected(offset);
    if (offset)
        *offset = QPoint();
    return const_cast<QPixmap *>(&FObraz);
}

QPainter *TPolePomiarowe::sharedPainter() const
{
    return FDoObrazu ? nullptr : QLineEdit::sharedPainter();
}
