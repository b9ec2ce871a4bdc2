#pragma once
// The instrument on a serial port and the main window: each reading goes to
// the focused entry box as the keys of a caliper would put it there; what is
// not taken, and the port's state, show in the status line.
#include "instruments/PortSuwmiarki.h"

#include <QList>
#include <QObject>
#include <QTimer>

class TForm1;

class TSuwmiarkaOkna : public QObject {
    Q_OBJECT
public:
    explicit TSuwmiarkaOkna(TForm1 &Okno);
    ~TSuwmiarkaOkna() override;

    // The port settings of the program (Konfiguracja) applied anew.
    void Zastosuj();
    TPortSuwmiarki &Port() { return FPort; }
    // Readings framed but not handled yet (one per turn of the event loop).
    int Czekajace() const { return int(FKolejka.size()) + (FWToku ? 1 : 0); }
    // How long a message about a reading stays in the status line.
    static constexpr int CZAS_KOMUNIKATU = 6000;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Przyjmij(const TOdczytLinii &Odczyt);
    void NastepnyOdczyt();
    void Komunikat(const QString &Tekst);
    void OdswiezStan();

    TForm1 &FOkno;
    TPortSuwmiarki FPort;
    QList<TOdczytLinii> FKolejka;
    bool FWToku = false;
    QTimer FKoniecKomunikatu;
    int FKlawisz = 0;
};

// Creates the window's link on first use and applies the port settings;
// at start and after the settings have changed.
TSuwmiarkaOkna &UstawSuwmiarke(TForm1 &Okno);
