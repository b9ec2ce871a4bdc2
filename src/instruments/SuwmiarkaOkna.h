#pragma once
// The instrument on a serial port and the main window: each reading goes to
// the focused entry box as the keys of a caliper would put it there; what is
// not taken, and the port's state, are told for the status line.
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
    // "suwmiarka: /dev/ttyUSB0", "suwmiarka odłączona"; empty without a port.
    QString TekstPortu() const { return FPort.TekstStanu(); }
    bool Polaczona() const { return FPort.Stan() == spOtwarty; }
    // A reading that was not taken, for a few seconds; else empty.
    QString Komunikat() const { return FKomunikat; }

signals:
    void StanZmieniony(const QString &Port, bool Polaczona);
    void KomunikatZmieniony(const QString &Tekst);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Przyjmij(const TOdczytLinii &Odczyt);
    void NastepnyOdczyt();
    void UstawKomunikat(const QString &Tekst);
    void OdswiezStan();

    TForm1 &FOkno;
    TPortSuwmiarki FPort;
    QList<TOdczytLinii> FKolejka;
    bool FWToku = false;
    QTimer FKoniecKomunikatu;
    QString FKomunikat;
    int FKlawisz = 0;
};

// The window's link, made on first use (the port stays closed until
// UstawSuwmiarke).
TSuwmiarkaOkna &SuwmiarkaOkna(TForm1 &Okno);
// Applies the port settings to the window's link; at start and after the
// settings have changed.
TSuwmiarkaOkna &UstawSuwmiarke(TForm1 &Okno);
