#pragma once
// An instrument on a serial port: opened when one is configured, tried again
// every two seconds while it is missing (a replugged cable, a symbolic link
// that points to the new device), its bytes framed into lines and cleaned.
// Everything runs on the event loop of the thread that owns it.
#include "instruments/LiniaSuwmiarki.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

struct TUstawieniaPortu {
    QString Port; // device path or name; empty = no port
    int Predkosc = PREDKOSC_PORTU_DOMYSLNA;
    QString Format = FORMAT_PORTU_DOMYSLNY;
    QString Zapytanie; // as stored, with escapes
};

// The serial ports present now, device paths first, then the stable links
// to them (/dev/serial/by-id) where the system keeps those.
QStringList PortyObecne();

enum TStanPortu { spWylaczony, spOtwarty, spOdlaczony, spZajety, spBlad };

class TPortSuwmiarki : public QObject {
    Q_OBJECT
public:
    explicit TPortSuwmiarki(QObject *Rodzic = nullptr);

    // Closes the port and opens it anew with these settings.
    void Ustaw(const TUstawieniaPortu &Ustawienia);
    TStanPortu Stan() const { return FStan; }
    // For the status line; empty without a port.
    QString TekstStanu() const;
    // Sends the request; false when there is none or the port is not open.
    bool WyslijZapytanie();
    // Bytes handed to the port that have not gone out yet.
    qint64 DoWyslania() const { return FPort.bytesToWrite(); }
    // Bytes read from the instrument since the program started.
    quint64 Odebrane() const { return FOdebrane; }
    // The pause between attempts while the port is missing.
    void UstawOdstepPonowien(int Ms) { FPonow.setInterval(Ms); }

signals:
    void Odczyt(const TOdczytLinii &Odczyt);
    void StanZmieniony();

private:
    void Otworz();
    void Zamknij(TStanPortu Stan);
    void Czytaj();
    void Blad(QSerialPort::SerialPortError Blad);

    QSerialPort FPort;
    QTimer FPonow;
    TDzielnikLinii FDzielnik;
    TUstawieniaPortu FUstawienia;
    TStanPortu FStan = spWylaczony;
    quint64 FOdebrane = 0;
};
