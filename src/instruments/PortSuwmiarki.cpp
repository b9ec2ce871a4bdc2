#include "instruments/PortSuwmiarki.h"

#include <QDir>
#include <QSerialPortInfo>

namespace {
constexpr int ODSTEP_PONOWIEN = 2000;

QSerialPort::Parity Parzystosc(char p)
{
    switch (p) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits BityStopu(int b10)
{
    return b10 == 20 ? QSerialPort::TwoStop : b10 == 15 ? QSerialPort::OneAndHalfStop : QSerialPort::OneStop;
}
} // namespace

QStringList PortyObecne()
{
    QStringList porty;
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts())
        porty << QDir::toNativeSeparators(p.systemLocation());
    porty.sort();
    QStringList lacza;
    const QDir poId(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo &f : poId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        lacza << f.filePath();
    return porty + lacza;
}

TPortSuwmiarki::TPortSuwmiarki(QObject *Rodzic) : QObject(Rodzic)
{
    FPonow.setInterval(ODSTEP_PONOWIEN);
    connect(&FPonow, &QTimer::timeout, this, [this] { Otworz(); });
    connect(&FPort, &QSerialPort::readyRead, this, [this] { Czytaj(); });
    connect(&FPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError b) { Blad(b); });
}

void TPortSuwmiarki::Ustaw(const TUstawieniaPortu &Ustawienia)
{
    FUstawienia = Ustawienia;
    FUstawienia.Port = FUstawienia.Port.trimmed();
    Zamknij(spWylaczony);
    if (!FUstawienia.Port.isEmpty())
        Otworz();
    else
        emit StanZmieniony();
}

QString TPortSuwmiarki::TekstStanu() const
{
    const QString port = QDir::toNativeSeparators(FUstawienia.Port);
    switch (FStan) {
    case spOtwarty:
        return QStringLiteral("suwmiarka: ") + port;
    case spOdlaczony:
        return QStringLiteral("suwmiarka odłączona");
    case spZajety:
        return QStringLiteral("suwmiarka odłączona – port ") + port
            + QStringLiteral(" zajęty przez inny program albo bez uprawnień");
    case spBlad:
        return QStringLiteral("suwmiarka odłączona – nie można otworzyć portu ") + port;
    case spWylaczony:
        break;
    }
    return QString();
}

bool TPortSuwmiarki::WyslijZapytanie()
{
    const QByteArray b = BajtyZapytania(FUstawienia.Zapytanie);
    if (b.isEmpty() || FStan != spOtwarty)
        return false;
    return FPort.write(b) == b.size();
}

void TPortSuwmiarki::Otworz()
{
    if (FUstawienia.Port.isEmpty() || FPort.isOpen())
        return;
    TFormatPortu f;
    if (!CzytajFormatPortu(FUstawienia.Format, f))
        CzytajFormatPortu(FORMAT_PORTU_DOMYSLNY, f);
    FPort.setPortName(FUstawienia.Port);
    FPort.setBaudRate(FUstawienia.Predkosc > 0 ? FUstawienia.Predkosc : PREDKOSC_PORTU_DOMYSLNA);
    FPort.setDataBits(QSerialPort::DataBits(f.BityDanych));
    FPort.setParity(Parzystosc(f.Parzystosc));
    FPort.setStopBits(BityStopu(f.BityStopu10));
    FPort.setFlowControl(QSerialPort::NoFlowControl);
    const TStanPortu przed = FStan;
    if (FPort.open(QIODevice::ReadWrite)) {
        FPonow.stop();
        FDzielnik.Wyczysc();
        FStan = spOtwarty;
    } else {
        // Missing or busy: told in the status line, tried again later.
        switch (FPort.error()) {
        case QSerialPort::DeviceNotFoundError:
            FStan = spOdlaczony;
            break;
        case QSerialPort::PermissionError:
            FStan = spZajety;
            break;
        default:
            FStan = spBlad;
            break;
        }
        FPort.clearError();
        FPonow.start();
    }
    if (FStan != przed)
        emit StanZmieniony();
}

void TPortSuwmiarki::Zamknij(TStanPortu Stan)
{
    if (FPort.isOpen())
        FPort.close();
    FPort.clearError();
    FDzielnik.Wyczysc();
    if (Stan == spWylaczony)
        FPonow.stop();
    else
        FPonow.start();
    const bool zmiana = FStan != Stan;
    FStan = Stan;
    if (zmiana)
        emit StanZmieniony();
}

void TPortSuwmiarki::Czytaj()
{
    const QByteArray dane = FPort.readAll();
    FOdebrane += quint64(dane.size());
    for (const TLiniaPortu &l : FDzielnik.Dodaj(dane)) {
        emit Odczyt(OczyscLinie(l));
        // A reading may have closed the port (a setting changed meanwhile).
        if (!FPort.isOpen())
            return;
    }
}

void TPortSuwmiarki::Blad(QSerialPort::SerialPortError Blad)
{
    // Open errors are Otworz's; once open, a read or device error means the
    // cable went (a pseudo-terminal reports its far end closing the same way).
    if (!FPort.isOpen())
        return;
    switch (Blad) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::UnknownError:
        Zamknij(spOdlaczony);
        break;
    default:
        break;
    }
}
