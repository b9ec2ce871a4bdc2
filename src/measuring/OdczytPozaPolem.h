#pragma once
// A caliper reading that arrives while a modal window (a question, a
// message) holds the keyboard never reaches its entry box. It must not be
// lost silently: the status line says it was not taken.
#include <QObject>
#include <QString>

class QKeyEvent;
class QObject;
class TForm1;

class TOdczytPozaPolem : public QObject {
    Q_OBJECT
public:
    // A key typed into the modal window. `Nr` is the dimension waiting for
    // its reading (0: none). Digits, separators and the minus sign make up
    // the reading; Enter ends it. True when the message changed.
    bool Klawisz(const QString &Tekst, bool Enter, int Nr);
    // Empty while no reading was lost.
    QString Komunikat() const { return FKomunikat; }
    // A reading its box could not take: the line says why until a reading
    // reaches a box again.
    void Odrzucony(const QString &Komunikat);
    // A reading reached its box again.
    void Wyczysc();

signals:
    // The message for the status line changed (empty: none).
    void Zmieniony(const QString &Komunikat);

private:
    void Ustaw(const QString &Komunikat);

    QString FZnaki;
    QString FKomunikat;
};

// The one record of the main window (forgotten when a window is made).
TOdczytPozaPolem &OdczytPozaPolem();

// Window side: watches a key `o` receives; only keys the active modal
// window swallows while the main window measures count.
void ObserwujOdczytPozaPolem(TForm1 &F, QObject *o, QKeyEvent *k);
