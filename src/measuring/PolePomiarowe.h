#pragma once
// The entry box of one dimension on the drawing. Every key and the focus
// go to the main window first (the caliper flow); what it leaves is the
// plain line edit's.
#include <QLineEdit>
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
};
