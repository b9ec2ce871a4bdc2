#pragma once
// The entry box of one dimension on the drawing. Every key and the focus
// go to the main window first (the caliper flow); what it leaves is the
// plain line edit's.
#include <QFont>
#include <QLineEdit>
#include <QPixmap>
#include <functional>

class QKeyEvent;

// Enter for the caliper flow: either Enter key, or a typed line feed (a
// keyboard emulator that sends "\n" produces the Linefeed key, not Return).
bool KlawiszEnter(const QKeyEvent *k);

// Gives the main window the keyboard back after a modal window closed:
// without a window manager nothing else does, and the caliper's keys would
// go wherever the pointer happens to be.
void WrocAktywnosc(QWidget *okno);

class TPolePomiarowe : public QLineEdit {
    Q_OBJECT
public:
    explicit TPolePomiarowe(int Nr, QWidget *rodzic = nullptr);

    int Tag = 0;
    // True when the key was handled (the box does nothing more with it).
    std::function<bool(TPolePomiarowe *, QKeyEvent *)> OnKlawisz;
    std::function<void(TPolePomiarowe *)> OnFokus;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    QPaintDevice *redirected(QPoint *offset) const override;
    QPainter *sharedPainter() const override;

private:
    // A box without the focus as last painted: a view in motion paints
    // hundreds of them each frame, the same picture each time.
    struct TWyglad {
        QSize Rozmiar;
        qreal Dpr = 0;
        qint64 Paleta = 0;
        QRect Kursor; // the text's scroll within the box too
        int Zaznaczenie = 0, Zaznaczone = 0, Flagi = 0;
        QFont Czcionka;
        QString Tekst, Podpowiedz, Styl;
        bool operator==(const TWyglad &o) const
        {
            return Rozmiar == o.Rozmiar && Dpr == o.Dpr && Paleta == o.Paleta && Kursor == o.Kursor
                   && Zaznaczenie == o.Zaznaczenie && Zaznaczone == o.Zaznaczone && Flagi == o.Flagi
                   && Czcionka == o.Czcionka && Tekst == o.Tekst && Podpowiedz == o.Podpowiedz && Styl == o.Styl;
        }
    };
    TWyglad Wyglad() const;
    QPixmap FObraz;
    TWyglad FWyglad;
    bool FDoObrazu = false;
};
